/*
 * Checks how paths are sampled into tables and how a follower's frame is turned into a place in
 * them. The tables are first allocated for a sprite length, which fixes the record counts, and
 * then rebuilt from the paths and a list of travel percentages. The time code and link tables hold
 * one entry a record, and the fine table has 30 steps between two records. For a follower,
 * targetLength turns a frame, an offset and a loop mode into a length along the path, and
 * fineIndex finds the fine record for that length. Several tests feed in degenerate, huge or very
 * long input, where results must stay finite and inside the tables.
 */
#include "PathsAndText/PathTables.h"
#include "PathsAndText/PathArchive.h"
#include "PathsAndText/PathFollowing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
PathNode node(PathVector point, PathVector control1, PathVector control2, float twist = 0.0f)
{
    PathNode n;
    n.point = point;
    n.control1 = control1;
    n.control2 = control2;
    n.twist = twist;
    return n;
}

// A straight segment from a to b with its handles on its nodes.
PathEntry line(PathVector a, PathVector b, float twistA = 0.0f, float twistB = 0.0f)
{
    return PathEntry{{node(a, a, b, twistA), node(b, b, b, twistB)}, 0.0};
}

// The paths are kept beside the tables because rebuild also writes results, such as tangents and
// segment lengths, into their nodes.
struct Built
{
    std::vector<PathEntry> paths;
    PathTables tables;
};

Built build(std::vector<PathEntry> paths, float frames, std::vector<float> travel = {0.0f})
{
    Built built{std::move(paths), {}};
    // Allocation comes first, as it sets how many records rebuild has to fill.
    built.tables.allocate(frames);
    float granularity = 1.0f;
    built.tables.rebuild(built.paths, travel, granularity);
    return built;
}

float distance(const PathVector& a, const PathVector& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}
} // namespace

TEST(PathTablesTest, RecordCountsFollowTheSpriteLength)
{
    const Built built = build({line({0, 0, 0}, {100, 0, 0})}, 100.0f);
    EXPECT_EQ(built.tables.timeCodeCount(), 101);
    // 100 steps of 30 fine records, plus the closing one.
    EXPECT_EQ(built.tables.fineCount(), 3001);
    EXPECT_DOUBLE_EQ(built.tables.polylineLength(), 100.0);
    EXPECT_NEAR(built.tables.timeCode()[50].point[0], 50.0f, 1.0f);
    // The last record is compared exactly: it has to be the end node itself, not a sample close to
    // it.
    EXPECT_EQ(built.tables.timeCode()[100].point, (PathVector{100, 0, 0}));
    // A sprite within the bound has one record a frame and 30 fine records a frame, and none past its end.
    EXPECT_EQ(built.tables.fineIndexAtFrame(100), 3000);
    EXPECT_EQ(built.tables.frameAtRecord(100), 100);
    EXPECT_TRUE(built.tables.coversFrame(100));
    EXPECT_FALSE(built.tables.coversFrame(101));
    EXPECT_FALSE(built.tables.coversFrame(-1));

    PathTables huge;
    // Far beyond what an int can hold, so the length must be limited before it becomes a count.
    huge.allocate(1e30f);
    EXPECT_EQ(huge.timeCodeCount(), int(PathTables::kMaxFrames) + 1);
    // A negative length counts as no frames, which still leaves one record.
    huge.allocate(-5.0f);
    EXPECT_EQ(huge.timeCodeCount(), 1);
}

// Parameter 69 in percent of the length: past 100 it wraps, below 0 it stays at the start.
TEST(PathTablesTest, LinkPointsFollowTheTravelPercentage)
{
    // One percentage for each of the four records: 150 wraps to 50, exactly 100 stays at the end
    // instead of wrapping to 0, -20 is held at the start, and 25 is taken as it is.
    const Built built = build({line({0, 0, 0}, {100, 0, 0})}, 3.0f, {150.0f, 100.0f, -20.0f, 25.0f});
    const std::vector<PathSample>& link = built.tables.link();
    EXPECT_NEAR(link[0].length, 50.0, 1.0);
    EXPECT_EQ(link[1].point, (PathVector{100, 0, 0}));
    EXPECT_EQ(link[2].point, (PathVector{0, 0, 0}));
    EXPECT_NEAR(link[3].point[0], 25.0f, 1.0f);
}

TEST(PathTablesTest, StraightSegmentsPointFromStartToEndAtBothNodes)
{
    Built built = build({line({0, 0, 0}, {10, 0, 0})}, 10.0f);
    // Each handle lies on its node, so the curve's derivative is zero at both ends, and the
    // direction has to come from the nodes' positions instead.
    EXPECT_EQ(built.paths[0].nodes[0].tangent, (PathVector{1, 0, 0}));
    EXPECT_EQ(built.paths[0].nodes[1].tangent, (PathVector{1, 0, 0}));
}

TEST(PathTablesTest, LengthOfACurveAgreesWithDenseSampling)
{
    // Handles of 0.5523 times the radius make a cubic curve follow a quarter circle closely, so
    // the length should be near 100 * pi / 2, about 157.08.
    const float k = 0.5523f * 100.0f;
    const PathEntry quarter{
        {node({100, 0, 0}, {100, k, 0}, {k, 100, 0}), node({0, 100, 0}, {0, 100, 0}, {0, 100, 0})}, 0.0};
    const Built built = build({quarter}, 50.0f);
    const BezierSegment segment = BezierSegment::between(quarter.nodes[0], quarter.nodes[1]);
    // Summed in double, because each of the 100000 chords is only about 0.0016 long and a float
    // total would lose part of them.
    double dense = 0.0;
    for (int i = 0; i < 100000; ++i)
        dense += distance(segment.pointAt(float(i) / 100000.0f), segment.pointAt(float(i + 1) / 100000.0f));
    EXPECT_NEAR(built.tables.polylineLength(), dense, dense * 1e-3);
    EXPECT_NEAR(built.tables.polylineLength(), 100.0 * std::numbers::pi / 2.0, 0.1);
    // A segment's length is stored on the node where the segment ends.
    EXPECT_NEAR(built.paths[0].nodes[1].length, built.tables.polylineLength(), 1e-3);
}

TEST(PathTablesTest, TwoPathsBreakBetweenTheirEnds)
{
    const Built built = build({line({0, 0, 0}, {10, 0, 0}), line({0, 50, 0}, {10, 50, 0})}, 20.0f);
    const std::vector<PathSample>& records = built.tables.timeCode();
    int breaks = 0;
    // Stopping one short keeps records[k + 1] inside the table.
    for (size_t k = 0; k + 1 < records.size(); ++k)
        if (records[k].breakFlag) {
            ++breaks;
            EXPECT_EQ(records[k].point, (PathVector{10, 0, 0}));
            EXPECT_EQ(records[k + 1].point, (PathVector{0, 50, 0}));
            EXPECT_EQ(records[k + 1].pathIndex, 1);
        }
    EXPECT_EQ(breaks, 1);
    // 10 + 10: the jump between the two paths adds nothing to the length.
    EXPECT_DOUBLE_EQ(built.tables.polylineLength(), 20.0);
}

TEST(PathTablesTest, TwistRisesLinearlyAndEndsExactly)
{
    const Built built = build({line({0, 0, 0}, {100, 0, 0}, 0.0f, 90.0f)}, 100.0f);
    const std::vector<PathSample>& records = built.tables.timeCode();
    for (size_t k = 1; k < records.size(); ++k)
        EXPECT_GE(records[k].twist, records[k - 1].twist);
    EXPECT_NEAR(records[50].twist, 45.0f, 1.0f);
    EXPECT_EQ(records.back().twist, 90.0f);
    // The fine frames between two records turn from the earlier one's normal toward the later one's.
    const std::vector<PathSample>& fine = built.tables.fine();
    const PathVector& later = built.tables.link()[11].frameNormal;
    // Below the lowest dot product two unit vectors can have, so the first comparison passes.
    float previous = -2.0f;
    // Fine records 300 to 329 lie between records 10 and 11. Their dot product with the later
    // normal may not fall; it would if the frame turned the wrong way round.
    for (int j = 300; j < 330; ++j) {
        const PathVector& n = fine[j].frameNormal;
        const float towardsLater = n[0] * later[0] + n[1] * later[1] + n[2] * later[2];
        EXPECT_GE(towardsLater, previous - 1e-5f) << j;
        previous = towardsLater;
    }
}

TEST(PathTablesTest, DegeneratePathsGiveFiniteTables)
{
    // All nodes on one point with handles: the rough length is 0 and the tolerance must stay above it.
    const PathEntry loop{{node({0, 0, 0}, {50, 50, 0}, {-50, 50, 0}), node({0, 0, 0}, {0, 0, 0}, {0, 0, 0})},
                         0.0};
    // Starting along +Y, and paths of fewer than two nodes around the one that draws.
    const PathEntry lone{{node({5, 5, 5}, {5, 5, 5}, {5, 5, 5})}, 0.0};
    for (const std::vector<PathEntry>& paths :
         {std::vector<PathEntry>{loop},
          std::vector<PathEntry>{PathEntry{}, line({0, 0, 0}, {0, 10, 0}), lone}}) {
        const Built built = build(paths, 30.0f);
        for (const std::vector<PathSample>* table :
             {&built.tables.timeCode(), &built.tables.link(), &built.tables.fine()})
            for (const PathSample& record : *table)
                for (const PathVector* v : {&record.point, &record.frameNormal, &record.frameBinormal})
                    for (float component : *v)
                        ASSERT_TRUE(std::isfinite(component));
        EXPECT_TRUE(std::isfinite(built.tables.polylineLength()));
    }
    // The path runs along the Y axis, where a cross product with that axis would vanish. The
    // binormal must still have length 1, as being finite alone would let a zero vector through.
    const Built alongY = build({line({0, 0, 0}, {0, 10, 0})}, 10.0f);
    EXPECT_NEAR(std::hypot(alongY.tables.link()[0].frameBinormal[0], alongY.tables.link()[0].frameBinormal[1],
                           alongY.tables.link()[0].frameBinormal[2]),
                1.0f, 1e-5f);
}

// The ribbon lies along the binormal: wherever the path has a direction, the frame must be whole and across
// it, also after a zero-length first segment and after a corner that turns the path onto its binormal.
TEST(PathTablesTest, FramesStayAcrossThePathAfterCoincidentNodesAndCorners)
{
    const PathEntry coincidentStart{{node({0, 0, 0}, {0, 0, 0}, {0, 0, 0}),
                                     node({0, 0, 0}, {0, 0, 0}, {100, 0, 0}),
                                     node({100, 0, 0}, {100, 0, 0}, {100, 0, 0})},
                                    0.0};
    const PathEntry cornerOntoBinormal{{node({0, 0, 0}, {0, 0, 0}, {100, 0, 0}),
                                        node({100, 0, 0}, {100, 0, 0}, {100, 0, 100}),
                                        node({100, 0, 100}, {100, 0, 100}, {100, 0, 100})},
                                       0.0};
    const auto unit = [](const PathVector& v) {
        return std::abs(std::hypot(v[0], v[1], v[2]) - 1.0f) < 1e-4f;
    };
    for (const PathEntry& path : {coincidentStart, cornerOntoBinormal}) {
        const Built built = build({path}, 40.0f);
        int framed = 0, firstWrong = -1;
        // The loop ends at the first bad record, so a failure reports its number.
        for (int k = 0; k < built.tables.timeCodeCount() && firstWrong < 0; ++k) {
            const PathSample& entry = built.tables.link()[k];
            const PathVector &t = entry.frameTangent, &n = entry.frameNormal, &b = entry.frameBinormal;
            // A record without a direction has no frame to check. The count of framed records
            // below keeps the test from passing by skipping nearly everything.
            if (!unit(t))
                continue;
            ++framed;
            // The normal is checked for its length only; the binormal must also be at right angles
            // to the tangent, since it carries the ribbon's width.
            if (!unit(n) || !unit(b) || std::abs(t[0] * b[0] + t[1] * b[1] + t[2] * b[2]) > 1e-4f)
                firstWrong = k;
        }
        EXPECT_EQ(firstWrong, -1) << "the first record whose frame is not whole and across the path";
        EXPECT_GT(framed, 30);
    }
}

// A document may hold any float: coordinates and twists near the largest ones must neither overflow the
// lengths and frames nor send a follower outside the tables.
TEST(PathTablesTest, HugeStoredValuesGiveFiniteTablesAndFollowers)
{
    // Just under the largest float: each coordinate fits, but the distance from -big to big, 6e38,
    // does not.
    const float big = 3e38f;
    const auto stored = [](float x, float twist) {
        const Dict point{{"x", x}, {"y", 0.0f}, {"z", 0.0f}};
        return Dict{{"po", point}, {"c1", point}, {"c2", point}, {"le", 0.0f}, {"an", twist}};
    };
    const Built built =
        build(PathArchive::readPaths(ValueArray{Value(ValueArray{stored(-big, -big), stored(big, big)})}),
              20.0f, {0.0f, 50.0f, 100.0f});
    EXPECT_TRUE(std::isfinite(built.tables.polylineLength()));
    for (const std::vector<PathSample>* table :
         {&built.tables.timeCode(), &built.tables.link(), &built.tables.fine()})
        for (const PathSample& record : *table) {
            ASSERT_TRUE(std::isfinite(record.length));
            for (const PathVector* v : {&record.point, &record.frameNormal, &record.frameBinormal})
                for (float component : *v)
                    ASSERT_TRUE(std::isfinite(component));
        }
    // An empty target is a valid answer and is passed over; when there is one, its index must lie
    // within the fine table.
    for (int mode = 0; mode <= 2; ++mode)
        for (int frame = 0; frame <= 20; ++frame)
            for (int offset : {0, 5, -5})
                if (const std::optional<double> target =
                        PathFollowing::targetLength(frame, 20, offset, mode, built.tables)) {
                    const int j = PathFollowing::fineIndex(*target, built.tables);
                    EXPECT_GE(j, 0);
                    EXPECT_LT(j, built.tables.fineCount());
                }
}

TEST(PathTablesTest, EmptyPolylineZeroesTheTables)
{
    // Filled from a real path first, so the zeros checked below prove that rebuild clears old
    // records when the new path has no nodes.
    Built built = build({line({0, 0, 0}, {10, 0, 0})}, 10.0f);
    float granularity = 1.0f;
    std::vector<PathEntry> none{PathEntry{}};
    built.tables.rebuild(none, {0.0f}, granularity);
    EXPECT_EQ(built.tables.timeCode()[5].point, (PathVector{}));
    EXPECT_EQ(built.tables.fine()[5].frameNormal, (PathVector{}));
}

TEST(PathTablesTest, GranularityFollowsTheRoughLengthPerFrame)
{
    std::vector<PathEntry> paths{line({0, 0, 0}, {25, 0, 0})};
    PathTables tables;
    tables.allocate(100.0f);
    float granularity = 1.0f;
    tables.rebuild(paths, {0.0f}, granularity);
    // 25 units over 100 frames give 0.25, which replaces the starting value of 1. A starting value
    // of 10 is left alone.
    EXPECT_FLOAT_EQ(granularity, 0.25f);
    float coarse = 10.0f;
    tables.rebuild(paths, {0.0f}, coarse);
    EXPECT_EQ(coarse, 10.0f);
}

// A sprite longer than the tables: they keep their bound, each record standing for more than a frame, and
// still every frame has its point, the path's own and its followers', moving on at every frame.
TEST(PathFollowingTest, ALongSpriteHasAPlaceOnThePathAtEveryFrame)
{
    constexpr int kFrames = 40000;
    std::vector<float> travel(kFrames + 1);
    // One percentage for each frame, not for each record, so the tables must pick the entry of the
    // frame a record stands for.
    for (int f = 0; f <= kFrames; ++f)
        travel[f] = 100.0f * float(f) / float(kFrames);
    const Built built = build({line({0, 0, 0}, {400, 0, 0})}, float(kFrames), travel);
    const PathTables& tables = built.tables;
    EXPECT_EQ(tables.timeCodeCount(), int(PathTables::kMaxFrames) + 1);
    EXPECT_EQ(tables.fineCount(), 30 * int(PathTables::kMaxFrames) + 1);
    EXPECT_TRUE(tables.coversFrame(kFrames));
    EXPECT_FALSE(tables.coversFrame(kFrames + 1));
    EXPECT_EQ(tables.fineIndexAtFrame(kFrames), tables.fineCount() - 1);
    // Outside the sprite the index falls outside the table and is not pulled back to its ends, so
    // a caller has to check the frame before using it.
    EXPECT_GE(tables.fineIndexAtFrame(kFrames + 1), tables.fineCount());
    EXPECT_LT(tables.fineIndexAtFrame(-1), 0);
    EXPECT_EQ(tables.frameAtRecord(tables.timeCodeCount() - 1), kFrames);
    EXPECT_NEAR(tables.link().back().length, 400.0, 0.05);
    double previous = -1.0;
    // Includes neighbours such as 38000 and 38001, whose places differ by only 400 / 40000 = 0.01.
    // The strict comparison below shows that a follower moves even between frames that share a
    // record step.
    for (int frame : {0, 18000, 35999, 36000, 36001, 38000, 38001, 39999, kFrames}) {
        const double expected = 400.0 * frame / kFrames;
        EXPECT_NEAR(tables.fine()[tables.fineIndexAtFrame(frame)].point[0], expected, 0.05) << frame;
        const std::optional<double> target = PathFollowing::targetLength(frame, kFrames, 0, 0, tables);
        ASSERT_TRUE(target) << frame;
        EXPECT_NEAR(*target, expected, 0.05) << frame;
        EXPECT_GT(*target, previous) << frame;
        previous = *target;
        EXPECT_NEAR(tables.linkAtFrame(frame).point[0], expected, 0.05) << frame;
    }
}

TEST(PathFollowingTest, LoopModesAtAndBeyondTheSpan)
{
    const Built built = build({line({0, 0, 0}, {100, 0, 0})}, 10.0f,
                              {0.0f, 10.0f, 20.0f, 30.0f, 40.0f, 50.0f, 60.0f, 70.0f, 80.0f, 90.0f, 100.0f});
    const PathTables& tables = built.tables;
    const auto length = [&](int t, int mode, int offset = 0) {
        return PathFollowing::targetLength(t, 10, offset, mode, tables);
    };
    // Past the span of 10 frames, mode 0 gives no place, mode 1 holds the end, and mode 2 starts
    // over: frame 11 acts as frame 1, at 10, and frame -3 as frame 7, at 70.
    EXPECT_FALSE(length(11, 0));
    EXPECT_NEAR(*length(11, 1), 100.0, 1.0);
    EXPECT_NEAR(*length(11, 2), 10.0, 1.0);
    EXPECT_NEAR(*length(-3, 2), 70.0, 1.0);
    // The offset shifts the place along the path, not the frame: -10 from the start wraps to 90,
    // whereas going back a whole span of 10 frames would give 0.
    EXPECT_NEAR(*length(0, 2, -10), 90.0, 1.0);
    EXPECT_FALSE(length(0, 0, -10));
    // A mode above the known ones acts as mode 2, and a negative one gives no place before the
    // start, as mode 0 would.
    EXPECT_NEAR(*length(5, 7), *length(5, 2), 1e-9);
    EXPECT_FALSE(length(-1, -3));
    // A span of no frames leaves nothing to wrap by, and the follower rests at the start.
    EXPECT_EQ(*PathFollowing::targetLength(4, 0, 0, 2, tables), 0.0);
    // The index names the first fine record that reaches the length, so the one before it must
    // still fall short.
    const int j = PathFollowing::fineIndex(50.0, tables);
    EXPECT_GE(tables.fine()[j].length, 50.0);
    EXPECT_LT(tables.fine()[j - 1].length, 50.0);
}
