/*
 * Checks the face builders of the primitive objects, and the class that holds their built faces,
 * by counts and comparisons rather than by hand-worked coordinates. A table row supplies a builder
 * factory and a function that edits the inputs; the parameterised test applies the edit, builds
 * one face and compares vertex count, primitive and array sizes. Plain tests then cover the limits
 * on slices and angles and the answer to unknown face numbers. The last two drive
 * PrimitiveGeometry through rebuildAllFaces, rebuildFace and mesh, and compare the result with
 * what a newly made builder gives for the same inputs.
 */
#include "ObjectKinds/ConeMeshBuilder.h"
#include "ObjectKinds/CubeMeshBuilder.h"
#include "ObjectKinds/CylinderMeshBuilder.h"
#include "ObjectKinds/DiskMeshBuilder.h"
#include "ObjectKinds/PieMeshBuilder.h"
#include "ObjectKinds/PrimitiveGeometry.h"
#include "ObjectKinds/RectangleMeshBuilder.h"
#include "ObjectKinds/SphereMeshBuilder.h"
#include "ObjectKinds/StarMeshBuilder.h"
#include "ObjectKinds/TorusMeshBuilder.h"
#include "ObjectKinds/TubeMeshBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

struct CountCase
{
    // Doubles as the googletest case name, so it must be unique in the table and use letters,
    // digits and underscores.
    const char* name;
    // A factory, not a builder, because googletest copies the rows and a unique_ptr member would
    // make them uncopyable.
    std::function<std::unique_ptr<PrimitiveMeshBuilder>()> builder;
    int face;
    // Runs after the test has filled the shared parameters, so a row may override those too.
    std::function<void(PrimitiveInputs&)> setUp;
    // Also the expected number of indexes. That holds for faces whose vertices are not shared, so
    // a cube bevel would not fit this table.
    size_t vertices;
    MeshPrimitive primitive;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CountCase. Failures then print the row's name instead of its raw bytes.
void PrintTo(const CountCase& c, std::ostream* os)
{
    *os << c.name;
}

// The std::function return type hides T, which lets factories for different builders sit in one
// table; the unique_ptr to T converts to the base pointer on return.
template <typename T> std::function<std::unique_ptr<PrimitiveMeshBuilder>()> make()
{
    return [] { return std::make_unique<T>(); };
}

// Captures by value because the returned function outlives this call.
auto slicesOf(int n, bool smooth = true)
{
    return [n, smooth](PrimitiveInputs& in) {
        in.slices = n;
        in.smoothSurface = smooth;
    };
}

// Strips over N slices take N + 1 vertex pairs, since the first pair is repeated to close the
// seam: 64 slices give 2 * 65 = 130. Flat sides share nothing between slices and take four
// vertices each: 3 slices give 12, 64 give 256. For the torus, 10 slices would mean 5 rings, which
// is raised to 6, hence 7 pairs per column and 140 vertices.
const CountCase kCounts[] = {
    // Sphere: N columns, ceil(N / 2) rows, four vertices per quad.
    {"SphereSurface64", make<SphereMeshBuilder>(), 0, slicesOf(64), 8192, MeshPrimitive::Quads},
    {"SphereSurface5", make<SphereMeshBuilder>(), 0, slicesOf(5), 4 * 5 * 3, MeshPrimitive::Quads},
    {"SphereShell64", make<SphereMeshBuilder>(), 1, slicesOf(64), 8192, MeshPrimitive::Quads},
    {"SphereMeridianCut", make<SphereMeshBuilder>(), 2, slicesOf(64), 2 * 33, MeshPrimitive::TriangleStrip},
    {"SphereLatitudeRing", make<SphereMeshBuilder>(), 5, slicesOf(64), 2 * 65, MeshPrimitive::TriangleStrip},
    {"SphereSlicesZeroTakeDefault", make<SphereMeshBuilder>(), 0, slicesOf(0), 8192, MeshPrimitive::Quads},
    {"SphereNegativeSlicesTakeDefault", make<SphereMeshBuilder>(), 0, slicesOf(-7), 8192, MeshPrimitive::Quads},
    {"SphereSlicesCappedAt128", make<SphereMeshBuilder>(), 0, slicesOf(100000), 4 * 128 * 64,
     MeshPrimitive::Quads},
    // Cylinder with 3 slices: a triangular prism.
    {"CylinderSideSmooth3", make<CylinderMeshBuilder>(), 2, slicesOf(3), 8, MeshPrimitive::QuadStrip},
    {"CylinderSideFlat3", make<CylinderMeshBuilder>(), 2, slicesOf(3, false), 12, MeshPrimitive::Quads},
    {"CylinderCap3", make<CylinderMeshBuilder>(), 0, slicesOf(3), 8, MeshPrimitive::TriangleStrip},
    {"TubeOuterSmooth3", make<TubeMeshBuilder>(), 2, slicesOf(3), 8, MeshPrimitive::QuadStrip},
    {"TubeInnerFlat3", make<TubeMeshBuilder>(), 3, slicesOf(3, false), 12, MeshPrimitive::QuadStrip},
    {"TubeRing3", make<TubeMeshBuilder>(), 1, slicesOf(3), 8, MeshPrimitive::TriangleStrip},
    {"PieOuterSmooth64", make<PieMeshBuilder>(), 4, slicesOf(64), 130, MeshPrimitive::QuadStrip},
    {"PieInnerFlat64", make<PieMeshBuilder>(), 5, slicesOf(64, false), 256, MeshPrimitive::QuadStrip},
    {"PieCut", make<PieMeshBuilder>(), 2, slicesOf(64), 4, MeshPrimitive::Quads},
    {"ConeSide8", make<ConeMeshBuilder>(), 4, slicesOf(8), 18, MeshPrimitive::QuadStrip},
    {"ConeBase8", make<ConeMeshBuilder>(), 1, slicesOf(8), 18, MeshPrimitive::TriangleStrip},
    // Torus: M = N / 2 rings per column (at least 6), M + 1 vertex pairs per column, one strip.
    {"Torus64", make<TorusMeshBuilder>(), 0, slicesOf(64), 64 * 33 * 2, MeshPrimitive::QuadStrip},
    {"Torus10RaisesRingsToSix", make<TorusMeshBuilder>(), 0, slicesOf(10), 10 * 7 * 2,
     MeshPrimitive::QuadStrip},
    {"Torus3", make<TorusMeshBuilder>(), 0, slicesOf(3), 3 * 7 * 2, MeshPrimitive::QuadStrip},
    // Star: two triangles per point on each cap, two quads per point on the band.
    {"StarCap5", make<StarMeshBuilder>(), 0, slicesOf(5), 5 * 6, MeshPrimitive::Triangles},
    {"StarBand5", make<StarMeshBuilder>(), 2, slicesOf(5), 5 * 8, MeshPrimitive::Quads},
    {"Disk3", make<DiskMeshBuilder>(), 1, slicesOf(3), 8, MeshPrimitive::TriangleStrip},
    {"Disk128", make<DiskMeshBuilder>(), 0, slicesOf(128), 258, MeshPrimitive::TriangleStrip},
    {"RectangleSquare", make<RectangleMeshBuilder>(), 0, slicesOf(16), 4, MeshPrimitive::Quads},
    {"CubeSide", make<CubeMeshBuilder>(), 3, slicesOf(16), 4, MeshPrimitive::Quads},
};

class PrimitiveMeshCounts : public ::testing::TestWithParam<CountCase>
{
};

TEST_P(PrimitiveMeshCounts, VertexCountAndFirstPrimitive)
{
    const CountCase& c = GetParam();
    PrimitiveInputs inputs;
    // One set serves all the kinds, and the slots mean different things to them: the last is the
    // shell percentage of a sphere, the third the top radius of a cone.
    inputs.parameters = {90.0f, 360.0f, 0.0f, 180.0f, 50.0f};
    c.setUp(inputs);
    const FaceMesh mesh = c.builder()->buildFace(c.face, inputs);
    EXPECT_EQ(mesh.vertexCount(), c.vertices);
    // Has to stop the test here, because front() on an empty vector is undefined.
    ASSERT_FALSE(mesh.runs.empty());
    EXPECT_EQ(mesh.runs.front().primitive, c.primitive);
    // Indexes are the vertices in order; the attribute arrays stay aligned.
    ASSERT_EQ(mesh.indexes.size(), c.vertices);
    for (size_t i = 0; i < mesh.indexes.size(); ++i)
        ASSERT_EQ(mesh.indexes[i], i);
    // Both arrays are flat floats: three per normal, two per texture coordinate.
    EXPECT_EQ(mesh.normals.size(), 3 * c.vertices);
    EXPECT_EQ(mesh.texCoords.size(), 2 * c.vertices);
    // The runs must tile the index range without gap or overlap: each starts where the previous
    // one ended, and together they reach the vertex count.
    uint32_t covered = 0;
    for (const MeshRun& run : mesh.runs) {
        EXPECT_EQ(run.first, covered);
        covered += run.count;
    }
    EXPECT_EQ(covered, c.vertices);
}

INSTANTIATE_TEST_SUITE_P(Table, PrimitiveMeshCounts, ::testing::ValuesIn(kCounts),
                         [](const auto& info) { return std::string(info.param.name); });

// Zero and negative counts become the default 64, while counts above 128 are cut to 128. A count
// of 1 is kept, so the lower limit is not the three slices a solid would need.
TEST(PrimitiveMeshBuilder, SlicesClampAsObjectsKeepThem)
{
    struct
    {
        int given, kept;
    } const cases[] = {{0, 64},  {-1, 64},   {-100000, 64}, {1, 1},
                       {64, 64}, {128, 128}, {129, 128},    {1 << 30, 128}};
    for (const auto& c : cases)
        EXPECT_EQ(PrimitiveMeshBuilder::clampSlices(c.given), c.kept) << c.given;
}

// The range is lopsided. 360 stays but 360.5 becomes 0.5, whereas -370 and -719 stay and -730
// becomes -10, the remainder after two full turns.
TEST(PrimitiveMeshBuilder, AnglesFoldIntoTheirRange)
{
    struct
    {
        float given, folded;
    } const cases[] = {{730.0f, 10.0f},    {400.0f, 40.0f}, {-730.0f, -10.0f}, {-370.0f, -370.0f},
                       {360.0f, 360.0f},   {360.5f, 0.5f},  {0.0f, 0.0f},      {1080.25f, 0.25f},
                       {-719.0f, -719.0f}, {270.0f, 270.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(PrimitiveMeshBuilder::foldAngle(c.given), c.folded) << c.given;
}

TEST(PrimitiveMeshBuilder, EveryBuilderAnswersEmptyForFacesItDoesNotHave)
{
    const std::unique_ptr<PrimitiveMeshBuilder> builders[] = {
        std::make_unique<SphereMeshBuilder>(),   std::make_unique<CubeMeshBuilder>(),
        std::make_unique<CylinderMeshBuilder>(), std::make_unique<TubeMeshBuilder>(),
        std::make_unique<PieMeshBuilder>(),      std::make_unique<ConeMeshBuilder>(),
        std::make_unique<TorusMeshBuilder>(),    std::make_unique<StarMeshBuilder>(),
        std::make_unique<DiskMeshBuilder>(),     std::make_unique<RectangleMeshBuilder>()};
    // Matched to the builders by position, so a builder added above needs its count at the same
    // place here.
    const int faceCounts[] = {6, 7, 3, 4, 6, 5, 1, 3, 2, 2};
    PrimitiveInputs inputs;
    for (size_t b = 0; b < std::size(builders); ++b) {
        EXPECT_EQ(builders[b]->faceCount(), faceCounts[b]);
        // -1 and the face count itself are the nearest invalid numbers on either side of the valid
        // range.
        EXPECT_TRUE(builders[b]->buildFace(-1, inputs).isEmpty());
        EXPECT_TRUE(builders[b]->buildFace(faceCounts[b], inputs).isEmpty());
        EXPECT_EQ(builders[b]->buildAllFaces(inputs).size(), static_cast<size_t>(faceCounts[b]));
    }
}

} // namespace

// An object rebuilds a face over the arrays of its last build. Each case goes from a large build to one
// that is smaller, flat instead of smooth, or empty (a cube without bevel): the face must be exactly what a
// fresh build of the new inputs gives, with nothing left of the old one.
TEST(PrimitiveGeometry, ARebuildFollowsTheNewInputsExactly)
{
    // Both functions start from their own new PrimitiveInputs. What `before` sets is not carried
    // into `after`, so a value meant to stay the same has to be set in both.
    struct RebuildCase
    {
        const char* name;
        std::function<std::unique_ptr<PrimitiveMeshBuilder>()> builder;
        std::function<void(PrimitiveInputs&)> before, after;
    };
    // The shrinking cases leave a long tail of old data to get rid of: the first sphere goes from
    // 4 * 128 * 64 = 32768 vertices to 4 * 6 * 3 = 72, the torus from 4224 to 8 * 7 * 2 = 112.
    const RebuildCase cases[] = {
        {"SphereFewerFlatSlices", make<SphereMeshBuilder>(), slicesOf(128), slicesOf(6, false)},
        {"SphereShellAndCutsMove", make<SphereMeshBuilder>(), slicesOf(40),
         [](PrimitiveInputs& in) {
             in.slices = 40;
             // With the slices still at 40, this case is about changed values in arrays of
             // unchanged size.
             in.parameters = {30.0f, 200.0f, 10.0f, 90.0f, 80.0f};
             in.frontFaceCounterClockwise = false;
         }},
        {"CubeBevelRemoved", make<CubeMeshBuilder>(),
         [](PrimitiveInputs& in) {
             in.slices = 128;
             in.radius = 20.0f;
         },
         [](PrimitiveInputs& in) { in.radius = 0.0f; }},
        {"CubeBevelFlatterAndWider", make<CubeMeshBuilder>(),
         [](PrimitiveInputs& in) {
             in.slices = 128;
             in.radius = 20.0f;
         },
         [](PrimitiveInputs& in) {
             in.slices = 5;
             in.smoothSurface = false;
             in.radius = 35.0f;
         }},
        {"TorusThinner", make<TorusMeshBuilder>(), slicesOf(64), slicesOf(8)},
    };
    for (const RebuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrimitiveInputs before, after;
        before.parameters = after.parameters = {90.0f, 360.0f, 0.0f, 180.0f, 50.0f};
        c.before(before);
        c.after(after);
        PrimitiveGeometry geometry(c.builder());
        geometry.rebuildAllFaces(before);
        // Reading the meshes makes sure the first build has really filled the arrays. Faces still
        // waiting would leave the second rebuild nothing to overwrite.
        for (int face = 0; face < geometry.faceCount(); ++face)
            geometry.mesh(face);
        geometry.rebuildAllFaces(after);
        const std::unique_ptr<PrimitiveMeshBuilder> fresh = c.builder();
        for (int face = 0; face < geometry.faceCount(); ++face) {
            SCOPED_TRACE(face);
            const FaceMesh expected = fresh->buildFace(face, after);
            const FaceMesh& rebuilt = geometry.mesh(face);
            // Exact comparison is right here, since the same builder code runs on the same inputs.
            // Comparing whole vectors also catches leftover elements at the end.
            EXPECT_EQ(rebuilt.positions, expected.positions);
            EXPECT_EQ(rebuilt.normals, expected.normals);
            EXPECT_EQ(rebuilt.texCoords, expected.texCoords);
            EXPECT_EQ(rebuilt.indexes, expected.indexes);
            // Must stop on a mismatch, as the loop below indexes both run lists by the expected
            // size.
            ASSERT_EQ(rebuilt.runs.size(), expected.runs.size());
            for (size_t r = 0; r < expected.runs.size(); ++r) {
                EXPECT_EQ(rebuilt.runs[r].primitive, expected.runs[r].primitive);
                EXPECT_EQ(rebuilt.runs[r].winding, expected.runs[r].winding);
                EXPECT_EQ(rebuilt.runs[r].first, expected.runs[r].first);
                EXPECT_EQ(rebuilt.runs[r].count, expected.runs[r].count);
            }
        }
    }
}

// The faces of one rebuild wait on one copy of its inputs, and a face rebuilt on its own before they were
// built must take its own inputs without changing what the others wait on. An object never rebuilt has no
// mesh to show.
TEST(PrimitiveGeometry, AFaceRebuiltAloneKeepsItsOwnInputsBesideTheOthers)
{
    PrimitiveGeometry geometry(std::make_unique<CubeMeshBuilder>());
    EXPECT_TRUE(geometry.mesh(0).positions.empty());
    EXPECT_EQ(geometry.buildCount(0), 0);

    PrimitiveInputs all, alone;
    all.slices = 12;
    alone.slices = 3;
    alone.smoothSurface = false;
    geometry.rebuildAllFaces(all);
    // Comes before any mesh of the full rebuild is read, so the other faces are still waiting on
    // `all` when this one gets different inputs.
    geometry.rebuildFace(2, alone);
    const CubeMeshBuilder fresh;
    for (int face = 0; face < geometry.faceCount(); ++face) {
        SCOPED_TRACE(face);
        const FaceMesh expected = fresh.buildFace(face, face == 2 ? alone : all);
        EXPECT_EQ(geometry.mesh(face).positions, expected.positions);
        EXPECT_EQ(geometry.mesh(face).normals, expected.normals);
        // Face 2 was asked for twice and counts 2, although its mesh was not read in between.
        EXPECT_EQ(geometry.buildCount(face), face == 2 ? 2 : 1);
    }
}
