// Speed of the timeline's bars at 1280 x 720 points of visible bars: repainting the bars of a document of
// 5,000 sprites in 200 folders (all expanded) at zoom steps 19, 20 and 22, and one step of dragging a
// folder of 500 sprites (the mouse move, every sprite of the folder moved, the visible bars repainted).
// The visible part is painted into an image the size of the screen's, so what is measured is the painting,
// not the display server.
// Run under a display, e.g. `xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/TimelineBarsBench`.
#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/SpriteBarDrag.h"
#include "Animation/TimelineZoom.h"
#include "Animation/ZTSprites.h"
#include "ObjectKinds/ObjectKindRegistration.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Timeline/TimelineViews.h"
#include "Timeline/ZTSpritesScrollView.h"
#include "Timeline/ZTSpritesView.h"
#include "Timeline/ZTSpritesWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWindow>

#include <memory>

namespace {

constexpr int kVisibleWidth = 1280;
constexpr int kVisibleHeight = 720;
// A mix of kinds, so the bars show different textures and icons.
const char* const kClasses[] = {"ZTGLCube", "ZTGLSphere", "ZTGLCone", "ZTGLTorus", "ZTGLStar"};

QApplication& application()
{
    static int argc = 1;
    static char name[] = "TimelineBarsBench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        AnimatableParameterTable::MakeDefaulParameterList();
        ObjectKindRegistration::registerAll();
        return new QApplication(argc, argv);
    }();
    return *app;
}

Dict item(const QString& name, const QString& className, int start, int duration)
{
    Dict sprite{{"start", start}, {"duration", duration}, {"castDict", Dict{{"className", className}}}};
    return Dict{{"kind", 0},       {"name", name},           {"onOff", true},       {"checkBoxEnabled", true},
                {"locked", false}, {"isItemExpanded", true}, {"spriteDict", sprite}};
}

// `folders` folders of `perFolder` sprites each, every folder open.
Dict document(int folders, int perFolder)
{
    ValueArray top;
    for (int f = 0; f < folders; ++f) {
        Dict folder = item(QString("Folder %1").arg(f), "ZTGLGroup", 0, 800);
        ValueArray children;
        for (int s = 0; s < perFolder; ++s)
            children.emplace_back(item(QString("Sprite %1.%2").arg(f).arg(s), kClasses[s % 5], (s * 13) % 600,
                                       150 + (s * 7) % 100));
        folder.set("subItems", children);
        top.emplace_back(folder);
    }
    return Dict{{"kind", -2}, {"onOff", true}, {"checkBoxEnabled", true}, {"subItems", top}};
}

// The timeline window on a tree, its bars' visible part 1280 x 720.
struct Timeline
{
    ZTSprites tree;
    PlaybackClock clock;
    std::unique_ptr<ZTSpritesWindow> window;
    QImage canvas;

    Timeline(int folders, int perFolder)
    {
        application();
        gEndTime = 800;
        gPlayBackTime = 0;
        gZoomSpriteViewSlider = TimelineZoom::kOneToOne;
        gSpritesObj = &tree;
        gPlaybackClock = &clock;
        tree.LoadSpritesDict(document(folders, perFolder));
        window = std::make_unique<ZTSpritesWindow>(tree, clock);
        clock.setDisplays(&window->views());
        window->resize(kVisibleWidth + 400, kVisibleHeight + 200);
        window->show();
        waitUntilExposed();
        window->views().ExpandAll();
        settle();
        const QWidget* visible = window->spritesScrollView()->viewport();
        window->resize(window->size() + QSize(kVisibleWidth, kVisibleHeight) - visible->size());
        settle();
    }

    ~Timeline()
    {
        clock.setDisplays(nullptr);
        window.reset();
        gPlaybackClock = nullptr;
        gSpritesObj = nullptr;
    }

    // The window takes its final sizes once it is on the screen.
    void waitUntilExposed() const
    {
        QElapsedTimer waited;
        waited.start();
        while (!(window->windowHandle() && window->windowHandle()->isExposed()) && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    QWidget* visibleBars() const { return window->spritesScrollView()->viewport(); }
    // The visible part of the bars painted as a repaint paints it (the rows, the bars over them and the
    // darkened frames after the end), into an image of the screen's format.
    void paintVisibleBars()
    {
        if (canvas.size() != visibleBars()->size())
            canvas = QImage(visibleBars()->size(), QImage::Format_RGB32);
        visibleBars()->render(&canvas);
    }
    ZTSpritesView* bars() const { return window->spritesView(); }
};

void send(QWidget* widget, QEvent::Type type, QPointF point, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, point, widget->mapToGlobal(point), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Zoom step in the argument; the view scrolled into the middle of the rows.
void BM_PaintBars(benchmark::State& state)
{
    Timeline timeline(200, 25);
    gZoomSpriteViewSlider = double(state.range(0));
    timeline.window->views().ApplyTimelineZoom();
    QScrollBar* down = timeline.window->spritesScrollView()->verticalScrollBar();
    down->setValue(down->maximum() / 2);
    Timeline::settle();
    for (auto _ : state)
        timeline.paintVisibleBars();
    state.counters["rows"] = double(timeline.bars()->rows().size());
    state.counters["width"] = timeline.visibleBars()->width();
    state.counters["height"] = timeline.visibleBars()->height();
}
BENCHMARK(BM_PaintBars)->Arg(19)->Arg(20)->Arg(22)->Unit(benchmark::kMillisecond);

// A folder of 500 sprites moved by its bar, a few frames each step, back and forth.
void BM_DragFolderStep(benchmark::State& state)
{
    Timeline timeline(1, 500);
    ZTSpritesView* bars = timeline.bars();
    const double y = ZTSpritesView::kRowHeight / 2.0;
    const double pressX = bars->xOfFrame(400);
    send(bars, QEvent::MouseButtonPress, QPointF(pressX, y), Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 20;
        const double frame = 400 + (step < 10 ? step : 20 - step) * 3;
        send(bars, QEvent::MouseMove, QPointF(bars->xOfFrame(frame), y), Qt::LeftButton);
        timeline.paintVisibleBars();
    }
    state.counters["followers"] = bars->barDrag() ? double(bars->barDrag()->followers().size()) : 0.0;
    send(bars, QEvent::MouseButtonRelease, QPointF(bars->xOfFrame(400), y), Qt::NoButton);
}
BENCHMARK(BM_DragFolderStep)->Unit(benchmark::kMillisecond);

} // namespace
