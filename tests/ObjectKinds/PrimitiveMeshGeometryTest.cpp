/*
 * Builds single faces from small, hand-checkable inputs and compares chosen vertices with
 * coordinates worked out from the angles and radii. Most tests follow one path: fill a
 * PrimitiveInputs, directly or through a helper for the sphere, pie or star, pass it to a
 * temporary builder and read positions, normals and texture coordinates back from the returned
 * FaceMesh. The near2 and near3 helpers do the comparing and report both sides on failure.
 * Expected values depend on vertex order within a face, so a builder that emits the same shape in
 * another order fails here.
 */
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

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Suits coordinates of about unit size. Checks with more rounding, such as positions in stage
// units around 150, pass a wider tolerance of their own.
constexpr float kEps = 1.0e-5f;

::testing::AssertionResult near3(const std::array<float, 3>& actual, float x, float y, float z,
                                 float eps = kEps)
{
    // Compares axis by axis, not by distance. A NaN component makes its comparison false and so
    // ends in the failure below.
    if (std::fabs(actual[0] - x) <= eps && std::fabs(actual[1] - y) <= eps && std::fabs(actual[2] - z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                         << ") is not (" << x << ", " << y << ", " << z << ")";
}

::testing::AssertionResult near2(const std::array<float, 2>& actual, float s, float t, float eps = kEps)
{
    if (std::fabs(actual[0] - s) <= eps && std::fabs(actual[1] - t) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual[0] << ", " << actual[1] << ") is not (" << s << ", " << t << ")";
}

float length(const std::array<float, 3>& v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

PrimitiveInputs sphereInputs(int slices = 64)
{
    PrimitiveInputs in;
    in.slices = slices;
    // For a sphere the slots are start angle, sweep, the two latitude limits measured from the
    // north pole, and the shell percentage. These values give a full sphere with no inner shell.
    in.parameters = {90.0f, 360.0f, 0.0f, 180.0f, 0.0f};
    return in;
}

TEST(SphereMesh, DefaultSurfaceStartsAtTheNorthPoleWithNormalsAlongPositions)
{
    const FaceMesh mesh = SphereMeshBuilder().buildFace(SphereMeshBuilder::External, sphereInputs());
    EXPECT_TRUE(near3(mesh.position(0), 0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(near2(mesh.texCoord(0), 0.0f, 1.0f));
    // Second corner one row down along the start meridian (H = 90 degrees points to -z).
    const float p = 1.5707964f - 3.1415927f / 32.0f;
    // 64 slices give 32 rows, so one row is pi / 32 of latitude. The point expected is about (0,
    // 0.9952, -0.0980).
    EXPECT_TRUE(near3(mesh.position(1), 0.0f, std::sin(p), -std::cos(p)));
    // 97 leaves remainder 1 when divided by 4, so the samples move through the four corners of the
    // quads instead of hitting the same one.
    for (size_t i = 0; i < mesh.vertexCount(); i += 97) {
        const auto pos = mesh.position(i);
        // On a unit sphere around the origin the outward normal equals the position.
        EXPECT_TRUE(near3(mesh.normal(i), pos[0], pos[1], pos[2])) << i;
        EXPECT_NEAR(length(pos), 1.0f, 1.0e-5f);
    }
    // The last quad closes the sphere at the south pole of the last column.
    EXPECT_TRUE(near3(mesh.position(mesh.vertexCount() - 2), 0.0f, -1.0f, 0.0f, 1.0e-4f));
}

TEST(SphereMesh, ProjectionsMapAlongAxes)
{
    PrimitiveInputs in = sphereInputs(8);
    const FaceMesh wrapped = SphereMeshBuilder().buildFace(0, in);
    struct
    {
        unsigned projection;
        int s, t; // coordinates of the position used for s and t
    } const cases[] = {{1, 2, 1}, {2, 0, 2}, {3, 0, 1}};
    // Projected coordinates move from -1..1 to 0..1. For the pole (0, 1, 0), projection 1 takes z
    // and y and gives (0.5, 1), while projection 2 takes x and z and gives (0.5, 0.5).
    for (const auto& c : cases) {
        // Slot 0 belongs to face 0; the projections are chosen per face.
        in.projections[0] = c.projection;
        const FaceMesh mesh = SphereMeshBuilder().buildFace(0, in);
        for (size_t i = 0; i < mesh.vertexCount(); i += 5) {
            const auto pos = mesh.position(i);
            EXPECT_TRUE(near2(mesh.texCoord(i), pos[c.s] * 0.5f + 0.5f, pos[c.t] * 0.5f + 0.5f))
                << c.projection;
        }
    }
    // Built before a projection was set. The s of 0 shows the wrapped mapping, as the three
    // projections would give 0.5 at the pole.
    EXPECT_TRUE(near2(wrapped.texCoord(0), 0.0f, 1.0f));
}

TEST(SphereMesh, InvertedAndFlatNormals)
{
    PrimitiveInputs in = sphereInputs(8);
    in.frontFaceCounterClockwise = false;
    const FaceMesh inverted = SphereMeshBuilder().buildFace(0, in);
    const auto pos = inverted.position(3);
    EXPECT_TRUE(near3(inverted.normal(3), -pos[0], -pos[1], -pos[2]));

    // The inversion from above stays on, so the flat normals are expected to point inwards too.
    in.smoothSurface = false;
    const FaceMesh flat = SphereMeshBuilder().buildFace(0, in);
    float sum[3] = {0, 0, 0};
    // Takes the second quad, vertices 4 to 7. Subtracting a quarter of each position yields the
    // negated average, which is the inverted flat normal.
    for (size_t v = 4; v < 8; ++v)
        for (int a = 0; a < 3; ++a)
            sum[a] -= flat.position(v)[static_cast<size_t>(a)] * 0.25f;
    for (size_t v = 4; v < 8; ++v)
        EXPECT_TRUE(near3(flat.normal(v), sum[0], sum[1], sum[2]));
    // The average of four unit vectors, deliberately left shorter than 1.
    EXPECT_LT(length(flat.normal(4)), 1.0f);
}

// The percentage is held within 0 to 100: 150 gives the full radius and -20 collapses the shell to
// the centre. Even then its normals must be the negated outer ones, so they cannot be derived from
// the scaled positions.
TEST(SphereMesh, ShellIsTheSurfaceScaledInsideOut)
{
    struct
    {
        float percent, scale;
    } const cases[] = {{50.0f, 0.5f}, {150.0f, 1.0f}, {-20.0f, 0.0f}};
    for (const auto& c : cases) {
        PrimitiveInputs in = sphereInputs(6);
        in.parameters[4] = c.percent;
        const FaceMesh outer = SphereMeshBuilder().buildFace(0, in);
        const FaceMesh shell = SphereMeshBuilder().buildFace(1, in);
        ASSERT_EQ(shell.vertexCount(), outer.vertexCount());
        EXPECT_EQ(shell.runs.front().winding, MeshWinding::Back);
        for (size_t i = 0; i < shell.vertexCount(); i += 7) {
            const auto p = outer.position(i), n = outer.normal(i);
            const auto t = outer.texCoord(i);
            EXPECT_TRUE(near3(shell.position(i), p[0] * c.scale, p[1] * c.scale, p[2] * c.scale))
                << c.percent;
            EXPECT_TRUE(near3(shell.normal(i), -n[0], -n[1], -n[2]));
            // s runs backwards because the shell is seen from inside, where left and right are
            // swapped.
            EXPECT_TRUE(near2(shell.texCoord(i), 1.0f - t[0], t[1]));
        }
    }
}

TEST(SphereMesh, CutsCloseAHalfSphereShell)
{
    // Half the sphere (sweep 180 from 0) with a shell of half the radius: the start cut lies in the
    // plane z = 0 on the +x side, the end cut on the -x side.
    PrimitiveInputs in = sphereInputs(8);
    // Eight slices make four rows, so a cut is a strip of five vertex pairs from pole to pole.
    in.parameters = {0.0f, 180.0f, 0.0f, 180.0f, 50.0f};
    const FaceMesh start = SphereMeshBuilder().buildFace(SphereMeshBuilder::Right, in);
    const FaceMesh end = SphereMeshBuilder().buildFace(SphereMeshBuilder::Left, in);
    EXPECT_EQ(start.runs.front().winding, MeshWinding::Back);
    EXPECT_EQ(end.runs.front().winding, MeshWinding::Front);
    for (size_t i = 0; i < start.vertexCount(); ++i) {
        EXPECT_NEAR(start.position(i)[2], 0.0f, kEps);
        EXPECT_GE(start.position(i)[0], -kEps);
        EXPECT_NEAR(end.position(i)[2], 0.0f, kEps);
        EXPECT_LE(end.position(i)[0], kEps);
        // Pairs run from the shell to the surface: even vertices at radius 0.5, odd ones at 1.
        const float expected = i % 2 == 0 ? 0.5f : 1.0f;
        EXPECT_NEAR(length(start.position(i)), expected, kEps);
        EXPECT_NEAR(length(end.position(i)), expected, kEps);
    }
    EXPECT_TRUE(near3(start.position(1), 0.0f, 1.0f, 0.0f));
    // The sweep from 0 to 180 passes through -z, so +z points out of the solid at the cut.
    EXPECT_TRUE(near3(start.normal(0), 0.0f, 0.0f, 1.0f));
}

TEST(SphereMesh, LatitudeRingsCloseACutAtTheEquator)
{
    PrimitiveInputs in = sphereInputs(8);
    // Latitude stops at 90 degrees from the north pole, which leaves the upper half and an open
    // ring in the plane y = 0.
    in.parameters = {0.0f, 360.0f, 0.0f, 90.0f, 50.0f};
    const FaceMesh bottom = SphereMeshBuilder().buildFace(SphereMeshBuilder::Bottom, in);
    for (size_t i = 0; i < bottom.vertexCount(); ++i) {
        EXPECT_NEAR(bottom.position(i)[1], 0.0f, kEps);
        // The pairs run the other way round than in the meridian cuts, outer vertex first.
        EXPECT_NEAR(length(bottom.position(i)), i % 2 == 0 ? 1.0f : 0.5f, kEps);
        // The ring faces down, out of the upper hemisphere.
        EXPECT_TRUE(near3(bottom.normal(i), 0.0f, -1.0f, 0.0f)) << i;
    }
    in.frontFaceCounterClockwise = false;
    EXPECT_TRUE(
        near3(SphereMeshBuilder().buildFace(SphereMeshBuilder::Bottom, in).normal(0), 0.0f, 1.0f, 0.0f));
}

// Three slices put the corners at 90, 210 and 330 degrees. The strip has a fourth pair at 450
// degrees, the same place as the first, because the texture needs s = 1 there and not 0.
TEST(CylinderMesh, ThreeSlicesMakeAPrism)
{
    PrimitiveInputs in;
    in.slices = 3;
    const FaceMesh smooth = CylinderMeshBuilder().buildFace(CylinderMeshBuilder::External, in);
    EXPECT_TRUE(near3(smooth.position(0), 0.0f, 1.0f, 1.0f));
    EXPECT_TRUE(near2(smooth.texCoord(0), 0.0f, 1.0f));
    EXPECT_TRUE(near3(smooth.position(1), 0.0f, 1.0f, -1.0f));
    EXPECT_TRUE(near2(smooth.texCoord(1), 0.0f, 0.0f));
    // cos 210 = -0.8660 and sin 210 = -0.5.
    EXPECT_TRUE(near3(smooth.position(2), -0.8660254f, -0.5f, 1.0f));
    EXPECT_TRUE(near2(smooth.texCoord(2), 1.0f / 3.0f, 1.0f));
    EXPECT_TRUE(near3(smooth.normal(2), -0.8660254f, -0.5f, 0.0f));
    EXPECT_TRUE(near2(smooth.texCoord(7), 1.0f, 0.0f));

    in.smoothSurface = false;
    const FaceMesh flat = CylinderMeshBuilder().buildFace(CylinderMeshBuilder::External, in);
    // First quad: top and bottom at the first angle, then bottom and top at the next.
    EXPECT_TRUE(near3(flat.position(2), -0.8660254f, -0.5f, -1.0f));
    EXPECT_TRUE(near3(flat.position(3), -0.8660254f, -0.5f, 1.0f));
    // A flat side takes the direction half-way between its two corners: 150 degrees between 90 and
    // 210, which gives (-0.8660, 0.5).
    for (size_t v = 0; v < 4; ++v)
        EXPECT_TRUE(near3(flat.normal(v), -0.8660254f, 0.5f, 0.0f));

    in.frontFaceCounterClockwise = false;
    // Inputs are still flat, so this is the 150 degree normal above with its sign turned.
    EXPECT_TRUE(near3(CylinderMeshBuilder().buildFace(2, in).normal(0), 0.8660254f, -0.5f, 0.0f));
}

TEST(CylinderMesh, CapsFaceAwayFromEachOther)
{
    PrimitiveInputs in;
    in.slices = 4;
    const FaceMesh front = CylinderMeshBuilder().buildFace(CylinderMeshBuilder::Front, in);
    const FaceMesh back = CylinderMeshBuilder().buildFace(CylinderMeshBuilder::Back, in);
    // The strip alternates centre and rim, so vertex 3 is the second rim vertex, at 180 degrees.
    EXPECT_TRUE(near3(front.position(0), 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(near3(front.position(3), -1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(near3(front.normal(3), 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(near2(front.texCoord(3), 0.0f, 0.5f));
    // The back is the same strip turned half a turn: mirrored in x at z = -1.
    EXPECT_TRUE(near3(back.position(3), 1.0f, 0.0f, -1.0f));
    EXPECT_TRUE(near3(back.normal(3), 0.0f, 0.0f, -1.0f));
    // Texture coordinates are not mirrored along with x, so the image reads the right way round
    // from behind.
    EXPECT_TRUE(near2(back.texCoord(3), 0.0f, 0.5f));
}

TEST(CylinderMesh, SideProjections)
{
    PrimitiveInputs in;
    in.slices = 4;
    // Slot 2 is the side's face number. Vertex 2 is the front vertex at 180 degrees; the
    // projection replaces its s, and t stays 1 at the front edge.
    in.projections[2] = 1;
    EXPECT_TRUE(near2(CylinderMeshBuilder().buildFace(2, in).texCoord(2), 0.5f, 1.0f)); // sin(pi) / 2 + 1/2
    in.projections[2] = 2;
    EXPECT_TRUE(near2(CylinderMeshBuilder().buildFace(2, in).texCoord(2), 0.0f, 1.0f)); // cos(pi) / 2 + 1/2
}

// The width in slot 0 is in stage units and is divided by half the object's width: 30 / 60 leaves
// an inner radius of 1 - 0.5 = 0.5 in unit space.
TEST(TubeMesh, InnerRadiusFollowsTheWidth)
{
    PrimitiveInputs in;
    in.slices = 4;
    in.parameters[0] = 30.0f;
    in.halfWidth = 60.0f;
    const FaceMesh front = TubeMeshBuilder().buildFace(TubeMeshBuilder::Front, in);
    EXPECT_TRUE(near3(front.position(0), 0.0f, 0.5f, 1.0f));
    EXPECT_TRUE(near3(front.position(1), 0.0f, 1.0f, 1.0f));
    // The texture covers the full circle, so the inner rim at y = 0.5 lands at 0.5 * 0.5 + 0.5 =
    // 0.75.
    EXPECT_TRUE(near2(front.texCoord(0), 0.5f, 0.75f));
    const FaceMesh back = TubeMeshBuilder().buildFace(TubeMeshBuilder::Back, in);
    EXPECT_TRUE(near3(back.position(2), 0.5f, 0.0f, -1.0f)); // (-0.5, 0) mirrored by the half turn
    EXPECT_TRUE(near3(back.normal(2), 0.0f, 0.0f, -1.0f));
    const FaceMesh inner = TubeMeshBuilder().buildFace(TubeMeshBuilder::Internal, in);
    // Inner pairs start at the back and outer pairs at the front, which keeps the inside facing
    // the axis under the same winding.
    EXPECT_TRUE(near3(inner.position(0), 0.0f, 0.5f, -1.0f));
    EXPECT_TRUE(near3(inner.position(1), 0.0f, 0.5f, 1.0f));
    EXPECT_TRUE(near3(inner.normal(0), 0.0f, -1.0f, 0.0f));
    const FaceMesh outer = TubeMeshBuilder().buildFace(TubeMeshBuilder::External, in);
    EXPECT_TRUE(near3(outer.position(0), 0.0f, 1.0f, 1.0f));
    EXPECT_TRUE(near3(outer.normal(0), 0.0f, 1.0f, 0.0f));

    in.halfWidth = 0.0f; // an object without width has no stage units to relate to
    // With no ratio to compute, the inner radius is expected to be 0 and the ring to reach the
    // centre.
    EXPECT_TRUE(near3(TubeMeshBuilder().buildFace(TubeMeshBuilder::Front, in).position(0), 0.0f, 0.0f, 1.0f));
}

// `inner` is in stage units. Against the half width of 150, a value of 75 gives an inner radius of
// 0.5.
PrimitiveInputs pieInputs(float start, float sweep, float inner)
{
    PrimitiveInputs in;
    in.slices = 4;
    in.halfWidth = 150.0f;
    in.parameters = {start, sweep, inner, 0.0f, 0.0f};
    return in;
}

TEST(PieMesh, CutsLieAtTheStartAndEndAngles)
{
    const PrimitiveInputs in = pieInputs(0.0f, 270.0f, 75.0f);
    const FaceMesh start = PieMeshBuilder().buildFace(PieMeshBuilder::Right, in);
    EXPECT_TRUE(near3(start.position(0), 0.5f, 0.0f, -1.0f));
    EXPECT_TRUE(near3(start.position(2), 1.0f, 0.0f, 1.0f));
    // The solid rises from angle 0 towards +y, so -y leads out of it. At the end cut, 270 degrees,
    // the open quarter lies towards +x.
    EXPECT_TRUE(near3(start.normal(0), 0.0f, -1.0f, 0.0f));
    const FaceMesh end = PieMeshBuilder().buildFace(PieMeshBuilder::Left, in);
    EXPECT_TRUE(near3(end.position(1), 0.0f, -1.0f, 1.0f));
    EXPECT_TRUE(near3(end.normal(1), 1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(near2(end.texCoord(3), 1.0f, 1.0f));

    const FaceMesh back = PieMeshBuilder().buildFace(PieMeshBuilder::Back, in);
    EXPECT_EQ(back.runs.front().winding, MeshWinding::Back);
    // Unlike the cylinder's back cap, x is not mirrored. The back has to meet the cuts at their
    // real angles, so it keeps the front's positions and reverses the winding instead.
    EXPECT_TRUE(near3(back.position(1), 1.0f, 0.0f, -1.0f));
    EXPECT_TRUE(near3(back.normal(1), 0.0f, 0.0f, -1.0f));
    const FaceMesh inner = PieMeshBuilder().buildFace(PieMeshBuilder::Internal, in);
    EXPECT_TRUE(near3(inner.position(8), 0.0f, -0.5f, -1.0f)); // last pair at 270 degrees
    EXPECT_TRUE(near3(inner.normal(8), 0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(near2(inner.texCoord(8), 0.5f, 0.0f));
}

// An inner radius of 0 does not make the face empty. Four slices still give five pairs, all lying
// on the axis.
TEST(PieMesh, InnerSideWithoutRadiusHasNoArea)
{
    const FaceMesh inner =
        PieMeshBuilder().buildFace(PieMeshBuilder::Internal, pieInputs(0.0f, 360.0f, 0.0f));
    ASSERT_EQ(inner.vertexCount(), 10u);
    for (size_t i = 0; i < inner.vertexCount(); ++i) {
        EXPECT_NEAR(inner.position(i)[0], 0.0f, kEps);
        EXPECT_NEAR(inner.position(i)[1], 0.0f, kEps);
    }
}

TEST(ConeMesh, TopRadiusShapesSideAndCutTextures)
{
    // `s` is the top radius, held at 0 from below but free to exceed the base. `ts` and `t1` are
    // the cut's texture heights at top and base, each radius divided by the larger one: at 200
    // percent, 2 / 2 = 1 and 1 / 2 = 0.5.
    struct
    {
        float percent, s, ts, t1;
    } const cases[] = {{0.0f, 0.0f, 0.0f, 1.0f},
                       {-30.0f, 0.0f, 0.0f, 1.0f},
                       {100.0f, 1.0f, 1.0f, 1.0f},
                       {200.0f, 2.0f, 1.0f, 0.5f}};
    for (const auto& c : cases) {
        PrimitiveInputs in;
        in.slices = 4;
        in.parameters = {90.0f, 360.0f, c.percent, 0.0f, 0.0f};
        const FaceMesh side = ConeMeshBuilder().buildFace(ConeMeshBuilder::External, in);
        EXPECT_TRUE(near3(side.position(0), 0.0f, c.s, 1.0f)) << c.percent;
        EXPECT_TRUE(near3(side.position(1), 0.0f, 1.0f, -1.0f));
        // Square on the slope from (0, 1, -1) up to (0, s, 1).
        const float lean = (1.0f - c.s) / 2.0f, unit = 1.0f / std::sqrt(1.0f + lean * lean);
        // At 200 percent the lean is -0.5, giving about (0, 0.894, -0.447): a side that widens
        // towards the front has normals tilted to the back.
        EXPECT_TRUE(near3(side.normal(0), 0.0f, unit, unit * lean)) << c.percent;
        const FaceMesh start = ConeMeshBuilder().buildFace(ConeMeshBuilder::Right, in);
        EXPECT_TRUE(near2(start.texCoord(1), 1.0f, c.t1)) << c.percent;
        EXPECT_TRUE(near2(start.texCoord(2), 0.0f, c.ts));
        EXPECT_TRUE(near3(start.position(2), 0.0f, c.s, 1.0f)); // turned to 90 degrees
        const FaceMesh top = ConeMeshBuilder().buildFace(ConeMeshBuilder::Top, in);
        EXPECT_TRUE(near2(top.texCoord(1), 0.5f, 1.0f)); // the texture keeps the full circle
    }
}

TEST(TorusMesh, SweepAndThickness)
{
    PrimitiveInputs in;
    in.slices = 8;
    // A thickness of 30 percent means a tube radius of 0.15, so the inner edge lies at 1 - 2 *
    // 0.15 = 0.7 and z stays within 0.15.
    in.parameters = {0.0f, 360.0f, 30.0f, 0.0f, 0.0f};
    const FaceMesh mesh = TorusMeshBuilder().buildFace(0, in);
    const int rings = TorusMeshBuilder::ringCount(8);
    // 8 / 2 = 4 is below the minimum of 6. The vertex offsets below rest on this value: a column
    // is 7 pairs, and its last pair starts at vertex 12.
    ASSERT_EQ(rings, 6);
    // Each column starts and ends on the outer edge (radius 1, z = 0).
    EXPECT_TRUE(near3(mesh.position(0), 1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(near3(mesh.normal(0), 1.0f, 0.0f, 0.0f));
    // Vertices of a pair lie in neighbouring columns, here 0 and 45 degrees.
    EXPECT_TRUE(near3(mesh.position(1), 0.70710677f, 0.70710677f, 0.0f));
    EXPECT_TRUE(near2(mesh.texCoord(0), -0.25f, 0.0f));
    EXPECT_TRUE(near2(mesh.texCoord(2 * static_cast<size_t>(rings)), -0.25f, 1.0f));
    // Half-way round the tube: the inner edge at radius 1 - 2t.
    const size_t half = 2 * static_cast<size_t>(rings / 2);
    EXPECT_TRUE(near3(mesh.position(half), 0.7f, 0.0f, 0.0f));
    EXPECT_TRUE(near3(mesh.normal(half), -1.0f, 0.0f, 0.0f));
    float maxRadius = 0.0f;
    for (size_t i = 0; i < mesh.vertexCount(); ++i) {
        const auto p = mesh.position(i);
        maxRadius = std::max(maxRadius, std::hypot(p[0], p[1]));
        EXPECT_LE(std::fabs(p[2]), 0.15f + kEps);
    }
    // Thickness grows inwards from a fixed outer edge, so the torus fills the unit circle whatever
    // the tube radius.
    EXPECT_NEAR(maxRadius, 1.0f, kEps);

    // Sweeps from 90 to 180 degrees, so the strip must end on the outer edge at (-1, 0, 0).
    in.parameters = {90.0f, 90.0f, 200.0f, 0.0f, 0.0f};
    in.smoothSurface = false;
    const FaceMesh quarter = TorusMeshBuilder().buildFace(0, in);
    EXPECT_TRUE(near3(quarter.position(0), 0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(near3(quarter.position(quarter.vertexCount() - 1), -1.0f, 0.0f, 0.0f));
    // Flat torus normals are brought to unit length, in contrast to the sphere's flat normals.
    for (size_t i = 0; i < quarter.vertexCount(); i += 3)
        EXPECT_NEAR(length(quarter.normal(i)), 1.0f, 1.0e-5f);
}

PrimitiveInputs starInputs(float notch, float dome, float extrusion)
{
    PrimitiveInputs in;
    in.slices = 5;
    // Notch radius, dome height and extrusion are percentages of the outer radius; 25 puts the
    // caps at z = 0.25 and -0.25.
    in.parameters = {notch, dome, extrusion, 0.0f, 0.0f};
    return in;
}

TEST(StarMesh, CapsAndBandAroundTheDepth)
{
    const PrimitiveInputs in = starInputs(50.0f, 0.0f, 25.0f);
    const FaceMesh front = StarMeshBuilder().buildFace(StarMeshBuilder::Front, in);
    EXPECT_TRUE(near3(front.position(0), 0.0f, 0.0f, 0.25f));
    EXPECT_TRUE(near3(front.position(1), 0.0f, 1.0f, 0.25f)); // the first point straight up
    // Notches lie half a step after the points, and half of 72 degrees is 36. At 126 degrees and
    // radius 0.5 that is about (-0.294, 0.405).
    const float notch = 1.5707964f + 3.1415927f / 5.0f;
    EXPECT_TRUE(near3(front.position(2), 0.5f * std::cos(notch), 0.5f * std::sin(notch), 0.25f));
    EXPECT_TRUE(near2(front.texCoord(2), 0.25f * std::cos(notch) + 0.5f, 0.25f * std::sin(notch) + 0.5f));
    for (size_t i = 0; i < front.vertexCount(); ++i)
        EXPECT_TRUE(near3(front.normal(i), 0.0f, 0.0f, 1.0f)) << i;

    const FaceMesh back = StarMeshBuilder().buildFace(StarMeshBuilder::Back, in);
    EXPECT_TRUE(near3(back.position(2), -0.5f * std::cos(notch), 0.5f * std::sin(notch), -0.25f));
    EXPECT_TRUE(near3(back.normal(2), 0.0f, 0.0f, -1.0f));

    const FaceMesh band = StarMeshBuilder().buildFace(StarMeshBuilder::Extrusion, in);
    EXPECT_TRUE(near3(band.position(0), 0.0f, 1.0f, 0.25f));
    EXPECT_TRUE(near3(band.position(1), 0.0f, 1.0f, -0.25f));
    // A point-to-point step spans 1 / 5 of the texture, so the notch is at half of it, 0.1.
    EXPECT_TRUE(near2(band.texCoord(2), 0.1f, 0.0f)); // the notch half-way to the next point
    EXPECT_TRUE(near2(band.texCoord(band.vertexCount() - 1), 1.0f, 1.0f)); // wraps once around
}

TEST(StarMesh, DomeRaisesTheCentre)
{
    const FaceMesh front =
        StarMeshBuilder().buildFace(StarMeshBuilder::Front, starInputs(50.0f, 100.0f, 0.0f));
    EXPECT_TRUE(near3(front.position(0), 0.0f, 0.0f, 1.0f));
    // Here the caps are sloped, so the exact direction depends on the triangle; the test settles
    // for facing forward at unit length.
    EXPECT_GT(front.normal(0)[2], 0.0f);
    EXPECT_NEAR(length(front.normal(0)), 1.0f, kEps);
    const FaceMesh back = StarMeshBuilder().buildFace(StarMeshBuilder::Back, starInputs(50.0f, 100.0f, 0.0f));
    EXPECT_TRUE(near3(back.position(0), 0.0f, 0.0f, -1.0f));
}

TEST(StarMesh, NotchesBeyondThePointsScaleTheTexture)
{
    const FaceMesh regular =
        StarMeshBuilder().buildFace(StarMeshBuilder::Front, starInputs(100.0f, 0.0f, 0.0f));
    // Triangles begin with the centre, so starting at 1 in steps of 3 picks a rim vertex from each
    // of the ten.
    for (size_t i = 1; i < regular.vertexCount(); i += 3) {
        const auto p = regular.position(i);
        EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0f, kEps); // a regular 2N-gon
    }
    const FaceMesh wide = StarMeshBuilder().buildFace(StarMeshBuilder::Front, starInputs(200.0f, 0.0f, 0.0f));
    // The texture is scaled by the larger of the two radii, here the notch radius of 2. A point at
    // 1 lands a quarter from the middle, and the notches reach the edge at 0.5.
    EXPECT_TRUE(near2(wide.texCoord(1), 0.5f, 0.75f)); // the point at radius 1 of 2
    const auto notchTex = wide.texCoord(2);
    EXPECT_NEAR(std::hypot(notchTex[0] - 0.5f, notchTex[1] - 0.5f), 0.5f, kEps);
}

TEST(DiskMesh, BackIsTheFrontTurned)
{
    PrimitiveInputs in;
    in.slices = 4;
    const FaceMesh front = DiskMeshBuilder().buildFace(0, in);
    const FaceMesh back = DiskMeshBuilder().buildFace(1, in);
    EXPECT_TRUE(near3(front.position(1), 0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(near3(front.position(3), -1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(near3(back.position(3), 1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(near3(front.normal(3), 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(near3(back.normal(3), 0.0f, 0.0f, -1.0f));
    // The turn mirrors positions and leaves the texture alone, as with the cylinder caps.
    EXPECT_TRUE(near2(back.texCoord(3), 0.0f, 0.5f));
}

TEST(RectangleMesh, SquareWithoutRadius)
{
    PrimitiveInputs in;
    const FaceMesh back = RectangleMeshBuilder().buildFace(1, in);
    EXPECT_TRUE(near3(back.position(0), 1.0f, 1.0f, 0.0f));
    // Seen from behind, x = 1 is on the left, so this corner is the texture's upper left.
    EXPECT_TRUE(near2(back.texCoord(0), 0.0f, 1.0f));
    EXPECT_TRUE(near3(back.normal(0), 0.0f, 0.0f, -1.0f));
}

TEST(RectangleMesh, RoundedCornersInStageUnits)
{
    struct
    {
        // The radius is limited to the smaller half side: 500 is cut to the half height of 100.
        float radius, kept;
    } const cases[] = {{40.0f, 40.0f}, {500.0f, 100.0f}};
    for (const auto& c : cases) {
        PrimitiveInputs in;
        in.slices = 16;
        in.radius = c.radius;
        in.halfWidth = 150.0f;
        in.halfHeight = 100.0f;
        const FaceMesh mesh = RectangleMeshBuilder().buildFace(0, in);
        // Two groups of 8 vertices come first, then four corner fans of 34: a centre and 33 rim
        // vertices.
        ASSERT_EQ(mesh.vertexCount(), 8u + 8u + 4u * 34u);
        for (size_t i = 0; i < mesh.vertexCount(); ++i) {
            const auto p = mesh.position(i);
            EXPECT_LE(std::fabs(p[0]), 150.0f + 1.0e-3f);
            EXPECT_LE(std::fabs(p[1]), 100.0f + 1.0e-3f);
            // The texture is laid linearly over the bounding rectangle, so rounding a corner does
            // not shift the image.
            EXPECT_TRUE(near2(mesh.texCoord(i), (p[0] + 150.0f) / 300.0f, (p[1] + 100.0f) / 200.0f, 1.0e-5f));
        }
        // Top-left fan: centre, then the rim straight up from it.
        const size_t fan = 16;
        // With a radius of 40 the fan's centre is (-110, 60) and its rim runs from (-110, 100) to
        // (-150, 60).
        EXPECT_TRUE(near3(mesh.position(fan), c.kept - 150.0f, 100.0f - c.kept, 0.0f, 1.0e-3f));
        EXPECT_TRUE(near3(mesh.position(fan + 1), c.kept - 150.0f, 100.0f, 0.0f, 1.0e-3f));
        EXPECT_TRUE(near3(mesh.position(fan + 33), -150.0f, 100.0f - c.kept, 0.0f, 1.0e-3f));
    }
}

TEST(CubeMesh, SidesTurnOntoTheirPlanes)
{
    struct
    {
        int face;
        float nx, ny, nz;
    } const cases[] = {{0, 0, 0, 1}, {1, 0, 0, -1}, {2, -1, 0, 0}, {3, 1, 0, 0}, {4, 0, 1, 0}, {5, 0, -1, 0}};
    PrimitiveInputs in;
    in.radius = 20.0f;
    for (const auto& c : cases) {
        const FaceMesh mesh = CubeMeshBuilder().buildFace(c.face, in);
        for (size_t i = 0; i < 4; ++i) {
            const auto p = mesh.position(i);
            // The dot product with the side's normal is the distance from the centre, so 1 means
            // the vertex lies on that side's plane.
            EXPECT_NEAR(p[0] * c.nx + p[1] * c.ny + p[2] * c.nz, 1.0f, kEps) << c.face;
            EXPECT_NEAR(std::max({std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2])}), 1.0f, kEps);
            EXPECT_TRUE(near3(mesh.normal(i), c.nx, c.ny, c.nz));
        }
        // Shrunk by the bevel: the other two coordinates stay within 0.8.
        for (size_t i = 0; i < 4; ++i) {
            const auto p = mesh.position(i);
            // The factors blank out the normal's axis and leave the sum of the two others: 0.8 +
            // 0.8 = 1.6 at a corner.
            const float off = std::fabs(p[0]) * (1 - std::fabs(c.nx)) +
                              std::fabs(p[1]) * (1 - std::fabs(c.ny)) +
                              std::fabs(p[2]) * (1 - std::fabs(c.nz));
            EXPECT_NEAR(off, 1.6f, kEps);
        }
    }
}

TEST(CubeMesh, BevelRoundsEveryEdgeAndCorner)
{
    PrimitiveInputs in;
    in.radius = 25.0f;
    in.slices = 4;
    const FaceMesh bevel = CubeMeshBuilder().buildFace(CubeMeshBuilder::Bevel, in);
    // 12 edges of 5 pairs and 8 corners of 4 x 2 quads, whose corners share a grid of 5 x 3 vertices.
    ASSERT_EQ(bevel.vertexCount(), 12u * 10u + 8u * 15u);
    ASSERT_EQ(bevel.indexes.size(), 12u * 10u + 8u * 32u);
    // Corner vertices are shared between quads, so indexes repeat and can only be checked for
    // range: 376 of them over 240 vertices.
    for (uint32_t index : bevel.indexes)
        ASSERT_LT(index, bevel.vertexCount());
    // A rounded cube is a core box of half size e grown by b. The nearest core point is the
    // position clamped to the box, so each vertex must lie b away from it, along its normal.
    const float e = 0.75f, b = 0.25f;
    bool octants[8] = {};
    for (size_t i = 0; i < bevel.vertexCount(); ++i) {
        const auto p = bevel.position(i);
        float offset[3];
        for (size_t a = 0; a < 3; ++a)
            offset[a] = p[a] - std::clamp(p[a], -e, e);
        EXPECT_NEAR(std::sqrt(offset[0] * offset[0] + offset[1] * offset[1] + offset[2] * offset[2]), b,
                    1.0e-5f)
            << i;
        EXPECT_TRUE(near3(bevel.normal(i), offset[0] / b, offset[1] / b, offset[2] / b, 1.0e-4f)) << i;
        // On an edge strip one coordinate stays within the core, so only corner pieces pass this
        // test. The signs form the index: (+, -, +) gives 1 + 0 + 4 = 5.
        if (std::fabs(p[0]) > e + 0.1f && std::fabs(p[1]) > e + 0.1f && std::fabs(p[2]) > e + 0.1f)
            octants[(p[0] > 0) + 2 * (p[1] > 0) + 4 * (p[2] > 0)] = true;
    }
    for (bool reached : octants)
        EXPECT_TRUE(reached);
}

// A radius of 0 makes the bevel face empty although its number is valid, and the sides grow to the
// full extent of 1.
TEST(CubeMesh, NoBevelWithoutRadius)
{
    PrimitiveInputs in;
    in.radius = 0.0f;
    EXPECT_TRUE(CubeMeshBuilder().buildFace(CubeMeshBuilder::Bevel, in).isEmpty());
    const FaceMesh front = CubeMeshBuilder().buildFace(CubeMeshBuilder::Front, in);
    EXPECT_TRUE(near3(front.position(0), -1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(near2(front.texCoord(0), 0.0f, 1.0f));
}

} // namespace
