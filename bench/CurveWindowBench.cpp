// Dragging a key in the curve window of a sprite whose 76 parameters are all animated by curves of 200 keys:
// what one drag step costs, from the mouse event (the key moves, its curve is sampled again) to the canvas
// repainted at 1280x720 points; and what drawing the whole canvas costs. Then one curve with a key at each of
// 20,000 frames, seen whole: what selecting all its keys with the rubber band costs, one step of dragging
// them all, and putting up its key-frame markers again, as every key edit does. Runs on the offscreen
// platform unless QT_QPA_PLATFORM names another.
#include "Animation/KeyFrameCurve.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Timeline/CurveRulers.h"
#include "Timeline/ZTBezierView.h"
#include "Timeline/ZTBeziers.h"
#include "Timeline/ZTBeziersWindow.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kAxes = 76;
constexpr int kKeys = 200;
constexpr int kKeySpacing = 10;
constexpr int kDuration = kKeys * kKeySpacing;

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "CurveWindowBench";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

BezierPath curveOfAxis(int axis)
{
    BezierPath curve = KeyFrameCurve::DefaultBezierPath();
    for (int key = 0; key < kKeys; ++key)
        KeyFrameCurve::InsertPoint(QPointF(key * kKeySpacing, 60.0 * std::sin(0.05 * key + axis)), curve);
    return curve;
}

std::unique_ptr<ZTTreeNode> animatedTree()
{
    AnimatableParameterTable::MakeDefaulParameterList();
    Dict timeDict;
    for (int axis = 0; axis < kAxes; ++axis)
        timeDict.set(AnimatableParameterTable::TimeKeyFromIndex(axis), curveOfAxis(axis).toValue());
    const Dict spriteDict{{"start", 0},
                          {"duration", kDuration},
                          {"gTimeDict", timeDict},
                          {"castDict", Dict{{"className", "ZTGLGroup"}}}};
    return ZTTreeNode::TreeFromDictionary(
        Dict{{"kind", -2},
             {"subItems", ValueArray{Dict{{"kind", 0}, {"name", "Busy"}, {"spriteDict", spriteDict}}}}});
}

void send(QWidget& target, QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, target.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

void DragKeyAndRepaint(benchmark::State& state)
{
    ensureApplication();
    const std::unique_ptr<ZTTreeNode> tree = animatedTree();
    gSpritesSelectedSprite = tree->childAtIndex(0)->sprite();
    ZTBeziers beziers;
    beziers.OpenBezierWindow();
    ZTBezierView& view = beziers.beziersView();
    view.viewport()->setFixedSize(1280, 720);
    beziers.beziersWindow().adjustSize();
    view.ChooseZoomBeziersView(1.0);
    view.scrollToCanvas({0, 100});
    QWidget& canvas = *view.viewport();

    // Key 60 of the position x curve, grabbed where it is drawn.
    const QPointF key(600, 60.0 * std::sin(0.05 * 60));
    const QPointF grab = view.geometry().toView(key);
    send(canvas, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    QImage frame(canvas.size(), QImage::Format_RGB32);
    double step = 1.0;
    for (auto _ : state) {
        step = -step;
        send(canvas, QEvent::MouseMove, grab + QPointF(0, 20 * step), Qt::LeftButton);
        frame.fill(Qt::black);
        canvas.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    send(canvas, QEvent::MouseButtonRelease, grab, Qt::NoButton);
    state.counters["curves"] = static_cast<double>(beziers.state().records().size());
    gSpritesSelectedSprite = nullptr;
}
BENCHMARK(DragKeyAndRepaint)->Unit(benchmark::kMillisecond);

// The whole canvas drawn without a drag: what the first step of a drag, a scroll or a zoom costs.
void RepaintEveryCurve(benchmark::State& state)
{
    ensureApplication();
    const std::unique_ptr<ZTTreeNode> tree = animatedTree();
    gSpritesSelectedSprite = tree->childAtIndex(0)->sprite();
    ZTBeziers beziers;
    beziers.OpenBezierWindow();
    ZTBezierView& view = beziers.beziersView();
    view.viewport()->setFixedSize(1280, 720);
    beziers.beziersWindow().adjustSize();
    view.ChooseZoomBeziersView(1.0);
    view.scrollToCanvas({0, 100});
    QWidget& canvas = *view.viewport();
    QImage frame(canvas.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        frame.fill(Qt::black);
        canvas.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    gSpritesSelectedSprite = nullptr;
}
BENCHMARK(RepaintEveryCurve)->Unit(benchmark::kMillisecond);

constexpr int kLongCurveKeys = 20000;

std::unique_ptr<ZTTreeNode> longCurveTree()
{
    AnimatableParameterTable::MakeDefaulParameterList();
    BezierPath curve = KeyFrameCurve::DefaultBezierPath();
    curve.appendMoveTo(QPointF(0, 0));
    for (int key = 1; key < kLongCurveKeys; ++key)
        curve.appendLineTo(QPointF(key, 60.0 * std::sin(0.05 * key)));
    const Dict spriteDict{
        {"start", 0},
        {"duration", kLongCurveKeys},
        {"gTimeDict", Dict{{AnimatableParameterTable::TimeKeyFromIndex(0), curve.toValue()}}},
        {"castDict", Dict{{"className", "ZTGLGroup"}}}};
    return ZTTreeNode::TreeFromDictionary(
        Dict{{"kind", -2},
             {"subItems", ValueArray{Dict{{"kind", 0}, {"name", "Dense"}, {"spriteDict", spriteDict}}}}});
}

// The curve window on the long curve at the slider's smallest zoom, where the whole of it is in view.
struct LongCurveWindow
{
    LongCurveWindow() : tree(longCurveTree())
    {
        gSpritesSelectedSprite = tree->childAtIndex(0)->sprite();
        beziers.OpenBezierWindow();
        beziers.beziersView().viewport()->setFixedSize(1280, 720);
        beziers.beziersWindow().adjustSize();
        beziers.beziersView().ChooseZoomBeziersView(ZTBezierView::kMinScale);
        beziers.beziersView().scrollToCanvas({0, 7000});
    }
    ~LongCurveWindow() { gSpritesSelectedSprite = nullptr; }
    // A rubber band over the whole view.
    void selectAll()
    {
        QWidget& canvas = *beziers.beziersView().viewport();
        send(canvas, QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton);
        send(canvas, QEvent::MouseMove, QPointF(640, 360), Qt::LeftButton);
        send(canvas, QEvent::MouseMove, QPointF(1279, 719), Qt::LeftButton);
        send(canvas, QEvent::MouseButtonRelease, QPointF(1279, 719), Qt::NoButton);
    }

    std::unique_ptr<ZTTreeNode> tree;
    ZTBeziers beziers;
};

void SelectEveryKeyOfALongCurve(benchmark::State& state)
{
    ensureApplication();
    LongCurveWindow window;
    for (auto _ : state)
        window.selectAll();
    state.counters["keys"] = static_cast<double>(window.beziers.state().selectedSpots().size());
}
BENCHMARK(SelectEveryKeyOfALongCurve)->Unit(benchmark::kMillisecond);

void DragEveryKeyOfALongCurve(benchmark::State& state)
{
    ensureApplication();
    LongCurveWindow window;
    window.selectAll();
    ZTBezierView& view = window.beziers.beziersView();
    const QPointF grab = view.geometry().toView(QPointF(10000, 60.0 * std::sin(0.05 * 10000)));
    QWidget& canvas = *view.viewport();
    send(canvas, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    double step = 1.0;
    for (auto _ : state) {
        step = -step;
        send(canvas, QEvent::MouseMove, grab + QPointF(0, 20 * step), Qt::LeftButton);
    }
    send(canvas, QEvent::MouseButtonRelease, grab, Qt::NoButton);
    state.counters["keys"] = static_cast<double>(window.beziers.state().selectedSpots().size());
}
BENCHMARK(DragEveryKeyOfALongCurve)->Unit(benchmark::kMillisecond);

void ShowKeyFrameMarkersOfALongCurve(benchmark::State& state)
{
    ensureApplication();
    LongCurveWindow window;
    for (auto _ : state)
        window.beziers.rulers().ShowKeyFramesMarkers();
    state.counters["markers"] = static_cast<double>(window.beziers.rulers().keyFramesMarkers().size());
}
BENCHMARK(ShowKeyFrameMarkersOfALongCurve)->Unit(benchmark::kMillisecond);

} // namespace
