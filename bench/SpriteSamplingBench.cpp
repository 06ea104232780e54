// Samples the key-frame curves of a long sprite into its per-frame tables, as a sprite does when it is
// loaded, resized or has frames inserted: 76 animated axes of a 10,000-frame sprite, each a curve with a
// cubic segment every 100 frames.
#include "Animation/KeyFrameCurve.h"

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
            tables[axis].assign(kDuration + 1, 0.0f);
            KeyFrameCurve::sample(curves[axis], tables[axis]);
        }
        benchmark::DoNotOptimize(tables[kAxes - 1].data());
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(kAxes) * (kDuration + 1),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(SampleLongSprite)->Unit(benchmark::kMillisecond);

} // namespace
