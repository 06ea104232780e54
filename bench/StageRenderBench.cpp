// Speed of the stage: frames per second drawn with 10, 100 and 1000 objects in one view and in four, and
// the playback pace of the render loop (frames the clock advances in 10 s of wall time, 600 wanted).
// Run under a display, e.g. `xvfb-run -a build/bench/StageRenderBench`.
#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/StageFrameDrawing.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLManager.h"
#include "Stage/ZTGLView.h"
#include "Stage/ZTStageArea.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSurfaceFormat>
#include <QTimer>

#include <GL/gl.h>

#include <cmath>
#include <memory>

namespace {

// The sharing attribute and the default format must be set before the QApplication is constructed,
// which is why both are inside the initialiser.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "StageRenderBench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QSurfaceFormat format;
        // CubesFrame draws with display lists, glBegin and the matrix stack, which a core profile
        // does not have.
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setDepthBufferSize(24);
        QSurfaceFormat::setDefaultFormat(format);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Stands in for the sprite tree until frames are drawn from it: the stage frame plus N lit cubes of one
// shared display list, each with its own transformation, as scene objects are drawn.
class CubesFrame : public StageFrameDrawing
{
public:
    explicit CubesFrame(int count) : mCount(count) {}

    void DrawFrame() override
    {
        StageFrameDrawing::DrawFrame();
        // The list is made at the first draw because that needs a current context. Zero is never a
        // valid list name, so it can mean "not made yet". All views call this one list, so their
        // contexts must share objects.
        if (mList == 0)
            makeList();
        // Side of the smallest cubic grid that holds all cubes: 3 for 10 cubes (27 places), 5 for
        // 100 (125 places).
        const int side = int(std::ceil(std::cbrt(double(mCount))));
        for (int index = 0; index < mCount; ++index) {
            glPushMatrix();
            // The integer divisions turn the index into column, row and layer. With side 5, index
            // 37 is column 2, row 2, layer 1, which puts it at (-180, -180, -60).
            glTranslatef(float(index % side) * 60.0f - 300.0f, float((index / side) % side) * 60.0f - 300.0f,
                         float(index / (side * side)) * -60.0f);
            // One degree per frame and per index, so neighbours differ and each new frame changes
            // the picture.
            glRotatef(float(gPlayBackTime + index), 0.3f, 1.0f, 0.0f);
            glColor4f(0.8f, 0.6f, 0.2f, 1.0f);
            glCallList(mList);
            glPopMatrix();
        }
    }

private:
    void makeList()
    {
        mList = glGenLists(1);
        glNewList(mList, GL_COMPILE);
        glBegin(GL_QUADS);
        const float n[6][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
        for (const auto& normal : n) {
            glNormal3fv(normal);
            // a and b are the two axes the face spans, the ones its normal does not point along: 1
            // and 2 for a normal on X, 0 and 2 on Y, 0 and 1 on Z.
            const int a = normal[0] != 0 ? 1 : 0;
            const int b = normal[2] != 0 ? 1 : 2;
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners) {
                // Starting from the normal fixes the third coordinate. Corner (-1, 1) of the +X
                // face becomes (1, -1, 1), then (20, -20, 20) once scaled. The cubes are 40 wide
                // on a spacing of 60.
                float v[3] = {normal[0], normal[1], normal[2]};
                v[a] = c[0];
                v[b] = c[1];
                glVertex3f(v[0] * 20, v[1] * 20, v[2] * 20);
            }
        }
        glEnd();
        glEndList();
    }

    int mCount;
    unsigned mList = 0;
};

struct Stage
{
    // The manager is given this member's address, so it is declared first and destroyed last.
    Dict preferences;
    std::unique_ptr<ZTGLManager> manager;

    explicit Stage(bool fourViews)
    {
        application();
        Dict grid;
        for (const char* axis : {"X", "Y", "Z"}) {
            const QString prefix = QStringLiteral("grid") + axis;
            grid.set(prefix + "On", Value(QString(axis) == "X"));
            grid.set(prefix + "Steps", Value(25));
            grid.set(prefix + "Size", Value(50));
            grid.set(prefix + "Positive", Value(true));
            grid.set(prefix + "Negative", Value(true));
        }
        preferences.set("gridDict", grid);
        manager = std::make_unique<ZTGLManager>(&preferences);
        manager->stageArea()->resize(1024, 640);
        manager->stageArea()->show();
        manager->Set4Views(fourViews);
        QElapsedTimer wait;
        wait.start();
        // Events are processed until the renderer reports ready, for at most 5 seconds.
        while (!manager->rendererReady() && wait.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

void drawEveryView()
{
    for (ZTGLView* view : gGLViews) {
        if (!view || !view->SetSelfContextAndViewport())
            continue;
        view->renderFrame(true);
        // Waits until the drawing is complete; otherwise the time would cover little more than
        // queuing the commands.
        glFinish();
    }
}

void BM_StageFrame(benchmark::State& state)
{
    Stage stage(state.range(1) == 4);
    CubesFrame frame(int(state.range(0)));
    // The installed pointer refers to a local, so it is taken out again before the function
    // returns.
    StageFrameDrawing::install(&frame);
    for (auto _ : state) {
        ++gPlayBackTime;
        drawEveryView();
    }
    StageFrameDrawing::install(nullptr);
    // An iteration draws every view once, so with four views one "frame" is four drawings.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(state.range(1) == 4 ? "four views" : "one view");
}
BENCHMARK(BM_StageFrame)
    ->ArgsProduct({{10, 100, 1000}, {1, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Plays the empty stage for 10 s of wall time under the real render loop and reports the frames advanced.
void BM_PlaybackPace(benchmark::State& state)
{
    Stage stage(false);
    PlaybackClock clock;
    gPlaybackClock = &clock;
    // At 60 frames a second the 10 s reach about frame 600, far from this end.
    gEndTime = 100000;
    gPlayInLoop = false;
    for (auto _ : state) {
        gPlayBackTime = 0;
        stage.manager->InitRenderTimerWindowedScreen();
        // The same call starts and stops playback, so the calls must stay paired.
        clock.PlayStopMovie();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        // A default coarse timer may be off by 5 percent, here half a second or some 30 frames.
        QTimer::singleShot(10000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        clock.PlayStopMovie();
        stage.manager->ReleaseRenderTimerWindowedScreen();
        state.counters["frames_in_10s"] = double(gPlayBackTime);
        state.counters["seconds"] = double(wall.elapsed()) / 1000.0;
    }
    gPlaybackClock = nullptr;
}
// One iteration already lasts ten seconds.
BENCHMARK(BM_PlaybackPace)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
