// How long the tessellator takes to fill one cap, against the segments and the crossings in it, and how
// long the complexity check that guards it takes on the same polygons: the figures behind the limits of
// CapComplexity.
#include "PathsAndText/CapComplexity.h"
#include "Platform/Geometry/Tessellator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

// n points on a circle joined in steps of `step` points: a plain polygon for step 1, a star crossing
// itself about n * (step - 1) times for a larger step prime to n.
ExtrusionProfiles::Polygon star(int n, int step)
{
    ExtrusionProfiles::Polygon polygon;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * double((qint64(i) * step) % n) / n;
        polygon.emplace_back(std::cos(a), std::sin(a));
    }
    return polygon;
}

void tessellate(benchmark::State& state, const ExtrusionProfiles::Polygon& polygon)
{
    for (auto _ : state) {
        Tessellator tessellator;
        tessellator.setWindingRule(Tessellator::WindingRule::NonZero);
        tessellator.setNormal({0.0, 0.0, 1.0});
        tessellator.addContour(std::span<const QPointF>(polygon.data(), polygon.size()));
        benchmark::DoNotOptimize(tessellator.tessellate());
    }
}

void BM_TessellatePlainPolygon(benchmark::State& state)
{
    tessellate(state, star(int(state.range(0)), 1));
}
BENCHMARK(BM_TessellatePlainPolygon)
    ->RangeMultiplier(4)
    ->Range(1 << 14, 1 << 20)
    ->Unit(benchmark::kMillisecond);

// Rings of a number of segments each nested one in another: nothing crosses, but the sweep meets every ring
// at once.
void BM_TessellateNestedRings(benchmark::State& state)
{
    const int segments = int(state.range(1));
    std::vector<ExtrusionProfiles::Polygon> rings;
    for (int i = 1; i <= state.range(0); ++i) {
        rings.push_back(star(segments, 1));
        for (QPointF& point : rings.back())
            point *= double(i);
    }
    for (auto _ : state) {
        Tessellator tessellator;
        tessellator.setWindingRule(Tessellator::WindingRule::NonZero);
        tessellator.setNormal({0.0, 0.0, 1.0});
        for (const ExtrusionProfiles::Polygon& ring : rings)
            tessellator.addContour(std::span<const QPointF>(ring.data(), ring.size()));
        benchmark::DoNotOptimize(tessellator.tessellate());
    }
    state.counters["fits"] = CapComplexity::fitsTessellator(rings) ? 1 : 0;
}
BENCHMARK(BM_TessellateNestedRings)
    ->Args({64, 512})
    ->Args({128, 512})
    ->Args({256, 512})
    ->Args({512, 512})
    ->Args({2048, 64})
    ->Args({4096, 64})
    ->Args({4096, 32})
    ->Args({8192, 32})
    ->Args({8192, 16})
    ->Args({16384, 16})
    ->Unit(benchmark::kMillisecond);

// 4096 points crossing about 4096 * (step - 1) times.
void BM_TessellateStar(benchmark::State& state)
{
    tessellate(state, star(4096, int(state.range(0))));
    state.counters["crossings"] = 4096.0 * double(state.range(0) - 1);
}
BENCHMARK(BM_TessellateStar)->Arg(3)->Arg(5)->Arg(9)->Arg(17)->Arg(33)->Unit(benchmark::kMillisecond);

void BM_CheckPlainPolygon(benchmark::State& state)
{
    const std::vector<ExtrusionProfiles::Polygon> polygons{star(int(state.range(0)), 1)};
    for (auto _ : state)
        benchmark::DoNotOptimize(CapComplexity::fitsTessellator(polygons));
}
BENCHMARK(BM_CheckPlainPolygon)->RangeMultiplier(4)->Range(1 << 14, 1 << 19)->Unit(benchmark::kMillisecond);

void BM_CheckStar(benchmark::State& state)
{
    const std::vector<ExtrusionProfiles::Polygon> polygons{star(int(state.range(0)), int(state.range(1)))};
    for (auto _ : state)
        benchmark::DoNotOptimize(CapComplexity::fitsTessellator(polygons));
}
BENCHMARK(BM_CheckStar)
    ->Args({4096, 9})
    ->Args({1 << 19, 3})
    ->Args({1 << 19, 1001})
    ->Unit(benchmark::kMillisecond);

} // namespace
