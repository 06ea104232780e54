#pragma once

#include "Application/UndoEventGroups.h"
#include "Application/WidgetAlertService.h"
#include "Platform/Undo/UndoManager.h"

#include <QApplication>
#include <QStringList>

#include <memory>

class ApplicationWindow;
class BrowserPart;
class CurveWindowPart;
class DownloadProgressWindow;
class GuardedQuit;
class HeldDocumentParts;
class InsertDeleteFrames;
class OpenRequestQueue;
class OVExportMovie;
class OVWindowAbout;
class PreferencesWindowSettings;
class ProgramScriptActionServices;
class QLocalServer;
class QuitSignals;
class QProcessEnvironment;
class StageDocumentParts;
class StaticLightIcons;
class StaticLightsDocumentPart;
class TemporaryFolders;
class WindowLayouts;
class ZTInspector;
class ZTMain;
class ZTPreferences;
class ZTPreferencesWindow;
class ZTStaticLights;

// The application object: makes the managers in the order the start-up needs, runs the three start-up
// stages, opens the documents named on the command line as the system's open requests, and quits in order.
// A launch naming documents while another instance of the same user in the same graphical session runs
// hands them to that instance and ends; a launch naming none runs as an instance of its own, with its own
// temporary folders.
class OVApp : public QApplication
{
    Q_OBJECT

public:
    OVApp(int& argc, char** argv);
    ~OVApp() override;

    // True when a running instance took the paths; the launch then says on standard output where they went.
    static bool handOverToRunningInstance(const QStringList& paths);
    // The hand-over's server for this user in the graphical session that `environment` describes (display or
    // Wayland socket, runtime folder): launches on another display or in another session never meet.
    static QString serverName(const QProcessEnvironment& environment);

    // Starts the program and runs its event loop; answers the exit code.
    int run(const QStringList& documentPaths);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    // Alerts and panels in windows, first made and last gone.
    WidgetAlertService mAlerts;
    UndoEventGroups mUndoEventGroups{gUndoManager};
    void listenForOtherLaunches();
    void receiveOtherLaunch();
    void openDocuments(const QStringList& paths);
    void closeStageWindow();
    void quitInOrder();
    void openPreferencesWindow();
    void installLayoutAndCommands();
    void installInspector();
    void shareUndoWithTextureOptions();
    // The tool choice, the inspector and the curve window refuse the user while an export runs.
    void tellWindowsOfExport(bool exporting);
    void openAboutWindow();
    void runFramesDialog(InsertDeleteFrames& dialog);

    std::unique_ptr<ZTPreferences> mPreferences;
    std::unique_ptr<TemporaryFolders> mTemporaryFolders;
    std::unique_ptr<HeldDocumentParts> mHeldParts;
    std::unique_ptr<ZTStaticLights> mStaticLights;
    std::unique_ptr<CurveWindowPart> mCurveWindow;
    std::unique_ptr<StaticLightIcons> mStaticLightIcons;
    std::unique_ptr<StaticLightsDocumentPart> mStaticLightsPart;
    std::unique_ptr<ApplicationWindow> mWindow;
    std::unique_ptr<StageDocumentParts> mStageParts;
    std::unique_ptr<ZTMain> mMain;
    std::unique_ptr<ProgramScriptActionServices> mScriptServices;
    // Made after the controller and gone before it, so that a run never outlives the stage.
    std::unique_ptr<OVExportMovie> mExport;
    std::unique_ptr<WindowLayouts> mLayouts;
    std::unique_ptr<ZTInspector> mInspector;
    std::unique_ptr<BrowserPart> mBrowser;
    OVWindowAbout* mAboutWindow = nullptr;
    std::unique_ptr<PreferencesWindowSettings> mPreferencesWindowSettings;
    ZTPreferencesWindow* mPreferencesWindow = nullptr;
    DownloadProgressWindow* mDownloadProgressWindow = nullptr;
    QLocalServer* mServer = nullptr;
    // A signal that ends the session and a script's quit action quit in order too, once nothing holds them.
    GuardedQuit* mGuardedQuit = nullptr;
    QuitSignals* mQuitSignals = nullptr;
    OpenRequestQueue* mOpenRequests = nullptr;
    bool mTerminated = false;
};
