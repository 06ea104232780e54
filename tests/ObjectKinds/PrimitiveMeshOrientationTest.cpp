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
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

// Values at the ends of what the inspector, curves and documents can give a primitive must still build
// faces that look outward: with back faces culled, a face turned inside out shows the solid's inside.
namespace {

struct Triangle
{
    uint32_t corners[3];
    MeshWinding winding;
};

std::vector<Triangle> trianglesOf(const FaceMesh& mesh)
{
    std::vector<Triangle> triangles;
    for (const MeshRun& run : mesh.runs) {
        const auto at = [&](uint32_t k) { return mesh.indexes[run.first + k]; };
        switch (run.primitive) {
        case MeshPrimitive::Triangles:
            for (uint32_t k = 0; k + 2 < run.count; k += 3)
                triangles.push_back({{at(k), at(k + 1), at(k + 2)}, run.winding});
            break;
        case MeshPrimitive::TriangleStrip:
            for (uint32_t k = 0; k + 2 < run.count; ++k) {
                if (k % 2 == 0)
                    triangles.push_back({{at(k), at(k + 1), at(k + 2)}, run.winding});
                else
                    triangles.push_back({{at(k + 1), at(k), at(k + 2)}, run.winding});
            }
            break;
        case MeshPrimitive::Quads:
            for (uint32_t k = 0; k + 3 < run.count; k += 4) {
                triangles.push_back({{at(k), at(k + 1), at(k + 2)}, run.winding});
                triangles.push_back({{at(k), at(k + 2), at(k + 3)}, run.winding});
            }
            break;
        case MeshPrimitive::QuadStrip:
            for (uint32_t k = 0; k + 3 < run.count; k += 2) {
                triangles.push_back({{at(k), at(k + 1), at(k + 3)}, run.winding});
                triangles.push_back({{at(k), at(k + 3), at(k + 2)}, run.winding});
            }
            break;
        }
    }
    return triangles;
}

std::array<float, 3> cross(const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float dot(const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// How many triangles with area have a winding that disagrees with their normals (their front, by the
// run's winding, facing away from where the normals point); non-finite values fail at once.
::testing::AssertionResult facesOutward(const FaceMesh& mesh)
{
    for (float value : mesh.positions)
        if (!std::isfinite(value))
            return ::testing::AssertionFailure() << "a position is not finite";
    for (float value : mesh.normals)
        if (!std::isfinite(value))
            return ::testing::AssertionFailure() << "a normal is not finite";
    for (float value : mesh.texCoords)
        if (!std::isfinite(value))
            return ::testing::AssertionFailure() << "a texture coordinate is not finite";
    int inward = 0;
    int total = 0;
    for (const Triangle& triangle : trianglesOf(mesh)) {
        const auto p0 = mesh.position(triangle.corners[0]);
        const auto p1 = mesh.position(triangle.corners[1]);
        const auto p2 = mesh.position(triangle.corners[2]);
        const auto facing = cross({p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]},
                                  {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]});
        if (std::sqrt(dot(facing, facing)) < 1.0e-6f)
            continue;
        std::array<float, 3> normal{};
        for (uint32_t corner : triangle.corners)
            for (size_t a = 0; a < 3; ++a)
                normal[a] += mesh.normal(corner)[a];
        const float agreement = dot(facing, normal) * (triangle.winding == MeshWinding::Back ? -1.0f : 1.0f);
        ++total;
        if (agreement < 0.0f)
            ++inward;
    }
    if (inward == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << inward << " of " << total << " triangles face inward";
}

struct ExtremeCase
{
    std::string name;
    std::shared_ptr<PrimitiveMeshBuilder> builder;
    std::array<float, 5> parameters;
    float radius;
};

PrimitiveInputs inputsOf(const ExtremeCase& c, int slices, bool smooth)
{
    PrimitiveInputs inputs;
    inputs.slices = slices;
    inputs.smoothSurface = smooth;
    inputs.parameters = c.parameters;
    inputs.radius = c.radius;
    inputs.halfWidth = 150.0f;
    inputs.halfHeight = 100.0f;
    return inputs;
}

} // namespace

TEST(PrimitiveMeshOrientation, ExtremeValuesKeepEveryFaceLookingOutward)
{
    const auto cube = std::make_shared<CubeMeshBuilder>();
    const auto tube = std::make_shared<TubeMeshBuilder>();
    const auto pie = std::make_shared<PieMeshBuilder>();
    const auto cone = std::make_shared<ConeMeshBuilder>();
    const auto sphere = std::make_shared<SphereMeshBuilder>();
    const std::vector<ExtremeCase> cases = {
        {"cube with its default radius", cube, {}, 0.0f},
        {"cube rounded fully", cube, {}, 100.0f},
        {"cube rounded beyond its half size", cube, {}, 150.0f},
        {"cube rounded far beyond its half size", cube, {}, 1000.0f},
        {"tube with its default inner radius", tube, {30.0f}, 0.0f},
        {"tube whose inner radius is the half width", tube, {150.0f}, 0.0f},
        {"tube whose inner radius is above the half width", tube, {200.0f}, 0.0f},
        {"tube with a negative inner radius", tube, {-30.0f}, 0.0f},
        {"pie with an inner radius above the half width", pie, {0.0f, 270.0f, 300.0f}, 0.0f},
        {"pie with a negative inner radius", pie, {0.0f, 270.0f, -30.0f}, 0.0f},
        {"hollow pie swept forward", pie, {30.0f, 120.0f, 50.0f}, 0.0f},
        {"hollow pie swept backward", pie, {30.0f, -120.0f, 50.0f}, 0.0f},
        {"cone swept forward", cone, {90.0f, 270.0f, 50.0f}, 0.0f},
        {"cone swept backward", cone, {90.0f, -270.0f, 50.0f}, 0.0f},
        {"cone whose top is four times its base", cone, {90.0f, 270.0f, 400.0f}, 0.0f},
        {"cone whose top is far beyond its base", cone, {90.0f, 360.0f, 5000.0f}, 0.0f},
        {"hollow sphere swept forward", sphere, {90.0f, 270.0f, 0.0f, 180.0f, 50.0f}, 0.0f},
        {"hollow sphere swept backward", sphere, {90.0f, -270.0f, 0.0f, 180.0f, 50.0f}, 0.0f},
        {"sphere swept up from the equator", sphere, {90.0f, 270.0f, 90.0f, -90.0f, 50.0f}, 0.0f},
        {"sphere starting beyond the north pole", sphere, {90.0f, 270.0f, -40.0f, 180.0f, 50.0f}, 0.0f},
        {"sphere ending beyond the south pole", sphere, {90.0f, 270.0f, 100.0f, 170.0f, 50.0f}, 0.0f},
    };
    for (const ExtremeCase& c : cases)
        for (int slices : {3, 64})
            for (bool smooth : {true, false})
                for (int face = 0; face < c.builder->faceCount(); ++face)
                    EXPECT_TRUE(facesOutward(c.builder->buildFace(face, inputsOf(c, slices, smooth))))
                        << c.name << ", face " << face << ", " << slices << " slices"
                        << (smooth ? ", smooth" : ", flat");
}

// The slanted side of a cone lights as its slope: each normal stands square on the line from the base's rim
// to the top's and points away from the axis, whatever the top radius, above the base's too.
TEST(PrimitiveMeshOrientation, ConeSideNormalsStandOnItsSlope)
{
    for (float top : {0.0f, 50.0f, 100.0f, 200.0f, 300.0f, 400.0f, 1000.0f})
        for (bool smooth : {true, false}) {
            PrimitiveInputs inputs;
            inputs.slices = 12;
            inputs.smoothSurface = smooth;
            inputs.parameters = {90.0f, 360.0f, top, 0.0f, 0.0f};
            const FaceMesh side = ConeMeshBuilder().buildFace(ConeMeshBuilder::External, inputs);
            ASSERT_GT(side.vertexCount(), 0u);
            // The strip's pairs run from the top's rim down to the base's, both at one angle.
            for (uint32_t i = 0; i + 1 < side.vertexCount(); i += 2) {
                const auto upper = side.position(i), lower = side.position(i + 1);
                const std::array<float, 3> slope = {upper[0] - lower[0], upper[1] - lower[1],
                                                    upper[2] - lower[2]};
                const std::array<float, 3> outward = {lower[0], lower[1], 0.0f};
                for (uint32_t v : {i, i + 1}) {
                    const auto normal = side.normal(v);
                    const float length = std::sqrt(dot(normal, normal));
                    ASSERT_GT(length, 0.0f);
                    // Flat facets take the normal of their middle angle, a few degrees off each edge.
                    EXPECT_NEAR(dot(normal, slope) / (length * std::sqrt(dot(slope, slope))), 0.0f,
                                smooth ? 1.0e-5f : 0.1f)
                        << "top " << top << (smooth ? ", smooth" : ", flat") << ", vertex " << v;
                    EXPECT_GT(dot(normal, outward), 0.0f)
                        << "top " << top << (smooth ? ", smooth" : ", flat") << ", vertex " << v;
                }
            }
        }
}

// A slice count below what closes a round shape, as a document may hold, builds the fewest that does: with
// one or two slices a full turn has no area, or lies flat and faces both ways. The cube's edges and the
// rectangle's corners are sound with a single segment; a star of two points is a diamond.
TEST(PrimitiveMeshOrientation, SliceCountsTooFewForTheShapeBuildTheFewestThatAre)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<PrimitiveMeshBuilder> builder;
        std::array<float, 5> parameters;
        float radius;
        int fewest;
        // The torus's strip joins its columns by thin quads that face where they may.
        bool wholeSurfaceOutward = true;
    };
    const std::vector<Case> cases = {
        {"sphere", std::make_shared<SphereMeshBuilder>(), {90.0f, 360.0f, 0.0f, 180.0f, 50.0f}, 0.0f, 3},
        {"cylinder", std::make_shared<CylinderMeshBuilder>(), {}, 0.0f, 3},
        {"tube", std::make_shared<TubeMeshBuilder>(), {30.0f}, 0.0f, 3},
        {"pie", std::make_shared<PieMeshBuilder>(), {0.0f, 360.0f, 50.0f}, 0.0f, 3},
        {"cone", std::make_shared<ConeMeshBuilder>(), {90.0f, 360.0f, 50.0f}, 0.0f, 3},
        {"torus", std::make_shared<TorusMeshBuilder>(), {0.0f, 360.0f, 30.0f}, 0.0f, 3, false},
        {"circle", std::make_shared<DiskMeshBuilder>(), {}, 0.0f, 3},
        {"star", std::make_shared<StarMeshBuilder>(), {50.0f, 100.0f, 20.0f}, 0.0f, 2},
        {"cube", std::make_shared<CubeMeshBuilder>(), {}, 30.0f, 1},
        {"rectangle", std::make_shared<RectangleMeshBuilder>(), {}, 20.0f, 1},
    };
    for (const Case& c : cases)
        for (bool smooth : {true, false}) {
            ExtremeCase extreme{c.name, c.builder, c.parameters, c.radius};
            for (int face = 0; face < c.builder->faceCount(); ++face) {
                const FaceMesh fewest = c.builder->buildFace(face, inputsOf(extreme, c.fewest, smooth));
                if (c.wholeSurfaceOutward)
                    EXPECT_TRUE(facesOutward(fewest))
                        << c.name << ", face " << face << ", " << c.fewest << " slices";
                for (int slices = 1; slices < c.fewest; ++slices) {
                    const FaceMesh built = c.builder->buildFace(face, inputsOf(extreme, slices, smooth));
                    EXPECT_EQ(built.positions, fewest.positions)
                        << c.name << ", face " << face << ", " << slices << " slices";
                    EXPECT_EQ(built.normals, fewest.normals)
                        << c.name << ", face " << face << ", " << slices << " slices";
                }
            }
        }
}

// The torus's one strip joins its columns by thin quads that face where they may; what counts is that a sweep
// turned backward gives the very surface of the same wedge swept forward, as the pie's and cone's curved
// faces do.
TEST(PrimitiveMeshOrientation, BackwardSweepBuildsTheWedgeSweptForward)
{
    struct Case
    {
        std::shared_ptr<PrimitiveMeshBuilder> builder;
        std::vector<int> faces;
        float third;
    };
    const std::vector<Case> cases = {
        {std::make_shared<PieMeshBuilder>(),
         {PieMeshBuilder::Front, PieMeshBuilder::Back, PieMeshBuilder::External, PieMeshBuilder::Internal},
         50.0f},
        {std::make_shared<ConeMeshBuilder>(),
         {ConeMeshBuilder::Top, ConeMeshBuilder::Base, ConeMeshBuilder::External},
         50.0f},
        {std::make_shared<TorusMeshBuilder>(), {TorusMeshBuilder::External}, 30.0f},
    };
    for (const Case& c : cases)
        for (float sweep : {90.0f, 270.0f, 360.0f})
            for (bool smooth : {true, false}) {
                PrimitiveInputs backward;
                backward.smoothSurface = smooth;
                backward.parameters = {40.0f, -sweep, c.third, 0.0f, 0.0f};
                PrimitiveInputs forward = backward;
                forward.parameters[0] = 40.0f - sweep;
                forward.parameters[1] = sweep;
                for (int face : c.faces) {
                    const FaceMesh built = c.builder->buildFace(face, backward);
                    const FaceMesh expected = c.builder->buildFace(face, forward);
                    EXPECT_EQ(built.positions, expected.positions) << "face " << face << ", sweep -" << sweep;
                    EXPECT_EQ(built.normals, expected.normals) << "face " << face << ", sweep -" << sweep;
                    EXPECT_EQ(built.texCoords, expected.texCoords) << "face " << face << ", sweep -" << sweep;
                }
            }
}

// A vertical sweep covers the band between its start and its end, taken between the poles: swept up, or past
// a pole, it is built as that band swept down, and each latitude ring stays at its own end of the band,
// looking away from it.
TEST(PrimitiveMeshOrientation, SphereVerticalSweepIsTheBandBetweenThePoles)
{
    struct Case
    {
        float start, sweep;
        float bandStart, bandSweep;
    } const cases[] = {{90.0f, -60.0f, 30.0f, 60.0f},
                       {-40.0f, 180.0f, 0.0f, 140.0f},
                       {100.0f, 170.0f, 100.0f, 80.0f},
                       {200.0f, -150.0f, 50.0f, 130.0f}};
    for (const Case& c : cases)
        for (bool smooth : {true, false}) {
            PrimitiveInputs given;
            given.slices = 16;
            given.smoothSurface = smooth;
            given.parameters = {90.0f, 270.0f, c.start, c.sweep, 50.0f};
            PrimitiveInputs band = given;
            band.parameters[2] = c.bandStart;
            band.parameters[3] = c.bandSweep;
            for (int face : {SphereMeshBuilder::External, SphereMeshBuilder::Internal,
                             SphereMeshBuilder::Left, SphereMeshBuilder::Right}) {
                const FaceMesh built = SphereMeshBuilder().buildFace(face, given);
                EXPECT_EQ(built.positions, SphereMeshBuilder().buildFace(face, band).positions)
                    << "start " << c.start << ", sweep " << c.sweep << ", face " << face;
                EXPECT_TRUE(facesOutward(built))
                    << "start " << c.start << ", sweep " << c.sweep << ", face " << face;
            }
            // The ring at the start of the sweep and the one at its end, each at its own latitude.
            const float ends[2] = {std::clamp(c.start, 0.0f, 180.0f),
                                   std::clamp(c.start + c.sweep, 0.0f, 180.0f)};
            const float upper = std::min(ends[0], ends[1]);
            for (int ring : {SphereMeshBuilder::Top, SphereMeshBuilder::Bottom}) {
                const float end = ends[ring == SphereMeshBuilder::Top ? 0 : 1];
                const float latitude = PrimitiveMeshBuilder::radians(90.0f - end);
                // The band's upper ring gives its inner vertex first, the lower one its outer vertex.
                const bool upperRing = end == upper;
                const FaceMesh mesh = SphereMeshBuilder().buildFace(ring, given);
                ASSERT_GT(mesh.vertexCount(), 0u);
                for (uint32_t v = 0; v < mesh.vertexCount(); ++v) {
                    const float radius = (v % 2 == 0) == upperRing ? 0.5f : 1.0f;
                    EXPECT_NEAR(mesh.position(v)[1], radius * std::sin(latitude), 1.0e-5f)
                        << "start " << c.start << ", sweep " << c.sweep << ", ring " << ring << ", vertex "
                        << v;
                }
                if (end > 0.0f && end < 180.0f)
                    EXPECT_EQ(mesh.normal(0)[1] > 0.0f, upperRing)
                        << "start " << c.start << ", sweep " << c.sweep << ", ring " << ring;
            }
        }
}

// A cut closes the solid at its start or end angle, so it looks away from the middle of the sweep, whichever
// way the sweep turns.
TEST(PrimitiveMeshOrientation, CutsLookAwayFromTheMiddleOfTheSweep)
{
    struct Case
    {
        std::shared_ptr<PrimitiveMeshBuilder> builder;
        std::vector<int> cuts;
        std::array<float, 5> parameters;
        // Longitudes turn about z for the pie and the cone, about y for the sphere.
        bool aboutY;
    };
    const std::vector<Case> cases = {
        {std::make_shared<PieMeshBuilder>(),
         {PieMeshBuilder::Right, PieMeshBuilder::Left},
         {40.0f, 0, 50.0f},
         false},
        {std::make_shared<ConeMeshBuilder>(),
         {ConeMeshBuilder::Left, ConeMeshBuilder::Right},
         {40.0f, 0, 50.0f},
         false},
        {std::make_shared<SphereMeshBuilder>(),
         {SphereMeshBuilder::Left, SphereMeshBuilder::Right},
         {40.0f, 0, 0.0f, 180.0f, 50.0f},
         true},
    };
    for (const Case& c : cases)
        for (float sweep : {120.0f, -120.0f, 270.0f, -270.0f}) {
            PrimitiveInputs inputs;
            inputs.parameters = c.parameters;
            inputs.parameters[1] = sweep;
            const float middle = PrimitiveMeshBuilder::radians(c.parameters[0] + sweep / 2.0f);
            const std::array<float, 3> inside =
                c.aboutY ? std::array<float, 3>{std::cos(middle), 0.0f, -std::sin(middle)}
                         : std::array<float, 3>{std::cos(middle), std::sin(middle), 0.0f};
            for (int face : c.cuts) {
                const FaceMesh cut = c.builder->buildFace(face, inputs);
                ASSERT_GT(cut.vertexCount(), 0u);
                EXPECT_TRUE(facesOutward(cut))
                    << (c.aboutY ? "sphere " : "") << "face " << face << ", sweep " << sweep;
                EXPECT_LT(dot(cut.normal(0), inside), 0.0f)
                    << (c.aboutY ? "sphere " : "") << "face " << face << ", sweep " << sweep;
            }
        }
}

// A negative thickness would turn the tube inside out around a centre line beyond the outer edge; one above
// 200 would carry the centre line across the axis. Each is drawn as the end of the range it passed.
TEST(PrimitiveMeshOrientation, TorusThicknessBeyondItsRangeIsDrawnAtItsEnd)
{
    const struct
    {
        float thickness;
        float drawnAs;
    } cases[] = {{-60.0f, 0.0f}, {-1.0e6f, 0.0f}, {260.0f, 200.0f}, {1.0e6f, 200.0f}};
    for (const auto& c : cases) {
        PrimitiveInputs given;
        given.slices = 16;
        given.parameters = {0.0f, 360.0f, c.thickness, 0.0f, 0.0f};
        PrimitiveInputs drawn = given;
        drawn.parameters[2] = c.drawnAs;
        const FaceMesh built = TorusMeshBuilder().buildFace(TorusMeshBuilder::External, given);
        EXPECT_EQ(built.positions, TorusMeshBuilder().buildFace(TorusMeshBuilder::External, drawn).positions)
            << "thickness " << c.thickness;
    }
}
