// Speed of the timeline window with a document of 5,000 sprites in 200 folders: opening the window on the
// loaded tree (built, shown and painted), expanding every folder, selecting every row, and one scrub step in
// the time ruler (the mouse move, the ruler, bars and counter repainted, and one stage frame drawn at
// 1280 x 720). Run under a display, e.g. `xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/TimelineBench`.
#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/StageFrameDrawing.h"
#include "Animation/ZTSprites.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLManager.h"
#include "Stage/ZTGLView.h"
#include "Stage/ZTStageArea.h"
#include "Timeline/TimelineViews.h"
#include "Timeline/ZTSpriteOutlineView.h"
#include "Timeline/ZTSpritesRulerView.h"
#include "Timeline/ZTSpritesView.h"
#include "Timeline/ZTSpritesWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSurfaceFormat>

#include <GL/gl.h>

#include <memory>

namespace {

// With the folders themselves the expanded tree holds 200 + 200 * 25 = 5,200 items.
constexpr int kFolders = 200;
constexpr int kSpritesPerFolder = 25;

QApplication& application()
{
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so both are
    // static.
    static int argc = 1;
    static char name[] = "TimelineBench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // Context sharing and the default surface format must be set before the application object
        // is constructed, as contexts made later take them up from there.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QSurfaceFormat format;
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setDepthBufferSize(24);
        QSurfaceFormat::setDefaultFormat(format);
        AnimatableParameterTable::MakeDefaulParameterList();
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Every item starts collapsed, which leaves the expanding to ExpandAll. Folders and sprites share
// one class name and differ only in having "subItems".
Dict item(const QString& name, int start, int duration, bool folder)
{
    Dict sprite{{"start", start}, {"duration", duration}, {"castDict", Dict{{"className", "ZTGLGroup"}}}};
    Dict node{{"kind", 0},           {"name", name},
              {"onOff", true},       {"checkBoxEnabled", true},
              {"locked", false},     {"isItemExpanded", false},
              {"spriteDict", sprite}};
    // An empty list marks the node as a folder; document() then replaces it with the filled one.
    if (folder)
        node.set("subItems", ValueArray());
    return node;
}

Dict document()
{
    ValueArray folders;
    for (int f = 0; f < kFolders; ++f) {
        Dict folder = item(QString("Folder %1").arg(f), 0, 800, true);
        ValueArray children;
        // Starts lie 13 frames apart: sprite 24 starts at 24 * 13 = 312 and ends at 512, well
        // inside the folder's 800 frames.
        for (int s = 0; s < kSpritesPerFolder; ++s)
            children.emplace_back(item(QString("Sprite %1.%2").arg(f).arg(s), (s * 13) % 600, 200, false));
        folder.set("subItems", children);
        folders.emplace_back(folder);
    }
    return Dict{{"kind", -2}, {"onOff", true}, {"checkBoxEnabled", true}, {"subItems", folders}};
}

// Handling events can post new ones, such as layout and update requests, so a second pass follows
// the first. The number of passes is fixed; this does not wait for an empty queue.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The document, the clock and the stage the timeline works with.
struct World
{
    ZTSprites tree;
    PlaybackClock clock;
    // Declared before the manager, which is given its address: members are destroyed in reverse
    // order, so the manager goes first.
    Dict preferences;
    std::unique_ptr<ZTGLManager> manager;

    // The globals point into this object, so only one World can be the current one at a time. They
    // are set before the tree is loaded.
    World()
    {
        application();
        gEndTime = 800;
        gPlayBackTime = 0;
        gSpritesObj = &tree;
        gPlaybackClock = &clock;
        tree.LoadSpritesDict(document());
    }

    // Pumps events until the renderer reports ready, since it cannot get there while the event
    // loop stands still. The wait ends after 5 seconds in either case.
    void makeStage()
    {
        manager = std::make_unique<ZTGLManager>(&preferences);
        manager->stageArea()->resize(1280, 720);
        manager->stageArea()->show();
        QElapsedTimer wait;
        wait.start();
        while (!manager->rendererReady() && wait.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // The clock is handed the address of the window's views, so the caller must call
    // setDisplays(nullptr) before the window is destroyed.
    std::unique_ptr<ZTSpritesWindow> openWindow()
    {
        auto window = std::make_unique<ZTSpritesWindow>(tree, clock);
        clock.setDisplays(&window->views());
        window->resize(1200, 700);
        window->show();
        settle();
        return window;
    }
};

void BM_OpenTimeline(benchmark::State& state)
{
    World world;
    for (auto _ : state) {
        std::unique_ptr<ZTSpritesWindow> window = world.openWindow();
        // Teardown stays out of the measurement. The clock lets go of the views before the window
        // that provides them is deleted.
        state.PauseTiming();
        world.clock.setDisplays(nullptr);
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTimeline)->Unit(benchmark::kMillisecond);

void BM_ExpandAll(benchmark::State& state)
{
    World world;
    std::unique_ptr<ZTSpritesWindow> window = world.openWindow();
    for (auto _ : state) {
        window->views().ExpandAll();
        settle();
        // Collapsing again is untimed and gives every iteration the same closed tree to expand.
        state.PauseTiming();
        window->outlineView()->collapseAll();
        settle();
        state.ResumeTiming();
    }
    world.clock.setDisplays(nullptr);
}
BENCHMARK(BM_ExpandAll)->Unit(benchmark::kMillisecond);

void BM_SelectAll(benchmark::State& state)
{
    World world;
    std::unique_ptr<ZTSpritesWindow> window = world.openWindow();
    // Expanded first, so that the sprites inside the folders have rows to select as well.
    window->views().ExpandAll();
    settle();
    for (auto _ : state) {
        window->views().selectAll();
        settle();
        // Clearing the selection untimed makes each iteration select from nothing instead of
        // repeating a finished selection.
        state.PauseTiming();
        world.tree.selection().Clear();
        settle();
        state.ResumeTiming();
    }
    world.clock.setDisplays(nullptr);
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);

// One move of a scrub: the frame follows the pointer, the timeline repaints and the stage draws the frame.
void BM_ScrubStep(benchmark::State& state)
{
    World world;
    world.makeStage();
    std::unique_ptr<ZTSpritesWindow> window = world.openWindow();
    window->views().ExpandAll();
    window->views().selectAll();
    settle();
    ZTSpritesRulerView* ruler = window->rulerView();
    const int y = ruler->height() - 4;
    // The press starts the scrub that the moves in the loop continue; y lies 4 pixels above the
    // ruler's bottom edge.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, y), ruler->mapToGlobal(QPointF(100, y)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ruler, &press);
    int x = 100;
    for (auto _ : state) {
        // Steps of 3 pixels from 100 reach 700 exactly after 200 moves, then x jumps back to 100,
        // so the pointer stays in this range however many iterations run.
        x = x >= 700 ? 100 : x + 3;
        // A move is caused by no button, hence NoButton, while the held left button is passed in
        // the button state.
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), ruler->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ruler, &move);
        // repaint() paints at once, where update() would only queue the work and leave it outside
        // the measured step.
        ruler->repaint();
        window->spritesView()->repaint();
        for (ZTGLView* view : gGLViews) {
            // An entry can be null, and the view's context has to be current before it draws.
            if (view && view->SetSelfContextAndViewport()) {
                view->renderFrame(true);
                // Waits until OpenGL has carried out the drawing, so that its cost counts in this
                // step and not in a later one.
                glFinish();
            }
        }
    }
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x, y), ruler->mapToGlobal(QPointF(x, y)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(ruler, &release);
    // World sets the playback time to 0, so this counter shows where the scrub has taken it.
    state.counters["frame"] = gPlayBackTime;
    world.clock.setDisplays(nullptr);
}
BENCHMARK(BM_ScrubStep)->Unit(benchmark::kMillisecond);

} // namespace
