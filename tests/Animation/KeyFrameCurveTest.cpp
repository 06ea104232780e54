/*
 * Checks key-frame curves from both ends: the per-frame values sampled from them, and the edits
 * that insert, remove, raise or merge keys. Keys are points with the frame as x and the value as
 * y, stored as a path whose first element is a MoveTo and whose later elements are lines or curves
 * ending at a key. Two builders feed the tests: one appends keys exactly as listed, the other goes
 * through the insertion under test and so gets its handles. The sampling helper fills its table
 * with a marker value first, so that frames left unwritten can be noticed. The last test reads a
 * stored curve back through an axis entry, where keys sharing a frame are merged.
 */
#include "Animation/KeyFrameCurve.h"
#include "Animation/AxisEntry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Key
{
    double x;
    double y;
};

// Joins the keys by lines in the order given, without sorting or merging. Keys sharing a frame
// therefore survive, which the sampling and settling cases need.
BezierPath straightCurve(const std::vector<Key>& keys)
{
    BezierPath curve = KeyFrameCurve::DefaultBezierPath();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i == 0)
            curve.appendMoveTo({keys[i].x, keys[i].y});
        else
            curve.appendLineTo({keys[i].x, keys[i].y});
    }
    return curve;
}

// A duration of n has n + 1 entries, frames 0 to n, so duration 0 still gives one. The filler is a
// value no test uses for a key; finding it in the result means the sampler skipped that frame.
std::vector<float> sampled(const BezierPath& curve, int duration)
{
    std::vector<float> table(duration + 1, -12345.0f);
    KeyFrameCurve::sample(curve, table);
    return table;
}

// Expected values are listed for chosen frames only; the test also requires the rest of the table
// to be finite.
struct SamplingCase
{
    const char* name;
    std::vector<Key> keys;
    int duration;
    // (local frame, expected value) pairs
    std::vector<std::pair<int, float>> expected;
};

class KeyFrameSampling : public ::testing::TestWithParam<SamplingCase>
{
};

TEST_P(KeyFrameSampling, GivesTheValuesOfEachFrame)
{
    const SamplingCase& c = GetParam();
    const std::vector<float> table = sampled(straightCurve(c.keys), c.duration);
    for (const auto& [frame, value] : c.expected)
        EXPECT_FLOAT_EQ(table[frame], value) << "frame " << frame;
    for (float v : table)
        EXPECT_TRUE(std::isfinite(v));
}

// Frames between keys follow the line: in the first case frame 15 is halfway from 10 to 20 and
// gets 50. In the last case the line rises 50 per frame from x = -0.5, giving 25 at frame 0 and 75
// at frame 1, and frame 2 lies past the key at 1.5 and holds 100. The zero-width case lists no
// value for frame 10, which just has to be finite.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyFrameSampling,
    ::testing::Values(SamplingCase{"TwoKeysHoldAndInterpolate",
                                   {{10, 0}, {20, 100}},
                                   30,
                                   {{0, 0}, {9, 0}, {10, 0}, {15, 50}, {19, 90}, {20, 100}, {30, 100}}},
                      SamplingCase{
                          "FirstKeyAfterTheEnd", {{40, 7}, {60, 100}}, 30, {{0, 7}, {15, 7}, {30, 7}}},
                      SamplingCase{"AllKeysBeforeZero", {{-40, 3}, {-10, 9}}, 30, {{0, 9}, {30, 9}}},
                      SamplingCase{"SingleKey", {{12, 42}}, 20, {{0, 42}, {20, 42}}},
                      SamplingCase{"KeyOnTheLastFrameGetsItsOwnValue",
                                   {{0, 0}, {10, 10}, {20, 0}},
                                   20,
                                   {{5, 5}, {10, 10}, {15, 5}, {20, 0}}},
                      SamplingCase{"ZeroWidthSegmentStaysFinite",
                                   {{0, 0}, {10, 10}, {10, 50}, {20, 50}},
                                   20,
                                   {{0, 0}, {5, 5}, {20, 50}}},
                      SamplingCase{"DurationZeroHasOneEntry", {{0, 1}, {10, 11}}, 0, {{0, 1}}},
                      // A bar scaled leaves keys between frames; the frame of the first key holds its value
                      // rather than the first segment's, followed back beyond the key.
                      SamplingCase{"FrameOfAFirstKeyLaterInItHoldsTheKey",
                                   {{10.5, 0}, {11, 1000}, {20, 1000}},
                                   20,
                                   {{9, 0}, {10, 0}, {11, 1000}, {20, 1000}}},
                      SamplingCase{"FirstKeyBeforeZeroWithinFrameZeroHoldsNothing",
                                   {{-0.5, 0}, {1.5, 100}},
                                   3,
                                   {{0, 25}, {1, 75}, {2, 100}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The handles are symmetric, so the middle of the curve is (0 + 3 * 25 + 3 * 75 + 100) / 8 = 50 in
// x and 400 / 8 = 50 in y. The tolerance is there because the sampler follows straight pieces
// rather than the exact curve.
TEST(KeyFrameCurveSampling, CubicSegmentFollowsTheCurveBetweenItsKeys)
{
    BezierPath curve = KeyFrameCurve::DefaultBezierPath();
    curve.appendMoveTo({0, 0});
    curve.appendCurveTo({25, 0}, {75, 100}, {100, 100});
    const std::vector<float> table = sampled(curve, 100);
    EXPECT_FLOAT_EQ(table[0], 0.0f);
    EXPECT_NEAR(table[50], 50.0f, 0.5f);
    EXPECT_FLOAT_EQ(table[100], 100.0f);
    for (int i = 1; i <= 100; ++i)
        EXPECT_GE(table[i], table[i - 1]) << "a rising curve never falls, frame " << i;
}

// 1e300 fits neither an int nor a float, so positions must be limited before they become table
// indexes and values before they are stored.
TEST(KeyFrameCurveSampling, HugeCoordinatesOfOutsideDataNeitherOverflowNorWriteOutsideTheTable)
{
    const std::vector<float> table = sampled(straightCurve({{-1e300, -1e300}, {1e300, 1e300}}), 10);
    for (float v : table)
        EXPECT_TRUE(std::isfinite(v));
}

// Builds the curve by inserting one key after another, so segments are curves with the handles
// that insertion chooses.
BezierPath keysAt(std::initializer_list<Key> keys)
{
    BezierPath curve = KeyFrameCurve::DefaultBezierPath();
    for (const Key& key : keys)
        KeyFrameCurve::InsertPoint({key.x, key.y}, curve);
    return curve;
}

// The gaps on both sides of frame 30 are 20 frames, so each handle is 5 long: 15 and 25 before the
// new key, 35 and 45 after it. Handles are level with their own key, and the segment that once ran
// from 10 to 50 is rebuilt as two.
TEST(KeyFrameCurveInsert, NewKeyBetweenTwoGetsQuarterGapHandlesOnBothSides)
{
    BezierPath curve = keysAt({{10, 0}, {50, 8}});
    KeyFrameCurve::InsertPoint({30, 4}, curve);
    ASSERT_EQ(curve.elementCount(), 3);
    const auto& newSegment = curve.elementAt(1);
    EXPECT_EQ(newSegment.type, BezierPath::ElementType::CurveTo);
    EXPECT_EQ(newSegment.points[0], QPointF(15, 0));
    EXPECT_EQ(newSegment.points[1], QPointF(25, 4));
    EXPECT_EQ(newSegment.points[2], QPointF(30, 4));
    const auto& following = curve.elementAt(2);
    EXPECT_EQ(following.points[0], QPointF(35, 4));
    EXPECT_EQ(following.points[1], QPointF(45, 8));
}

// A quarter of the 200-frame gap is 50, which puts the handles at 50 and 150.
TEST(KeyFrameCurveInsert, HandlesOfKeysFarApartAreFiftyFramesLong)
{
    BezierPath curve = keysAt({{0, 0}, {200, 1}});
    EXPECT_EQ(curve.elementAt(1).points[0], QPointF(50, 0));
    EXPECT_EQ(curve.elementAt(1).points[1], QPointF(150, 1));
}

TEST(KeyFrameCurveInsert, ReplacingAMiddleKeyKeepsTheIncomingHandleOfTheNext)
{
    BezierPath curve = keysAt({{0, 0}, {40, 4}, {80, 8}});
    // Moves the handle arriving at the key on 80 away from its default of (70, 8), so that a
    // rebuilt handle could be told from a kept one.
    BezierPath::Element next = curve.elementAt(2);
    next.points[1] = QPointF(77, 9);
    curve.setAssociatedPointsAtIndex(next.points, 2);
    KeyFrameCurve::InsertPoint({40, 6}, curve);
    ASSERT_EQ(curve.elementCount(), 3);
    EXPECT_EQ(KeyFrameCurve::keyPoint(curve, 1), QPointF(40, 6));
    EXPECT_EQ(curve.elementAt(2).points[1], QPointF(77, 9));
    // The handle leaving the replaced key does follow it: a quarter of 40 frames on, at the new
    // height of 6.
    EXPECT_EQ(curve.elementAt(2).points[0], QPointF(50, 6));
}

// The path must still open with a MoveTo, so the new key takes that place and the old first key
// becomes the end of a segment.
TEST(KeyFrameCurveInsert, KeyBeforeTheFirstBecomesTheStart)
{
    BezierPath curve = keysAt({{20, 2}, {40, 4}});
    KeyFrameCurve::InsertPoint({0, 1}, curve);
    ASSERT_EQ(curve.elementCount(), 3);
    EXPECT_EQ(curve.elementAt(0).type, BezierPath::ElementType::MoveTo);
    EXPECT_EQ(KeyFrameCurve::keyPoint(curve, 0), QPointF(0, 1));
    EXPECT_EQ(KeyFrameCurve::keyPoint(curve, 1), QPointF(20, 2));
}

TEST(KeyFrameCurveInsert, StraightSegmentWhenAskedFor)
{
    BezierPath curve = keysAt({{0, 0}});
    KeyFrameCurve::InsertPoint({10, 1}, curve, KeyFrameCurve::SegmentKind::Line);
    EXPECT_EQ(curve.elementAt(1).type, BezierPath::ElementType::LineTo);
}

TEST(KeyFrameCurveRemove, RemovingKeysKeepsTheCurveForm)
{
    BezierPath curve = keysAt({{0, 0}, {10, 1}, {20, 2}});
    // No key lies on frame 5, so nothing is removed and the result says so.
    EXPECT_FALSE(KeyFrameCurve::RemovePoint({5, 0}, curve));
    ASSERT_TRUE(KeyFrameCurve::RemovePoint({0, 0}, curve));
    ASSERT_EQ(curve.elementCount(), 2);
    EXPECT_EQ(curve.elementAt(0).type, BezierPath::ElementType::MoveTo);
    EXPECT_EQ(KeyFrameCurve::keyPoint(curve, 0), QPointF(10, 1));
    // Keys are found by whole frame: 20.7 falls within frame 20 and removes the key there. The y
    // of the point plays no part, being 0 here while the key has 2.
    ASSERT_TRUE(KeyFrameCurve::RemovePoint({20.7, 0}, curve));
    ASSERT_EQ(curve.elementCount(), 1);
    EXPECT_EQ(KeyFrameCurve::keyPoint(curve, 0), QPointF(10, 1));
}

TEST(KeyFrameCurveRemove, MiddleKeyHandsItsOutgoingHandleOffsetToThePreviousKey)
{
    BezierPath curve = keysAt({{0, 0}, {40, 4}, {80, 8}});
    const QPointF outgoing = curve.elementAt(2).points[0];
    ASSERT_TRUE(KeyFrameCurve::RemovePoint({40, 4}, curve));
    ASSERT_EQ(curve.elementCount(), 2);
    // The removed key's outgoing handle was (50, 4), an offset of (10, 0) from the key. Set on the
    // previous key at (0, 0), it becomes (10, 0).
    EXPECT_EQ(curve.elementAt(1).points[0], outgoing + QPointF(0, 0) - QPointF(40, 4));
}

// A key's handles lie in two elements: the arriving one beside the key, the leaving one in the
// next element. All three heights go from 4 to 14, while the handle leaving the previous key stays
// at 0.
TEST(KeyFrameCurveRaise, RaisesTheKeyWithBothHandles)
{
    BezierPath curve = keysAt({{0, 0}, {40, 4}, {80, 8}});
    KeyFrameCurve::raiseKey(curve, 1, 10);
    EXPECT_EQ(curve.elementAt(1).points[1].y(), 14);
    EXPECT_EQ(curve.elementAt(1).points[2].y(), 14);
    EXPECT_EQ(curve.elementAt(2).points[0].y(), 14);
    EXPECT_EQ(curve.elementAt(1).points[0].y(), 0);
}

// Keys of a stranger's curve that share a frame settle into one: the frame's key is the last of them, reached
// as the first was.
TEST(KeyFrameCurveSettle, KeysSharingAFrameBecomeOneAtTheLastOfThem)
{
    struct Case
    {
        const char* name;
        std::vector<Key> keys;
        std::vector<Key> settled;
    };
    // Sharing goes by whole frame, so 5 and 5.5 are one frame, as are 9 and 9.9. The key that
    // stays keeps its exact x.
    const std::vector<Case> cases = {
        {"middle run", {{0, 1}, {5, 2}, {5, 8}, {5.5, 3}, {10, 0}}, {{0, 1}, {5.5, 3}, {10, 0}}},
        {"first keys", {{2, 1}, {2, 4}, {8, 0}}, {{2, 4}, {8, 0}}},
        {"last keys", {{0, 0}, {9, 1}, {9.9, 7}}, {{0, 0}, {9.9, 7}}},
        {"all on one frame", {{3, 1}, {3, 2}, {3, 3}}, {{3, 3}}},
        {"none shared", {{0, 0}, {1, 1}, {2, 0}}, {{0, 0}, {1, 1}, {2, 0}}},
    };
    for (const Case& c : cases) {
        BezierPath curve = straightCurve(c.keys);
        // The result tells whether any key was merged, here read from the change in the number of
        // keys.
        EXPECT_EQ(KeyFrameCurve::settleKeysSharingFrames(curve), c.keys.size() != c.settled.size()) << c.name;
        ASSERT_EQ(curve.elementCount(), int(c.settled.size())) << c.name;
        for (size_t i = 0; i < c.settled.size(); ++i)
            EXPECT_EQ(KeyFrameCurve::keyPoint(curve, int(i)), QPointF(c.settled[i].x, c.settled[i].y))
                << c.name << " key " << i;
        EXPECT_EQ(curve.elementAt(0).type, BezierPath::ElementType::MoveTo) << c.name;
        EXPECT_TRUE(KeyFrameCurve::keepsWithinKeys(curve)) << c.name;
        EXPECT_FALSE(KeyFrameCurve::settleKeysSharingFrames(curve)) << c.name << ": settled once for all";
    }
}

// The keys at 40 and 40.6 share a frame. The short curve between them goes, and the segments on
// either side have to keep their shape at the merged key.
TEST(KeyFrameCurveSettle, ACurvedSegmentKeepsItsHandlesAtTheSettledKey)
{
    BezierPath curve = keysAt({{0, 0}, {40, 4}});
    curve.appendCurveTo({40.2, 4}, {40.5, 9}, {40.6, 10});
    curve.appendCurveTo({50, 10}, {70, 0}, {80, 0});
    const BezierPath::Element outgoing = curve.elementAt(3);
    ASSERT_TRUE(KeyFrameCurve::settleKeysSharingFrames(curve));
    ASSERT_EQ(curve.elementCount(), 3);
    const BezierPath::Element incoming = curve.elementAt(1);
    EXPECT_EQ(incoming.points[2], QPointF(40.6, 10));
    // The arriving handle was (30, 4), 10 frames before the key at 40. It keeps that offset from
    // the merged key and so lies at (30.6, 10).
    EXPECT_EQ(incoming.points[1] - incoming.points[2], QPointF(-10, 0));
    EXPECT_EQ(curve.elementAt(2), outgoing);
    // One key at the frame: removing it leaves none there, and the table is filled everywhere.
    ASSERT_TRUE(KeyFrameCurve::RemovePoint({40, 0}, curve));
    // Had both keys stayed in the curve, one removal would have left the other on frame 40.
    EXPECT_EQ(KeyFrameCurve::keyElementAtFrame(curve, 40), -1);
    for (float value : sampled(curve, 100))
        EXPECT_TRUE(std::isfinite(value) && value != -12345.0f);
}

// A document's curve is settled as it is read, the same way every time.
TEST(KeyFrameCurveSettle, ReadingACurveSettlesItsKeys)
{
    const BezierPath stored = straightCurve({{0, 1}, {5, 2}, {5, 8}, {10, 0}});
    const std::optional<AxisEntry> read = AxisEntry::fromValue(stored.toValue(), nullptr);
    ASSERT_TRUE(read && read->curve());
    EXPECT_EQ(*read->curve(), straightCurve({{0, 1}, {5, 8}, {10, 0}}));
    // Frame 5 shows the last of its keys. In an unsettled curve the segment arriving at the first
    // of them would have filled the frame with 2.
    EXPECT_EQ(sampled(*read->curve(), 10)[5], 8.0f);
}

} // namespace
