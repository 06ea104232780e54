/*
 * Builds the stage inspector's three groups of controls and carries values both ways between them
 * and the program's globals. The Set methods bring outside values into the controls; the Choose
 * methods answer the user and write to the background, the stage view, the globals or a service
 * callback. Pop-ups and check boxes are connected to signals that only the user raises (activated,
 * clicked), so filling them from code runs no command. The volume slider is the exception: its
 * valueChanged also fires for values set from code. Every service callback is tested before it is
 * called, so the pane also works with none installed.
 */
#include "Inspector/StagePane.h"

#include "Animation/SpriteRulerUnits.h"
#include "Inspector/OVColorWell.h"
#include "Inspector/OVSlider.h"
#include "Inspector/ValueControlOwner.h"
#include "Inspector/ZTBackgroundImageView.h"
#include "Inspector/ZTInspectorField.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/InspectorTag.h"
#include "Platform/PropertyList/Value.h"
#include "Stage/OVBackground.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Tag = InspectorTag;

namespace {

// Width, "x", height: the size pop-up splits its titles at single spaces.
constexpr const char* kStageSizes[] = {"320 x 240",  "640 x 480",  "720 x 576",   "800 x 600",  "1024 x 640",
                                       "1024 x 768", "1280 x 720", "1280 x 1024", "1920 x 1080"};

// The vertical layout is installed on the box itself, so callers add their controls through
// group->layout() and must not give the box another one.
QGroupBox* makeGroup(const QString& title, QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);
    return group;
}

// The layout reparents the control to the returned row, whatever parent it was made with. The
// stretch of 1 gives it all the width left beside the fixed caption, which keeps the controls of a
// group aligned.
QWidget* labelled(const QString& caption, QWidget* control, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption, row);
    label->setFixedWidth(70);
    layout->addWidget(label);
    layout->addWidget(control, 1);
    return row;
}

} // namespace

StagePane::StagePane(ValueControlOwner& owner, Dict* preferences, QWidget* parent)
    : QWidget(parent), mOwner(owner), mPreferences(preferences)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    // The size group has to come first: the background group asks field() for the duration and
    // height fields, which do not exist until then.
    layout->addWidget(makeSizeGroup());
    layout->addWidget(makeBackgroundGroup());
    layout->addWidget(makeRenderingGroup());
    layout->addStretch(1);
}

// Adds the slider's row to the parent's layout, so the parent must already have one. The slider is
// also recorded in mFields, the only place field() looks.
OVSlider* StagePane::addField(QWidget* parent, int tag, const QString& title)
{
    OVSlider::Config config;
    config.tag = tag;
    config.title = title;
    config.owner = &mOwner;
    config.doubleClickResets = false;
    auto* slider = new OVSlider(config, parent);
    mFields.push_back(slider);
    parent->layout()->addWidget(slider->row());
    return slider;
}

// Linear search by tag, null for a tag that was never added. The callers here use the result
// unchecked, which holds because the constructor adds all four tags they ask for.
OVSlider* StagePane::field(int tag) const
{
    for (OVSlider* slider : mFields) {
        if (slider->tag() == tag)
            return slider;
    }
    return nullptr;
}

QWidget* StagePane::makeSizeGroup()
{
    QGroupBox* group = makeGroup(tr("Stage"), this);
    mSizePopUp = new QComboBox(group);
    // The heading has no "x" between numbers: split at spaces it gives a single part, and
    // ChooseBackgroundSizePopUp then does nothing.
    mSizePopUp->addItem(tr("Presets"));
    for (const char* size : kStageSizes)
        mSizePopUp->addItem(QString::fromLatin1(size));
    // activated also comes when the shown item is picked again, so a preset can be applied anew
    // after the fields were edited.
    connect(mSizePopUp, &QComboBox::activated, this, &StagePane::ChooseBackgroundSizePopUp);
    group->layout()->addWidget(mSizePopUp);
    addField(group, Tag::kStageWidth, tr("Width"));
    addField(group, Tag::kStageHeight, tr("Height"));
    OVSlider* duration = addField(group, Tag::kAnimationDuration, tr("Duration"));
    // The label sits inside the duration field's own row, and SetMeasurementUnits replaces its
    // text when the time unit changes.
    mDurationUnits = new QLabel(SpriteRulerUnits::rulerUnitLabel(), duration->row());
    duration->row()->layout()->addWidget(mDurationUnits);
    mTVSafe = new QCheckBox(tr("Show TV-Safe Area"), group);
    connect(mTVSafe, &QCheckBox::clicked, this, &StagePane::ChooseShowStageTVSafeArea);
    group->layout()->addWidget(mTVSafe);
    return group;
}

QWidget* StagePane::makeBackgroundGroup()
{
    QGroupBox* group = makeGroup(tr("Background"), this);
    mColorMode = new QComboBox(group);
    // The mode travels as item data, so the pop-up's order and its translated titles can change
    // without touching the values stored in the background.
    mColorMode->addItem(tr("Color"), OVBackground::kColorSingle);
    mColorMode->addItem(tr("Gradient"), OVBackground::kColorGradient);
    mColorMode->addItem(tr("No Color"), OVBackground::kColorNone);
    connect(mColorMode, &QComboBox::activated, this,
            [this](int index) { ChooseBackgroundColorPopUp(mColorMode->itemData(index).toInt(), true); });
    group->layout()->addWidget(labelled(tr("Fill"), mColorMode, group));

    mColorTabs = new QStackedWidget(group);
    // Unit 0 is the single colour, units 1 and 2 the two ends of the gradient. The signal brings
    // the unit along, so one handler serves all three wells.
    for (int unit = 0; unit < 3; ++unit) {
        mWells[size_t(unit)] = new OVColorWell(unit, false);
        connect(mWells[size_t(unit)], &OVColorWell::colorChosen, this, &StagePane::ChooseBackgroundColor);
    }
    auto* single = new QWidget(mColorTabs);
    auto* singleLayout = new QVBoxLayout(single);
    singleLayout->setContentsMargins(0, 0, 0, 0);
    mWells[0]->row()->setParent(single);
    singleLayout->addWidget(labelled(tr("Color"), mWells[0]->row(), single));
    singleLayout->addStretch(1);
    auto* gradient = new QWidget(mColorTabs);
    auto* gradientLayout = new QVBoxLayout(gradient);
    gradientLayout->setContentsMargins(0, 0, 0, 0);
    mWells[1]->row()->setParent(gradient);
    mWells[2]->row()->setParent(gradient);
    gradientLayout->addWidget(labelled(tr("From"), mWells[1]->row(), gradient));
    gradientLayout->addWidget(labelled(tr("To"), mWells[2]->row(), gradient));
    addField(gradient, Tag::kBackgroundAngle, tr("Angle"));
    // ChooseBackgroundColorPopUp uses the mode number itself as the page index, so these pages
    // must stay in the order single colour, gradient, empty.
    mColorTabs->addWidget(single);
    mColorTabs->addWidget(gradient);
    mColorTabs->addWidget(new QWidget(mColorTabs));
    group->layout()->addWidget(mColorTabs);

    mImageWell = new ZTBackgroundImageView(group);
    mImageWell->setHooks({[this] { SetStageBackgroundOutlets(); },
                          [this] {
                              // The service is looked up when the hook runs, not now: setServices
                              // can only be called once this constructor has finished.
                              if (mServices.openBackgroundOptions)
                                  mServices.openBackgroundOptions();
                          }});
    mImageWell->setKeyViews(field(Tag::kAnimationDuration)->field(), field(Tag::kStageHeight)->field());
    group->layout()->addWidget(mImageWell);
    group->layout()->setAlignment(mImageWell, Qt::AlignHCenter);
    mImageFill = new QComboBox(group);
    const QString fills[] = {tr("Actual Size"), tr("Fit"),  tr("Fill"),         tr("Stretch"),
                             tr("Tile"),        tr("Grid"), tr("Mirrored Grid")};
    for (int mode = 0; mode < 7; ++mode)
        mImageFill->addItem(fills[mode], mode);
    connect(mImageFill, &QComboBox::activated, this,
            [this](int index) { ChooseBackgroundImagePopUp(mImageFill->itemData(index).toInt()); });
    group->layout()->addWidget(labelled(tr("Image"), mImageFill, group));
    mOptions = new QPushButton(tr("Image Options..."), group);
    connect(mOptions, &QPushButton::clicked, this, [this] {
        if (mServices.openBackgroundOptions)
            mServices.openBackgroundOptions();
    });
    group->layout()->addWidget(mOptions);
    return group;
}

QWidget* StagePane::makeRenderingGroup()
{
    QGroupBox* group = makeGroup(tr("Rendering and Sound"), this);
    mAntialias = new QCheckBox(tr("Antialiasing"), group);
    // clicked arrives after the box has changed state, so ChooseAntialiasOn can read the new state
    // from the box instead of taking it as an argument.
    connect(mAntialias, &QCheckBox::clicked, this, [this] { ChooseAntialiasOn(); });
    mSamples = new QComboBox(group);
    for (int samples : {2, 4, 6})
        mSamples->addItem(tr("%1 Samples").arg(samples), samples);
    connect(mSamples, &QComboBox::activated, this,
            [this](int index) { ChooseAntialiasPopUp(mSamples->itemData(index).toInt()); });
    auto* row = new QWidget(group);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(mAntialias);
    rowLayout->addWidget(mSamples, 1);
    group->layout()->addWidget(row);
    mVolume = new QSlider(Qt::Horizontal, group);
    mVolume->setRange(0, 255);
    // Set before the connection below, so that building the pane does not overwrite gMasterVolume.
    mVolume->setValue(255);
    connect(mVolume, &QSlider::valueChanged, this, &StagePane::ChooseMasterVolume);
    group->layout()->addWidget(labelled(tr("Volume"), mVolume, group));
    return group;
}

// ---- Values shown from elsewhere ----

void StagePane::SetStageWidthField(float pixels)
{
    field(Tag::kStageWidth)->setFloatValue(pixels);
}

void StagePane::SetStageHeightField(float pixels)
{
    field(Tag::kStageHeight)->setFloatValue(pixels);
}

void StagePane::SetAnimationDurationField(int frames)
{
    // Sixty frames make a second: 90 frames show as 1.5 in seconds and as 90 in frames. Dividing
    // by 60.0 keeps the fraction.
    field(Tag::kAnimationDuration)->setValue(mOwner.secondsUnit() ? frames / 60.0 : double(frames));
}

void StagePane::SetMeasurementUnits(const QString& unit)
{
    mDurationUnits->setText(unit);
}

// Without a background the image controls are disabled, the options window is closed and the
// colour controls keep what they showed. With one, a key absent from its dictionary leaves the
// matching control as it was.
void StagePane::SetStageBackgroundOutlets()
{
    OVBackground* background = gBackgroundObj;
    // The image controls work only on a background that has an image.
    mImageFill->setEnabled(background && background->IsTexture());
    mOptions->setEnabled(mImageFill->isEnabled());
    mImageWell->showBackground();
    if (!mImageFill->isEnabled() && mServices.closeBackgroundOptions)
        mServices.closeBackgroundOptions();
    if (!background)
        return;
    const Dict dict = background->GetCastDict();
    // findData answers -1 for a mode the pop-up does not list; the max turns that into item 0, so
    // the pop-up is never left blank.
    if (dict.contains("mapFillMode"))
        mImageFill->setCurrentIndex(std::max(0, mImageFill->findData(dict.getInt("mapFillMode"))));
    if (dict.contains("mColorFillMode"))
        mColorMode->setCurrentIndex(std::max(0, mColorMode->findData(dict.getInt("mColorFillMode"))));
    for (int unit = 0; unit < 3; ++unit)
        mWells[size_t(unit)]->setColor(background->colorOfUnit(unit));
    if (dict.contains("mColorAngle"))
        field(Tag::kBackgroundAngle)->setFloatValue(float(dict.getInt("mColorAngle")));
    // Setting the pop-up's index from code raises no activated signal, so the page is switched by
    // hand. Passing false keeps the value just read from being written back to the background.
    ChooseBackgroundColorPopUp(mColorMode->currentData().toInt(), false);
}

// Sets the global along with the box but does not call applyAntialias: setChecked raises no
// clicked signal.
void StagePane::SetAntialiasCheck(bool on)
{
    mAntialias->setChecked(on);
    gAntialiasOn = on;
    mSamples->setEnabled(on && mAntialias->isEnabled());
}

// The sample pop-up is usable only while the check box is both enabled and checked.
// SetAntialiasCheck and ChooseAntialiasOn keep the same rule, so these calls may come in either
// order.
void StagePane::EnableAntialiasCheckAndPopUp(bool enabled)
{
    mAntialias->setEnabled(enabled);
    mSamples->setEnabled(enabled && mAntialias->isChecked());
}

// A QComboBox uses a QStandardItemModel unless given another, which is what the cast relies on.
// For a count that is not in the list findData gives -1, item() gives null and nothing happens.
void StagePane::enableSampleItem(int samples, bool enabled)
{
    auto* model = qobject_cast<QStandardItemModel*>(mSamples->model());
    if (QStandardItem* item = model->item(mSamples->findData(samples)))
        item->setEnabled(enabled);
}

// With a limit of 4 the 6 item is disabled while 4 and 2 stay available. Below 2 antialiasing is
// switched off as well; a later, larger limit enables the items again but not the check box, which
// needs EnableAntialiasCheckAndPopUp(true).
void StagePane::EnableAntialiasPopUpMenuItems(int maxSamples)
{
    enableSampleItem(6, maxSamples >= 6);
    enableSampleItem(4, maxSamples >= 4);
    enableSampleItem(2, maxSamples >= 2);
    if (maxSamples < 2) {
        SetAntialiasCheck(false);
        EnableAntialiasCheckAndPopUp(false);
    }
}

void StagePane::SetAntialiasPopUp(int samples)
{
    // A count of 8, for example, is not found, so index 0 is shown and gAntialiasSamples becomes
    // 2.
    mSamples->setCurrentIndex(std::max(0, mSamples->findData(samples)));
    // A stored count the pop-up does not offer is not used behind its back: the count shown is.
    gAntialiasSamples = mSamples->currentData().toInt();
}

bool StagePane::GetAntialiasCheck() const
{
    return mAntialias->isChecked();
}

void StagePane::SetMasterVolumeSlider(float volume)
{
    // The stored factor is taken within the slider's range; one that is not a number is the full volume.
    const float taken = std::isnan(volume)
                            ? 255.0f
                            : std::clamp(volume, float(mVolume->minimum()), float(mVolume->maximum()));
    // The slider holds whole numbers, and its signal makes ChooseMasterVolume store the truncated
    // value. The assignment after it must stay last to restore the fraction: for 127.6 the global
    // is first 127, then 127.6. It also covers an unchanged slider, which sends no signal.
    mVolume->setValue(int(taken));
    gMasterVolume = taken;
}

// ---- Commands ----

void StagePane::ApplyStageSizeFromFields()
{
    // The global is updated even when no callback is installed, and before the callback runs.
    gCurrDocStageSize = QSizeF(field(Tag::kStageWidth)->floatValue(), field(Tag::kStageHeight)->floatValue());
    if (mServices.applyStageSize)
        mServices.applyStageSize(gCurrDocStageSize);
}

void StagePane::ChooseBackgroundSizePopUp(int index)
{
    // "1280 x 720" splits into "1280", "x" and "720", so the numbers are parts 0 and 2. The fields
    // are filled before the size is applied because ApplyStageSizeFromFields reads it back from
    // them.
    const QStringList parts = mSizePopUp->itemText(index).split(QLatin1Char(' '));
    if (parts.size() < 3)
        return;
    SetStageWidthField(float(parts[0].toInt()));
    SetStageHeightField(float(parts[2].toInt()));
    ApplyStageSizeFromFields();
}

void StagePane::ChooseShowStageTVSafeArea(bool show)
{
    if (!glView)
        return;
    glView->ShowStageTVSafeArea(show);
    glView->update();
}

void StagePane::ChooseBackgroundColorPopUp(int mode, bool fromUser)
{
    // Only the page index is clamped; a user's choice reaches the background with the mode as
    // given.
    mColorTabs->setCurrentIndex(std::clamp(mode, 0, 2));
    if (fromUser && gBackgroundObj)
        gBackgroundObj->SetColorFillMode(mode);
}

void StagePane::ChooseBackgroundColor(int unit, const RGBAColor& colour)
{
    if (gBackgroundObj)
        gBackgroundObj->SetColorToUnit(colour, unit);
}

void StagePane::ChooseBackgroundImagePopUp(int fillMode)
{
    if (gBackgroundObj)
        gBackgroundObj->SetFillMode(fillMode);
}

void StagePane::ChooseAntialiasOn()
{
    // The callback takes no arguments, so the global must hold the new state before it is called.
    // The pop-up's state is worked out afterwards and so reflects whatever the callback may have
    // changed.
    gAntialiasOn = mAntialias->isChecked();
    if (mServices.applyAntialias)
        mServices.applyAntialias();
    mSamples->setEnabled(gAntialiasOn && mAntialias->isEnabled());
}

void StagePane::ChooseAntialiasPopUp(int samples)
{
    // activated also fires when the current count is picked again; returning here saves applying
    // the same settings twice.
    if (samples == gAntialiasSamples)
        return;
    gAntialiasSamples = samples;
    // Only a count picked by the user is stored. The substitute that SetAntialiasPopUp may choose
    // leaves the stored preference alone.
    if (mPreferences)
        mPreferences->set("antialiasSamples", samples);
    ChooseAntialiasOn();
}

// Runs for every movement of the slider, whether made by the user or by SetMasterVolumeSlider.
void StagePane::ChooseMasterVolume(int volume)
{
    gMasterVolume = float(volume);
}
