/*
 * Checks the calculations behind the curve window through static functions, with no window or
 * document open. They cover whether a click hits a curve, which parameters a key press shows,
 * where ruler clicks and dragged markers land, and how stored colour tables are read. Each result
 * depends only on the arguments, so the tests share no state and can run in any order.
 */
#include "Animation/CurveColorTables.h"
#include "Animation/CurveHitTest.h"
#include "Animation/CurveRulerMarkers.h"
#include "Animation/CurveVisibilityShortcuts.h"
#include "Platform/Geometry/BezierPath.h"
#include "Platform/PropertyList/Archive.h"

#include <gtest/gtest.h>

namespace {

TEST(CurveHitTest, AClickWithinTwoUnitsOfTheCurveHitsIt)
{
    BezierPath curve;
    curve.appendMoveTo({0, 0});
    curve.appendCurveTo({30, 0}, {70, 100}, {100, 100});
    curve.appendLineTo({200, 100});
    // The midpoint of the first segment is exactly (50, 50). On the flat segment at 100, a click
    // at 101.5 is 1.5 away and hits, while 103 is 3 away and misses. A click 5 units past the last
    // key misses too, so the line is not extended.
    EXPECT_TRUE(CurveHitTest::BezierContainsPoint(curve, {50, 50}));
    EXPECT_TRUE(CurveHitTest::BezierContainsPoint(curve, {150, 101.5}));
    EXPECT_FALSE(CurveHitTest::BezierContainsPoint(curve, {150, 103}));
    EXPECT_FALSE(CurveHitTest::BezierContainsPoint(curve, {50, 60}));
    EXPECT_FALSE(CurveHitTest::BezierContainsPoint(curve, {205, 100}));
    // A single key has no segment to hit.
    BezierPath single;
    single.appendMoveTo({10, 10});
    EXPECT_FALSE(CurveHitTest::BezierContainsPoint(single, {10, 10}));
}

TEST(CurveVisibilityShortcuts, KeysShowTheirParameterRanges)
{
    using Range = std::optional<std::pair<int, int>>;
    const CurveModifiers plain;
    const CurveModifiers shift{false, false, false, true};
    const CurveModifiers control{false, false, true, false};
    const CurveModifiers option{false, true, false, false};
    const CurveModifiers controlShift{false, false, true, true};
    const struct
    {
        QString text;
        QChar letter;
        CurveModifiers modifiers;
        // First and last parameter index, both included, so a single parameter is a pair of equal
        // numbers. No value means the key shows nothing.
        Range expected;
    } cases[] = {
        {"a", 'A', plain, std::make_pair(0, 16)},
        {"r", 'R', plain, std::make_pair(3, 5)},
        {"s", 'S', plain, std::make_pair(6, 8)},
        {"c", 'C', plain, std::make_pair(9, 11)},
        {"X", 'X', shift, std::make_pair(9, 9)},
        {"y", 'Y', control, std::make_pair(4, 4)},
        {"z", 'Z', option, std::make_pair(8, 8)},
        {"x", 'X', controlShift, std::make_pair(3, 3)},
        {"p", 'P', plain, std::make_pair(0, 2)},
        {"q", 'Q', plain, std::make_pair(0, 5)},
        {"f", 'F', plain, std::make_pair(15, 15)},
        {"v", 'V', plain, std::make_pair(16, 16)},
        {"m", 'M', plain, std::nullopt},
        {"P", 'P', shift, std::nullopt},
        {"a", 'A', {true, false, false, false}, std::nullopt},
    };
    // Modifiers pick the group in which X, Y or Z names one parameter: shift the one from 9,
    // control the one from 3, option the one from 6. So control with Y gives 3 + 1 = 4. Control
    // wins when shift is held as well, and command with A gives no range.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CurveVisibilityShortcuts::rangeForKey(c.text, c.letter, c.modifiers))
            << c.text.toStdString();
}

TEST(CurveRulerMarkers, AClickSetsTheAbsoluteFrameWithinTheSprite)
{
    // A sprite starting at frame 100 lasting 200 frames: the ruler's origin offset is -100.
    EXPECT_EQ(130, CurveRulerMarkers::frameOfClick(30.7, 200, -100));
    // The click is held to 0 to 200 before the start frame is added, so 450 gives 200 + 100 = 300
    // and -20 gives 100.
    EXPECT_EQ(300, CurveRulerMarkers::frameOfClick(450, 200, -100));
    EXPECT_EQ(100, CurveRulerMarkers::frameOfClick(-20, 200, -100));
}

TEST(CurveRulerMarkers, TheTimeMarkerSnapsToAKeyFrameWithinSixFramesWithControl)
{
    const std::vector<int> markers{40, 200};
    const CurveModifiers control{false, false, true, false};
    // The fraction is dropped before measuring: 46.9 counts as 46, which is 6 from the key frame
    // at 40 and snaps, while 47.2 counts as 47, which is 7 away and stays.
    EXPECT_EQ(40, CurveRulerMarkers::timeMarkerLocation(46.9, control, markers, true));
    EXPECT_EQ(47, CurveRulerMarkers::timeMarkerLocation(47.2, control, markers, true));
    // Frame 34 is also 6 away from 40, but the last argument is false and turns the snapping off.
    EXPECT_EQ(34, CurveRulerMarkers::timeMarkerLocation(34, control, markers, false));
    // Command cuts 47 down to the ten below it; the key frame at 40 plays no part, being 7 frames
    // away.
    EXPECT_EQ(40, CurveRulerMarkers::timeMarkerLocation(47, {true, false, false, false}, markers, true));
    EXPECT_EQ(0, CurveRulerMarkers::timeMarkerLocation(-12, {}, markers, true));
}

TEST(CurveRulerMarkers, AKeyFrameMarkerStaysInsideTheSpanAndOneFrameClearOfEveryOtherKeyFrame)
{
    const struct
    {
        double location;
        bool command;
        int frame;
        // Includes the dragged marker's own frame, which must not count as a neighbour.
        std::vector<int> keyFrames;
        int expected;
    } cases[] = {
        {75, false, 40, {20, 40, 60}, 59},
        {3, false, 40, {20, 40, 60}, 21},
        {-9, false, 40, {40, 60}, 0},
        {420, false, 40, {20, 40}, 300},
        {57, true, 40, {20, 40}, 50},
        // Key frames outside the span go no further out, and the span pulls none past a neighbour.
        {10, false, -5, {-5, -1, 100}, -2},
        {-30, false, -5, {-5, -1, 100}, -5},
        {400, false, 350, {100, 350}, 350},
        {60, false, 350, {100, 350}, 101},
    };
    for (const auto& c : cases) {
        // The range comes from the frame where the drag began. From 40 between 20 and 60 it is 21
        // to 59, and with no neighbour on a side it ends at 0 or 300. A marker that starts outside
        // the span widens it to its own frame: from -5 with a neighbour at -1 the range is -5 to
        // -2, and from 350 with one at 100 it is 101 to 350.
        const CurveRulerMarkers::KeyFrameRange range =
            CurveRulerMarkers::keyFrameMarkerRange(c.frame, 300, c.keyFrames);
        EXPECT_EQ(c.expected, CurveRulerMarkers::keyFrameMarkerLocation(c.location, c.command, range))
            << c.location << " from " << c.frame;
    }
}

TEST(CurveColorTables, StoredTablesArePaddedAndDamagedOnesReplacedByTheBuiltInTable)
{
    const std::vector<RGBAColor> builtIn = CurveColorTables::CreateBezierColorsArray();
    ASSERT_EQ(76u, builtIn.size());
    EXPECT_EQ((RGBAColor{1, 0, 0, 1}), builtIn[73]);
    EXPECT_EQ((RGBAColor{1, 1, 1, 1}), builtIn[15]);

    const RGBAColor teal{0, 0.5f, 0.5f, 1};
    const std::vector<RGBAColor> stored =
        CurveColorTables::anySpriteColorsFromArchive(CurveColorTables::archive({teal, teal}));
    ASSERT_EQ(76u, stored.size());
    EXPECT_EQ(teal, stored[1]);
    // Index 2 is the first place past the two stored colours. Missing places are filled with mid
    // grey, not with the colours of the built-in table.
    EXPECT_EQ((RGBAColor{0.5f, 0.5f, 0.5f, 1}), stored[2]);

    // A readable list that holds no colours counts as damaged: it gives the built-in table and not
    // 76 greys.
    for (const QByteArray& damaged : {QByteArray("junk"), Archive::archive(ValueArray{}),
                                      Archive::archive(ValueArray{1, 2}), QByteArray()})
        EXPECT_EQ(builtIn, CurveColorTables::anySpriteColorsFromArchive(damaged));
    // Sprite light colours fall back to a built-in table of their own.
    EXPECT_EQ(CurveColorTables::CreateBezierColorsForSpriteLightArray(),
              CurveColorTables::spriteLightColorsFromArchive(QByteArray()));
}

} // namespace
