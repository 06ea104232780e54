// Samples the key-frame curves of a long sprite into its per-frame tables, as a sprite does when it is
// loaded, resized or has frames inserted: 76 animated axes of a 10,000-frame sprite, each a curve with a
// cubic segment every 100 frames. And what one key edit costs: a sprite re-samples the edited curve alone.
#include "Animation/KeyFrameCurve.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimatableParameterTable.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int kAxes = 76;
constexpr int kDuration = 10000;
constexpr int kKeySpacing = 100;

BezierPath animatedCurve(int axis)
{
    BezierPath curve = KeyFrameCurve::DefaultBezierPath();
    for (int frame = 0; frame <= kDuration; frame += kKeySpacing)
        KeyFrameCurve::InsertPoint(QPointF(frame, 100.0 * std::sin(0.01 * frame + axis)), curve);
    return curve;
}

void SampleLongSprite(benchmark::State& state)
{
    std::array<BezierPath, kAxes> curves;
    for (int axis = 0; axis < kAxes; ++axis)
        curves[axis] = animatedCurve(axis);
    std::array<std::vector<float>, kAxes> tables;
    for (auto _ : state) {
        for (int axis = 0; axis < kAxes; ++axis) {
            tables[axis].resize(kDuration + 1);
            KeyFrameCurve::sample(curves[axis], tables[axis]);
        }
        benchmark::DoNotOptimize(tables[kAxes - 1].data());
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(kAxes) * (kDuration + 1),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(SampleLongSprite)->Unit(benchmark::kMillisecond);

// A group sprite of 10,000 frames animating its 18 axes; each iteration raises one key of one curve.
void EditOneKeyOfALongSprite(benchmark::State& state)
{
    AnimatableParameterTable::MakeDefaulParameterList();
    Dict timeDict;
    for (int axis : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 75})
        timeDict.set(AnimatableParameterTable::TimeKeyFromIndex(axis), animatedCurve(axis).toValue());
    const Dict spriteDict{{"start", 0},
                          {"duration", kDuration},
                          {"gTimeDict", timeDict},
                          {"castDict", Dict{{"className", "ZTGLGroup"}}}};
    const Dict root{
        {"kind", -2},
        {"subItems", ValueArray{Dict{{"kind", 0}, {"name", "Long"}, {"spriteDict", spriteDict}}}}};
    const std::unique_ptr<ZTTreeNode> tree = ZTTreeNode::TreeFromDictionary(root);
    ZTSprite& longSprite = *tree->childAtIndex(0)->sprite();
    double d = 1.0;
    for (auto _ : state) {
        KeyFrameCurve::raiseKey(*longSprite.axisCurve(0), 50, d = -d);
        benchmark::DoNotOptimize(longSprite.MakeParametersCodeForAxis(0));
    }
}
BENCHMARK(EditOneKeyOfALongSprite)->Unit(benchmark::kMicrosecond);

} // namespace
