#include "Application/OVApp.h"

#include "Animation/FramesEdit.h"
#include "Animation/PlaybackClock.h"
#include "Animation/ZTSprites.h"
#include "Application/ApplicationGlobals.h"
#include "Application/ApplicationWindow.h"
#include "Application/DownloadProgressWindow.h"
#include "Application/FullScreenEventRouter.h"
#include "Application/HeldDocumentParts.h"
#include "Application/InsertDeleteFramesDialog.h"
#include "Application/OVWindowAbout.h"
#include "Application/PreferencesWindowSettings.h"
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
#include "Platform/System/Log.h"
#include "Stage/ZTGLManager.h"
#include "Stage/ZTStaticLights.h"
#include "Stage/ZTStaticLightsWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {

constexpr int kHandOverTimeoutMs = 1000;

QString serverName()
{
    return QString("org.orvanti.Orvanti-%1").arg(getuid());
}

} // namespace

OVApp::OVApp(int& argc, char** argv) : QApplication(argc, argv) {}

OVApp::~OVApp() = default;

QStringList OVApp::documentPathsFromArguments(const QStringList& arguments)
{
    QStringList paths;
    for (const QString& argument : arguments.mid(1)) {
        if (!argument.isEmpty() && !argument.startsWith('-'))
            paths.append(QFileInfo(argument).absoluteFilePath());
    }
    return paths;
}

bool OVApp::handOverToRunningInstance(const QStringList& paths)
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(kHandOverTimeoutMs))
        return false;
    socket.write(paths.join('\n').toUtf8() + '\n');
    const bool sent = socket.waitForBytesWritten(kHandOverTimeoutMs);
    socket.disconnectFromServer();
    return sent;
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
    installLayoutAndCommands();
    mWindow->setController(mMain.get());
    mPreferencesWindowSettings = std::make_unique<PreferencesWindowSettings>(*mPreferences);
    mMain->setPreferencesWindowOpener([this] { openPreferencesWindow(); });
    mMain->documents().setMetadataDialog(
        [this](const Dict& shown) { return ZTMetadataWindow::run(shown, mWindow.get()); });
    mMain->documents().setSpriteSavePanel(
        [this](const QString& suggestedName) { return SaveSpritePanel::run(suggestedName, mWindow.get()); });
    mDownloadProgressWindow =
        new DownloadProgressWindow([this] { mMain->updates().CancelDownload(); }, mWindow.get());
    mMain->updates().setProgressView(mDownloadProgressWindow);
    connect(mWindow.get(), &ApplicationWindow::quitRequested, this, &OVApp::quitInOrder);

    mMain->awakeFromNib();
    openDocuments(documentPaths);
    listenForOtherLaunches();
    mMain->applicationDidFinishLaunching();
    mWindow->show();
    const int code = exec();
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
    if (!mServer->listen(serverName())) {
        // A socket left by a program that died answers nobody; one of a live instance is left alone.
        QLocalSocket probe;
        probe.connectToServer(serverName());
        if (probe.waitForConnected(kHandOverTimeoutMs) || !QLocalServer::removeServer(serverName()) ||
            !mServer->listen(serverName()))
            return;
    }
    connect(mServer, &QLocalServer::newConnection, this, &OVApp::receiveOtherLaunch);
}

void OVApp::receiveOtherLaunch()
{
    while (QLocalSocket* socket = mServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                const QString path = QString::fromUtf8(socket->readLine()).trimmed();
                if (!path.isEmpty() && QFileInfo(path).isAbsolute())
                    mMain->documents().ApplicationOpenFile(path);
            }
            mWindow->MakeStageWindowKeyAndFront();
        });
    }
}

void OVApp::openPreferencesWindow()
{
    if (!mPreferencesWindow)
        mPreferencesWindow = new ZTPreferencesWindow(*mPreferencesWindowSettings, mWindow.get());
    mPreferencesWindow->OpenPreferencesWindow();
}

void OVApp::quitInOrder()
{
    if (mTerminated || !mMain->applicationShouldTerminate())
        return;
    mTerminated = true;
    mMain->applicationWillTerminate();
    quit();
}
