#pragma once

#include "Platform/Geometry/RGBAColor.h"

#include <QWidget>

#include <array>

class OVSlider;
class OVSurfaceTextureImageView;
class QCheckBox;
class QLabel;
class StaticLightColorWell;
class TextureWellHost;
class ValueControlOwner;
class ZTGLObject;

// One row of the surfaces table, for one face: its on/off box, colour well and name, the reflection,
// specular and shininess controls (tags 1211-1213, carrying the face as their row) and the image (unit 0)
// and movie (unit 1) wells. It shows the face; the edits go to the pane through its signals, the value
// controls' to their owner, the wells' to their host.
class OVTextureRowController : public QWidget
{
    Q_OBJECT

public:
    OVTextureRowController(int row, ValueControlOwner& owner, TextureWellHost& wells,
                           QWidget* parent = nullptr);

    int row() const { return mRow; }
    QCheckBox* textureRowOn() const { return mOn; }
    StaticLightColorWell* textureRowColorWell() const { return mColor; }
    QLabel* textureRowSurfaceName() const { return mName; }
    OVSlider* control(int tag) const;
    OVSurfaceTextureImageView* textureRowImageWell() const { return mWells[0]; }
    OVSurfaceTextureImageView* textureRowMovieWell() const { return mWells[1]; }

    // Fills the row from the object's face; `editable` enables what edits it.
    void showFace(const ZTGLObject& object, bool editable);
    // Shows the thumbnails again; answers whether a unit holding media has none yet.
    bool showThumbnails(const ZTGLObject& object);
    void showMapOn(bool on);
    void showColor(const RGBAColor& color);

Q_SIGNALS:
    void mapOnClicked(int row);
    void colorChosen(int row, const RGBAColor& color);

private:
    int mRow;
    QCheckBox* mOn;
    StaticLightColorWell* mColor;
    QLabel* mName;
    std::array<OVSlider*, 3> mControls{};
    std::array<OVSurfaceTextureImageView*, 2> mWells{};
};
