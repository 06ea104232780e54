#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/SpriteRulerUnits.h"
#include "Animation/StageFrameDrawing.h"
#include "EventLoopWait.h"
#include "ManualRenderTicks.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/StageIcon.h"
#include "ScreenPixels.h"
#include "Stage/FullScreenStageSurface.h"
#include "Stage/OVAnimationButton.h"
#include "Stage/OVDigitImageView.h"
#include "Stage/OVDisplayCounterFrameImageView.h"
#include "Stage/StageCommands.h"
#include "Stage/StageGLSurface.h"
#include "Stage/StageRedrawNeed.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/TransportBar.h"
#include "Stage/ZTBigWindow.h"
#include "Stage/ZTGLManager.h"
#include "Stage/ZTGLView.h"
#include "Stage/ZTStageArea.h"
#include "WidgetTestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <GL/gl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

auto* const gGLViewEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

Dict defaultGridDict()
{
    Dict grid;
    for (const char* axis : {"X", "Y", "Z"}) {
        const QString prefix = QStringLiteral("grid") + axis;
        grid.set(prefix + "On", Value(QString(axis) == "X"));
        grid.set(prefix + "Steps", Value(25));
        grid.set(prefix + "Size", Value(50));
        grid.set(prefix + "Positive", Value(true));
        grid.set(prefix + "Negative", Value(true));
    }
    return grid;
}

bool waitFor(const std::function<bool()>& condition, int milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

bool near(QRgb pixel, int red, int green, int blue, int tolerance = 8)
{
    return std::abs(qRed(pixel) - red) <= tolerance && std::abs(qGreen(pixel) - green) <= tolerance &&
           std::abs(qBlue(pixel) - blue) <= tolerance;
}

int countPixels(const QImage& image, const std::function<bool(QRgb)>& test)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    return count;
}

void save(const QImage& image, const char* name)
{
    image.save(QStringLiteral("%1/%2.png").arg(QCoreApplication::applicationDirPath(), QLatin1String(name)));
}

class StageViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gIsPlaying = false;
        gPlayBackTime = 0;
        gEndTime = 100;
        gPlayInLoop = false;
        gShowCameraIcon = true;
        gBackColor = {0.2f, 0.3f, 0.4f, 1.0f};
        preferences.set("gridDict", defaultGridDict());
        manager = std::make_unique<ZTGLManager>(&preferences);
        manager->setTickSourceFactory([this] {
            auto ticks = std::make_unique<ManualRenderTicks>();
            lastTicks = ticks.get();
            return ticks;
        });
        gPlaybackClock = &clock;
        area()->resize(600, 450);
        area()->show();
        ASSERT_TRUE(waitFor([this] { return manager->rendererReady(); })) << "the main view got no context";
    }

    void TearDown() override
    {
        gPlaybackClock = nullptr;
        manager.reset();
        g4Views = false;
    }

    ZTStageArea* area() const { return manager->stageArea(); }
    ZTGLView* view() const { return manager->mainView(); }

    // The four-view layout, once every view can show a frame and the layout's own redraws are done.
    bool showFourViewsReadyToShowFrames()
    {
        manager->Set4Views(true);
        const bool ready = waitFor([] {
            for (ZTGLView* v : gGLViews)
                if (!v || !v->canShowFrame())
                    return false;
            return true;
        });
        QCoreApplication::processEvents();
        return ready;
    }

    Dict preferences;
    PlaybackClock clock;
    std::unique_ptr<ZTGLManager> manager;
    ManualRenderTicks* lastTicks = nullptr;
};

TEST_F(StageViewTest, OneViewShowsBackgroundGridAxesAndCameraIcon)
{
    ASSERT_NE(view()->mGridList(), 0u);
    // The main view starts on the camera sprites, seen through the default camera from the front, where the
    // floor grid is edge-on; the work camera looks down on it.
    view()->CameraSetView(6);
    const QImage frame = view()->GetCurrentImageFrame().convertToFormat(QImage::Format_ARGB32);
    save(frame, "stage-one-view");
    ASSERT_EQ(frame.size(), QSize(600, 450));
    EXPECT_TRUE(near(frame.pixel(590, 10), 51, 77, 102)) << "the corners show the stage colour";
    const int redAxis =
        countPixels(frame, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; });
    EXPECT_GT(redAxis, 50) << "the x axis and its cone";
    const int greyLines = countPixels(frame, [](QRgb p) {
        return qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) > 80 && qRed(p) < 200;
    });
    EXPECT_GT(greyLines, 200) << "the grid lines";

    // The camera icon sits 5 pixels from the left and 4 from the bottom of the viewport.
    const QRectF icon = view()->mIconOnStage().mIconFrame();
    EXPECT_EQ(icon, QRectF(5, 4, gSelectorIcons[8].width, gSelectorIcons[8].height));
    const QPoint iconCentre(int(icon.center().x()), frame.height() - 1 - int(icon.center().y()));
    EXPECT_FALSE(near(frame.pixel(iconCentre), 51, 77, 102, 20)) << "the icon is drawn over the stage";
    EXPECT_TRUE(view()->mIconOnStage().IsClickOnIcon(icon.center()));
    gShowCameraIcon = false;
    EXPECT_FALSE(view()->mIconOnStage().IsClickOnIcon(icon.center()));
}

TEST_F(StageViewTest, EveryStageIconIsLoaded)
{
    struct Case
    {
        const char* name;
        const StageIcon* icons;
        int count;
    };
    const Case cases[] = {{"camera", gCameraStageIcons, 4}, {"light", gLightStageIcons, 4}};
    for (const Case& c : cases)
        for (int index = 0; index < c.count; ++index)
            EXPECT_NE(c.icons[index].texture, 0u) << c.name << " " << index;
    EXPECT_EQ(gLightStageIcons[3].width, gCameraStageIcons[2].width) << "both are the key-frame mark";
}

TEST_F(StageViewTest, TVSafeFrameIsCentredAndAlways514By386)
{
    view()->ShowStageTVSafeArea(true);
    const QImage frame = view()->GetCurrentImageFrame().convertToFormat(QImage::Format_ARGB32);
    const int left = (600 - ZTGLView::kTVSafeWidth) / 2;
    const int bottom = (450 - ZTGLView::kTVSafeHeight) / 2;
    const int bottomRow = frame.height() - 1 - bottom;
    EXPECT_TRUE(near(frame.pixel(left, 225), 255, 0, 0, 2)) << "left edge";
    EXPECT_TRUE(near(frame.pixel(left + 513, 225), 255, 0, 0, 2)) << "right edge";
    EXPECT_TRUE(near(frame.pixel(300, bottomRow), 255, 0, 0, 2)) << "bottom edge";
    EXPECT_FALSE(near(frame.pixel(left - 1, 225), 255, 0, 0, 2));
}

TEST_F(StageViewTest, FourViewsEachDrawTheirCameraAndOnlyTheWorkingViewHasTheFrame)
{
    manager->Set4Views(true);
    ASSERT_TRUE(waitFor([] {
        for (ZTGLView* v : gGLViews)
            if (!v || !v->isValid())
                return false;
        return true;
    }));
    EXPECT_TRUE(g4Views);
    EXPECT_EQ(gWorkingView, view());
    gGLViews[2]->CameraSetView(4);
    QImage images[4];
    for (int index = 0; index < 4; ++index) {
        images[index] = gGLViews[index]->GetCurrentImageFrame().convertToFormat(QImage::Format_ARGB32);
        // The 600 x 450 area less the grid's dividers, halved.
        EXPECT_EQ(images[index].size(), QSize(299, 224)) << index;
    }
    save(images[0], "stage-four-views-A");
    save(images[2], "stage-four-views-C-top");
    const int middle = images[0].height() / 2;
    EXPECT_TRUE(near(images[0].pixel(2, middle), 255, 255, 255, 2)) << "the working view's white frame";
    EXPECT_FALSE(near(images[1].pixel(2, middle), 255, 255, 255, 2));
    EXPECT_NE(images[2], images[3]) << "the top camera sees another grid";

    manager->Set4Views(false);
    EXPECT_EQ(gGLViews[1], nullptr);
    EXPECT_FALSE(g4Views);
}

TEST_F(StageViewTest, ASampleCountChangeRedrawsEveryViewWithTheNewCount)
{
    manager->Set4Views(true);
    ASSERT_TRUE(waitFor([] {
        for (ZTGLView* v : gGLViews)
            if (!v || !v->isValid())
                return false;
        return true;
    }));
    view()->CameraSetView(6);
    ZTGLView::SetSamplesOfAllViews(0);
    const QImage plain = view()->GetCurrentImageFrame().convertToFormat(QImage::Format_ARGB32);
    ZTGLView::SetSamplesOfAllViews(4);
    for (ZTGLView* v : gGLViews)
        EXPECT_EQ(v->samples(), 4);
    const QImage smooth = view()->GetCurrentImageFrame().convertToFormat(QImage::Format_ARGB32);
    save(smooth, "stage-four-samples");
    ASSERT_EQ(smooth.size(), plain.size());
    const int stageColour = countPixels(smooth, [](QRgb p) { return near(p, 51, 77, 102); });
    EXPECT_GT(stageColour, smooth.width() * smooth.height() / 4) << "the stage colour still shows";
    const auto redAxis = [](const QImage& image) {
        return countPixels(image, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; });
    };
    EXPECT_GT(redAxis(smooth), 50) << "the scene is still drawn";
    EXPECT_NE(smooth, plain) << "edges are blended from the samples";
    ZTGLView::SetSamplesOfAllViews(0);
    EXPECT_EQ(view()->GetCurrentImageFrame().convertToFormat(QImage::Format_ARGB32), plain)
        << "back to one sample draws exactly as before";
    manager->Set4Views(false);
}

// The frame a view gives (a document's preview, a backdrop) is read through its window while the window is on
// the screen, else drawn into a framebuffer object: the two are the same image, colours, see-through stage
// and edges alike, with and without multisampling.
TEST_F(StageViewTest, AFrameReadThroughTheWindowIsTheFrameDrawnOffTheScreen)
{
    view()->CameraSetView(6);
    for (const int samples : {0, 4}) {
        for (const float alpha : {1.0f, 0.5f}) {
            ZTGLView::SetSamplesOfAllViews(samples);
            gBackColor = {0.2f, 0.3f, 0.4f, alpha};
            view()->surface().show();
            ASSERT_TRUE(waitFor([this] { return view()->canShowFrame(); }));
            const QImage throughWindow = view()->GetCurrentImageFrame();
            view()->surface().hide();
            ASSERT_TRUE(waitFor([this] { return !view()->canShowFrame(); }));
            const QImage offTheScreen = view()->GetCurrentImageFrame();
            ASSERT_FALSE(throughWindow.isNull());
            EXPECT_EQ(throughWindow.format(), offTheScreen.format());
            EXPECT_EQ(throughWindow, offTheScreen) << samples << " samples, stage alpha " << alpha;
        }
    }
    view()->surface().show();
    ZTGLView::SetSamplesOfAllViews(0);
}

TEST_F(StageViewTest, RenderLoopAdvancesTheClockOneFramePerTick)
{
    manager->InitRenderTimerWindowedScreen();
    ASSERT_NE(lastTicks, nullptr);
    ManualRenderTicks* ticks = lastTicks;
    manager->InitRenderTimerWindowedScreen();
    EXPECT_EQ(lastTicks, ticks) << "a second start changes nothing";

    gPlayInLoop = true;
    clock.PlayStopMovie();
    ticks->fire(120);
    EXPECT_EQ(gPlayBackTime, 19) << "frames 1..100, then 0..19";
    EXPECT_EQ(clock.counter().counter_str(), "0000019");

    gPlayInLoop = false;
    gPendingPlayBackTime = 95;
    ticks->fire(10);
    EXPECT_EQ(gPlayBackTime, 100);
    EXPECT_FALSE(gIsPlaying);
    manager->ReleaseRenderTimerWindowedScreen();
    EXPECT_FALSE(manager->windowedTimerRuns());
    manager->ReleaseRenderTimerWindowedScreen();
}

// Standing still, ticks leave the stage alone until something may have changed; playing, every tick draws.
TEST_F(StageViewTest, RenderLoopDrawsIdleViewsOnlyAfterAChange)
{
    manager->InitRenderTimerWindowedScreen();
    ManualRenderTicks* ticks = lastTicks;
    ASSERT_NE(ticks, nullptr);
    int swapped = 0;
    QObject::connect(view(), &ZTGLView::frameShown, [&swapped] { ++swapped; });
    // The frames the ticks drew, which a tick shows before it returns: the frames that events draw between
    // ticks (an exposure the display still sends the new native window on a busy machine, an update asked for
    // earlier) are not the render loop's.
    const auto ticksDrawn = [&](int count) {
        int drawn = 0;
        for (int i = 0; i < count; ++i) {
            const int before = swapped;
            ticks->fire(1);
            drawn += swapped - before;
            QCoreApplication::processEvents();
        }
        return drawn;
    };
    // A busy display may map the new native window late; until then no frame can be shown.
    ASSERT_TRUE(EventLoopWait::until([this] { return view()->canShowFrame(); }));
    // Asked for, the next tick draws, and the stage's once-a-second idle frame counts from there; ten ticks on
    // a busy machine may take that long.
    manager->UpdateWindowedScreen();
    QElapsedTimer standingStill;
    standingStill.start();
    ASSERT_EQ(ticksDrawn(1), 1);
    const int drawnStandingStill = ticksDrawn(10);
    EXPECT_LE(drawnStandingStill, standingStill.elapsed() / StageRedrawNeed::kMillisecondsBetweenIdleFrames)
        << "nothing changed";
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), view()->mapToGlobal(QPointF(5, 5)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area(), &press);
    EXPECT_EQ(ticksDrawn(5), 1) << "a click may change what the stage shows";
    gPlayBackTime = 7;
    EXPECT_EQ(ticksDrawn(5), 1) << "another frame is shown";
    clock.PlayStopMovie();
    EXPECT_EQ(ticksDrawn(10), 10) << "playing";
    clock.PlayStopMovie();
    ticksDrawn(1);
    EXPECT_EQ(ticksDrawn(5), 0);
    swapped = 0;
    manager->UpdateWindowedScreen();
    QCoreApplication::processEvents();
    EXPECT_EQ(swapped, 1) << "asked for by the program";
}

// The view draws into a native OpenGL window held over it: each tick shows its frame at once, playing or
// not, the screen shows the view's picture, and clicks on the window reach the view.
TEST_F(StageViewTest, ViewDrawsIntoANativeWindowShowingItsPicture)
{
    manager->InitRenderTimerWindowedScreen();
    ManualRenderTicks* ticks = lastTicks;
    ASSERT_NE(ticks, nullptr);
    view()->CameraSetView(6);
    int shown = 0;
    QObject::connect(view(), &ZTGLView::frameShown, [&shown] { ++shown; });
    ASSERT_TRUE(waitFor([&] { return view()->canShowFrame(); })) << "the view's window is on the screen";
    QWindow& surface = view()->surface();
    EXPECT_EQ(surface.surfaceType(), QSurface::OpenGLSurface);
    EXPECT_EQ(QRect(surface.mapToGlobal(QPoint(0, 0)), surface.size()),
              QRect(view()->mapToGlobal(QPoint(0, 0)), view()->size()));

    clock.PlayStopMovie();
    ASSERT_TRUE(gIsPlaying);
    shown = 0;
    ticks->fire(5);
    EXPECT_EQ(shown, 5) << "each tick shows its frame at once";
    clock.PlayStopMovie();
    manager->UpdateWindowedScreen();
    EXPECT_EQ(shown, 6) << "standing still too";

    const auto onScreen = [this] { return ScreenPixels::under(view()); };
    waitFor([] { return false; }, 300);
    const QImage screenFrame = onScreen();
    const QImage viewFrame = view()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    save(screenFrame, "stage-window-frame");
    ASSERT_EQ(screenFrame.size(), viewFrame.size());
    const int differing = countPixels(screenFrame, [&, x = 0, y = 0](QRgb p) mutable {
        const QRgb w = viewFrame.pixel(x, y);
        if (++x == viewFrame.width())
            x = 0, ++y;
        return std::abs(qRed(p) - qRed(w)) + std::abs(qGreen(p) - qGreen(w)) + std::abs(qBlue(p) - qBlue(w)) >
               6;
    });
    EXPECT_LT(differing, viewFrame.width() * viewFrame.height() / 200) << "the screen shows the view's frame";

    int presses = 0;
    struct PressCounter : QObject
    {
        int& count;
        explicit PressCounter(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::MouseButtonPress ? 1 : 0;
            return false;
        }
    } counter(presses);
    view()->window()->activateWindow();
    ASSERT_TRUE(waitFor([this] { return view()->window()->isActiveWindow(); }));
    view()->installEventFilter(&counter);
    QTest::mouseClick(&surface, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    view()->removeEventFilter(&counter);
    EXPECT_EQ(presses, 1) << "a click on the window goes to the view";
    EXPECT_TRUE(view()->hasFocus()) << "and gives it the focus";
    EXPECT_TRUE(surface.flags().testFlag(Qt::WindowDoesNotAcceptFocus)) << "which the window leaves to it";
}

// A widget repainting beside the stage while it plays (the timeline's counter and playhead do at each
// frame) costs the copy of its own pixels: the window holding the stage is not an OpenGL surface that
// would compose the views with it, and no view draws or is drawn for it.
TEST_F(StageViewTest, ATimelineRepaintWhilePlayingComposesNoStageView)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* counter = new QLabel(QStringLiteral("0000000"));
    layout->addWidget(counter);
    layout->addWidget(area());
    // The manager deletes the stage: it leaves the window before the window goes.
    const auto leaveWindow = qScopeGuard([this] { area()->setParent(nullptr); });
    window.resize(640, 520);
    window.show();
    ASSERT_TRUE(waitFor([&] { return view()->canShowFrame() && counter->isVisible(); }));
    manager->InitRenderTimerWindowedScreen();
    clock.PlayStopMovie();
    lastTicks->fire(3);
    // An update the view asked for before (playing started) is due a little later: it lands now, not among
    // the counter's repaints.
    QTest::qWait(100);

    int shown = 0;
    QObject::connect(view(), &ZTGLView::frameShown, [&shown] { ++shown; });
    int viewPaints = 0;
    struct PaintCounter : QObject
    {
        int& count;
        explicit PaintCounter(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest ? 1 : 0;
            return false;
        }
    } paints(viewPaints);
    view()->installEventFilter(&paints);
    view()->surface().installEventFilter(&paints);
    for (int frame = 1; frame <= 20; ++frame) {
        counter->setText(QString::number(frame).rightJustified(7, u'0'));
        counter->repaint();
        QCoreApplication::processEvents();
    }
    view()->removeEventFilter(&paints);
    view()->surface().removeEventFilter(&paints);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(viewPaints, 0);
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_NE(window.windowHandle()->surfaceType(), QSurface::OpenGLSurface)
        << "the window's own pixels reach the screen without OpenGL";
    clock.PlayStopMovie();
}

TEST_F(StageViewTest, FullScreenIsLetterboxedAndEscapeComesBack)
{
    manager->InitRenderTimerWindowedScreen();
    gCurrDocStageSize = QSizeF(640, 480);
    ASSERT_TRUE(manager->GoFullScreen());
    EXPECT_TRUE(gFullScreen);
    EXPECT_FALSE(manager->windowedTimerRuns());
    EXPECT_TRUE(manager->fullScreenTimerRuns());
    FullScreenStageSurface* surface = manager->fullScreenWindow()->surface();
    ASSERT_TRUE(waitFor([surface] { return surface->contextMade() && surface->letterbox().width() > 0; }));
    const QImage frame = surface->grabFramebuffer();
    save(frame, "stage-full-screen");
    const QRect box = surface->letterbox();
    EXPECT_NEAR(double(box.width()) / box.height(), 640.0 / 480.0, 0.01);

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(manager->fullScreenWindow(), &escape);
    EXPECT_FALSE(gFullScreen);
    EXPECT_TRUE(manager->windowedTimerRuns());
    EXPECT_FALSE(manager->fullScreenTimerRuns());
    gCurrDocStageSize = QSizeF(1024, 768);
}

// Playing draws with the renderer's fastest hints and no line smoothing, a still frame with the finest. Full
// screen draws the main view into a context of its own: what it set there, playing and stopping, is not what
// the view's own context holds when the view draws again.
TEST_F(StageViewTest, AStillFrameAfterPlayingInFullScreenIsDrawnWithTheFinestHints)
{
    manager->InitRenderTimerWindowedScreen();
    const auto lineSmoothingOfFrame = [](const std::function<QImage()>& drawFrame) {
        EXPECT_FALSE(drawFrame().isNull());
        return glIsEnabled(GL_LINE_SMOOTH) == GL_TRUE;
    };
    gIsPlaying = true;
    EXPECT_FALSE(lineSmoothingOfFrame([this] { return view()->GetCurrentImageFrame(); }));
    ASSERT_TRUE(manager->GoFullScreen());
    FullScreenStageSurface* surface = manager->fullScreenWindow()->surface();
    EXPECT_FALSE(lineSmoothingOfFrame([surface] { return surface->grabFramebuffer(); }));
    gIsPlaying = false;
    EXPECT_TRUE(lineSmoothingOfFrame([surface] { return surface->grabFramebuffer(); }));
    manager->GoBackToWindowedScreen();
    EXPECT_TRUE(lineSmoothingOfFrame([this] { return view()->GetCurrentImageFrame(); }))
        << "the view's own context still had the hints of playing";
}

// Each frame drawn, whatever context draws it.
class CountingFrameDrawing : public StageFrameDrawing
{
public:
    void DrawFrame() override
    {
        ++frames;
        StageFrameDrawing::DrawFrame();
    }
    int frames = 0;
};

// Playing starts with a frame drawn unseen in every view, as the playing frames are drawn: the renderer
// builds their programs then, not in the first frames that count.
TEST_F(StageViewTest, PreparingToPlayDrawsEveryViewOnceUnseen)
{
    ASSERT_TRUE(showFourViewsReadyToShowFrames());
    CountingFrameDrawing drawing;
    StageFrameDrawing::install(&drawing);
    const auto restoreDrawing = qScopeGuard([] { StageFrameDrawing::install(nullptr); });
    int shown = 0;
    for (ZTGLView* v : gGLViews)
        QObject::connect(v, &ZTGLView::frameShown, [&shown] { ++shown; });
    gIsPlaying = true;
    manager->prepareViewsForPlaying();
    gIsPlaying = false;
    EXPECT_EQ(drawing.frames, 4);
    EXPECT_EQ(shown, 0) << "no window shows the frame";
    manager->Set4Views(false);
}

// Each frame drawn and each frame shown, in the order they happen.
class OrderedFrameDrawing : public StageFrameDrawing
{
public:
    void DrawFrame() override
    {
        events.push_back('d');
        StageFrameDrawing::DrawFrame();
    }
    std::string events;
};

// A tick of the four views hands every view's frame to the renderer before it shows any: a view shown
// at once would wait for its frame to be finished before the next view could be drawn.
TEST_F(StageViewTest, ATickDrawsEveryViewBeforeShowingAny)
{
    ASSERT_TRUE(showFourViewsReadyToShowFrames());
    OrderedFrameDrawing drawing;
    StageFrameDrawing::install(&drawing);
    const auto restoreDrawing = qScopeGuard([] { StageFrameDrawing::install(nullptr); });
    std::vector<QMetaObject::Connection> connections;
    for (ZTGLView* v : gGLViews)
        connections.push_back(
            QObject::connect(v, &ZTGLView::frameShown, [&drawing] { drawing.events.push_back('s'); }));
    manager->UpdateWindowedScreen();
    for (const QMetaObject::Connection& connection : connections)
        QObject::disconnect(connection);
    EXPECT_EQ(drawing.events, "ddddssss");
    manager->Set4Views(false);
}

// Full screen shows the main view alone; back from it, the four views show again what each showed.
TEST_F(StageViewTest, LeavingFullScreenBringsBackTheFourViewsAsTheyWere)
{
    manager->Set4Views(true);
    const int cameras[4] = {8, 4, 2, 0}; // Camera, Top, Left, Front
    for (int slot = 1; slot < 4; ++slot)
        gGLViews[size_t(slot)]->CameraSetView(cameras[slot]);
    gGLViews[3]->SetGrid(false);
    gWorkingView = gGLViews[2];
    manager->InitRenderTimerWindowedScreen();
    ASSERT_TRUE(manager->GoFullScreen());
    EXPECT_FALSE(g4Views);

    manager->GoBackToWindowedScreen();
    ASSERT_TRUE(g4Views);
    for (int slot = 0; slot < 4; ++slot) {
        ASSERT_NE(gGLViews[size_t(slot)], nullptr) << slot;
        EXPECT_EQ(gGLViews[size_t(slot)]->mCurrentCamera(), cameras[slot]) << slot;
    }
    EXPECT_FALSE(gGLViews[3]->mGridOn());
    EXPECT_TRUE(gGLViews[1]->mGridOn());
    EXPECT_EQ(gWorkingView, gGLViews[2]);
    manager->Set4Views(false);
}

TEST_F(StageViewTest, CommandsActOnTheWorkingViewOrOnAllFourWithOption)
{
    StageCommands commands;
    commands.ChoosePolygonMode(false);
    EXPECT_EQ(view()->mPolygonMode(), 0x1B01u) << "GL_LINE";
    commands.SetStageView(StageCommands::kFirstStageViewTag);
    EXPECT_EQ(view()->mCurrentCamera(), 0);
    commands.SetStageView(StageCommands::kFirstStageViewTag + 8);
    EXPECT_EQ(view()->mCurrentCamera(), 8);
    const QImage wire = view()->GetCurrentImageFrame();
    EXPECT_FALSE(wire.isNull());

    manager->Set4Views(true);
    commands.ToggleGrid(false, true);
    for (ZTGLView* v : gGLViews)
        EXPECT_FALSE(v->mGridOn());
    commands.SetSelector(StageCommands::kPenTool);
    gStageMousePoint[0] = 5;
    commands.SetSelector(StageCommands::kPenTool);
    EXPECT_EQ(gStageMousePoint[0], 0.0f) << "choosing the pen again still resets its point";
    commands.SetSelector(StageCommands::kArrowTool);
}

TEST(TransportBarTest, CounterShowsSevenDigitsAtTheirPlaces)
{
    gSpriteRulerUnits = 0;
    gPlayBackTime = 123;
    PlaybackClock clock;
    TransportBar bar(clock);
    clock.setDisplays(&bar);
    const auto& digits = bar.counterView()->counter_views();
    for (int position = 0; position < 7; ++position) {
        ASSERT_NE(digits[position], nullptr);
        EXPECT_EQ(digits[position]->geometry(), QRect(16 + 21 * position, 11, 20, 18)) << position;
    }
    clock.SetTimeMarkerTo(123);
    EXPECT_EQ(clock.counter().counter_str(), "0000123");
    clock.PlayStopMovie();
    EXPECT_EQ(bar.button(0)->imageName(), "icn_ctrl_playon_up");
    clock.PlayStopMovie();
    EXPECT_EQ(bar.button(0)->imageName(), "icn_ctrl_playoff_up");
    clock.setDisplays(nullptr);
    gPlayBackTime = 0;
}

// The timeline starts the counter over when its units change: the digits take the new units' places, and
// in seconds the fifth is the point, never a digit that would turn 1.53 s into 1053.
TEST(TransportBarTest, TheCounterFollowsTheRulerUnitsChosenWhileItIsShown)
{
    gSpriteRulerUnits = SpriteRulerUnits::kTicks;
    gPlayBackTime = 92;
    PlaybackClock clock;
    TransportBar bar(clock);
    clock.setDisplays(&bar);
    const auto& digits = bar.counterView()->counter_views();
    const auto imageOf = [](const QString& name) {
        return QPixmap(":/Animation/" + name + ".png").toImage();
    };

    ASSERT_TRUE(SpriteRulerUnits::SetSpriteRulerUnits(SpriteRulerUnits::kSeconds));
    clock.InitCounterDisplay();
    EXPECT_EQ(clock.counter().counter_str(), "0001.53");
    const QStringList seconds{"0", "0", "0", "1", "full_stop", "5", "3"};
    int x = OVDisplayCounterFrameImageView::kFirstDigitX;
    for (int position = 0; position < 7; ++position) {
        ASSERT_NE(digits[position], nullptr);
        const QImage image = imageOf(seconds[position]);
        EXPECT_EQ(digits[position]->image().toImage(), image) << position;
        EXPECT_EQ(digits[position]->geometry(), QRect(QPoint(x, 11), image.size())) << position;
        x += image.width() + 1;
    }

    ASSERT_TRUE(SpriteRulerUnits::SetSpriteRulerUnits(SpriteRulerUnits::kTicks));
    clock.InitCounterDisplay();
    EXPECT_EQ(clock.counter().counter_str(), "0000092");
    const QStringList frames{"0", "0", "0", "0", "0", "9", "2"};
    for (int position = 0; position < 7; ++position) {
        EXPECT_EQ(digits[position]->image().toImage(), imageOf(frames[position])) << position;
        EXPECT_EQ(digits[position]->geometry(), QRect(16 + 21 * position, 11, 20, 18)) << position;
    }
    clock.setDisplays(nullptr);
    gPlayBackTime = 0;
}

TEST(TransportBarTest, AClickOnFastForwardOrRewindWindsOneStepAndAHoldWindsOn)
{
    gPlayBackTime = 50;
    gEndTime = 800;
    gPlayInLoop = false;
    PlaybackClock clock;
    TransportBar bar(clock);
    clock.setDisplays(&bar);
    struct Case
    {
        int tag;
        Qt::KeyboardModifiers modifiers;
        int frame;
    };
    const Case cases[] = {{OVAnimationButton::kFastForward, Qt::NoModifier, 55},
                          {OVAnimationButton::kFastForward, Qt::AltModifier, 65},
                          {OVAnimationButton::kRewind, Qt::NoModifier, 60},
                          {OVAnimationButton::kRewind, Qt::AltModifier, 50}};
    for (const Case& c : cases) {
        QTest::mouseClick(bar.button(c.tag), Qt::LeftButton, c.modifiers);
        EXPECT_EQ(gPlayBackTime, c.frame) << c.tag << " " << int(c.modifiers);
    }

    QTest::mousePress(bar.button(OVAnimationButton::kFastForward), Qt::LeftButton);
    clock.UpdateAnimation();
    clock.UpdateAnimation();
    QTest::mouseRelease(bar.button(OVAnimationButton::kFastForward), Qt::LeftButton);
    clock.UpdateAnimation();
    EXPECT_EQ(gPlayBackTime, 65) << "one step at the press and one per tick while held";
    clock.setDisplays(nullptr);
    gPlayBackTime = 0;
}

} // namespace
