/*
 * Assembles the document owners, stage window and controller into a running program without the
 * application class, and drives its event loop for benchmarks. The constructor wires the parts,
 * creates `ZTMain` from them and then plays the launch calls; the destructor plays the termination
 * call. The waiting methods all go through `waitFor`, which keeps events flowing meanwhile. The
 * process setup comes before the application object, and the kinds are registered after it.
 */
#include "BenchProgram.h"

#include "Application/ApplicationGlobals.h"
#include "Application/PreferencesDefaults.h"
#include "Inspector/InspectorWindow.h"
#include "ObjectKinds/ObjectKindRegistration.h"
#include "Platform/System/ProcessHeap.h"
#include "Stage/ZTGLManager.h"
#include "Stage/ZTGLView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSurfaceFormat>
#include <QTimer>

BenchProgram::BenchProgram(const QString& home)
    : mPreferences(home + "/prefs.plist", PreferencesDefaults::currentEnvironment(), false),
      mTemporaryFolders(home + "/local"), mIcons(mLights), mLightsPart(mLights), mLayouts(mWindow),
      mStage(mWindow)
{
    mTemporaryFolders.acquire();
    // These globals point at members of this object, so only one instance can be in use at a time.
    gStaticLightsObj = &mLights;
    gStaticLightIcons = &mIcons;
    mWindow.setLayouts(&mLayouts);
    DocumentParts parts;
    parts.spriteTree = &mHeld;
    parts.background = &mHeld;
    parts.staticLights = &mLightsPart;
    parts.viewLayout = &mLayouts;
    parts.timeline = &mHeld;
    parts.stage = &mWindow;
    parts.mediaUsage = &mHeld;
    // The parts must be filled in by now, because `ZTMain` receives them on construction.
    mStage.installInto(parts);
    mMain = std::make_unique<ZTMain>(mPreferences, parts, mTemporaryFolders);
    mStage.registerHooks(*mMain);
    mLayouts.registerHooks(*mMain, mPreferences);
    mMain->setLayoutCommands(&mLayouts);
    mWindow.setController(mMain.get());
    mMain->awakeFromNib();
    mMain->applicationDidFinishLaunching();
    mWindow.resize(1280, 800);
    mWindow.show();
}

BenchProgram::~BenchProgram()
{
    // Termination runs while the globals and all members are still alive; the globals are cleared
    // before the members they point at are destroyed.
    mMain->applicationWillTerminate();
    gStaticLightIcons = nullptr;
    gStaticLightsObj = nullptr;
}

void BenchProgram::prepareProcess()
{
    ProcessHeap::prepare();
    // Qt reads this attribute, and the default format for the shared context, when the application
    // object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
}

void BenchProgram::registerKinds()
{
    ObjectKindRegistration::registerAll();
}

bool BenchProgram::waitFor(const std::function<bool()>& condition, int milliseconds)
{
    // The loop sleeps between events as the program's own loop does; a spinning loop would take a core
    // from the renderer's threads. The wake-up timer bounds how late the condition is seen.
    QTimer wakeUp;
    wakeUp.start(5);
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // Asked once more, so a condition met during the last pass still counts after the time is up.
    return condition();
}

void BenchProgram::showInspector()
{
    if (mInspector)
        return;
    mInspector = std::make_unique<ZTInspector>(&mPreferences.gPrefDict());
    mLayouts.attachInspector(mInspector->window());
    mInspector->OpenInspectorWindow();
}

bool BenchProgram::waitForRenderer()
{
    return waitFor([this] { return mStage.manager() && mStage.manager()->rendererReady(); });
}

bool BenchProgram::waitAsAUserAfterLaunch()
{
    bool shown = false;
    // Connected before the wait for the renderer, so a frame shown during that wait is not missed.
    // The lambda refers to a local, hence the disconnect before returning.
    const QMetaObject::Connection watch =
        QObject::connect(mStage.manager()->mainView(), &ZTGLView::frameShown, [&shown] { shown = true; });
    const bool frameShown = waitForRenderer() && waitFor([&shown] { return shown; });
    QObject::disconnect(watch);
    // A condition that is never true simply runs the event loop for the given time.
    waitFor([] { return false; }, 250);
    return frameShown;
}

void BenchProgram::fitStageView(QSize size)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QSize view = mStage.manager()->mainView()->size();
        if (view == size)
            return;
        // With a content of 1280 x 800 and a view of 900 x 600, a wanted 1280 x 720 gives a
        // content of 1660 x 920. Other panes may take part of the change, so the result is
        // measured again, up to three times; a remaining difference is not reported.
        mWindow.setContentSize(mWindow.contentSize() + size - view);
        waitFor([] { return false; }, 300);
    }
}
