#pragma once

#include "Application/DocumentLifeCycle.h"
#include "Application/DocumentParts.h"
#include "Application/DocumentScene.h"
#include "Application/InsertDeleteFrames.h"
#include "Application/StageLayoutCommands.h"
#include "Platform/PropertyList/Value.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class EditRouting;
class EditTargets;
class MediaFileKinds;
class RemoteControlCommands;
class TemporaryFolders;
class UndoManager;
class UpdateChecker;
class ZTPreferences;
class ZTUtilities;

// The application controller: brings the program up in three stages (awakeFromNib, InitVariables,
// applicationDidFinishLaunching), publishes the long-lived managers as program globals, runs the document
// life cycle, and takes the program down in a fixed order.
//
// The managers of other subsystems take part through hooks registered at fixed points of the start-up and
// the quit; a manager the program does not have registers nothing, and its point passes.
class ZTMain
{
public:
    enum class LaunchPoint
    {
        // awakeFromNib
        InitNavigator,
        RemoteControl,
        // InitVariables
        StageWindowAspect,
        Toolbar,
        SceneManager,
        OpenGLInfo,
        InspectorSettings,
        TextureUnitStates,
        // applicationDidFinishLaunching
        AcceleratorList,
        Layout,
        TimelineRulers,
        CurveWindow,
        MediaBrowser,
        WindowsAndRemote,
        ParameterSliders,
        // applicationWillTerminate
        CloseEditorWindows,
        ShutDownMedia,
        ReleaseManagers,
        ReleaseRemoteControlTimer,
        ReleaseNavigator,
    };
    using Hook = std::function<void(Dict& preferences)>;

    // `temporaryFolders` must have been acquired.
    ZTMain(ZTPreferences& preferences, const DocumentParts& parts, TemporaryFolders& temporaryFolders);
    ~ZTMain();
    ZTMain(const ZTMain&) = delete;
    ZTMain& operator=(const ZTMain&) = delete;

    void addHook(LaunchPoint point, Hook hook);

    // The three start-up stages; awakeFromNib runs InitVariables.
    void awakeFromNib();
    void InitVariables();
    void applicationDidFinishLaunching();

    // False cancels the quit (the user cancelled the save prompt).
    bool applicationShouldTerminate();
    void applicationWillTerminate();
    // The stage window's close box closes the document; false keeps the window (the prompt was cancelled).
    bool windowShouldClose() { return mDocuments.FileClose(); }

    DocumentLifeCycle& documents() { return mDocuments; }
    DocumentScene& scene() { return mScene; }
    const MediaFileKinds* mediaFileKinds() const { return mMediaFileKinds.get(); }

    static QString GetColorStringFromFloat(const float rgba[4]);

    // The Preferences window is one of the application's widgets; the controller only asks for it.
    void setPreferencesWindowOpener(std::function<void()> opener)
    {
        mOpenPreferencesWindow = std::move(opener);
    }
    // The "ShowPreferences" action.
    void ShowPreferences();

    // ---- Transport, edit and window commands (menus, toolbar and remote) ----

    static constexpr int kPlayFromStartTag = 7002;
    static constexpr int kNextKeyFrameTag = 7007;
    static constexpr int kPreviousKeyFrameTag = 7008;

    // Tag 7002 plays from frame 0; any other tag toggles playback where the clock stands.
    void PlayStop(int tag);
    // 7007 next key frame, 7008 previous; other tags do nothing.
    void GoToKeyFrame(int tag);
    void GoToTheBeginning();
    void GoToTheEnd();
    void ChooseAllowInteractivity();

    // 7009 insert, 7010 delete; other tags do nothing. The dialog's widgets are the application's.
    void InsertDeleteFramesOpen(int tag);
    void setFramesDialogRunner(std::function<void(InsertDeleteFrames&)> runner)
    {
        mRunFramesDialog = std::move(runner);
    }
    InsertDeleteFrames& framesDialog() { return mFramesDialog; }

    // Copy, Cut, Paste and Delete between the inspector's surfaces and the timeline's sprites.
    void copy();
    bool hasSpriteClipboard() const;
    void cut();
    void paste();
    void del();
    // Targets that outlive their use; nullptr goes back to the timeline's own.
    void setEditTargets(EditTargets* targets);

    void setAboutWindowOpener(std::function<void()> opener) { mOpenAboutWindow = std::move(opener); }
    void OpenAboutWindow();
    // The maker's support page with the program's version and the query the page expects.
    static QUrl SupportPageUrl();
    void GoToOrvantiSupportPage();

    // The window layouts (not owned); the commands do nothing until they are set.
    void setLayoutCommands(StageLayoutCommands* layout) { mLayout = layout; }
    void ChooseOneWindow(int wantedState = StageLayoutCommands::kToggle);
    void Choose4Views(int wantedState = StageLayoutCommands::kToggle);
    void SetNextWorkingView(int step);
    void ToggleInspectorSplitView();
    bool isInspectorShown() const;
    void ShowTimeline();
    void OpenStageWindow();
    void OpenStageWindowOnly();

    // The infrared remote (none on this system: gRemoteControlObj stays null).
    RemoteControlCommands& remoteControl() { return *mRemoteControl; }
    void ChooseUseRemoteControl();
    void SetUseRemoteControl(bool use);

    // The update check; the menu's "Check for Updates" calls CheckForUpdates, which shows every outcome.
    UpdateChecker& updates() { return *mUpdateChecker; }
    void CheckForUpdates();

    // Whether the rich-text editor shows the stage through its text; kept in the preferences.
    bool Is2DTextEditorWindowTransparent() const { return m2DTextEditorWindowTransparent; }
    void SetTransparency2DTextEditorWindow(bool transparent) { m2DTextEditorWindowTransparent = transparent; }

private:
    void runHooks(LaunchPoint point);

    ZTPreferences& mPreferences;
    TemporaryFolders& mTemporaryFolders;
    DocumentScene mScene;
    DocumentLifeCycle mDocuments;
    std::map<LaunchPoint, std::vector<Hook>> mHooks;
    std::unique_ptr<ZTUtilities> ztManager;
    std::unique_ptr<MediaFileKinds> mMediaFileKinds;
    std::unique_ptr<UndoManager> mUndoManager;
    bool m2DTextEditorWindowTransparent = true;
    std::function<void()> mOpenPreferencesWindow;
    std::unique_ptr<UpdateChecker> mUpdateChecker;

    std::unique_ptr<RemoteControlCommands> mRemoteControl;
    std::unique_ptr<EditTargets> mTimelineEditTargets;
    std::unique_ptr<EditRouting> mEditRouting;
    InsertDeleteFrames mFramesDialog;
    std::function<void(InsertDeleteFrames&)> mRunFramesDialog;
    std::function<void()> mOpenAboutWindow;
    StageLayoutCommands* mLayout = nullptr;
};
