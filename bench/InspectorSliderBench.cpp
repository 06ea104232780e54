// Speed of an inspector drag: one value step of the X position slider written into 100 selected cubes
// (each sprite re-sampled), alone and followed by a stage frame of those cubes at 1280 × 720. The goal is a
// step and its frame within a 60 fps frame (16.7 ms).
// Run under a display, e.g. `xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/InspectorSliderBench`.
#include "Animation/OVUndo.h"
#include "Animation/SpriteFrameDrawing.h"
#include "Animation/SpriteSelection.h"
#include "Animation/SpriteTreeObjectServices.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Inspector/GeometryPane.h"
#include "Inspector/OVSlider.h"
#include "Inspector/ZTInspector.h"
#include "ObjectKinds/ObjectKindRegistration.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/InspectorTag.h"
#include "Objects/ObjectServices.h"
#include "Platform/Undo/UndoManager.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLManager.h"
#include "Stage/ZTGLView.h"
#include "Stage/ZTStageArea.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSurfaceFormat>

#include <GL/gl.h>

#include <memory>

namespace {

constexpr int kSprites = 100;

// Creates the application on the first call and returns the same one afterwards, so several World
// objects can follow each other in one process. The object kinds and the parameter list are
// likewise set up just once.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "InspectorSliderBench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // Both this attribute and the default surface format must be set before the QApplication
        // is constructed to take effect for its contexts.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QSurfaceFormat format;
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setDepthBufferSize(24);
        QSurfaceFormat::setDefaultFormat(format);
        auto* made = new QApplication(argc, argv);
        ObjectKindRegistration::registerAll();
        AnimatableParameterTable::MakeDefaulParameterList();
        return made;
    }();
    return *app;
}

// Describes one cube as a saved document would, in a 10 x 10 grid. Index 23 is column 3 of row 2,
// which gives 3 * 90 - 450 = -180 and 2 * 60 - 300 = -180.
Dict cubeItem(int index)
{
    Dict timeDict;
    const std::pair<int, float> values[] = {{0, float(index % 10) * 90 - 450},
                                            {1, float(index / 10) * 60 - 300},
                                            {6, 30},
                                            {7, 30},
                                            {8, 30},
                                            {12, 50},
                                            {13, 50},
                                            {14, 50},
                                            {15, 100},
                                            {16, 255}};
    for (const auto& [axis, value] : values)
        timeDict.set(AnimatableParameterTable::TimeKeyFromIndex(axis), value);
    Dict sprite{{"start", 0},
                {"duration", 600},
                {"gTimeDict", timeDict},
                {"castDict", Dict{{"className", "ZTGLCube"}}}};
    return Dict{{"kind", kCastKindCube}, {"name", QString("cube %1").arg(index)},
                {"onOff", true},         {"checkBoxEnabled", true},
                {"locked", false},       {"spriteDict", sprite}};
}

// A document of 100 cubes, all selected, shown by the inspector and a stage view of 1280 × 720.
struct World
{
    Dict preferences;
    // The undo manager and the tree are declared ahead of the objects built on references to them,
    // so they are also destroyed after those.
    UndoManager undoManager;
    ZTSprites tree;
    std::unique_ptr<OVUndo> undo;
    std::unique_ptr<SpriteTreeObjectServices> services;
    SpriteFrameDrawing drawing;
    // Held by pointer so that they are made in the constructor body, after application() has run:
    // widgets cannot be constructed before the QApplication.
    std::unique_ptr<ZTGLManager> manager;
    std::unique_ptr<ZTInspector> inspector;
    OVSlider* slider = nullptr;
    double x = 10;

    // Builds the program's parts in dependency order: globals and services first, then the
    // document, the stage, the inspector and the selection. It ends with the mouse button held
    // down on the slider, so that step() needs to send nothing but moves.
    World()
    {
        application();
        gUndoManager = &undoManager;
        gSpritesObj = &tree;
        undo = std::make_unique<OVUndo>(undoManager, tree);
        gUndoObj = undo.get();
        services = std::make_unique<SpriteTreeObjectServices>(tree);
        ObjectServices::install(services.get());
        ValueArray items;
        for (int index = 0; index < kSprites; ++index)
            items.emplace_back(cubeItem(index));
        tree.LoadSpritesDict(Dict{{"checkBoxEnabled", true}, {"onOff", true}, {"subItems", items}});
        manager = std::make_unique<ZTGLManager>(&preferences);
        StageFrameDrawing::install(&drawing);
        manager->stageArea()->resize(1280, 720);
        manager->stageArea()->show();
        QElapsedTimer wait;
        wait.start();
        // The shown window needs its events processed before the renderer can become ready. The
        // wait ends after 5 s at the latest, so a display that never gets there cannot hang the
        // run.
        while (!manager->rendererReady() && wait.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        inspector = std::make_unique<ZTInspector>(&preferences);
        std::vector<ZTTreeNode*> nodes;
        for (int index = 0; index < kSprites; ++index)
            nodes.push_back(tree.rootNode()->childAtIndex(index));
        tree.selection().SelectNodes(nodes);
        // Picks the X position slider by its tag. send() dereferences this pointer, so the slider
        // has to be found before the first event goes out.
        for (OVSlider* control : inspector->geometryPane().controls()) {
            if (control->tag() == InspectorTag::kPosX)
                slider = control;
        }
        // The press and a first move at the same place begin the drag here, which keeps its
        // start-up cost out of the timed loops.
        send(QEvent::MouseButtonPress, x);
        send(QEvent::MouseMove, x);
    }
    ~World()
    {
        // The drag ends while the slider still exists, as the inspector owns it. After that, the
        // globals and installed pointers are cleared before the objects they refer to go away.
        send(QEvent::MouseButtonRelease, x);
        inspector.reset();
        StageFrameDrawing::install(nullptr);
        manager.reset();
        tree.selection().Clear();
        ObjectServices::install(nullptr);
        gUndoObj = nullptr;
        undo.reset();
        gSpritesObj = nullptr;
        gUndoManager = nullptr;
    }

    // Delivers a mouse event straight to the slider. sendEvent returns only after the slider has
    // handled it, so the work done in its handler falls within the caller's timing.
    void send(QEvent::Type type, double at)
    {
        const QPointF point(at, 10);
        // Qt distinguishes the button that caused an event from the buttons held during it. A move
        // has no causing button but the left one held; a release is caused by the left one and
        // leaves none held.
        QMouseEvent event(type, point, slider->mapToGlobal(point),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(slider, &event);
    }
    // One step of the drag: the pointer one point further, alternating direction so values stay bounded.
    void step()
    {
        // The position climbs from 10 to 61 and then jumps back to 10, a cycle of 52 positions. No
        // two successive moves share a position, so the slider never gets a move that goes
        // nowhere.
        x = x > 60 ? 10 : x + 1;
        send(QEvent::MouseMove, x);
    }
    void drawFrame()
    {
        // Entries of gGLViews can be null, and a view whose context cannot be made current is
        // passed over too. glFinish acts on the current context, so it is called once for each
        // view drawn.
        for (ZTGLView* view : gGLViews) {
            if (!view || !view->SetSelfContextAndViewport())
                continue;
            view->renderFrame(true);
            glFinish();
        }
    }
};

// Times the handling of the move alone. No event loop runs between steps, so repaints that are
// merely posted are not part of the figure.
void BM_SliderValueStep(benchmark::State& state)
{
    World world;
    for (auto _ : state)
        world.step();
    state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_SliderValueStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SliderValueStepAndFrame(benchmark::State& state)
{
    // A fresh World for each call of the function, built before the timed loop and torn down after
    // it, so neither is counted.
    World world;
    for (auto _ : state) {
        world.step();
        world.drawFrame();
    }
    // Iterations divided by elapsed time: 240 iterations in 2 s give 120 fps, or about 8.3 ms for
    // a step with its frame. Meeting the goal takes a value of at least 60.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SliderValueStepAndFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
