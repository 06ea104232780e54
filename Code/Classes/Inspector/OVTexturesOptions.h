#pragma once

#include "Animation/TextureOptionsEdits.h"
#include "Inspector/TextureWellHost.h"
#include "Inspector/ValueControlOwner.h"
#include "Platform/Geometry/RGBAColor.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class OVSlider;
class OVTexOptRowController;
class OVTextureTableView;
class OVUndoBracket;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTimer;
class StaticLightColorWell;
class ZTGLObject;

// The Texture Options window: the faces of the selected sprite's object in a table of rows with one well
// per texture unit, and below it the options of the face and of the unit in editing: colour and blend
// colour, ambient, diffuse, specular, shininess and emission, the face projection; the unit's switch,
// projection mode, blend mode and opacity, fill mode and mapping area and angle, and a movie's start,
// looping and high-resolution replacement. Edits reach the rows selected in the table (every face with
// Shift) of every selected sprite that is not locked, each one undo step.
class OVTexturesOptions : public QWidget, public TextureWellHost, public ValueControlOwner
{
    Q_OBJECT

public:
    explicit OVTexturesOptions(QWidget* parent = nullptr);
    ~OVTexturesOptions() override;

    // A change made here: the inspector and the stage follow (and, through them, this window).
    void setSurfacesChanged(std::function<void()> changed) { mSurfacesChanged = std::move(changed); }
    // Keys no control of the window takes go to the timeline (Space plays, the arrows step, …); the
    // function answers whether it took the key.
    void setTimelineKeys(std::function<bool(QKeyEvent&)> keys) { mTimelineKeys = std::move(keys); }

    void OpenTexturesOptionsWindow();
    void OpenTexturesOptionsWindowAndSelectFace(int face, int unit);
    void CloseTexturesOptionsWindow();
    // Refreshes the window while it is shown.
    void EnableOutlets();
    void SpriteInEditingDidChangeTo();
    void FaceInEditingDidChangeTo(int face);
    void TextureInEditingDidChangeTo(int unit);
    void SetCastSelectedFace(int face, int unit);
    void SelectTableViewRow(int row);
    // While the window shows a unit in editing, the area and angle controls show its present values
    // (the stage moves the map area under them).
    void UpdateMapAreaOutletsWithCurrentTexture();

    int mFaceInEdiding() const { return mFace; }
    int mTextureInEditing() const { return mUnit; }
    OVTextureTableView* surfacesList() const { return mTable; }
    OVTexOptRowController* rowController(int face) const;
    OVSlider* control(int tag) const;
    StaticLightColorWell* surfaceColor() const { return mSurfaceColor; }
    StaticLightColorWell* blendColor() const { return mBlendColor; }
    QCheckBox* checkBox(int tag) const;
    QComboBox* popUp(int tag) const;
    QLabel* textureSourceKind() const { return mSourceKind; }
    QLabel* textureFileName() const { return mFileName; }
    QLineEdit* movieHRPath() const { return mMovieHRPath; }

    // ---- Edits (the controls' actions; Shift is read from the keyboard) ----
    void ChooseColorFace(int tag, const RGBAColor& color);
    void ChooseCheckBox(int tag);
    void ChoosePopUp(int tag);
    void SetZeroValueToAllSurfaceSliders();
    void SetZeroValueToAllAreaSliders();

    // ---- The wells' host ----
    bool wellTakesEdits(const OVSurfaceTextureImageView& well) const override;
    void applyTextureSlot(OVSurfaceTextureImageView& well, const Dict& textureDict, Arrival arrival) override;
    void applyMediaFile(OVSurfaceTextureImageView& well, const QString& storedPath, bool movie,
                        Arrival arrival) override;
    void deleteTexture(OVSurfaceTextureImageView& well) override;
    void wellFocused(OVSurfaceTextureImageView& well) override;
    bool wellInEditing(const OVSurfaceTextureImageView& well) const override;

    // ---- The value controls' owner ----
    bool acceptsEdits(const OVSlider& control) const override;
    double startingValue(const OVSlider& control) const override;
    ValueControlArithmetic::Limits limitsAtPress(const OVSlider& control) const override;
    double draggedValue(int tag, double base, float d, Qt::KeyboardModifiers modifiers) const override;
    float stepperIncrement(int tag, Qt::KeyboardModifiers modifiers, bool secondsUnit) const override;
    void beginEdit(OVSlider& control) override;
    void valueChanged(OVSlider& control) override;
    void endEdit(OVSlider& control) override;
    void doubleClicked(OVSlider& control, bool shift) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeFaceBox();
    QWidget* makeTextureBox();
    OVSlider* addControl(QGridLayout& grid, int row, int column, int tag, const QString& title);
    QComboBox* addPopUp(QGridLayout& grid, int row, int tag, const QString& title,
                        const std::vector<std::pair<int, const char*>>& items);
    QCheckBox* addCheckBox(int tag, const QString& title);
    void rebuildRows(const ZTGLObject* object);
    void showThumbnails();
    void SetWindowTitle();
    void SetSourceKindField(int kind);
    void refreshOpacity();
    void refreshArea();
    void showPopUp(int tag, int value);
    void commitHRMoviePath();
    void resetControls(const std::vector<int>& tags, const QString& actionName);
    bool editable() const;
    TextureOptionsEdits::Choice choice() const;
    ZTGLObject* object() const;
    void changed();
    bool forwardKey(QKeyEvent& event);

    std::function<void()> mSurfacesChanged;
    std::function<bool(QKeyEvent&)> mTimelineKeys;
    OVTextureTableView* mTable;
    std::vector<OVTexOptRowController*> mRows;
    const ZTGLObject* mShownObject = nullptr;
    StaticLightColorWell* mSurfaceColor = nullptr;
    StaticLightColorWell* mBlendColor = nullptr;
    std::map<int, OVSlider*> mControls;
    std::map<int, QCheckBox*> mCheckBoxes;
    std::map<int, QComboBox*> mPopUps;
    QLabel* mSourceKind = nullptr;
    QLabel* mFileName = nullptr;
    QLineEdit* mMovieHRPath = nullptr;
    QString mHRPathAtEditStart;
    int mFace = -1;
    int mUnit = -1;
    std::unique_ptr<OVUndoBracket> mBracket;
    bool mSent = false;
    QString mEditName;
    QTimer* mThumbnailRetry;
    int mRetries = 0;
};
