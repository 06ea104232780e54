#pragma once

#include <QWidget>

#include <array>

class OVSurfaceTextureImageView;
class QCheckBox;
class QLabel;
class TextureWellHost;
class ZTGLObject;

// One row of the Texture Options window's face table: the face's on/off box, its name and one well per
// texture unit (up to eight); the wells of units the renderer does not offer stay hidden.
class OVTexOptRowController : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWellCount = 8;

    OVTexOptRowController(int row, TextureWellHost& wells, QWidget* parent = nullptr);

    int row() const { return mRow; }
    QCheckBox* textureRowOn() const { return mOn; }
    QLabel* textureRowSurfaceName() const { return mName; }
    OVSurfaceTextureImageView* well(int unit) const;

    void showFace(const ZTGLObject& object, bool editable);
    // Answers whether a unit holding media shows no thumbnail yet.
    bool showThumbnails(const ZTGLObject& object);

Q_SIGNALS:
    void mapOnClicked(int row);

private:
    int mRow;
    QCheckBox* mOn;
    QLabel* mName;
    std::array<OVSurfaceTextureImageView*, kWellCount> mWells{};
};
