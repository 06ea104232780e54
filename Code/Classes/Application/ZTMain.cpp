/*
 * Starts and ends the program and passes menu commands on to the parts that carry them out. Launch
 * runs through awakeFromNib, InitVariables and applicationDidFinishLaunching, which set the shared
 * globals and run the hooks other parts registered for each LaunchPoint. The order of these points
 * matters, as later steps read what earlier hooks and assignments left behind. Quitting asks
 * applicationShouldTerminate first and takes things down in applicationWillTerminate. The
 * remaining methods mostly forward to the clock, the edit routing or the layout, and many do
 * nothing while their target is not set.
 */
#include "Application/ZTMain.h"

#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Application/ApplicationGlobals.h"
#include "Application/DocumentFormat.h"
#include "Application/DocumentStage.h"
#include "Application/DocumentStaticLights.h"
#include "Application/EditRouting.h"
#include "Application/EditTargets.h"
#include "Application/MediaFileKinds.h"
#include "Application/ProgramVersion.h"
#include "Application/RemoteControlCommands.h"
#include "Application/TemporaryFolders.h"
#include "Application/UpdateChecker.h"
#include "Application/ZTPreferences.h"
#include "Application/ZTUtilities.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/ZTGLCamera.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "Platform/System/Log.h"
#include "Platform/System/UrlOpener.h"
#include "Platform/Undo/UndoManager.h"
#include "Stage/StageViewGlobals.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdlib>

// mDocuments is built from mScene and mEditRouting from mTimelineEditTargets. C++ initializes
// members in the order of their declaration, so the class must declare them in that order too.
ZTMain::ZTMain(ZTPreferences& preferences, const DocumentParts& parts, TemporaryFolders& temporaryFolders)
    : mPreferences(preferences), mTemporaryFolders(temporaryFolders), mScene(parts, preferences),
      mDocuments(mScene, preferences, temporaryFolders),
      mUpdateChecker(std::make_unique<UpdateChecker>(preferences)),
      mRemoteControl(std::make_unique<RemoteControlCommands>()),
      mTimelineEditTargets(std::make_unique<EditTargets>()),
      mEditRouting(std::make_unique<EditRouting>(*mTimelineEditTargets))
{
    // The folder is asked for at each use, so the preferences and the edit targets follow the
    // document that is open at that moment.
    mPreferences.setDocumentFolderProvider([this] { return mDocuments.DocumentFolder(); });
    mTimelineEditTargets->setDocumentFolderProvider([this] { return mDocuments.DocumentFolder(); });
    mPreferences.setSceneMediaUsage(parts.mediaUsage);
    // Writes the current globals under the keys read at launch: InitVariables reads three of them,
    // and WindowLayouts::ApplyLaunchLayout reads stageWindow4Views.
    mPreferences.addCollector([this](Dict& dict) {
        dict.set("gCurrDocStageSize", GeometryStrings::stringFromSize(gCurrDocStageSize));
        dict.set("stageWindow4Views", g4Views);
        dict.set("gShowCameraIcon", gShowCameraIcon);
        dict.set("m2DTextEditorWindowTransparent", m2DTextEditorWindowTransparent);
    });
}

ZTMain::~ZTMain()
{
    // Each global is cleared only if it still points to this object's part, so one that was set to
    // something else meanwhile stays valid.
    if (mainManagerObj == this)
        mainManagerObj = nullptr;
    if (gUndoManager == mUndoManager.get())
        gUndoManager = nullptr;
    if (gUtilities == ztManager.get())
        gUtilities = nullptr;
}

void ZTMain::addHook(LaunchPoint point, Hook hook)
{
    // Hooks of one point run in the order they were added. One added after its point has run is
    // not called for that run.
    mHooks[point].push_back(std::move(hook));
}

void ZTMain::runHooks(LaunchPoint point)
{
    const auto found = mHooks.find(point);
    if (found == mHooks.end())
        return;
    // Each hook gets the live preferences dictionary, so a change made by one is seen by the next.
    for (const Hook& hook : found->second)
        hook(mPreferences.gPrefDict());
}

void ZTMain::awakeFromNib()
{
    // The preferences are read by now; the check itself answers later, on the event loop.
    mUpdateChecker->VerifyIsTimeToCheckForUpdates();
    Log::write(
        QCoreApplication::translate("ZTMain", "Orvanti v. %1, for Linux.").arg(ProgramVersion::string()));
    // Must exist before InitVariables(), which dereferences it for the media file kinds; the
    // global is set before the first hooks run.
    ztManager = std::make_unique<ZTUtilities>();
    gUtilities = ztManager.get();
    runHooks(LaunchPoint::InitNavigator);
    std::srand(static_cast<unsigned>(QDateTime::currentSecsSinceEpoch()));
    InitVariables();
    // Only creates the remote control; applicationDidFinishLaunching() switches it on or off from
    // the preferences.
    mRemoteControl->CreateRemoteControl();
    runHooks(LaunchPoint::RemoteControl);
}

void ZTMain::InitVariables()
{
    mainManagerObj = this;
    Dict& preferences = mPreferences.gPrefDict();

    // Stays false until the launch steps are done; applicationShouldTerminate() relies on it.
    gLaunchFinished = false;
    gAllowInteractivity = false;
    gCameraObjectCounter = 0;

    // A stage no document could keep (the stage pane once took any size) would leave the stage window
    // unusable at every launch.
    const QSizeF stageSize = GeometryStrings::sizeFromString(preferences.getString("gCurrDocStageSize"));
    gCurrDocStageSize =
        DocumentFormat::isUsableStageSize(stageSize) ? stageSize : DocumentFormat::defaultStageSize();
    // Runs after gCurrDocStageSize is set, so these hooks see a usable size.
    runHooks(LaunchPoint::StageWindowAspect);
    gShowCameraIcon = preferences.getBool("gShowCameraIcon", false);
    m2DTextEditorWindowTransparent = preferences.getBool("m2DTextEditorWindowTransparent", true);

    mMediaFileKinds = std::make_unique<MediaFileKinds>(*ztManager);
    AnimatableParameterTable::MakeDefaulParameterList();
    runHooks(LaunchPoint::Toolbar);
    runHooks(LaunchPoint::SceneManager);
    // The staticLights part is used unchecked and must be in place by now.
    mScene.parts().staticLights->SetDefaultLights(preferences);

    // gMaxSamples is tested only after these hooks. A value of 0 or 1 leaves no multisampling, so
    // the setting is turned off in the preferences themselves; with 4 the user's choice stays.
    runHooks(LaunchPoint::OpenGLInfo);
    if (gMaxSamples < 2)
        preferences.set("antialiasOn", false);
    runHooks(LaunchPoint::InspectorSettings);
    runHooks(LaunchPoint::TextureUnitStates);
}

void ZTMain::applicationDidFinishLaunching()
{
    // Created before the hooks below, so that they already find gUndoManager set.
    mUndoManager = std::make_unique<UndoManager>();
    gUndoManager = mUndoManager.get();
    // Every edit is undoable and every save or close empties the undo list: the stage window's mark of
    // unsaved changes follows it.
    mUndoManager->setChangeHandler([this] {
        // The stage is looked up at each change, as the scene may have none.
        if (DocumentStage* stage = mScene.parts().stage)
            stage->SetDocumentEdited(mUndoManager->canUndo());
    });
    runHooks(LaunchPoint::AcceleratorList);
    // WindowLayouts applies the stored layout and pane sizes here, which needs the stage size from
    // InitVariables().
    runHooks(LaunchPoint::Layout);
    runHooks(LaunchPoint::TimelineRulers);
    runHooks(LaunchPoint::CurveWindow);
    runHooks(LaunchPoint::MediaBrowser);
    runHooks(LaunchPoint::WindowsAndRemote);
    SetUseRemoteControl(mPreferences.gPrefDict().getBool("genUseRemoteControl", false));
    runHooks(LaunchPoint::ParameterSliders);
    gLaunchFinished = true;

    // A new document is made in three cases: no file was waiting, the file could not be opened, or
    // opening it reported success but left no document open.
    const QString pending = mDocuments.takeFileToOpenAfterLaunch();
    if (pending.isEmpty() || !mDocuments.ApplicationOpenFile(pending) || !mDocuments.isDocumentOpen())
        mDocuments.FileNew();
}

bool ZTMain::applicationShouldTerminate()
{
    // A quit during launch neither saves the preferences, which may be only partly set up, nor
    // asks about a document.
    if (!gLaunchFinished)
        return true;
    // Saved before the document closes, so the collectors still see its stage size and layout. The
    // preferences are therefore written even if FileClose() returns false and the program goes on.
    mPreferences.SavePreferences();
    return mDocuments.FileClose();
}

void ZTMain::applicationWillTerminate()
{
    mTemporaryFolders.removeFolders();
    // Editor windows and media go while the document still exists. The managers are released only
    // after it is discarded, and that point also makes WindowLayouts forget the stage.
    runHooks(LaunchPoint::CloseEditorWindows);
    runHooks(LaunchPoint::ShutDownMedia);
    mScene.DiscardCurrentDocument();
    runHooks(LaunchPoint::ReleaseManagers);
    mRemoteControl->ReleaseRemoteControlTimer();
    runHooks(LaunchPoint::ReleaseRemoteControlTimer);
    runHooks(LaunchPoint::ReleaseNavigator);
}

void ZTMain::ShowPreferences()
{
    if (mOpenPreferencesWindow)
        mOpenPreferencesWindow();
}

void ZTMain::CheckForUpdates()
{
    // Goes straight to the check, without the VerifyIsTimeToCheckForUpdates() step used at launch.
    mUpdateChecker->CheckForUpdates(true);
}

QString ZTMain::GetColorStringFromFloat(const float rgba[4])
{
    return GeometryStrings::colorString(RGBAColor{rgba[0], rgba[1], rgba[2], rgba[3]});
}

// ---- Transport, edit and window commands ----

void ZTMain::PlayStop(int tag)
{
    if (!gPlaybackClock)
        return;
    // The tag only resets the time first; both variants end in the same PlayStopMovie() call.
    if (tag == kPlayFromStartTag)
        gPlayBackTime = 0;
    gPlaybackClock->PlayStopMovie();
}

void ZTMain::GoToKeyFrame(int tag)
{
    if (!gPlaybackClock)
        return;
    // Any other tag is ignored.
    if (tag == kNextKeyFrameTag)
        gPlaybackClock->GoToNextKeyFrame();
    else if (tag == kPreviousKeyFrameTag)
        gPlaybackClock->GoToPreviousKeyFrame();
}

void ZTMain::GoToTheBeginning()
{
    if (gPlaybackClock)
        gPlaybackClock->GoToTheBeginning();
}

void ZTMain::GoToTheEnd()
{
    if (!gPlaybackClock)
        return;
    // Moves the time directly and then has the clock update from it. Without a clock the time
    // stays untouched.
    gPlayBackTime = gEndTime;
    gPlaybackClock->UpdateWithPlayBackTimer();
}

void ZTMain::ChooseAllowInteractivity()
{
    gAllowInteractivity = !gAllowInteractivity;
}

void ZTMain::InsertDeleteFramesOpen(int tag)
{
    // The dialog is shown only if Open() accepts the tag and a function to run it has been set.
    if (mFramesDialog.Open(tag) && mRunFramesDialog)
        mRunFramesDialog(mFramesDialog);
}

void ZTMain::setEditTargets(EditTargets* targets)
{
    // Null returns to the timeline's own targets, so mEditRouting is never empty and the edit
    // commands need no test. ZTMain does not own the targets passed in.
    mEditRouting = std::make_unique<EditRouting>(targets ? *targets : *mTimelineEditTargets);
}

void ZTMain::copy()
{
    mEditRouting->copy();
}

bool ZTMain::hasSpriteClipboard() const
{
    return mEditRouting->hasSpriteClipboard();
}

void ZTMain::cut()
{
    mEditRouting->cut();
}

void ZTMain::paste()
{
    mEditRouting->paste();
}

void ZTMain::del()
{
    mEditRouting->del();
}

void ZTMain::OpenAboutWindow()
{
    if (mOpenAboutWindow)
        mOpenAboutWindow();
}

QUrl ZTMain::SupportPageUrl()
{
    const QString page = QCoreApplication::translate("ZTMain", "https://www.orvanti.org/support");
    // The arguments are filled in one after another, so a translated address must not contain %2
    // or %3, not even in an escape such as %2F: the next arg() would replace it.
    return QUrl(QString("%1?sd=orvanti&ve=%2&tg=%3").arg(page).arg(166000).arg(104));
}

void ZTMain::GoToOrvantiSupportPage()
{
    UrlOpener::open(SupportPageUrl());
}

void ZTMain::ChooseOneWindow(int wantedState)
{
    // Without a layout, this and the other layout commands below do nothing.
    if (mLayout)
        mLayout->ChooseOneWindow(wantedState);
}

void ZTMain::Choose4Views(int wantedState)
{
    if (mLayout)
        mLayout->Choose4Views(wantedState);
}

void ZTMain::SetNextWorkingView(int step)
{
    if (mLayout)
        mLayout->SetNextWorkingView(step);
}

void ZTMain::ToggleInspectorSplitView()
{
    if (mLayout)
        mLayout->ToggleInspectorSplitView();
}

bool ZTMain::isInspectorShown() const
{
    // Reads as not shown while there is no layout.
    return mLayout && mLayout->isInspectorShown();
}

void ZTMain::ShowTimeline()
{
    if (mLayout)
        mLayout->ShowTimeline();
}

void ZTMain::OpenStageWindow()
{
    if (mLayout)
        mLayout->OpenStageWindow();
}

void ZTMain::OpenStageWindowOnly()
{
    if (mLayout)
        mLayout->OpenStageWindowOnly();
}

void ZTMain::ChooseUseRemoteControl()
{
    // Gets the preferences dictionary as well, unlike SetUseRemoteControl(), which launch calls
    // with the stored value.
    mRemoteControl->ChooseUseRemoteControl(mPreferences.gPrefDict());
}

void ZTMain::SetUseRemoteControl(bool use)
{
    mRemoteControl->SetUseRemoteControl(use);
}
