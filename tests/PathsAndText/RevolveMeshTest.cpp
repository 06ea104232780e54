#include "PathsAndText/RevolveMesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(RevolveMeshTest, StepsFollowTheSlicesAndTheSweep)
{
    struct Case
    {
        int slices;
        float angle;
        int steps;
    } cases[] = {{64, 360, 64},   {64, 90, 16},    {64, 100, 17}, {113, 360, 112}, {117, 360, 116},
                 {121, 360, 120}, {125, 360, 124}, {64, 5, 0},    {64, -90, 0},    {64, NAN, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(RevolveMesh::stepCount(c.slices, c.angle), c.steps) << c.slices << " " << c.angle;
}

TEST(RevolveMeshTest, ProfileIsNormalisedByItsLargestXAndMeanHeight)
{
    RevolveMesh mesh;
    mesh.setProfile({{40, 10}, {40, 110}});
    EXPECT_FLOAT_EQ(mesh.halfHeight(), 60.0f);
    EXPECT_NEAR(mesh.profile()[0].y, -50.0 / 60.0, 1e-9);
    EXPECT_NEAR(mesh.profile()[1].y, 50.0 / 60.0, 1e-9);
    EXPECT_DOUBLE_EQ(mesh.profile()[1].v, 1.0);
    // The segment runs up, so its normal points away from the axis.
    EXPECT_DOUBLE_EQ(mesh.profile()[0].nx, -1.0);
}

TEST(RevolveMeshTest, FullTurnClosesAndASpiralRises)
{
    RevolveMesh mesh;
    mesh.setProfile({{40, 0}, {40, 100}});
    mesh.sweep({0, 360, 0, 64, 0.25f, 1, 0});
    ASSERT_EQ(mesh.stripCount(), 1);
    ASSERT_EQ(mesh.verticesPerStrip(), 130);
    const std::vector<float>& v = mesh.vertices();
    EXPECT_NEAR(v[0], 1.25f, 1e-6); // the axis offset moves the profile outward
    EXPECT_NEAR(v[128 * 3], v[0], 1e-5);
    EXPECT_NEAR(v[128 * 3 + 2], v[2], 1e-5);

    mesh.sweep({0, 720, 0.5f, 64, 0, 1, 0});
    const size_t lastColumn = size_t(mesh.verticesPerStrip() - 2) * 3;
    EXPECT_NEAR(mesh.vertices()[lastColumn + 1] - mesh.vertices()[1], 1.0f, 1e-5);

    mesh.sweep({0, 5, 0, 64, 0, 1, 0});
    EXPECT_EQ(mesh.stripCount(), 0);
    EXPECT_TRUE(mesh.vertices().empty());
}

// A document may hold fewer slices than the inspector offers: a full turn of one step has no area, and one of
// two lies flat, facing both ways. They sweep as three steps a turn would, the fewest that enclose the axis.
TEST(RevolveMeshTest, TooFewSlicesSweepThreeStepsATurn)
{
    RevolveMesh fewest;
    fewest.setProfile({{40, 0}, {60, 50}, {40, 100}});
    for (float angle : {360.0f, 720.0f, 240.0f}) {
        fewest.sweep({30, angle, 0.2f, 3, 0.25f, 1, 0});
        ASSERT_GT(fewest.stripCount(), 0);
        for (int slices : {1, 2}) {
            RevolveMesh mesh;
            mesh.setProfile({{40, 0}, {60, 50}, {40, 100}});
            mesh.sweep({30, angle, 0.2f, slices, 0.25f, 1, 0});
            EXPECT_EQ(mesh.verticesPerStrip(), fewest.verticesPerStrip()) << slices << " slices, " << angle;
            EXPECT_EQ(mesh.vertices(), fewest.vertices()) << slices << " slices, " << angle;
            EXPECT_EQ(mesh.normals(), fewest.normals()) << slices << " slices, " << angle;
        }
    }
}

// A document may ask for a sweep of many turns. Turns that do not rise cover the first one again, so one turn
// is built, its texture running as along the first turn of the whole sweep; a spiral keeps all its turns,
// in wider steps when they would pass the bound.
TEST(RevolveMeshTest, SweepsOfManyTurnsStayBounded)
{
    std::vector<QPointF> profile;
    for (int i = 0; i < 1000; ++i)
        profile.emplace_back(40 + 10 * std::sin(i * 0.01), i * 0.1);
    RevolveMesh oneTurn;
    oneTurn.setProfile(profile);
    oneTurn.sweep({30, 360, 0, 128, 0.25f, 1, 0});
    RevolveMesh mesh;
    mesh.setProfile(profile);
    mesh.sweep({30, 23040, 0, 128, 0.25f, 1, 0});
    EXPECT_EQ(mesh.verticesPerStrip(), oneTurn.verticesPerStrip());
    EXPECT_EQ(mesh.vertices(), oneTurn.vertices());
    EXPECT_EQ(mesh.normals(), oneTurn.normals());
    const size_t lastColumn = size_t(mesh.verticesPerStrip() - 1) * 2;
    EXPECT_FLOAT_EQ(mesh.texCoords()[lastColumn], 1.0f / 64.0f);

    const float rise = 0.01f;
    mesh.sweep({30, 23040, rise, 128, 0.25f, 1, 0});
    ASSERT_GT(mesh.stripCount(), 0);
    const size_t vertices = mesh.vertices().size() / 3;
    EXPECT_LE(vertices, RevolveMesh::kMaxVertices);
    EXPECT_EQ(vertices, size_t(mesh.stripCount()) * size_t(mesh.verticesPerStrip()));
    // The spiral still climbs its 64 turns.
    const size_t top = size_t(mesh.verticesPerStrip() - 2) * 3;
    EXPECT_NEAR(mesh.vertices()[top + 1] - mesh.vertices()[1], 64 * rise, 1e-4);
    EXPECT_FLOAT_EQ(mesh.texCoords()[size_t(mesh.verticesPerStrip() - 1) * 2], 1.0f);
}

TEST(RevolveMeshTest, DegenerateProfilesStayFinite)
{
    RevolveMesh mesh;
    mesh.setProfile({{0, 0}, {0, 0}, {0, 0}});
    mesh.sweep({0, 360, 0, 64, 0, 1, 0});
    for (float value : mesh.vertices())
        EXPECT_TRUE(std::isfinite(value));
    for (float value : mesh.texCoords())
        EXPECT_TRUE(std::isfinite(value));
}

} // namespace
