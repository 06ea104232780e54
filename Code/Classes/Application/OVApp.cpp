#include "Application/OVApp.h"
#include "Application/ProgramScriptActionServices.h"

#include "Animation/FramesEdit.h"
#include "Animation/PlaybackClock.h"
#include "Animation/ZTSprites.h"
#include "Application/ApplicationCommandTarget.h"
#include "Application/ApplicationGlobals.h"
#include "Application/ApplicationMenus.h"
#include "Application/ApplicationWindow.h"
#include "Application/BrowserPart.h"
#include "Application/CommandRouter.h"
#include "Application/CurveWindowPart.h"
#include "Application/DocumentStage.h"
#include "Application/DownloadProgressWindow.h"
#include "Application/FullScreenEventRouter.h"
#include "Application/GuardedQuit.h"
#include "Application/HeldDocumentParts.h"
#include "Application/InsertDeleteFramesDialog.h"
#include "Application/MenuItemTag.h"
#include "Application/OVWindowAbout.h"
#include "Application/OpenRequestQueue.h"
#include "Application/PreferencesWindowSettings.h"
#include "Application/RecentDocumentsMenu.h"
#include "Application/SaveSpritePanel.h"
#include "Application/StageDocumentParts.h"
#include "Application/StageWindow.h"
#include "Application/StaticLightsDocumentPart.h"
#include "Application/TemporaryFolders.h"
#include "Application/UpdateChecker.h"
#include "Application/WindowLayouts.h"
#include "Application/ZTMain.h"
#include "Application/ZTMetadataWindow.h"
#include "Application/ZTPreferences.h"
#include "Application/ZTPreferencesWindow.h"
#include "ExportMovie/OVExportMovie.h"
#include "Inspector/InspectorWindow.h"
#include "Inspector/OVTexturesOptions.h"
#include "Inspector/StagePane.h"
#include "Inspector/ZTInspector.h"
#include "ObjectKinds/ObjectKindRegistration.h"
#include "ObjectKinds/ZTGLSong.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/ZTStaticLights.h"
#include "PathsAndText/PathKindRegistration.h"
#include "Platform/System/AlertService.h"
#include "Platform/System/BackgroundWork.h"
#include "Platform/System/Log.h"
#include "Platform/System/ParallelWork.h"
#include "Platform/System/QuitSignals.h"
#include "Platform/Undo/UndoManager.h"
#include "Stage/StageCommands.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/StaticLightIcons.h"
#include "Stage/ZTGLManager.h"
#include "Stage/ZTGLView.h"
#include "Stage/ZTStaticLightsWindow.h"
#include "TextKinds/TextKindRegistration.h"
#include "TextKinds/ZTGLText.h"
#include "Timeline/TimelineViews.h"
#include "Timeline/ZTBeziers.h"
#include "Timeline/ZTSpritesWindow.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenuBar>
#include <QProcessEnvironment>
#include <QTextStream>

#include <unistd.h>

namespace {

constexpr int kHandOverTimeoutMs = 1000;

QString sessionServerName()
{
    return OVApp::serverName(QProcessEnvironment::systemEnvironment());
}

QString sessionDisplay(const QProcessEnvironment& environment)
{
    const QString wayland = environment.value("WAYLAND_DISPLAY");
    return wayland.isEmpty() ? environment.value("DISPLAY") : wayland;
}

} // namespace

OVApp::OVApp(int& argc, char** argv) : QApplication(argc, argv)
{
    AlertService::setProgramService(&mAlerts);
    ObjectKindRegistration::registerAll();
    PathKindRegistration::registerAll();
    TextKindRegistration::registerAll();
    ZTGLText::setSaveTilesAsImages(
        [] { return gStagePreferences && gStagePreferences->getBool("expSave2DTextAsImage"); });
}

OVApp::~OVApp()
{
    ZTGLText::setSaveTilesAsImages({});
    gExportMovieObj = nullptr;
    gAntialiasRefused = nullptr;
    AlertService::setProgramService(nullptr);
}

QString OVApp::serverName(const QProcessEnvironment& environment)
{
    const QString session = QStringList{environment.value("DISPLAY"), environment.value("WAYLAND_DISPLAY"),
                                        environment.value("XDG_RUNTIME_DIR")}
                                .join('\n');
    // A digest keeps the socket's path short whatever the runtime folder is called.
    const QByteArray digest = QCryptographicHash::hash(session.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QString("org.orvanti.Orvanti-%1-%2").arg(getuid()).arg(QString::fromLatin1(digest.left(16)));
}

bool OVApp::handOverToRunningInstance(const QStringList& paths)
{
    QLocalSocket socket;
    socket.connectToServer(sessionServerName());
    if (!socket.waitForConnected(kHandOverTimeoutMs))
        return false;
    socket.write(paths.join('\n').toUtf8() + '\n');
    const bool sent = socket.waitForBytesWritten(kHandOverTimeoutMs);
    socket.disconnectFromServer();
    if (sent) {
        // Nothing shows on this launch's side: the user learns here where the documents went.
        QTextStream(stdout) << tr("Opened in the Orvanti already running on display %1: %2")
                                   .arg(sessionDisplay(QProcessEnvironment::systemEnvironment()),
                                        paths.join(", "))
                            << Qt::endl;
    }
    return sent;
}

bool OVApp::notify(QObject* receiver, QEvent* event)
{
    return mUndoEventGroups.around(*event, [&] { return QApplication::notify(receiver, event); });
}

int OVApp::run(const QStringList& documentPaths)
{
    const bool altHeld = queryKeyboardModifiers().testFlag(Qt::AltModifier);
    mPreferences = std::make_unique<ZTPreferences>(ZTPreferences::defaultFilePath(),
                                                   PreferencesDefaults::currentEnvironment(), altHeld);
    mTemporaryFolders = std::make_unique<TemporaryFolders>(TemporaryFolders::defaultBaseFolder());
    if (!mTemporaryFolders->acquire())
        Log::write("OVApp: no temporary folder can be had under " + TemporaryFolders::defaultBaseFolder());

    mHeldParts = std::make_unique<HeldDocumentParts>();
    mStaticLights = std::make_unique<ZTStaticLights>();
    gStaticLightsObj = mStaticLights.get();
    mStaticLightIcons = std::make_unique<StaticLightIcons>(*mStaticLights);
    gStaticLightIcons = mStaticLightIcons.get();
    mStaticLights->setStageNeedsLightsHandler(&ZTStaticLightsWindow::RefreshStageViews);
    mStaticLightsPart = std::make_unique<StaticLightsDocumentPart>(*mStaticLights);
    auto window = std::make_unique<StageWindow>();
    mLayouts = std::make_unique<WindowLayouts>(*window);
    window->setLayouts(mLayouts.get());
    mStageParts = std::make_unique<StageDocumentParts>(*window);
    mWindow = std::move(window);

    DocumentParts parts;
    parts.spriteTree = mHeldParts.get();
    parts.background = mHeldParts.get();
    parts.staticLights = mStaticLightsPart.get();
    parts.viewLayout = mLayouts.get();
    parts.timeline = mHeldParts.get();
    parts.stage = mWindow.get();
    parts.mediaUsage = mHeldParts.get();
    mStageParts->installInto(parts);
    mMain = std::make_unique<ZTMain>(*mPreferences, parts, *mTemporaryFolders);
    mStageParts->registerHooks(*mMain);
    mCurveWindow = std::make_unique<CurveWindowPart>();
    mCurveWindow->registerHooks(*mMain, *mPreferences);
    mExport = std::make_unique<OVExportMovie>(mWindow.get());
    gExportMovieObj = mExport.get();
    mExport->setDocumentOpenQuery([this] { return mMain->documents().isDocumentOpen(); });
    mExport->setDocumentFileQuery(
        [this] { return mMain->documents().isTempFile() ? QString() : mMain->documents().DocumentFile(); });
    installLayoutAndCommands();
    installInspector();
    mExport->setExportStatusReceiver([this](bool exporting) { tellWindowsOfExport(exporting); });
    mExport->setSongSoundQuery([](const ZTGLObject& object) -> std::optional<ExportSoundSource::SongSound> {
        const auto* song = dynamic_cast<const ZTGLSong*>(&object);
        if (!song || song->songAbsolutePath().isEmpty())
            return std::nullopt;
        return ExportSoundSource::SongSound{song->songAbsolutePath(), song->startAt(), song->autoRepeat()};
    });
    mWindow->setController(mMain.get());
    mWindow->setRecentDocumentsNoter(
        [this](const QString& path) { mWindow->menus()->recentDocuments().noteDocument(path); });
    shareUndoWithTextureOptions();
    mPreferencesWindowSettings = std::make_unique<PreferencesWindowSettings>(*mPreferences);
    mPreferencesWindowSettings->setSpriteRulerUnitsReceiver([](int units) {
        if (TimelineViews* timeline = TimelineViews::live())
            timeline->SetSpriteRulerUnits(units);
    });
    mMain->setPreferencesWindowOpener([this] { openPreferencesWindow(); });
    mMain->documents().setMetadataDialog(
        [this](const Dict& shown) { return ZTMetadataWindow::run(shown, mWindow.get()); });
    mMain->documents().setSpriteSavePanel(
        [this](const QString& suggestedName) { return SaveSpritePanel::run(suggestedName, mWindow.get()); });
    mDownloadProgressWindow =
        new DownloadProgressWindow([this] { mMain->updates().CancelDownload(); }, mWindow.get());
    mMain->updates().setProgressView(mDownloadProgressWindow);
    connect(mWindow.get(), &ApplicationWindow::quitRequested, this, &OVApp::quitInOrder);
    mGuardedQuit = new GuardedQuit([this] { quitInOrder(); }, this);
    mScriptServices = std::make_unique<ProgramScriptActionServices>(mMain->documents(), *mGuardedQuit);
    connect(mWindow.get(), &ApplicationWindow::closeRequested, this, &OVApp::closeStageWindow);
    mOpenRequests =
        new OpenRequestQueue([this](const QString& path) { mMain->documents().ApplicationOpenFile(path); },
                             [] { return QApplication::activeModalWidget() != nullptr; }, this);

    mQuitSignals = new QuitSignals([this] { mGuardedQuit->request(); }, this);
    mMain->awakeFromNib();
    openDocuments(documentPaths);
    listenForOtherLaunches();
    mMain->applicationDidFinishLaunching();
    mWindow->show();
    const int code = exec();
    // Decodes still running read through the image plugins, which go with the application object.
    BackgroundWork::waitUntilIdle();
    ParallelWork::endThreads();
    gStaticLightsObj = nullptr;
    return code;
}

void OVApp::installLayoutAndCommands()
{
    mLayouts->registerHooks(*mMain, *mPreferences);
    mMain->setLayoutCommands(mLayouts.get());
    mMain->setAboutWindowOpener([this] { openAboutWindow(); });
    mMain->setFramesDialogRunner([this](InsertDeleteFrames& dialog) { runFramesDialog(dialog); });
    installEventFilter(new FullScreenEventRouter(
        *mMain,
        [this]() -> ZTBigWindow* {
            ZTGLManager* manager = mStageParts->manager();
            return manager ? manager->fullScreenWindow() : nullptr;
        },
        this));
}

void OVApp::installInspector()
{
    mInspector = std::make_unique<ZTInspector>(&mPreferences->gPrefDict());
    mLayouts->attachInspector(mInspector->window());
    StagePane::Services stage;
    stage.applyStageSize = [this](const QSizeF& size) {
        if (DocumentStage* documentStage = mMain->scene().parts().stage)
            documentStage->ApplyStageSize(size);
    };
    stage.applyAntialias = [] { ZTGLView::SetSamplesOfAllViews(ZTGLView::wantedSamples()); };
    gAntialiasRefused = [this] { mInspector->stagePane().SetAntialiasCheck(false); };
    stage.openBackgroundOptions = [this] {
        if (ApplicationMenus* menus = mWindow->menus())
            menus->router().performCommand(MenuItemTag::kBackgroundOptions);
    };
    stage.closeBackgroundOptions = [this] {
        if (ApplicationMenus* menus = mWindow->menus())
            menus->applicationTarget().closeBackgroundOptions();
    };
    mInspector->stagePane().setServices(stage);
    mInspector->textureOptions().setTimelineKeys([this](QKeyEvent& event) {
        ZTSpritesWindow* timeline = mStageParts->timeline();
        return timeline && timeline->views().timelineKey(event);
    });
    mMain->addHook(ZTMain::LaunchPoint::InspectorSettings,
                   [this](Dict& dict) { mInspector->InitVariables(dict); });
    mMain->addHook(ZTMain::LaunchPoint::WindowsAndRemote, [this](Dict& dict) {
        mInspector->SetInspectorDetachedWindowsPrefs(dict);
        mInspector->OpenInspectorWindow();
    });
    mPreferences->addCollector([this](Dict& dict) { mInspector->writePreferences(dict); });
    mBrowser = std::make_unique<BrowserPart>(*mMain, *mPreferences, mInspector->window());
    mInspector->setStaticLights(*mStaticLights);
}

// The Texture Options window is a window of its own; the menu's Undo and Redo reach it too, as they reach
// every edit made there.
void OVApp::shareUndoWithTextureOptions()
{
    for (QAction* action : mWindow->menuBar()->findChildren<QAction*>()) {
        const int tag = CommandRouter::tagOf(action);
        if (tag == MenuItemTag::kUndo || tag == MenuItemTag::kRedo)
            mInspector->textureOptions().addAction(action);
    }
}

void OVApp::tellWindowsOfExport(bool exporting)
{
    if (exporting) {
        if (ApplicationMenus* menus = mWindow->menus())
            menus->applicationTarget().stageCommands().SetSelector(StageCommands::kArrowTool);
    }
    mInspector->SetTabViewEnabled(!exporting);
    mCurveWindow->beziers().SetStatusExportMovie(exporting);
}

void OVApp::openAboutWindow()
{
    if (!mAboutWindow)
        mAboutWindow = new OVWindowAbout(mWindow.get());
    mAboutWindow->OpenAboutWindow();
}

void OVApp::runFramesDialog(InsertDeleteFrames& dialog)
{
    if (!gSpritesObj || !gPlaybackClock)
        return;
    FramesEdit edit(*gSpritesObj, *gPlaybackClock, gUndoManager);
    InsertDeleteFramesDialog panel(dialog, *gSpritesObj, edit, mWindow.get());
    panel.run();
}

void OVApp::openDocuments(const QStringList& paths)
{
    for (const QString& path : paths)
        mMain->documents().ApplicationOpenFile(path);
}

void OVApp::listenForOtherLaunches()
{
    mServer = new QLocalServer(this);
    mServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!mServer->listen(sessionServerName())) {
        // A socket left by a program that died answers nobody; one of a live instance is left alone.
        QLocalSocket probe;
        probe.connectToServer(sessionServerName());
        if (probe.waitForConnected(kHandOverTimeoutMs) || !QLocalServer::removeServer(sessionServerName()) ||
            !mServer->listen(sessionServerName()))
            return;
    }
    connect(mServer, &QLocalServer::newConnection, this, &OVApp::receiveOtherLaunch);
}

void OVApp::receiveOtherLaunch()
{
    while (QLocalSocket* socket = mServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QStringList paths;
            while (socket->canReadLine()) {
                const QString path = QString::fromUtf8(socket->readLine()).trimmed();
                if (!path.isEmpty() && QFileInfo(path).isAbsolute())
                    paths.append(path);
            }
            if (mTerminated)
                return;
            mWindow->MakeStageWindowKeyAndFront();
            mOpenRequests->enqueue(paths);
        });
    }
}

void OVApp::openPreferencesWindow()
{
    if (!mPreferencesWindow)
        mPreferencesWindow = new ZTPreferencesWindow(*mPreferencesWindowSettings, mWindow.get());
    mPreferencesWindow->OpenPreferencesWindow();
}

void OVApp::closeStageWindow()
{
    // Without the stage window a desktop without a global menu bar has nothing left to offer: once the
    // document is closed the program quits.
    if (mTerminated || !mMain->windowShouldClose())
        return;
    quitInOrder();
}

void OVApp::quitInOrder()
{
    if (mTerminated || !mMain->applicationShouldTerminate())
        return;
    mTerminated = true;
    mOpenRequests->clear();
    // The managers go next: nothing may draw with them any more.
    mWindow->hide();
    gExportMovieObj = nullptr;
    mExport.reset();
    mMain->applicationWillTerminate();
    // quit() would first ask every window to close, and the stage window answers a close with the quit;
    // the order has run, so the event loop simply ends.
    exit(0);
}
