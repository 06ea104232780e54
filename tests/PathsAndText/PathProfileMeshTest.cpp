/*
 * Checks the strip and tube meshes laid along sampled paths, and the range of indexes drawn for a
 * part of a path. Tables are allocated for a sprite length and then rebuilt from the paths; a mesh
 * takes one cross-section from each table record and its width from a list given by frame. The
 * drawn range is worked out from percentages and index counts alone, with no mesh needed.
 */
#include "PathsAndText/PathProfileMesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
PathEntry profileLine(PathVector a, PathVector b)
{
    PathNode start, end;
    start.point = start.control1 = a;
    start.control2 = end.point = end.control1 = end.control2 = b;
    return PathEntry{{start, end}, 0.0};
}

// The paths come in by value because rebuild writes into their nodes, and granularity is a
// variable because rebuild may change it.
PathTables tablesFor(std::vector<PathEntry> paths, float frames)
{
    PathTables tables;
    tables.allocate(frames);
    float granularity = 1.0f;
    tables.rebuild(paths, {0.0f}, granularity);
    return tables;
}
} // namespace

TEST(PathProfileMeshTest, CountsOfStripAndTube)
{
    const PathTables tables = tablesFor({profileLine({0, 0, 0}, {100, 0, 0})}, 100.0f);
    const PathProfileMesh strip = PathProfileMesh::strip(tables, {10.0f});
    // 101 records give 101 * 2 = 202 vertices, and the 100 steps between them take 4 indexes each.
    // The tube has 33 vertices a ring, so 101 * 33 = 3333, with 100 * 32 * 4 = 12800 indexes and
    // 32 * 4 = 128 to a ring step.
    EXPECT_EQ(strip.vertexCount(), 202);
    EXPECT_EQ(strip.indexes.size(), 400u);
    EXPECT_EQ(strip.snapIndex, 4);
    const PathProfileMesh tube = PathProfileMesh::tube(tables, {10.0f}, 32);
    EXPECT_EQ(tube.vertexCount(), 3333);
    EXPECT_EQ(tube.indexes.size(), 12800u);
    EXPECT_EQ(tube.snapIndex, 128);
    // A ring's first and last vertices meet, with texture coordinates 0 and 1 around.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(tube.positions[k], tube.positions[32 * 3 + k], 1e-4f);
    EXPECT_EQ(tube.texCoords[1], 0.0f);
    EXPECT_EQ(tube.texCoords[32 * 2 + 1], 1.0f);
}

TEST(PathProfileMeshTest, WidthFollowsTheParameterAlongThePath)
{
    const PathTables tables = tablesFor({profileLine({0, 0, 0}, {100, 0, 0})}, 4.0f);
    const PathProfileMesh strip = PathProfileMesh::strip(tables, {10.0f, 20.0f, 30.0f, 40.0f, 50.0f});
    const auto width = [&](int record) {
        // A record owns two vertices of three floats, one at each edge, hence the stride of 6.
        const float* a = &strip.positions[6 * record];
        return std::hypot(a[3] - a[0], a[4] - a[1], a[5] - a[2]);
    };
    EXPECT_NEAR(width(0), 10.0f, 1e-4f);
    EXPECT_NEAR(width(4), 50.0f, 1e-4f);

    // A sprite longer than the tables: each record takes the width of the frame it stands for, so the
    // parameter's whole curve still shapes the whole path.
    constexpr int kLong = 40000;
    std::vector<float> widths(kLong + 1);
    for (int f = 0; f <= kLong; ++f)
        widths[f] = 10.0f + 40.0f * float(f) / float(kLong);
    const PathTables longTables = tablesFor({profileLine({0, 0, 0}, {100, 0, 0})}, float(kLong));
    const PathProfileMesh longStrip = PathProfileMesh::strip(longTables, widths);
    const auto longWidth = [&](int record) {
        const float* a = &longStrip.positions[6 * record];
        return std::hypot(a[3] - a[0], a[4] - a[1], a[5] - a[2]);
    };
    // There are fewer records than frames here, so reading widths by record number would stop
    // short of 50 at the end.
    const int last = longTables.timeCodeCount() - 1;
    EXPECT_NEAR(longWidth(0), 10.0f, 1e-3f);
    EXPECT_NEAR(longWidth(last / 2), 30.0f, 1e-2f);
    EXPECT_NEAR(longWidth(last), 50.0f, 1e-3f);
}

TEST(PathProfileMeshTest, NoProfileJoinsTwoPaths)
{
    const PathTables tables = tablesFor({profileLine({0, 0, 0}, {10, 0, 0}), profileLine({0, 50, 0}, {10, 50, 0})}, 20.0f);
    const PathProfileMesh strip = PathProfileMesh::strip(tables, {4.0f});
    int flat = 0;
    for (size_t q = 0; q < strip.indexes.size(); q += 4)
        if (strip.indexes[q] == strip.indexes[q + 3] && strip.indexes[q + 1] == strip.indexes[q + 2])
            ++flat;
    EXPECT_EQ(flat, 1);
}

TEST(PathProfileMeshTest, DrawnRangeSnapsToWholeRingSteps)
{
    struct Case
    {
        float start, end;
        int first, count;
    };
    // Percentages of 400 indexes, limited to 0 to 100 and snapped down to steps of 4: 12.4 gives
    // 49.6 and so 48, 13 gives 52, and the count is 52 - 48 + 1 = 5. The extra one is cut off at
    // the total, so a full range counts 400.
    const Case cases[] = {
        {0, 50, 0, 201}, {0, 100, 0, 400}, {-10, 200, 0, 400}, {10, 12, 40, 9}, {12.4f, 13, 48, 5}};
    for (const Case& c : cases) {
        const auto range = PathProfileMesh::drawnRange(c.start, c.end, 400, 4);
        ASSERT_TRUE(range) << c.start << " " << c.end;
        EXPECT_EQ(range->first, c.first) << c.start << " " << c.end;
        EXPECT_EQ(range->count, c.count) << c.start << " " << c.end;
    }
    // A reversed range and an empty mesh give no range at all.
    EXPECT_FALSE(PathProfileMesh::drawnRange(60, 40, 400, 4));
    EXPECT_FALSE(PathProfileMesh::drawnRange(0, 100, 0, 4));
}
