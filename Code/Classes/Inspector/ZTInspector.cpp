/*
 * Drives the inspector window: it shows the selected sprite's values in sliders, colour wells and
 * panes, and turns clicks there into preferences, key frames and stage settings. EnableOutlets is
 * the full refresh. It reloads the parameter flags and active list from the selected sprite,
 * switches the controls off, then lets ActiveParameterOutlets_UpdateToCurrentTime switch on what
 * applies at the playback time. Selection, time and units live in globals that the methods read
 * afresh, so those must be current before a refresh. Parameter controls are found by tag through a
 * table that the constructor fills before its first refresh.
 */
#include "Inspector/ZTInspector.h"

#include "Animation/KeyFrameEditor.h"
#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/SpriteSelection.h"
#include "Animation/ZTSprite.h"
#include "Inspector/AlignmentPane.h"
#include "Inspector/ChartPane.h"
#include "Inspector/GeometryPane.h"
#include "Inspector/InspectorWindow.h"
#include "Inspector/MediaOptionsDialog.h"
#include "Inspector/OVColorWell.h"
#include "Inspector/OVSlider.h"
#include "Inspector/OVTexturesOptions.h"
#include "Inspector/ObjectOptionsPane.h"
#include "Inspector/PathPane.h"
#include "Inspector/ScriptPane.h"
#include "Inspector/SpriteLinkRow.h"
#include "Inspector/StagePane.h"
#include "Inspector/SurfacesPane.h"
#include "Inspector/TextObjectsPane.h"
#include "Inspector/ZTInspectorField.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/InspectorTag.h"
#include "Objects/SpriteObjectHooks.h"
#include "Objects/ZTGLCamera.h"
#include "PathsAndText/ZTGLPath.h"
#include "Platform/PropertyList/Value.h"
#include "Platform/Undo/UndoManager.h"
#include "Stage/OVBackground.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTStaticLightsWindow.h"
#include "TextKinds/ZTGL2DCounter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Tag = InspectorTag;

// Set near the end of the constructor, once the panes and the control table exist, and cleared by
// the destructor if it still points to that inspector.
ZTInspector* inspectorManagerObj = nullptr;
// Cast kind of the selected sprite, or -1 with no selection. EnableOutlets writes it, so after a
// change of selection it holds the old kind until that refresh has run.
int gInspectorSpriteKind = -1;

namespace {

// Ties the tag of an on/off button to the preference key that stores its state.
struct SwitchKey
{
    int tag;
    const char* key;
};

// The same keys are spelled out again in sizeLocks and SetLockSizeIcons, so renaming one here
// means renaming it there too.
constexpr SwitchKey kLockKeys[] = {{Tag::kSizeX, "LockSizeX"},
                                   {Tag::kSizeY, "LockSizeY"},
                                   {Tag::kSizeZ, "LockSizeZ"},
                                   {Tag::kCameraWidth, "LockSizeCamera"},
                                   {Tag::kPathNodeInX, "LockPathControlPoints"}};
// A tag added here also needs a case in showPointGlobal, because ChooseToggleShowPoints
// dereferences that function's result for each entry of this table.
constexpr SwitchKey kShowPointKeys[] = {{Tag::kAnchorX, "showAnchorPoint"},
                                        {Tag::kRotationCentreX, "showCenterPoint"},
                                        {Tag::kPathFirst, "showPathLinkPoint"}};

// Takes the table by reference so that its length N is deduced and the loop cannot run past the
// end. An unknown tag gives nullptr, which the callers read as "not one of these switches" and
// ignore.
template <size_t N> const char* keyOf(const SwitchKey (&table)[N], int tag)
{
    for (const SwitchKey& entry : table) {
        if (entry.tag == tag)
            return entry.key;
    }
    return nullptr;
}

// Returns the address and not the value, so that one piece of code can load, flip and read
// whichever flag the tag stands for.
bool* showPointGlobal(int tag)
{
    switch (tag) {
    case Tag::kAnchorX:
        return &gShowAnchorPoint;
    case Tag::kRotationCentreX:
        return &gShowCenterPoint;
    case Tag::kPathFirst:
        return &gShowPathLinkPoint;
    default:
        return nullptr;
    }
}

// These panes are headed by their own title, whatever is selected; the others are headed by the
// selected sprite.
bool isPaneWithTitle(int pane)
{
    return pane == ZTInspector::kStagePane || pane == ZTInspector::kStaticLightsPane ||
           pane == ZTInspector::kLibraryPane || pane == ZTInspector::kBrowserPane;
}

} // namespace

// The callbacks given to the members capture this and look things up when they are called, so they
// may refer to state that the body sets up later. The body first places the panes, then connects
// them, then fills the control table, and refreshes last, because EnableOutlets touches every pane
// built here as well as the table.
ZTInspector::ZTInspector(Dict* preferences, QObject* parent)
    : QObject(parent), mPreferences(preferences),
      mValueControls([this] { return sizeLocks(); }, [] { return secondsUnit(); }),
      mCameraLight({[this] { EnableOutlets(); },
                    [this](float value, bool ortho) { showCameraDistance(value, ortho); }}),
      mLinks([this] { EnableOutlets(); }), mWindow(new InspectorWindow),
      mGeometry(new GeometryPane(mValueControls, mLinks)), mStage(new StagePane(mValueControls, preferences)),
      mOptions(new ObjectOptionsPane(mValueControls)),
      mTexts(new TextObjectsPane(mValueControls, [this] { EnableOutlets(); })),
      mAlignment(new AlignmentPane([this] { ActiveParameterOutlets_UpdateToCurrentTime(); })),
      mScript(new ScriptPane), mChart(new ChartPane), mPath(new PathPane(mValueControls)),
      mSurfaces(new SurfacesPane(mValueControls)), mTextureOptions(std::make_unique<OVTexturesOptions>())
{
    mWindow->setFramePreferences(preferences);
    mWindow->setPane(kStagePane, mStage);
    mWindow->setPane(kGeometryPane, mGeometry);
    mWindow->setPane(kSurfacesPane, mSurfaces);
    mSurfaces->setHooks({[this] { EnableOutlets(); },
                         [this](int face, int unit) {
                             mTextureOptions->OpenTexturesOptionsWindowAndSelectFace(face, unit);
                         }});
    // Changes made in the textures options window come back through the same full refresh as those
    // made in the surfaces pane, so the two keep showing the same state.
    mTextureOptions->setSurfacesChanged([this] { EnableOutlets(); });
    // Path, options, texts and chart share one pane as a column. The stretch at its end takes the
    // spare height, which keeps the widgets together at the top.
    auto* parameters = new QWidget;
    auto* column = new QVBoxLayout(parameters);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(mPath);
    column->addWidget(mOptions);
    column->addWidget(mTexts);
    column->addWidget(mChart);
    column->addStretch(1);
    mWindow->setPane(kParametersPane, parameters);
    mWindow->setPane(kAlignmentPane, mAlignment);
    mWindow->setPane(kScriptPane, mScript);
    // The lookup happens at call time, so it can be installed here although the control table is
    // still to be filled.
    mValueControls.setGroupControls([this](int firstAxis) { return groupControls(firstAxis); });
    mValueControls.setOwnTagHandler([this](int tag, double value) { return handleStageTag(tag, value); });
    connect(mWindow, &InspectorWindow::paneChosen, this, &ZTInspector::SelectTabViewWithTag);
    connect(mGeometry, &GeometryPane::keyFrameClicked, this, &ZTInspector::AddKeyFrame);
    connect(mOptions, &ObjectOptionsPane::keyFrameClicked, this, &ZTInspector::AddKeyFrame);
    connect(mGeometry, &GeometryPane::lockClicked, this, &ZTInspector::ChooseLockSize);
    connect(mPath, &PathPane::lockClicked, this, &ZTInspector::ChooseLockSize);
    connect(mPath, &PathPane::pathChanged, this, &ZTInspector::EnableOutlets);
    connect(mGeometry, &GeometryPane::showPointClicked, this, &ZTInspector::ChooseToggleShowPoints);
    connect(mGeometry, &GeometryPane::cameraBorderColorChosen, this,
            [this](const RGBAColor& colour) { mCameraLight.ChooseCameraBorderColor(colour); });
    connect(mGeometry, &GeometryPane::cameraSwitchClicked, this,
            [this](int tag, bool on) { mCameraLight.ChooseCameraSwitch(tag, on); });
    connect(mGeometry, &GeometryPane::lightColorChosen, this,
            [this](int tag, const RGBAColor& colour) { mCameraLight.ChooseSpriteLightColor(tag, colour); });
    connect(mGeometry, &GeometryPane::lightKindChosen, this,
            [this](int kind) { mCameraLight.ChooseSpriteLightKind(kind); });
    // Must come before SetKFNextKeyView, which dereferences the table entries without testing
    // them.
    CollectsParameterSliders();
    SetKFNextKeyView();
    InspectorHooks::install(this);
    inspectorManagerObj = this;
    SelectTabViewWithTag(kGeometryPane);
    EnableOutlets();
}

// The globals are withdrawn only while they still point to this object, so destroying one
// inspector leaves a later one registered. The window was created without a parent, so it has to
// be deleted by hand.
ZTInspector::~ZTInspector()
{
    if (&InspectorHooks::current() == this)
        InspectorHooks::install(nullptr);
    if (inspectorManagerObj == this)
        inspectorManagerObj = nullptr;
    delete mWindow;
}

// A ruler unit of 1 means times are shown in seconds; with other units they are shown in frames.
bool ZTInspector::secondsUnit()
{
    return gSpriteRulerUnits == 1;
}

// ---- Preferences ----

bool ZTInspector::preference(const char* key, bool missing) const
{
    // Without a dictionary the caller's fallback is the answer, and setPreference quietly does
    // nothing.
    return mPreferences ? mPreferences->getBool(key, missing) : missing;
}

void ZTInspector::setPreference(const char* key, bool value)
{
    if (mPreferences)
        mPreferences->set(key, value);
}

SizeLocks ZTInspector::sizeLocks() const
{
    // Read from the preferences at each call and not cached, so a lock flipped by ChooseLockSize
    // counts from the next call on.
    return {preference("LockSizeX", false), preference("LockSizeY", false), preference("LockSizeZ", false),
            preference("LockSizeCamera", false)};
}

// Handles the tags that belong to the document and not to a sprite. True means the tag was
// claimed, even when the clock or the background does not exist and nothing was changed; false
// leaves the tag to the caller.
bool ZTInspector::handleStageTag(int tag, double value)
{
    switch (tag) {
    case Tag::kStageWidth:
    case Tag::kStageHeight:
        // The typed value is not passed on: the stage pane applies its size from its own fields,
        // the same way for width and height.
        mStage->ApplyStageSizeFromFields();
        return true;
    case Tag::kAnimationDuration:
        // The clock counts in frames, so an entry in seconds is converted to whole frames first;
        // an entry in frames goes through as it is.
        if (gPlaybackClock)
            gPlaybackClock->SetEndTime(secondsUnit() ? ValueControlArithmetic::wholeFramesOfSeconds(value)
                                                     : value);
        return true;
    case Tag::kBackgroundAngle:
        if (gBackgroundObj)
            gBackgroundObj->SetColorAngle(static_cast<float>(value));
        return true;
    default:
        return false;
    }
}

void ZTInspector::initStageSettings(const Dict& preferences)
{
    // The outlets are filled before ChooseAntialiasOn is called, since that call takes no
    // arguments and has just the pane's state to work from. With no saved preferences this gives
    // antialiasing on, 2 samples and a volume of 255.
    mStage->SetAntialiasCheck(preferences.getBool("antialiasOn", true));
    mStage->EnableAntialiasCheckAndPopUp(true);
    mStage->EnableAntialiasPopUpMenuItems(gMaxSamples);
    mStage->SetAntialiasPopUp(preferences.getInt("antialiasSamples", 2));
    mStage->ChooseAntialiasOn();
    mStage->SetMasterVolumeSlider(preferences.getFloat("masterVolume", 255.0f));
    ShowStageSettings();
}

void ZTInspector::ShowStageSettings()
{
    mStage->SetStageWidthField(float(gCurrDocStageSize.width()));
    mStage->SetStageHeightField(float(gCurrDocStageSize.height()));
    SetAnimationDurationField(gEndTime);
    mStage->SetStageBackgroundOutlets();
}

void ZTInspector::SetAnimationDurationField(int frames)
{
    // EnableOutlets comes through here on each refresh, so without this test a refresh would
    // overwrite a duration the user is still typing.
    if (!mStage->field(Tag::kAnimationDuration)->isEditing())
        mStage->SetAnimationDurationField(frames);
}

void ZTInspector::SetMeasurementUnits(const QString& unit)
{
    // Sprite times and the end time stay in frames whatever the unit. Just the numbers on display
    // change, which is why both sets of fields are written again afterwards.
    mStage->SetMeasurementUnits(unit);
    SetAnimationDurationField(gEndTime);
    UpdateTimingFields();
}

void ZTInspector::MediaOptionsOpenWindow()
{
    if (gIsExporting)
        return;
    MediaOptionsDialog dialog(QApplication::activeWindow());
    dialog.MediaOptionsOpenWindow();
}

// Brings the saved state into an inspector that is already built. The closing EnableOutlets shows
// the selection again with the restored settings in place.
void ZTInspector::InitVariables(const Dict& preferences)
{
    initStageSettings(preferences);
    SelectTabViewWithTag(preferences.getInt("inspectorSelectedTabViewTag", kGeometryPane));
    SetLockSizeIcons(preferences);
    // Tag 0 flips nothing; it loads the show-point flags and paints their buttons. They are read
    // from mPreferences and not from the dictionary passed in here.
    ChooseToggleShowPoints(0);
    EnableOutlets();
}

void ZTInspector::SetInspectorDetachedWindowsPrefs(const Dict& preferences)
{
    if (!preferences.contains("inspectorDetachedWindowsOpenIndexes"))
        return;
    for (const Value& index : preferences.getArray("inspectorDetachedWindowsOpenIndexes")) {
        // The fallback of -1 fails the range test below, so an entry that it stands in for is
        // skipped. The upper bound guards against a saved index that no longer names a pane.
        const int pane = index.toInt(-1);
        // The stage pane is never torn off at launch.
        if (pane > 0 && pane < kPaneCount)
            mWindow->PutTabViewInAWindow(pane);
    }
}

// Lists the torn-off panes in ascending order. Pane 0 can appear in the list, but
// SetInspectorDetachedWindowsPrefs skips it on restoring.
std::vector<int> ZTInspector::GetInspectorDetachedWindowsPrefs() const
{
    std::vector<int> detached;
    for (int pane = 0; pane < kPaneCount; ++pane) {
        if (mWindow->isDetached(pane))
            detached.push_back(pane);
    }
    return detached;
}

void ZTInspector::writePreferences(Dict& preferences) const
{
    preferences.set("inspectorSelectedTabViewTag", SelectedTabViewTag());
    preferences.set("antialiasOn", mStage->GetAntialiasCheck());
    preferences.set("masterVolume", gMasterVolume);
    mWindow->saveDetachedFrames(preferences);
    const std::vector<int> detached = GetInspectorDetachedWindowsPrefs();
    if (detached.empty()) {
        // Removing the key matters: an old list left in the dictionary would tear those panes off
        // again, whereas a missing key makes SetInspectorDetachedWindowsPrefs return at once.
        preferences.remove("inspectorDetachedWindowsOpenIndexes");
        return;
    }
    ValueArray indexes;
    for (int pane : detached)
        indexes.emplace_back(pane);
    preferences.set("inspectorDetachedWindowsOpenIndexes", indexes);
}

// ---- Window and panes ----

void ZTInspector::OpenInspectorWindow()
{
    // In Qt isWindow is true for a top-level widget. When the inspector is embedded in another
    // widget there is nothing to raise, and the call does nothing.
    if (mWindow->isWindow()) {
        mWindow->show();
        mWindow->raise();
        mWindow->activateWindow();
    }
}

void ZTInspector::setStaticLights(ZTStaticLights& lights)
{
    mWindow->setPane(kStaticLightsPane, new ZTStaticLightsWindow(lights));
}

void ZTInspector::OpenStaticLightsPane()
{
    OpenInspectorWindow();
    SelectTabViewWithTag(kStaticLightsPane);
}

void ZTInspector::OpenScriptPane()
{
    OpenInspectorWindow();
    SelectTabViewWithTag(kScriptPane);
}

void ZTInspector::CloseInspectorWindow()
{
    if (mWindow->isWindow())
        mWindow->close();
}

void ZTInspector::SelectTabViewWithTag(int pane)
{
    // The tag can come straight from saved preferences, so it is forced into range: -3 selects
    // pane 0, and a number that is too large selects the last pane. The heading depends on the
    // pane shown, so it is worked out after the switch.
    mWindow->showPane(std::clamp(pane, 0, kPaneCount - 1));
    SetSpriteAreaInfo();
}

int ZTInspector::SelectedTabViewTag() const
{
    return mWindow->shownPane();
}

void ZTInspector::SetTabViewEnabled(bool enabled)
{
    if (!enabled) {
        // Focus is taken away before the panes are disabled, so that a field being typed in
        // receives its focus-out event while it is still enabled. Focus outside the inspector is
        // left alone.
        if (QWidget* focus = QApplication::focusWidget(); focus && mWindow->isAncestorOf(focus))
            focus->clearFocus();
    }
    mWindow->setPanesEnabled(enabled);
}

// ---- The table of parameter controls ----

void ZTInspector::CollectsParameterSliders()
{
    // Parameters without a slider keep a null entry. The lookups depend on that: a null here makes
    // enableParameter and its relatives try the light colour wells instead.
    mParameterControls.fill(nullptr);
    std::vector<OVSlider*> sorted = mGeometry->controls();
    // The begin and end iterators come from two separate calls, so controls() has to return a
    // reference to one stored list; returning a copy would give iterators into two different
    // vectors.
    sorted.insert(sorted.end(), mOptions->controls().begin(), mOptions->controls().end());
    // A stable sort keeps geometry controls ahead of options controls when tags are equal. The
    // loop below overwrites, so for a tag used by both panes the options control ends up in the
    // table.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](OVSlider* a, OVSlider* b) { return a->tag() < b->tag(); });
    for (OVSlider* control : sorted) {
        if (Tag::isParameter(control->tag()))
            mParameterControls[size_t(control->tag())] = control;
    }
}

// Links the key frame fields pair by pair into one tab chain. Each parameter in the list must have
// a slider, since the lookup result is used without a null test.
void ZTInspector::SetKFNextKeyView()
{
    // Position, rotation, size, fade, volume, anchor, rotation centre, then the start time.
    constexpr int kOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 15, 16, 12, 13, 14, 9, 10, 11};
    // The first field has no predecessor, so linking starts at the second: 0 to 1, 1 to 2, and so
    // on up to 10 to 11. The call after the loop then leads from 11 to the start time.
    QWidget* previous = nullptr;
    for (int parameter : kOrder) {
        QWidget* field = parameterControl(parameter)->field();
        if (previous)
            QWidget::setTabOrder(previous, field);
        previous = field;
    }
    QWidget::setTabOrder(previous, mGeometry->timingControl(Tag::kStart)->field());
}

// Null has two meanings here: the tag is not a parameter, or the parameter has no slider. Callers
// treat both alike.
OVSlider* ZTInspector::parameterControl(int parameter) const
{
    return Tag::isParameter(parameter) ? mParameterControls[size_t(parameter)] : nullptr;
}

OVColorWellComponent* ZTInspector::colorComponent(int parameter) const
{
    if (parameter < Tag::kLightAmbientRed || parameter > Tag::kLastLightParameter)
        return nullptr;
    // The light colours lie in runs of four components, and a well carries the tag of its first
    // one. For the parameter 6 places after kLightAmbientRed, 6 % 4 is 2, so the well tag is 4
    // places after it, the second well, and the component is that well's third.
    const int wellTag = parameter - (parameter - Tag::kLightAmbientRed) % 4;
    OVColorWell* well = mGeometry->lightColorWell(wellTag);
    return well ? well->component(parameter) : nullptr;
}

// A parameter with neither a slider nor a colour component is passed over, which lets
// AllParameterOutlets_Disable run through the whole range without asking which controls exist.
void ZTInspector::enableParameter(int parameter, bool enabled)
{
    if (OVSlider* control = parameterControl(parameter))
        control->setControlEnabled(enabled);
    else if (OVColorWellComponent* component = colorComponent(parameter))
        component->setEnabled(enabled);
}

void ZTInspector::showParameterKeyFrame(int parameter, bool on)
{
    if (OVSlider* control = parameterControl(parameter))
        control->SetKeyFrameButtonState(on);
    else if (OVColorWellComponent* component = colorComponent(parameter))
        component->SetKeyFrameButtonState(on);
}

std::vector<OVSlider*> ZTInspector::groupControls(int firstAxis) const
{
    std::vector<OVSlider*> group;
    // Collects the three neighbouring axes, for example 3, 4 and 5 for a first axis of 3. An axis
    // without a slider is left out, so the result can be shorter than three.
    for (int axis = firstAxis; axis < firstAxis + 3; ++axis) {
        if (OVSlider* control = parameterControl(axis))
            group.push_back(control);
    }
    return group;
}

// Chosen by tag range, so a camera field added later has to take a tag between these two bounds to
// be enabled, filled and disabled with the rest.
std::vector<OVSlider*> ZTInspector::cameraFields() const
{
    std::vector<OVSlider*> fields;
    for (OVSlider* control : mGeometry->controls()) {
        if (control->tag() >= Tag::kCameraDistance && control->tag() <= Tag::kCameraBorder)
            fields.push_back(control);
    }
    return fields;
}

// ---- Showing the selection ----

void ZTInspector::EnableOutlets()
{
    // The kind globals are set before anything else because SetSpriteAreaInfo, the size label and
    // showLightSettings read them rather than the sprite.
    ZTSprite* sprite = gSpritesSelectedSprite;
    gInspectorSpriteKind = sprite ? sprite->mSpriteKind() : -1;
    gSelectedSpriteIsCamera = gInspectorSpriteKind == kCastKindCamera;
    SetSpriteAreaInfo();
    // Emptied even when no sprite follows, so that the loops over the active parameters do nothing
    // with an empty selection.
    gParametersFlags.fill(0);
    gParametersActive.clear();
    if (sprite) {
        std::copy(sprite->GetParametersFlags().begin(), sprite->GetParametersFlags().end(),
                  gParametersFlags.begin());
        gParametersActive = sprite->GetParametersActive();
    }
    const bool editable = sprite && !sprite->GetLocked();
    for (int tag = Tag::kStart; tag <= Tag::kDuration; ++tag)
        mGeometry->timingControl(tag)->setControlEnabled(editable);
    UpdateTimingFields();
    // Neither 0 nor 1, so the next comparison in ActiveParameterOutlets_UpdateToCurrentTime counts
    // as a change and sets the enabled states again. Without it, going from one sprite under the
    // marker to another would leave the new sprite's controls switched off.
    gMarkerFallsWithinSprite = -1;
    mGeometry->sizeLabel()->setText(gInspectorSpriteKind == kCastKindGroup ? tr("Scale (%)") : tr("Size"));
    if (sprite) {
        // Runs before the values are read below, so whatever the object updates here is what the
        // controls show. Objects that do not implement the hooks are skipped by the cast.
        if (auto* hooks = dynamic_cast<SpriteObjectHooks*>(sprite->gCastOfSprite()))
            hooks->CameraUpdateValues();
    }
    // The step after these two touches just the new sprite's active parameters, so controls and
    // indicators left over from the previous sprite must be reset across the whole range first.
    AllParameterOutlets_Disable();
    AllKeyFrameIndicators_SetStateToOff();
    ActiveParameterOutlets_UpdateToCurrentTime();
    // The camera fields follow the lock alone and not the playback marker, so they are enabled and
    // filled here, apart from the active parameters.
    if (gSelectedSpriteIsCamera) {
        enableCameraFields();
        showCameraSettings();
    }
    showLightSettings();
    showLinks();
    mOptions->showSelection();
    mTexts->showSelection();
    mAlignment->setCommandsEnabled(editable);
    mScript->EnabledScriptOutlets();
    mChart->showSelection();
    mPath->showSelection();
    mSurfaces->showSelection();
    mTextureOptions->EnableOutlets();
    SetAnimationDurationField(gEndTime);
    // A half-typed number is committed before the controls show another sprite.
    if (QWidget* focus = QApplication::focusWidget(); focus && mWindow->isAncestorOf(focus))
        focus->clearFocus();
}

std::vector<int> ZTInspector::selectedSurfaceRows() const
{
    return mSurfaces->selectedRows();
}

void ZTInspector::SetSurfaceRowValue(int face, int tag, float value)
{
    mSurfaces->SetSurfaceRowValue(face, tag, value);
}

void ZTInspector::SelectSurfaceRows(int first, int count)
{
    mSurfaces->selectRows(first, count);
}

void ZTInspector::SelectSurfaceRow(int face, bool shift)
{
    mSurfaces->SelectSurfaceRow(face, shift);
}

void ZTInspector::SelectImageField(int face)
{
    // With nothing selected the face becomes -1, which is no row. The second argument picks the
    // well: 0 here, 1 in SelectMovieField.
    mSurfaces->focusWell(gSpritesSelectedSprite ? face : -1, 0);
}

void ZTInspector::SelectMovieField(int face)
{
    mSurfaces->focusWell(gSpritesSelectedSprite ? face : -1, 1);
}

// Needs a selected sprite, as does showCameraSettings. EnableOutlets calls both under
// gSelectedSpriteIsCamera, which cannot be true without one.
void ZTInspector::enableCameraFields()
{
    ZTSprite* sprite = gSpritesSelectedSprite;
    const bool editable = !sprite->GetLocked();
    for (OVSlider* field : cameraFields()) {
        field->setControlEnabled(editable);
        field->setFloatValue(sprite->GetTimeParameter(field->tag()));
    }
}

void ZTInspector::showCameraSettings()
{
    ZTSprite* sprite = gSpritesSelectedSprite;
    auto* camera = dynamic_cast<ZTGLCamera*>(sprite->gCastOfSprite());
    if (!camera)
        return;
    const bool editable = !sprite->GetLocked();
    mGeometry->cameraBorderColor()->setWellEnabled(editable);
    mGeometry->cameraBorderColor()->setColor(camera->GetBorderColor());
    const std::pair<int, bool> switches[] = {{Tag::kCameraOrtho, camera->GetOrtho()},
                                             {Tag::kCameraDepth, camera->GetDepth()},
                                             {Tag::kCameraClearDepthBuffer, camera->GetClearDepthBuffer()}};
    for (const auto& [tag, on] : switches) {
        QCheckBox* box = mGeometry->cameraSwitch(tag);
        box->setEnabled(editable);
        box->setChecked(on);
    }
    // Comes last because the distance field's title depends on the ortho switch as well as on its
    // value.
    showCameraDistance(sprite->GetTimeParameter(Tag::kCameraDistance), camera->GetOrtho());
}

// One field serves both projections: the tag stays the same and the title alone changes. The title
// is set even while the field is being edited, whereas SetCameraDistanceField then leaves the
// number alone.
void ZTInspector::showCameraDistance(float value, bool ortho)
{
    SetCameraDistanceField(value);
    for (OVSlider* field : cameraFields()) {
        if (field->tag() == Tag::kCameraDistance)
            field->setTitle(ortho ? tr("Zoom") : tr("Distance"));
    }
}

void ZTInspector::showLightSettings()
{
    // The kind does not depend on the lock: a locked light still shows and changes its kind.
    const bool light = gInspectorSpriteKind == kCastKindLight;
    QComboBox* kinds = mGeometry->lightKindPopUp();
    kinds->setEnabled(light);
    const ZTGLObject* object = light ? gSpritesSelectedSprite->gCastOfSprite() : nullptr;
    // The kind is stored as a float parameter, hence the cast. findData gives -1 for a kind that
    // the menu does not list, and the max turns that into the first entry instead of an empty
    // menu.
    const int kind = object ? static_cast<int>(object->GetTimeParameter(Tag::kLightKind)) : 0;
    kinds->setCurrentIndex(std::max(0, kinds->findData(kind)));
}

void ZTInspector::showLinks()
{
    ZTSprite* sprite = gSpritesSelectedSprite;
    const bool editable = sprite && !sprite->GetLocked();
    // Runs over the enum by number, so a new link has to be placed between these two values to get
    // its row refreshed.
    for (int link = SpriteLinkCommands::kPosition; link <= SpriteLinkCommands::kLightTarget; ++link) {
        const auto which = static_cast<SpriteLinkCommands::Link>(link);
        // A light's links do not depend on its lock.
        const bool light =
            which == SpriteLinkCommands::kLightSource || which == SpriteLinkCommands::kLightTarget;
        const bool enabled = SpriteLinkCommands::applies(which) && (light || editable);
        mGeometry->linkRow(which)->showLink(SpriteLinkCommands::linkedSprite(which, sprite), enabled);
    }
    const ZTGLObject* object = sprite ? sprite->gCastOfSprite() : nullptr;
    QComboBox* lookAhead = mGeometry->lookAheadPopUp();
    QComboBox* loopMode = mGeometry->loopModePopUp();
    // Both settings are stored in the cast object and not in the sprite, so an unlocked sprite
    // without an object still has them disabled and showing the first entry.
    lookAhead->setEnabled(editable && object);
    loopMode->setEnabled(editable && object);
    lookAhead->setCurrentIndex(object ? std::max(0, lookAhead->findData(object->lookAhead())) : 0);
    loopMode->setCurrentIndex(object ? std::max(0, loopMode->findData(object->linkedSpriteLoopMode())) : 0);
}

void ZTInspector::ActiveParameterOutlets_UpdateToCurrentTime()
{
    ZTSprite* sprite = gSpritesSelectedSprite;
    if (!sprite)
        return;
    // Time is measured from the sprite's own start, and both ends count as inside: with a start of
    // 100 and a duration of 50, frames 100 to 150 are inside and 151 is outside.
    const int local = gPlayBackTime - sprite->startFrame();
    const int inside = local >= 0 && local <= sprite->durationFrames() ? 1 : 0;
    // Enabling is redone only when the marker crosses the sprite's edge, while values and
    // indicators are refreshed at each call inside it. Outside, the controls keep the last numbers
    // they showed.
    if (inside != gMarkerFallsWithinSprite) {
        gMarkerFallsWithinSprite = inside;
        ActiveParameterOutlets_SetEnabled(inside == 1);
    }
    if (inside) {
        ActiveParameterOutlets_UpdateValues();
        ActiveKeyFrameIndicators_UpdateState();
    }
}

void ZTInspector::ActiveParameterOutlets_SetEnabled(bool inside)
{
    ZTSprite* sprite = gSpritesSelectedSprite;
    if (!sprite)
        return;
    // A lock and a marker outside the sprite have the same effect: every active parameter goes
    // off. The conditions below can only narrow this further; none of them switches a parameter
    // back on.
    const bool off = sprite->GetLocked() || !inside;
    const ZTGLObject* object = sprite->gCastOfSprite();
    // The link offset is a place along a path, so it is enabled only while the object is linked to
    // a path sprite.
    const bool followsPath =
        object && object->linkedSprite() && object->linkedSprite()->spriteKind() == kCastKindPath;
    // Spot angle and focus mean nothing but for a spot light.
    const bool spot = gInspectorSpriteKind != kCastKindLight ||
                      (object && static_cast<int>(object->GetTimeParameter(Tag::kLightKind)) == 2);
    // A counter's own value counts only while it is the counter's source.
    const auto* counter = dynamic_cast<const ZTGL2DCounter*>(object);
    const bool ownValueCounts = !counter || (!counter->GetParameterLinkedSprite() &&
                                             counter->valueSource() == ZTGL2DCounter::kOwnValueParameter);
    // The drawn range, width and texture offsets mean nothing until the path has a profile.
    const auto* path = dynamic_cast<const ZTGLPath*>(object);
    const bool profiled = !path || path->GetPathProfile() != ZTGLPath::kProfileNone;
    for (int parameter : gParametersActive) {
        bool enabled = !off;
        if (counter && parameter == ZTGL2DCounter::kOwnValueParameter)
            enabled = enabled && ownValueCounts;
        if (parameter == Tag::kLinkOffset)
            enabled = enabled && followsPath;
        if (path && parameter >= ZTGLPath::kStripStart && parameter <= Tag::kPathLast)
            enabled = enabled && profiled;
        if (parameter == Tag::kLightSpotAngle || parameter == Tag::kLightFocus)
            enabled = enabled && spot;
        enableParameter(parameter, enabled);
    }
    for (int group = 0; group < Tag::kAxisGroupCount; ++group) {
        // A group's button stands for three axes, but the flag of its first axis decides for all
        // three.
        if (QToolButton* button = mGeometry->groupButtons()[size_t(group)])
            button->setEnabled(!off && gParametersFlags[size_t(Tag::kAxisGroupFirstAxes[group])]);
    }
}

void ZTInspector::ActiveParameterOutlets_UpdateValues()
{
    ZTSprite* sprite = gSpritesSelectedSprite;
    if (!sprite)
        return;
    for (int parameter : gParametersActive) {
        // While a slider is being edited this test fails and control passes to the else branch.
        // That does no harm, because colorComponent returns null for a tag outside the light
        // colour range.
        if (OVSlider* control = parameterControl(parameter); control && !control->isEditing())
            control->setFloatValue(sprite->GetTimeParameter(parameter));
        else if (OVColorWellComponent* component = colorComponent(parameter)) {
            component->setFloatValue(sprite->GetTimeParameter(parameter));
            // The last component of a colour: the well shows the four.
            if ((parameter - Tag::kLightAmbientRed) % 4 == 3)
                component->RefreshColorWell();
        }
        // The distance field is filled from here as time moves. Tying it to one target parameter
        // has it read once per pass, and only for sprites that have that parameter active.
        if (parameter == Tag::kCameraTargetZ)
            SetCameraDistanceField(sprite->GetTimeParameter(Tag::kCameraDistance));
    }
}

// Expects a selected sprite and a marker inside it; its caller has checked both.
void ZTInspector::ActiveKeyFrameIndicators_UpdateState()
{
    ZTSprite* sprite = gSpritesSelectedSprite;
    const int local = gPlayBackTime - sprite->startFrame();
    const std::vector<int>& locations = sprite->gKeyFramesLocations();
    // The locations are relative to the sprite's start and must be sorted for the binary search.
    // With a start of 100 and the playback time at 130, the search is for 30.
    if (!std::binary_search(locations.begin(), locations.end(), local)) {
        // Most frames hold no key frame, so the flag saves resetting the indicators again at each
        // step once they are off.
        if (gOneKeyFrameIndicatorIsOn)
            ActiveKeyFrameIndicators_SetStateToOff();
        return;
    }
    // Unlike the locations above, this call takes the document's playback time and not the local
    // one. Its result is indexed by parameter, so kParameterCount must not exceed 76.
    const std::array<bool, 76> keys = KeyFrameEditor(*sprite).CollectKeyFrameOnOff(gPlayBackTime);
    std::array<int, Tag::kAxisGroupCount> groupKeys{};
    for (int axis = 0; axis < Tag::kParameterCount; ++axis) {
        if (!gParametersFlags[size_t(axis)])
            continue;
        showParameterKeyFrame(axis, keys[size_t(axis)]);
        if (!keys[size_t(axis)])
            continue;
        gOneKeyFrameIndicatorIsOn = true;
        // Counts keyed axes per group by comparing first axes. An axis that belongs to none of the
        // groups matches no entry and adds nothing.
        const int first = Tag::axisGroupFirstAxis(axis);
        for (int group = 0; group < Tag::kAxisGroupCount; ++group) {
            if (Tag::kAxisGroupFirstAxes[group] == first)
                ++groupKeys[size_t(group)];
        }
    }
    for (int group = 0; group < Tag::kAxisGroupCount; ++group) {
        if (QToolButton* button = mGeometry->groupButtons()[size_t(group)])
            OVSlider::showKeyFrameState(*button, groupKeys[size_t(group)] == 3);
    }
}

// Enough while the selection stays the same, since only active parameters can have been lit. After
// a change of selection the active list describes the new sprite, so EnableOutlets uses
// AllKeyFrameIndicators_SetStateToOff.
void ZTInspector::ActiveKeyFrameIndicators_SetStateToOff()
{
    for (int parameter : gParametersActive)
        showParameterKeyFrame(parameter, false);
    for (QToolButton* button : mGeometry->groupButtons()) {
        if (button)
            OVSlider::showKeyFrameState(*button, false);
    }
    gOneKeyFrameIndicatorIsOn = false;
}

void ZTInspector::AllKeyFrameIndicators_SetStateToOff()
{
    for (int parameter = 0; parameter < Tag::kParameterCount; ++parameter)
        showParameterKeyFrame(parameter, false);
    for (QToolButton* button : mGeometry->groupButtons()) {
        if (button)
            OVSlider::showKeyFrameState(*button, false);
    }
    gOneKeyFrameIndicatorIsOn = false;
}

void ZTInspector::AllParameterOutlets_Disable()
{
    for (int parameter = 0; parameter < Tag::kParameterCount; ++parameter)
        enableParameter(parameter, false);
    for (QToolButton* button : mGeometry->groupButtons()) {
        if (button)
            button->setEnabled(false);
    }
    // With a camera selected these fields are left alone, because enableCameraFields sets each of
    // them according to the lock.
    if (!gSelectedSpriteIsCamera) {
        for (OVSlider* field : cameraFields())
            field->setControlEnabled(false);
    }
}

// Refreshes a single parameter. Unlike ActiveParameterOutlets_UpdateValues it writes even while
// the slider is being edited, and it redraws the colour well whichever component changed.
void ZTInspector::SetCurrentValueToParameterOutletWithTag(int tag)
{
    if (!gSpritesSelectedSprite)
        return;
    if (OVSlider* control = parameterControl(tag))
        control->setFloatValue(gSpritesSelectedSprite->GetTimeParameter(tag));
    else if (OVColorWellComponent* component = colorComponent(tag)) {
        component->setFloatValue(gSpritesSelectedSprite->GetTimeParameter(tag));
        component->RefreshColorWell();
    }
}

bool ZTInspector::IsKeyFrameOnNow(int parameter) const
{
    // Answers from the indicator on display and not from the sprite's key frames, so it is only as
    // fresh as the last indicator update.
    if (OVSlider* control = parameterControl(parameter))
        return control->gKeyFrameState();
    const OVColorWellComponent* component = colorComponent(parameter);
    return component && component->gKeyFrameState();
}

void ZTInspector::SetSpriteAreaInfo()
{
    const int pane = SelectedTabViewTag();
    ZTSprite* sprite = gSpritesSelectedSprite;
    if (isPaneWithTitle(pane))
        mWindow->showTitle(InspectorWindow::paneTitle(pane));
    else if (sprite)
        mWindow->showSprite(sprite->name(), sprite->mSpriteKind());
    else
        mWindow->showTitle(tr("Nothing Selected"));
    mWindow->showParametersKind(sprite ? sprite->mSpriteKind() : -1);
    // Taken from the global kind, while the line above asks the sprite itself. EnableOutlets
    // therefore updates the global before it calls this method. Kinds other than camera and light,
    // -1 included, get the ordinary page.
    const int item = gInspectorSpriteKind == kCastKindCamera  ? GeometryPane::kCameraItem
                     : gInspectorSpriteKind == kCastKindLight ? GeometryPane::kLightItem
                                                              : GeometryPane::kOrdinaryItem;
    mGeometry->tabGeometricView()->setCurrentIndex(item);
}

void ZTInspector::UpdateSpriteNameAfterRenameSprite()
{
    if (gSpritesSelectedSprite && !isPaneWithTitle(SelectedTabViewTag()))
        SetSpriteAreaInfo();
}

// The argument is not used: the heading takes its text from the sprite, so the sprite must already
// carry its new name.
void ZTInspector::SetSpriteNameInInspector(const QString& /*name*/)
{
    UpdateSpriteNameAfterRenameSprite();
    // The renamed sprite may be one the shown sprite links to.
    showLinks();
}

void ZTInspector::SpriteLinksChanged()
{
    // Links change inside model edits (a sprite being deleted drops every link to it, a document being read
    // links its objects one by one); the selection is only safe to read once the edit is over.
    if (mLinksRefreshPending)
        return;
    // Merges a burst of changes into one refresh: if deleting a sprite drops ten links, the first
    // call schedules showLinks and the other nine return early.
    mLinksRefreshPending = true;
    // A zero delay runs the lambda once control is back in the event loop. Passing this as context
    // cancels it if the inspector is destroyed first. The flag is cleared before showLinks, so a
    // change reported during the refresh can schedule another.
    QTimer::singleShot(0, this, [this] {
        mLinksRefreshPending = false;
        showLinks();
    });
}

// ---- Geometry and timing commands ----

void ZTInspector::ChooseToggleShowPoints(int tag)
{
    // All the flags are loaded again from the preferences first, so the flip below starts from the
    // saved state and not from whatever the globals held.
    for (const SwitchKey& entry : kShowPointKeys)
        *showPointGlobal(entry.tag) = preference(entry.key, false);
    if (tag == 0) {
        for (const SwitchKey& entry : kShowPointKeys)
            showPointIcon(entry.tag, *showPointGlobal(entry.tag));
        return;
    }
    const char* key = keyOf(kShowPointKeys, tag);
    if (!key)
        return;
    bool* global = showPointGlobal(tag);
    *global = !*global;
    showPointIcon(tag, *global);
    setPreference(key, *global);
}

void ZTInspector::showPointIcon(int tag, bool on)
{
    if (QToolButton* button = mGeometry->showPointButton(tag)) {
        button->setChecked(on);
        const char* format = tag == Tag::kAnchorX           ? "icn_showAnchorPoint_%1"
                             : tag == Tag::kRotationCentreX ? "icn_showCenterPoint_%1"
                                                            : "icn_showLinkPoint_%1";
        // Here 1 means on, so a shown anchor point gives icn_showAnchorPoint_1. The chain icon in
        // showLockIcon counts the other way round.
        button->setProperty("image", QString(format).arg(on ? 1 : 0));
    }
}

void ZTInspector::ChooseLockSize(int tag)
{
    const char* key = keyOf(kLockKeys, tag);
    if (!key)
        return;
    // The new state is the opposite of the saved one, so the preference and not the button
    // decides. The icon is set to match afterwards.
    const bool locked = !preference(key, false);
    setPreference(key, locked);
    showLockIcon(tag, locked);
    // The path lock is mirrored in a global that must be kept in step here and in
    // SetLockSizeIcons. The size locks need no mirror, as sizeLocks reads the preferences
    // directly.
    if (tag == Tag::kPathNodeInX)
        gLockPathControlPoints = locked;
}

QToolButton* ZTInspector::lockButton(int tag) const
{
    // The lock for path control points sits in the path pane, the others in the geometry pane; the
    // caller checks for a null button.
    return tag == Tag::kPathNodeInX ? mPath->lockButton() : mGeometry->lockButton(tag);
}

void ZTInspector::showLockIcon(int tag, bool locked)
{
    if (QToolButton* button = lockButton(tag)) {
        button->setChecked(locked);
        button->setText(locked ? "⊂⊃" : "⊂ ⊃");
        // The digit is 0 for locked.
        button->setProperty("image", QString("icn_chain_%1").arg(locked ? 0 : 1));
    }
}

void ZTInspector::SetLockSizeIcons(const Dict& preferences)
{
    for (const SwitchKey& entry : kLockKeys)
        showLockIcon(entry.tag, preferences.getBool(entry.key, false));
    gLockPathControlPoints = preferences.getBool("LockPathControlPoints", false);
}

void ZTInspector::SetTimingFieldTo(int tag, float frames)
{
    if (!Tag::isTiming(tag))
        return;
    // Callers pass frames whatever the unit, and the conversion for display happens here at 60
    // frames to the second: 150 frames show as 2.5.
    mGeometry->timingControl(tag)->setFloatValue(secondsUnit() ? frames / 60.0f : frames);
}

void ZTInspector::UpdateTimingFields()
{
    ZTSprite* sprite = gSpritesSelectedSprite;
    if (!sprite)
        return;
    SetTimingFieldTo(Tag::kStart, sprite->start());
    // The end is derived from start and duration: a start of 60 and a duration of 120 give 180
    // frames, or 3 in seconds.
    SetTimingFieldTo(Tag::kEnd, sprite->start() + sprite->duration());
    SetTimingFieldTo(Tag::kDuration, sprite->duration());
}

void ZTInspector::AddKeyFrame(int tag, Qt::KeyboardModifiers modifiers)
{
    if (!gSpritesSelectedSprite || gIsExporting)
        return;
    // On macOS Qt reports the Command key as ControlModifier and the Control key as MetaModifier,
    // which is why the local names differ from the flags.
    const bool command = modifiers.testFlag(Qt::ControlModifier);
    const bool option = modifiers.testFlag(Qt::AltModifier);
    const bool control = modifiers.testFlag(Qt::MetaModifier);
    // Works on a copy, so the loop's iterators stay valid even if an edit changes the selection
    // list.
    const std::vector<ZTSprite*> sprites = gMultiSelectedSprites;
    for (ZTSprite* sprite : sprites) {
        KeyFrameEditor editor(*sprite);
        // Tested from the most specific combination down, because Option is part of the first
        // three. With Option tested first, the wider removals could not be reached.
        if (control && option && command)
            editor.RemoveAllKeyFramesFromAllAxes();
        else if (option && command)
            editor.RemoveAllKeyFramesFromAxis(tag);
        else if (option)
            editor.RemoveKeyFrames(tag);
        else
            editor.AddKeyFrames(tag);
    }
    // Closed once after the loop and not per sprite, so one click on several selected sprites does
    // not end the undo group between them.
    if (gUndoManager)
        gUndoManager->closeEventGroup();
    ActiveParameterOutlets_UpdateToCurrentTime();
}

void ZTInspector::SetCameraDistanceField(float distance)
{
    for (OVSlider* field : cameraFields()) {
        if (field->tag() == Tag::kCameraDistance && !field->isEditing())
            field->setFloatValue(distance);
    }
}

void ZTInspector::SetCameraViewportField(int tag, float pixels)
{
    for (OVSlider* field : cameraFields()) {
        // Written even while the field is being edited, unlike the distance field above.
        if (field->tag() == tag)
            field->setFloatValue(pixels);
    }
}

void ZTInspector::SetPointSliderTo(int tag, float value)
{
    if (OVSlider* control = mPath->control(tag))
        control->setFloatValue(value);
}

void ZTInspector::ShowPathNodeSelection(const ZTGLObject* path)
{
    // An object that is not a path turns into null in the cast, and the pane is called all the
    // same, so it hears about that case too.
    mPath->showNodeOf(dynamic_cast<const ZTGLPath*>(path));
}
