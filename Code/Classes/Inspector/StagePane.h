#pragma once

#include "Platform/Geometry/RGBAColor.h"

#include <QWidget>

#include <array>
#include <functional>

class Dict;
class OVColorWell;
class OVSlider;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;
class ValueControlOwner;
class ZTBackgroundImageView;

// The stage pane: what belongs to the document's stage rather than to a sprite. The stage size (a pop-up
// of common sizes and two fields), the animation duration in the time unit, the background (colour mode,
// its colours, the gradient angle, the image's fill mode), the TV-safe-area overlay, multisampling of the
// stage views and the master volume. The fields write through the inspector's value write path (tags
// 1001-1004); the other controls act here. None of them records undo but the duration, whose timeline
// registers its own step.
class StagePane : public QWidget
{
    Q_OBJECT

public:
    struct Services
    {
        // The stage (render) size changed: the stage window or view takes it.
        std::function<void(const QSizeF&)> applyStageSize;
        // The multisampling settings changed: the stage views are made again with them.
        std::function<void()> applyAntialias;
        // The background options window (for a background with an image; also the image well's double click).
        std::function<void()> openBackgroundOptions;
        // The background lost its image: its options window has nothing left to show.
        std::function<void()> closeBackgroundOptions;
    };

    // `preferences` receives "antialiasSamples" at once; it may be null.
    StagePane(ValueControlOwner& owner, Dict* preferences, QWidget* parent = nullptr);

    void setServices(Services services) { mServices = std::move(services); }

    // ---- Values shown from elsewhere ----
    void SetStageWidthField(float pixels);
    void SetStageHeightField(float pixels);
    // Frames; shown in seconds when the time unit is seconds.
    void SetAnimationDurationField(int frames);
    void SetMeasurementUnits(const QString& unit);
    // The background controls from the program's background; without an image its options window closes.
    void SetStageBackgroundOutlets();
    void SetAntialiasCheck(bool on);
    void EnableAntialiasCheckAndPopUp(bool enabled);
    // The renderer's largest sample count disables the counts above it (and everything below 2).
    void EnableAntialiasPopUpMenuItems(int maxSamples);
    void SetAntialiasPopUp(int samples);
    bool GetAntialiasCheck() const;
    void SetMasterVolumeSlider(float volume);

    // ---- Commands ----
    // The stage size is read back from the two fields.
    void ApplyStageSizeFromFields();
    void ChooseBackgroundSizePopUp(int index);
    void ChooseShowStageTVSafeArea(bool show);
    void ChooseBackgroundColorPopUp(int mode, bool fromUser);
    void ChooseBackgroundColor(int unit, const RGBAColor& colour);
    void ChooseBackgroundImagePopUp(int fillMode);
    void ChooseAntialiasOn();
    void ChooseAntialiasPopUp(int samples);
    void ChooseMasterVolume(int volume);

    // ---- Controls ----
    QComboBox* sizePopUp() const { return mSizePopUp; }
    OVSlider* field(int tag) const;
    QComboBox* colorModePopUp() const { return mColorMode; }
    QStackedWidget* colorTabs() const { return mColorTabs; }
    OVColorWell* colorWell(int unit) const { return mWells[size_t(unit)]; }
    ZTBackgroundImageView* imageWell() const { return mImageWell; }
    QComboBox* imageFillPopUp() const { return mImageFill; }
    QPushButton* optionsButton() const { return mOptions; }
    QCheckBox* tvSafeCheckBox() const { return mTVSafe; }
    QCheckBox* antialiasCheckBox() const { return mAntialias; }
    QComboBox* antialiasPopUp() const { return mSamples; }
    QSlider* masterVolumeSlider() const { return mVolume; }
    QLabel* durationUnits() const { return mDurationUnits; }

private:
    QWidget* makeSizeGroup();
    QWidget* makeBackgroundGroup();
    QWidget* makeRenderingGroup();
    OVSlider* addField(QWidget* parent, int tag, const QString& title);
    void enableSampleItem(int samples, bool enabled);

    ValueControlOwner& mOwner;
    Dict* mPreferences;
    Services mServices;
    std::vector<OVSlider*> mFields;
    QComboBox* mSizePopUp = nullptr;
    QLabel* mDurationUnits = nullptr;
    QComboBox* mColorMode = nullptr;
    QStackedWidget* mColorTabs = nullptr;
    std::array<OVColorWell*, 3> mWells{};
    ZTBackgroundImageView* mImageWell = nullptr;
    QComboBox* mImageFill = nullptr;
    QPushButton* mOptions = nullptr;
    QCheckBox* mTVSafe = nullptr;
    QCheckBox* mAntialias = nullptr;
    QComboBox* mSamples = nullptr;
    QSlider* mVolume = nullptr;
};
