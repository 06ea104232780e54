/*
 * Checks pressing and dragging the icons of a static light and of its target in a front view.
 * CheckDragSourceIcon() turns a press into a drag object, or null if nothing is hit; mouseMove()
 * then writes the position into the lights and release() ends the drag. The hit test works from
 * the matrices in StaticLightIconView, the drag from the StageDragView, so both must describe the
 * same 400 x 300 view.
 */
#include "Stage/StaticLightIconDrag.h"
#include "Objects/StageIcon.h"
#include "StaticLightsTestWorld.h"

#include <gtest/gtest.h>

namespace {

constexpr int kPosX = ZTStaticLights::kTagPositionX;
constexpr int kTarX = ZTStaticLights::kTagTargetX;

// The front view of a 400 x 300 stage, orthographic at zoom 1: scene (x, y) is window (200 + x, 150 + y).
StaticLightIconView frontView()
{
    StaticLightIconView view;
    view.viewport[2] = 400;
    view.viewport[3] = 300;
    const double far = 100000;
    // Scales x from -200..200 to -1..1 and y from -150..150 likewise. Scene x 50 becomes 0.25,
    // which is window x 250.
    const double projection[16] = {2.0 / 400, 0, 0, 0, 0, 2.0 / 300, 0, 0, 0, 0, -1.0 / far, 0, 0, 0, 0, 1};
    std::copy(projection, projection + 16, view.projection);
    return view;
}

StageDragView frontDragView()
{
    StageDragView drag;
    drag.viewportWidth = 400;
    drag.viewportHeight = 300;
    drag.orthographic = true;
    drag.viewCamera = 0;
    return drag;
}

class StaticLightIconDragTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The icon tables are globals shared with other tests, so the entries replaced here are
        // put back in TearDown().
        savedLight = gLightStageIcons[1];
        savedTarget = gCameraStageIcons[1];
        gLightStageIcons[1] = StageIcon{0, 32, 32, 32, 32};
        gCameraStageIcons[1] = StageIcon{0, 16, 16, 16, 16};
        // The selected bulb at the origin, its (unused) target at (100, 0, 0).
        for (int i = 0; i < 3; ++i)
            world.lights.SetValueToSprite(kPosX + i, 0);
        world.lights.SetValueToSprite(kTarX, 100);
    }
    void TearDown() override
    {
        gLightStageIcons[1] = savedLight;
        gCameraStageIcons[1] = savedTarget;
    }

    double value(int tag) const { return world.lights.GetTimeParameter(tag); }

    StaticLightsTestWorld world;
    StageIcon savedLight;
    StageIcon savedTarget;
};

TEST_F(StaticLightIconDragTest, APressHitsTheIconOrTheTargetIconOfTheSelectedLightThatIsOn)
{
    const StaticLightIconView view = frontView();
    // The light stands at window (200, 150). A press 14 off on both axes still hits its icon,
    // while one 20 to the right misses.
    EXPECT_TRUE(world.icons.ClickedOnSourceIcon({214, 136}, view));
    EXPECT_FALSE(world.icons.ClickedOnSourceIcon({220, 150}, view));
    // A bulb shows no target icon, yet a press where it would be takes it.
    EXPECT_TRUE(world.icons.ClickedOnSourceIcon({305, 155}, view));

    world.lights.SetSelectedRows({});
    EXPECT_FALSE(world.icons.ClickedOnSourceIcon({200, 150}, view));
    world.lights.SetSelectedRows({0});
    world.lights.ChooseOn(false);
    EXPECT_FALSE(world.icons.ClickedOnSourceIcon({200, 150}, view));
    EXPECT_EQ(world.icons.CheckDragSourceIcon({200, 150}, frontDragView(), view), nullptr);
}

TEST_F(StaticLightIconDragTest, DraggingTheIconMovesTheLightAndTheReleaseIsOneUndoStep)
{
    // The press is 5 to the right of the light's centre. Movement counts from the press, so (255,
    // 190) gives (50, 40) and the light does not jump to the pointer.
    auto drag = world.icons.CheckDragSourceIcon({205, 150}, frontDragView(), frontView());
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->handle(), StaticLightIconDrag::Handle::Source);
    drag->mouseMove({230, 160}, false, false);
    drag->mouseMove({255, 190}, false, false);
    EXPECT_NEAR(value(kPosX), 50, 1e-3);
    EXPECT_NEAR(value(kPosX + 1), 40, 1e-3);
    EXPECT_EQ(value(kPosX + 2), 0);

    // Outside the view the pointer is ignored; a release there ends the drag at the last position.
    drag->mouseMove({500, 190}, false, false);
    drag->release();
    EXPECT_FALSE(drag->isActive());
    // The drag object outlives the release, but moves sent to it no longer reach the light.
    drag->mouseMove({260, 190}, false, false);
    EXPECT_NEAR(value(kPosX), 50, 1e-3);

    // The group must be closed before the undo. One undo takes back x and y together and leaves
    // the positions from SetUp() in place.
    world.undo.closeEventGroup();
    ASSERT_TRUE(world.undo.undo());
    EXPECT_EQ(value(kPosX), 0);
    EXPECT_EQ(value(kPosX + 1), 0);
    EXPECT_FALSE(world.undo.canUndo());
}

TEST_F(StaticLightIconDragTest, ShiftHoldsTheTargetToTheAxisOfTheLargerMovementAndCommandRoundsToTens)
{
    auto drag = world.icons.CheckDragSourceIcon({300, 150}, frontDragView(), frontView());
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->handle(), StaticLightIconDrag::Handle::Target);
    // Moved by (40, 20): x is larger, so the target goes to 140 and y stays at 0.
    drag->mouseMove({340, 170}, true, false);
    EXPECT_NEAR(value(kTarX), 140, 1e-3);
    EXPECT_NEAR(value(kTarX + 1), 0, 1e-3);
    // The axis is chosen anew from the whole movement, now (10, 37). So x returns to 100, and y is
    // cut to 30, towards zero, not rounded up to 40.
    drag->mouseMove({310, 187}, true, true);
    EXPECT_NEAR(value(kTarX), 100, 1e-3);
    EXPECT_NEAR(value(kTarX + 1), 30, 1e-3);
    drag->release();
}

} // namespace
