// A path of 1,000 nodes on a sprite of 800 frames: the rebuild of its time-code, link and fine tables (fine,
// as after a release, and coarse, as on every move of a node drag) and the tube profile built from them.
#include "PathsAndText/PathProfileMesh.h"
#include "PathsAndText/PathTables.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {
constexpr int kNodes = 1000;
constexpr float kFrames = 800.0f;

// A winding curve with handles, so every segment is flattened.
std::vector<PathEntry> windingPath()
{
    PathEntry path;
    for (int i = 0; i < kNodes; ++i) {
        const float angle = float(i) * 0.3f;
        PathNode node;
        node.point = {std::cos(angle) * 200.0f, float(i) * 2.0f, std::sin(angle) * 200.0f};
        node.control1 = {node.point[0] - std::sin(angle) * 20.0f, node.point[1] + 0.6f,
                         node.point[2] + std::cos(angle) * 20.0f};
        node.control2 = {node.point[0] + std::sin(angle) * 20.0f, node.point[1] + 1.4f,
                         node.point[2] - std::cos(angle) * 20.0f};
        node.twist = float(i % 90);
        path.nodes.push_back(node);
    }
    return {path};
}

void rebuild(benchmark::State& state, float granularity)
{
    std::vector<PathEntry> paths = windingPath();
    PathTables tables;
    tables.allocate(kFrames);
    const std::vector<float> travel{0.0f, 100.0f};
    for (auto _ : state) {
        float g = granularity;
        tables.rebuild(paths, travel, g);
        benchmark::DoNotOptimize(tables.fine().data());
    }
}

void BM_PathRebuildFine(benchmark::State& state)
{
    rebuild(state, 1.0f);
}

// One move of a node drag: the coarse rebuild and the tube that follows it.
void BM_PathDragMove(benchmark::State& state)
{
    std::vector<PathEntry> paths = windingPath();
    PathTables tables;
    tables.allocate(kFrames);
    const std::vector<float> travel{0.0f, 100.0f};
    for (auto _ : state) {
        float g = 10.0f;
        paths[0].nodes[500].point[0] += 0.01f;
        tables.rebuild(paths, travel, g);
        benchmark::DoNotOptimize(PathProfileMesh::tube(tables, {20.0f}, 32).indexes.size());
    }
}

void BM_PathTubeProfile(benchmark::State& state)
{
    std::vector<PathEntry> paths = windingPath();
    PathTables tables;
    tables.allocate(kFrames);
    float g = 1.0f;
    tables.rebuild(paths, {0.0f, 100.0f}, g);
    for (auto _ : state)
        benchmark::DoNotOptimize(PathProfileMesh::tube(tables, {20.0f}, 32).indexes.size());
}
} // namespace

BENCHMARK(BM_PathRebuildFine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathDragMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathTubeProfile)->Unit(benchmark::kMillisecond);
