#pragma once

#include "DocumentLifeCycle.h"
#include "DocumentParts.h"
#include "DocumentScene.h"
#include "Value.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class MediaFileKinds;
class TemporaryFolders;
class UndoManager;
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

    DocumentLifeCycle& documents() { return mDocuments; }
    DocumentScene& scene() { return mScene; }
    const MediaFileKinds* mediaFileKinds() const { return mMediaFileKinds.get(); }

    static QString GetColorStringFromFloat(const float rgba[4]);

    // The Preferences window is one of the application's widgets; the controller only asks for it.
    void setPreferencesWindowOpener(std::function<void()> opener) { mOpenPreferencesWindow = std::move(opener); }
    // The "ShowPreferences" action.
    void ShowPreferences();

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
};
