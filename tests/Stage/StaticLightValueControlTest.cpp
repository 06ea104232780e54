/*
 * Checks the control that edits one parameter of the selected static light, named by its tag,
 * through dragging, double clicks, arrows and typed values. A drag runs mouseDown(), beginDrag()
 * and then dragTo(), with each value worked out from the start value and the distance from the
 * drag's origin. Results are written to the lights and read back from there. The undo test wraps
 * the whole drag in a StaticLightsUndoStep.
 */
#include "Stage/StaticLightValueControl.h"
#include "Stage/StaticLightsUndoStep.h"
#include "StaticLightsTestWorld.h"

#include <gtest/gtest.h>

namespace {

constexpr int kControlPosX = ZTStaticLights::kTagPositionX;

// `start` is written to the light before the drag, `points` is the signed pointer movement, and
// `expected` is the value after one dragTo().
struct DragCase
{
    int tag;
    double start;
    double points;
    Qt::KeyboardModifiers modifiers;
    double expected;
};

class StaticLightValueControlDrag : public testing::TestWithParam<DragCase>
{
};

TEST_P(StaticLightValueControlDrag, GivesTheValueOfTheRowsFactor)
{
    const DragCase& c = GetParam();
    StaticLightsTestWorld world;
    world.lights.SetValueToSprite(c.tag, c.start);
    StaticLightValueControl control(world.lights, c.tag);
    control.setEnabled(true);
    control.mouseDown(false, Qt::NoModifier);
    // The origin of 100 has no weight of its own; the distance from it is what counts.
    control.beginDrag(100);
    control.dragTo(100 + c.points, c.modifiers);
    EXPECT_DOUBLE_EQ(world.lights.GetTimeParameter(c.tag), c.expected);
}

// The decay constant changes by 0.1 a point: 1 + 25 x 0.1 = 3.5. Option makes that 0.01 (1.25) and
// Meta 1 (26), while Control cuts 3.5 to a whole 3. Positions are cut to tens with Control,
// towards zero: 37 gives 30, -37 gives -30, and 5 - 12 = -7 gives 0. The spot angle stops at its
// upper end, 180.
INSTANTIATE_TEST_SUITE_P(
    Rows, StaticLightValueControlDrag,
    testing::Values(DragCase{ZTStaticLights::kTagDecayConstant, 1, 25, Qt::NoModifier, 3.5},
                    DragCase{ZTStaticLights::kTagDecayConstant, 1, 25, Qt::AltModifier, 1.25},
                    DragCase{ZTStaticLights::kTagDecayConstant, 1, 25, Qt::MetaModifier, 26},
                    DragCase{ZTStaticLights::kTagDecayConstant, 1, 25, Qt::ControlModifier, 3},
                    DragCase{kControlPosX, 0, 37, Qt::ControlModifier, 30},
                    DragCase{kControlPosX, 5, -12, Qt::ControlModifier, 0},
                    DragCase{kControlPosX, 0, -37, Qt::ControlModifier, -30},
                    // Command wins over Option.
                    DragCase{kControlPosX, 0, 37, Qt::ControlModifier | Qt::AltModifier, 30},
                    DragCase{ZTStaticLights::kTagSpotAngle, 170, 50, Qt::NoModifier, 180},
                    DragCase{ZTStaticLights::kTagDecayLinear, 5, -50, Qt::NoModifier, 0}));

TEST(StaticLightValueControl, AModifierChangeRecomputesFromTheLastPointerAndNoMoveSendsNothing)
{
    StaticLightsTestWorld world;
    world.lights.SetValueToSprite(ZTStaticLights::kTagDecayConstant, 1);
    int sent = 0;
    world.lights.setListChangedHandler([&] { ++sent; });
    StaticLightValueControl control(world.lights, ZTStaticLights::kTagDecayConstant);
    control.setEnabled(true);
    control.mouseDown(false, Qt::NoModifier);
    control.beginDrag(10);
    // The pointer is still at the drag's origin, so the value stays the same and the list handler
    // must not be called.
    control.dragTo(10, Qt::NoModifier);
    EXPECT_EQ(sent, 0);
    control.dragTo(35, Qt::NoModifier);
    // No position is passed, so the control uses the last one, 25 points from the origin. It
    // starts again from 1 and gives 26, instead of adding to the 3.5 already reached.
    control.modifiersChanged(Qt::MetaModifier);
    EXPECT_DOUBLE_EQ(world.lights.GetTimeParameter(ZTStaticLights::kTagDecayConstant), 26);
}

TEST(StaticLightValueControl, ADoubleClickSetsZeroAndWithShiftTheWholeTriple)
{
    StaticLightsTestWorld world;
    StaticLightValueControl x(world.lights, kControlPosX), y(world.lights, kControlPosX + 1), z(world.lights, kControlPosX + 2);
    // Links y and z to x, so that a double click on x with Shift can reach all three.
    x.setBrothers(&y, &z);
    for (StaticLightValueControl* c : {&x, &y, &z})
        c->setEnabled(true);

    x.mouseDown(true, Qt::NoModifier);
    EXPECT_EQ(world.lights.GetTimeParameter(kControlPosX), 0);
    // Without Shift the brothers are left alone, and y still has the 1000 it started with.
    EXPECT_EQ(world.lights.GetTimeParameter(kControlPosX + 1), 1000);

    x.mouseDown(true, Qt::ShiftModifier);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(world.lights.GetTimeParameter(kControlPosX + i), 0) << i;
}

TEST(StaticLightValueControl, TheArrowsNeverDoubleClickAndADisabledControlDoesNothing)
{
    StaticLightsTestWorld world;
    StaticLightValueControl control(world.lights, kControlPosX);
    // The control has not been enabled yet, so even a double click leaves the starting value of
    // -1000.
    control.mouseDown(true, Qt::NoModifier);
    EXPECT_EQ(world.lights.GetTimeParameter(kControlPosX), -1000);
    control.setEnabled(true);
    // Now enabled, but this form of the press does not count as a double click, so the value is
    // not set to zero.
    control.mouseDownNoDoubleClick();
    EXPECT_EQ(world.lights.GetTimeParameter(kControlPosX), -1000);
    EXPECT_EQ(control.oldValue(), -1000);
}

TEST(StaticLightValueControl, ArrowsWrapForPointsAndStopAtTheEndsOtherwise)
{
    StaticLightsTestWorld world;
    StaticLightValueControl position(world.lights, kControlPosX);
    StaticLightValueControl angle(world.lights, ZTStaticLights::kTagSpotAngle);
    // One step past the upper end lands exactly on the lower end, and the reverse holds below.
    EXPECT_EQ(position.arrowValue(1000000000, 1, 1), -1000000000);
    EXPECT_EQ(position.arrowValue(-1000000000, -1, 1), 1000000000);
    // The angle does not wrap: 179.5 + 1 would be 180.5 and is held at 180, and a step of 10 from
    // 180 changes nothing.
    EXPECT_EQ(angle.arrowValue(179.5, 1, 1), 180);
    EXPECT_EQ(angle.arrowValue(180, 1, 10), 180);
    EXPECT_EQ(angle.arrowIncrement(Qt::AltModifier), 0.1);
    EXPECT_EQ(angle.arrowIncrement(Qt::MetaModifier), 10);
    EXPECT_EQ(StaticLightValueControl(world.lights, ZTStaticLights::kTagDecayQuadratic).arrowIncrement({}),
              0.1);
}

TEST(StaticLightValueControl, ATypedValueIsClampedToTheRange)
{
    StaticLightsTestWorld world;
    StaticLightValueControl angle(world.lights, ZTStaticLights::kTagSpotAngle);
    // Checked in the light's own stored values, which shows that the clamped number is what gets
    // written.
    angle.fieldValueEntered(500);
    EXPECT_EQ(world.light(0).getReal("spotAngle"), 180);
}

TEST(StaticLightValueControl, ADragIsOneUndoStepThatRestoresTheValue)
{
    StaticLightsTestWorld world;
    StaticLightValueControl control(world.lights, ZTStaticLights::kTagFocus);
    control.setEnabled(true);
    {
        // Opened before the press and committed after the last move, so the step spans all 20
        // moves. Focus changes by 1 a point, from 64 to 84, and one undo goes straight back to 64.
        StaticLightsUndoStep step(world.lights);
        control.mouseDown(false, Qt::NoModifier);
        control.beginDrag(0);
        for (int x = 1; x <= 20; ++x)
            control.dragTo(x, Qt::NoModifier);
        step.commit("Change Static Light");
    }
    world.undo.closeEventGroup();
    EXPECT_EQ(world.light(0).getReal("focus"), 84);
    ASSERT_TRUE(world.undo.undo());
    EXPECT_EQ(world.light(0).getReal("focus"), 64);
    EXPECT_FALSE(world.undo.canUndo());
    // The step carries the new value as well as the old one, so redo returns to 84 without a
    // second drag.
    ASSERT_TRUE(world.undo.redo());
    EXPECT_EQ(world.light(0).getReal("focus"), 84);
}

} // namespace
