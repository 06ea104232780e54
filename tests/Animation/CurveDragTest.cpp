/*
 * Drags keys and handles of small curves kept in memory and checks where the points end up. A drag
 * object gets pointers to the curves when it is built, together with the spot where the mouse took
 * hold; dragTo then writes into those curves, and the tests read the result back through
 * CurveSpotEdit. The curves therefore have to outlive the drag. Two parameterized suites cover the
 * limits on a key and the answer of the opposite handle, and single tests cover typed values,
 * selections of several keys, handle modes and snapping.
 */
#include "Animation/CurveHandleDrag.h"
#include "Animation/CurveKeyDrag.h"
#include "Animation/CurveSpotEdit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Side = CurveSpotEdit::Side;

// Keys at (0, 0), (100, 50) and (200, 0), joined by curves whose handles lie a quarter of the way along.
BezierPath threeKeys(double middleValue = 50.0)
{
    // Both handles of the middle key take middleValue too, so they lie level with it at 75 and
    // 125, 25 frames to either side.
    BezierPath curve;
    curve.appendMoveTo({0, 0});
    curve.appendCurveTo({25, 0}, {75, middleValue}, {100, middleValue});
    curve.appendCurveTo({125, middleValue}, {175, 0}, {200, 0});
    return curve;
}

// The four flags stand for command, option, control and shift in that order, so {false, false,
// false, true} is shift alone.
CurveModifiers none()
{
    return {};
}

struct KeyDragCase
{
    // More than a label: a name starting with "span" makes the test drag the wide curve instead of
    // the three-key one.
    const char* name;
    // The axis decides the value limits: 15 is held to 0 to 100, 16 stops at 255, and 0 lets a
    // value of 4000 through.
    int axis;
    QPointF mouse;
    CurveModifiers modifiers;
    QPointF expected;
};

class KeyDragLimits : public ::testing::TestWithParam<KeyDragCase>
{
};

// The middle key is grabbed exactly on its point, so the mouse position is where it goes unless held back.
TEST_P(KeyDragLimits, MiddleKeyLandsWhereTheRulesSay)
{
    const KeyDragCase& c = GetParam();
    BezierPath curve = threeKeys();
    BezierPath wide;
    wide.appendMoveTo({-500, 0});
    wide.appendCurveTo({-400, 0}, {-100, 50}, {100, 50});
    wide.appendCurveTo({300, 50}, {900, 0}, {1000, 0});
    // The neighbours of the wide curve are far away, so only the value and span limits hold the key.
    BezierPath& dragged = std::string(c.name).rfind("span", 0) == 0 ? wide : curve;
    // The list names curve, axis and key index for each selected key, and the 0 after it says
    // which entry the mouse holds. The 300 is the duration that ends the span, so a drag to 900
    // stops at 300.
    CurveKeyDrag drag({{&dragged, c.axis, 1}}, 0, QPointF(100, 50), c.modifiers, 300);
    drag.dragTo(c.mouse, c.modifiers);
    EXPECT_EQ(CurveSpotEdit::spotPoint(dragged, 1), c.expected) << c.name;
}

// A neighbour keeps the key one frame away: with keys at 0 and 200 it stays within 1 to 199.
// Command cuts both coordinates to tens towards zero, so (113, -25) gives (110, -20). Shift keeps
// the coordinate that moved less: from (100, 50), a move of (10, 40) keeps time 100 and a move of
// (40, 10) keeps value 50. The names become part of the test names, so they must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyDragLimits,
    ::testing::Values(
        KeyDragCase{"fade_stops_at_100", 15, {100, 140}, none(), {100, 100}},
        KeyDragCase{"fade_stops_at_0", 15, {100, -40}, none(), {100, 0}},
        KeyDragCase{"volume_stops_at_255", 16, {100, 400}, none(), {100, 255}},
        KeyDragCase{"other_values_are_free", 0, {100, 4000}, none(), {100, 4000}},
        KeyDragCase{"span_stops_at_0", 0, {-80, 50}, none(), {0, 50}},
        KeyDragCase{"span_stops_at_duration", 0, {900, 50}, none(), {300, 50}},
        KeyDragCase{"neighbour_stops_before_next_key", 0, {260, 50}, none(), {199, 50}},
        KeyDragCase{"neighbour_stops_after_previous_key", 0, {-30, 50}, none(), {1, 50}},
        KeyDragCase{"command_snaps_towards_zero", 0, {113, -25}, {true, false, false, false}, {110, -20}},
        KeyDragCase{"shift_keeps_time_on_a_steep_drag", 0, {110, 90}, {false, false, false, true}, {100, 90}},
        KeyDragCase{
            "shift_keeps_value_on_a_flat_drag", 0, {140, 60}, {false, false, false, true}, {140, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

// The curve window's field parses "nan" and "inf" as numbers: a key never takes them, since a curve with such
// a key samples to nothing and is saved so.
TEST(CurveKeyDrag, ATypedValueIsFiniteAndWithinItsParameter)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // Infinity is refused just as NaN is, even on axis 15, where clamping could have turned it
    // into a limit.
    EXPECT_EQ(CurveKeyDrag::typedValue(0, std::nan("")), std::nullopt);
    EXPECT_EQ(CurveKeyDrag::typedValue(0, infinity), std::nullopt);
    EXPECT_EQ(CurveKeyDrag::typedValue(15, -infinity), std::nullopt);
    // Finite numbers are clamped instead of refused: axis 0 to a billion either way, the other two
    // to their own upper limits.
    EXPECT_EQ(CurveKeyDrag::typedValue(0, 1e30), 1e9);
    EXPECT_EQ(CurveKeyDrag::typedValue(0, -1e30), -1e9);
    EXPECT_EQ(CurveKeyDrag::typedValue(0, -250.5), -250.5);
    EXPECT_EQ(CurveKeyDrag::typedValue(15, 140), 100);
    EXPECT_EQ(CurveKeyDrag::typedValue(16, 300), 255);
}

TEST(CurveKeyDrag, SelectedKeysOnTwoCurvesMoveTogetherAndOnlyTheDraggedOneIsClamped)
{
    BezierPath fade = threeKeys(90);
    BezierPath position = threeKeys(90);
    // The 1 after the list makes the fade key the one held by the mouse; the position key only
    // follows.
    CurveKeyDrag drag({{&position, 0, 1}, {&fade, 15, 1}}, 1, QPointF(100, 90), none(), 300);
    drag.dragTo({110, 130}, none());
    // The mouse asks for 130 but the fade stops at 100, so the shared offset becomes (10, 10). The
    // position key takes that offset, not the mouse's 40, and goes from 90 to 100.
    EXPECT_EQ(CurveSpotEdit::spotPoint(fade, 1), QPointF(110, 100));
    EXPECT_EQ(CurveSpotEdit::spotPoint(position, 1), QPointF(110, 100));

    // The second drag starts where the first left both keys, hence the grab point (110, 100). Now
    // the position key leads.
    CurveKeyDrag other({{&position, 0, 1}, {&fade, 15, 1}}, 0, QPointF(110, 100), none(), 300);
    other.dragTo({110, 150}, none());
    EXPECT_EQ(CurveSpotEdit::spotPoint(position, 1), QPointF(110, 150));
    // The fade key follows by the full 50 and passes its own limit of 100, because limits are
    // applied to the held key alone.
    EXPECT_EQ(CurveSpotEdit::spotPoint(fade, 1), QPointF(110, 150));
    EXPECT_EQ((std::vector<int>{0, 15}), other.axes());
}

TEST(CurveKeyDrag, AKeyMovingWithItsSelectedNeighbourIsNotHeldByIt)
{
    BezierPath curve = threeKeys();
    CurveKeyDrag drag({{&curve, 0, 1}, {&curve, 0, 2}}, 0, QPointF(100, 50), none(), 1000);
    // Both keys move by the same (50, 0), so the gap of 100 frames between them is kept.
    drag.dragTo({150, 50}, none());
    EXPECT_EQ(CurveSpotEdit::spotPoint(curve, 1), QPointF(150, 50));
    EXPECT_EQ(CurveSpotEdit::spotPoint(curve, 2), QPointF(250, 0));
}

TEST(CurveKeyDrag, HandlesFollowTheKeyWithoutOptionAndKeepTheirFractionWithIt)
{
    BezierPath plain = threeKeys();
    CurveKeyDrag follow({{&plain, 0, 1}}, 0, QPointF(100, 50), none(), 300);
    // The key moves by (40, 10) and both handles shift by the same amount: 75 becomes 115 and 125
    // becomes 165.
    follow.dragTo({140, 60}, none());
    EXPECT_EQ(CurveSpotEdit::handlePoint(plain, 1, Side::Incoming), QPointF(115, 60));
    EXPECT_EQ(CurveSpotEdit::handlePoint(plain, 1, Side::Outgoing), QPointF(165, 60));

    BezierPath halfway = threeKeys();
    CurveSpotEdit::setHandlePoint(halfway, 1, Side::Incoming, {50, 50});
    const CurveModifiers option{false, true, false, false};
    CurveKeyDrag keep({{&halfway, 0, 1}}, 0, QPointF(100, 50), option, 300);
    // With option a handle keeps its share of the distance to the neighbouring key, while its
    // value still follows the key. The incoming handle goes to half of 160, which is 80, and the
    // outgoing one to 160 plus a quarter of the remaining 40, which is 170.
    keep.dragTo({160, 70}, option);
    EXPECT_EQ(CurveSpotEdit::handlePoint(halfway, 1, Side::Incoming), QPointF(80, 70));
    EXPECT_DOUBLE_EQ(CurveSpotEdit::handleFactor(halfway, 1, Side::Incoming), 0.5);
    // The outgoing handle sat a quarter of the way to the next key and stays so.
    EXPECT_DOUBLE_EQ(CurveSpotEdit::handlePoint(halfway, 1, Side::Outgoing).x(), 170.0);
}

TEST(CurveSpotEdit, ModeZeroCollapsesBothHandlesAndModeThreeBringsThemBackFiftyFramesAway)
{
    BezierPath curve = threeKeys();
    CurveSpotEdit::ChangeSpotHandles(curve, 1, 0);
    EXPECT_TRUE(CurveSpotEdit::isCollapsed(curve, 1, Side::Incoming));
    EXPECT_TRUE(CurveSpotEdit::isCollapsed(curve, 1, Side::Outgoing));
    // A collapsed handle lies on its key and cannot be dragged; a mode change has to bring it out
    // first.
    EXPECT_FALSE(CurveHandleDrag::canDrag(curve, 1, Side::Incoming));

    // The handles come back level with the key and 50 frames away, not at the 25 they had before
    // collapsing.
    CurveSpotEdit::ChangeSpotHandles(curve, 1, 3);
    EXPECT_EQ(CurveSpotEdit::handlePoint(curve, 1, Side::Incoming), QPointF(50, 50));
    EXPECT_EQ(CurveSpotEdit::handlePoint(curve, 1, Side::Outgoing), QPointF(150, 50));

    // Mode 1 keeps the incoming handle out and collapses only the outgoing one.
    CurveSpotEdit::ChangeSpotHandles(curve, 1, 1);
    EXPECT_FALSE(CurveSpotEdit::isCollapsed(curve, 1, Side::Incoming));
    EXPECT_TRUE(CurveSpotEdit::isCollapsed(curve, 1, Side::Outgoing));
    // The first key has no incoming handle, the last none outgoing: nothing to change there.
    CurveSpotEdit::ChangeSpotHandles(curve, 0, 3);
    EXPECT_FALSE(CurveSpotEdit::hasHandle(curve, 0, Side::Incoming));
    // This handle was already out, so mode 3 leaves it at 25 instead of placing it 50 frames away.
    EXPECT_EQ(CurveSpotEdit::handlePoint(curve, 0, Side::Outgoing), QPointF(25, 0));
}

struct HandleDragCase
{
    const char* name;
    CurveModifiers modifiers;
    // The incoming handle starts at (75, 50), 25 away from its key.
    QPointF expectedIncoming;
};

class HandleDragTwin : public ::testing::TestWithParam<HandleDragCase>
{
};

// The outgoing handle of the middle key (at 125, 50) is dragged to (100, 80): straight above the key, 30
// away.
TEST_P(HandleDragTwin, IncomingHandleAnswersAnOutgoingDrag)
{
    const HandleDragCase& c = GetParam();
    BezierPath curve = threeKeys();
    CurveHandleDrag drag({{&curve, 0, 1}}, 0, Side::Outgoing, QPointF(125, 50), 300, 1.0);
    ASSERT_TRUE(drag.dragTo({100, 80}, c.modifiers));
    EXPECT_EQ(CurveSpotEdit::handlePoint(curve, 1, Side::Outgoing), QPointF(100, 80));
    const QPointF incoming = CurveSpotEdit::handlePoint(curve, 1, Side::Incoming);
    EXPECT_NEAR(incoming.x(), c.expectedIncoming.x(), 1e-9) << c.name;
    EXPECT_NEAR(incoming.y(), c.expectedIncoming.y(), 1e-9) << c.name;
}

// With no modifier the incoming handle turns to point straight down but keeps its length of 25,
// giving 50 - 25 = 25. Option gives it the dragged handle's length of 30 as well, so it lands at
// 20. Control leaves it at (75, 50).
INSTANTIATE_TEST_SUITE_P(
    Cases, HandleDragTwin,
    ::testing::Values(HandleDragCase{"opposite_at_its_own_length", {}, {100, 25}},
                      HandleDragCase{"option_mirrors", {false, true, false, false}, {100, 20}},
                      HandleDragCase{"control_leaves_it", {false, false, true, false}, {75, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CurveHandleDrag, CommandOptionSnapsToFifteenDegreesWithTheGuideAndLabel)
{
    BezierPath curve = threeKeys();
    const CurveModifiers guide{true, true, false, false};
    CurveHandleDrag drag({{&curve, 0, 1}}, 0, Side::Outgoing, QPointF(125, 50), 300, 2.0);

    // 45.5 degrees truncates to 45: snapped onto the diagonal at the same distance.
    const double r = 20.0;
    const double a = 45.5 * M_PI / 180.0;
    ASSERT_TRUE(drag.dragTo(QPointF(100 + r * std::cos(a), 50 + r * std::sin(a)), guide));
    const QPointF handle = CurveSpotEdit::handlePoint(curve, 1, Side::Outgoing);
    // Equal offsets from the key at (100, 50) mean exactly 45 degrees; the next check shows that
    // snapping turned the handle without changing its length.
    EXPECT_NEAR(handle.x() - 100, handle.y() - 50, 1e-6);
    EXPECT_NEAR(std::hypot(handle.x() - 100, handle.y() - 50), r, 1e-6);
    EXPECT_TRUE(drag.angleGuide().shown);
    EXPECT_EQ(drag.angleGuide().label, QString::fromUtf8("45º"));
    // The guide is the diagonal through the key drawn across the whole span: 100 frames before the
    // key it is 100 lower, and at frame 300, 200 frames after it, 200 higher.
    EXPECT_NEAR(drag.angleGuide().start.y(), 50 - 100, 1e-4);
    EXPECT_NEAR(drag.angleGuide().end.y(), 50 + 200, 1e-4);

    // 50 degrees is between the snaps: the handle goes where the mouse is and the guide goes off.
    const double b = 50.2 * M_PI / 180.0;
    ASSERT_TRUE(drag.dragTo(QPointF(100 + r * std::cos(b), 50 + r * std::sin(b)), guide));
    EXPECT_FALSE(drag.angleGuide().shown);
}

TEST(CurveHandleDrag, CommandSnapsTheHandleToTensAndShiftLocksAnAxis)
{
    BezierPath curve = threeKeys();
    CurveHandleDrag snap({{&curve, 0, 1}}, 0, Side::Outgoing, QPointF(125, 50), 300, 1.0);
    // Both coordinates are cut to tens towards zero, so -13 becomes -10 and not -20.
    snap.dragTo({137, -13}, {true, false, false, false});
    EXPECT_EQ(CurveSpotEdit::handlePoint(curve, 1, Side::Outgoing), QPointF(130, -10));

    BezierPath other = threeKeys();
    CurveHandleDrag lock({{&other, 0, 1}}, 0, Side::Outgoing, QPointF(125, 50), 300, 1.0);
    // The move from the grab point is (6, 40), mostly vertical, so the time stays at 125 and only
    // the value changes.
    lock.dragTo({131, 90}, {false, false, false, true});
    EXPECT_EQ(CurveSpotEdit::handlePoint(other, 1, Side::Outgoing), QPointF(125, 90));
}

} // namespace
