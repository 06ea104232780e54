// Builds the geometry of each primitive solid at the highest slice count, every face, as an object
// does when one of its inputs changes: over the arrays of its last build. The FirstBuild rows build the
// largest kinds into fresh memory, as a new object or an opened document does once.
#include "ObjectKinds/PrimitiveGeometry.h"
#include "ObjectKinds/ConeMeshBuilder.h"
#include "ObjectKinds/CubeMeshBuilder.h"
#include "ObjectKinds/CylinderMeshBuilder.h"
#include "ObjectKinds/DiskMeshBuilder.h"
#include "ObjectKinds/PieMeshBuilder.h"
#include "ObjectKinds/RectangleMeshBuilder.h"
#include "ObjectKinds/SphereMeshBuilder.h"
#include "ObjectKinds/StarMeshBuilder.h"
#include "ObjectKinds/TorusMeshBuilder.h"
#include "ObjectKinds/TubeMeshBuilder.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Takes the inputs by value, so the slice count and shading set here stay local to this run. Any
// slices or smoothSurface value in the caller's inputs is overwritten.
template <typename Builder> void buildAtHighestSlices(benchmark::State& state, PrimitiveInputs inputs)
{
    inputs.slices = PrimitiveMeshBuilder::kMaxSlices;
    inputs.smoothSurface = state.range(0) != 0;
    // Built once, outside the timed loop, so that each iteration after the first rebuilds over the
    // meshes the previous one left. Constructing it inside the loop would turn this into a
    // first-build measurement.
    PrimitiveGeometry geometry(std::make_unique<Builder>());
    size_t vertices = 0;
    for (auto _ : state) {
        geometry.rebuildAllFaces(inputs);
        // Reset on each pass so that the counter ends as the vertex total of a single build;
        // without it the figure would grow with the number of iterations.
        vertices = 0;
        for (int face = 0; face < geometry.faceCount(); ++face)
            vertices += geometry.mesh(face).vertexCount();
        // The sum is otherwise unused within the loop; this keeps the compiler from discarding it.
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}

// Calls the builder directly, without a PrimitiveGeometry to hold the meshes between iterations.
// The returned vector is destroyed at the end of each pass, so the time includes releasing the
// meshes as well as building them.
template <typename Builder> void firstBuildAtHighestSlices(benchmark::State& state, PrimitiveInputs inputs)
{
    inputs.slices = PrimitiveMeshBuilder::kMaxSlices;
    inputs.smoothSurface = state.range(0) != 0;
    const Builder builder;
    for (auto _ : state) {
        const std::vector<FaceMesh> faces = builder.buildAllFaces(inputs);
        benchmark::DoNotOptimize(faces.data());
    }
}

// Parameters left out of the braces become zero: {120} gives 120, 0, 0, 0, 0. Slices and
// smoothSurface are left for the templates to fill in.
PrimitiveInputs withParameters(std::array<float, 5> parameters, float radius = 0.0f)
{
    PrimitiveInputs inputs;
    inputs.parameters = parameters;
    inputs.radius = radius;
    return inputs;
}

// The cut-open and hollow forms, so that every face has geometry to build.
void BM_Sphere(benchmark::State& s)
{
    buildAtHighestSlices<SphereMeshBuilder>(s, withParameters({90, 270, 20, 120, 50}));
}
void BM_Cube(benchmark::State& s)
{
    buildAtHighestSlices<CubeMeshBuilder>(s, withParameters({}, 20.0f));
}
void BM_Cylinder(benchmark::State& s)
{
    buildAtHighestSlices<CylinderMeshBuilder>(s, withParameters({}));
}
void BM_Tube(benchmark::State& s)
{
    buildAtHighestSlices<TubeMeshBuilder>(s, withParameters({120}));
}
void BM_Pie(benchmark::State& s)
{
    buildAtHighestSlices<PieMeshBuilder>(s, withParameters({0, 270, 40}));
}
void BM_Cone(benchmark::State& s)
{
    buildAtHighestSlices<ConeMeshBuilder>(s, withParameters({90, 300, 40}));
}
void BM_Torus(benchmark::State& s)
{
    buildAtHighestSlices<TorusMeshBuilder>(s, withParameters({0, 360, 30}));
}
void BM_Star(benchmark::State& s)
{
    buildAtHighestSlices<StarMeshBuilder>(s, withParameters({50, 100, 20}));
}
void BM_Circle(benchmark::State& s)
{
    buildAtHighestSlices<DiskMeshBuilder>(s, withParameters({}));
}
void BM_Rectangle(benchmark::State& s)
{
    buildAtHighestSlices<RectangleMeshBuilder>(s, withParameters({}, 40.0f));
}
void BM_SphereFirstBuild(benchmark::State& s)
{
    // Same inputs as BM_Sphere, so the two rows differ in how the build is run and not in the
    // shape; keep them equal when changing either.
    firstBuildAtHighestSlices<SphereMeshBuilder>(s, withParameters({90, 270, 20, 120, 50}));
}
void BM_CubeFirstBuild(benchmark::State& s)
{
    firstBuildAtHighestSlices<CubeMeshBuilder>(s, withParameters({}, 20.0f));
}

} // namespace

// Argument: 1 smooth, 0 flat shading.
BENCHMARK(BM_Sphere)->Arg(1)->Arg(0);
BENCHMARK(BM_Cube)->Arg(1)->Arg(0);
BENCHMARK(BM_Cylinder)->Arg(1)->Arg(0);
BENCHMARK(BM_Tube)->Arg(1)->Arg(0);
BENCHMARK(BM_Pie)->Arg(1)->Arg(0);
BENCHMARK(BM_Cone)->Arg(1)->Arg(0);
BENCHMARK(BM_Torus)->Arg(1)->Arg(0);
// Registered with argument 1 alone, so this kind has a smooth row and no flat one, as do the two
// below.
BENCHMARK(BM_Star)->Arg(1);
BENCHMARK(BM_Circle)->Arg(1);
BENCHMARK(BM_Rectangle)->Arg(1);
BENCHMARK(BM_SphereFirstBuild)->Arg(1)->Arg(0);
BENCHMARK(BM_CubeFirstBuild)->Arg(1)->Arg(0);
