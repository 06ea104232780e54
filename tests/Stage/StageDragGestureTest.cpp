/*
 * Drives mouse drags on a small sprite tree and checks what each does to the selected sprites or
 * to a texture chosen on a face. A gesture is made with a kind, a start point and a camera, then
 * takes mouse positions with the modifiers held, and ends by finish() or by its destruction.
 * Camera, kind and modifiers together decide which parameters change. Undo groups are closed
 * between the moves, as separate user events would do, so the tests also show that the gesture
 * joins its changes into one step.
 */
#include "Stage/StageDragGesture.h"
#include "StageTreeFixture.h"

#include <array>

namespace {

using Modifiers = StageDragGesture::Modifiers;

// Loads two folders with known placements and a rectangle, and gives the tests short ways to make
// cameras, drags and snapshots. Parameters 0 to 2 are the position, 3 to 5 the angles and 6 to 8
// the sizes. The numbers of a and b differ on purpose in depth and size, because the perspective
// and ratio checks depend on them.
class StageDragGestureTest : public StageTreeFixture
{
protected:
    void SetUp() override
    {
        StageTreeFixture::SetUp();
        load({folder("a", {}, timeDict({{0, 10}, {1, 20}, {2, 0}, {6, 100}, {7, 100}, {8, 100}})),
              folder("b", {}, timeDict({{0, -5}, {1, 7}, {2, 464}, {6, 50}, {7, 200}, {8, 10}})),
              rectangle("r", 0, 0, 0, 40)});
        a = sprite({0});
        b = sprite({1});
    }

    static StageDragGesture::ViewCamera orthographic(int index, float zoom = 1.0f)
    {
        return {index, true, zoom};
    }
    static StageDragGesture::ViewCamera perspective() { return {7, false, 1.0f}; }

    // Copies all nine parameters, so that comparing two snapshots is exact and also catches a
    // change in a parameter the drag should have left alone.
    static std::array<float, 9> placement(const ZTSprite* s)
    {
        std::array<float, 9> values{};
        for (int i = 0; i < 9; ++i)
            values[size_t(i)] = s->GetTimeParameter(i);
        return values;
    }
    // A drag from the origin of the view through the given points, one user event each.
    void drag(StageDragGesture::Kind kind, StageDragGesture::ViewCamera camera,
              std::initializer_list<QPointF> points, Modifiers modifiers = {})
    {
        // The points are offsets from the start and not steps: {4, 0} followed by {10, 0} is a
        // drag of 10 pixels, not 14.
        StageDragGesture gesture(kind, QPointF(100, 100), camera);
        // Separates the drag from whatever was recorded before it, such as a previous drag in the
        // same test.
        undoManager.closeEventGroup();
        for (const QPointF& p : points) {
            gesture.mouseMoved(QPointF(100, 100) + p, modifiers);
            undoManager.closeEventGroup();
        }
        gesture.finish();
    }

    ZTSprite* a = nullptr;
    ZTSprite* b = nullptr;
};

TEST_F(StageDragGestureTest, OrthographicViewsMoveAlongTheirOwnAxes)
{
    struct Case
    {
        int camera;
        float zoom;
        std::array<float, 3> right;
        std::array<float, 3> up;
    };
    // Each row gives the change in X, Y and Z for 10 pixels to the right and for 10 pixels up.
    // Camera 4, for example, turns upward motion into negative Z. With a zoom of 0.5 a pixel is
    // worth two units, so the same 10 pixels move the sprite by 20.
    const Case cases[] = {
        {0, 1, {10, 0, 0}, {0, 10, 0}},     {1, 1, {-10, 0, 0}, {0, 10, 0}}, {2, 1, {0, 0, 10}, {0, 10, 0}},
        {3, 1, {0, 0, -10}, {0, 10, 0}},    {4, 1, {10, 0, 0}, {0, 0, -10}}, {5, 1, {-10, 0, 0}, {0, 0, -10}},
        {4, 0.5f, {20, 0, 0}, {0, 0, -20}}, {6, 1, {10, 0, 0}, {0, 10, 0}},
    };
    for (const Case& c : cases) {
        selectOnly({a});
        // The sprite is not put back between cases, so each one measures differences from where
        // the last left it.
        const auto before = placement(a);
        drag(StageDragGesture::Kind::Free, orthographic(c.camera, c.zoom), {{4, 0}, {10, 0}});
        auto after = placement(a);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(after[size_t(i)] - before[size_t(i)], c.right[size_t(i)])
                << "camera " << c.camera << " axis " << i << " moving right";
        drag(StageDragGesture::Kind::Free, orthographic(c.camera, c.zoom), {{0, 10}});
        const auto up = placement(a);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(up[size_t(i)] - after[size_t(i)], c.up[size_t(i)])
                << "camera " << c.camera << " axis " << i << " moving up";
    }
}

TEST_F(StageDragGestureTest, EachDragIsOneUndoStepThatRestoresTheExactValues)
{
    selectOnly({a, b});
    const auto beforeA = placement(a);
    const auto beforeB = placement(b);
    // Four events in which the direction changes; only the last offset counts for the final place,
    // hence X + 13 after the redo.
    drag(StageDragGesture::Kind::Free, orthographic(4), {{1, 3}, {5, 7}, {10, 0}, {13, -4}});
    EXPECT_NE(placement(a), beforeA);
    EXPECT_EQ(undoManager.undoActionName(), "Geometric Change");
    ASSERT_TRUE(undoManager.undo());
    // Exact comparison is intended: undo has to bring back stored values, since subtracting the
    // moves again could leave rounding errors.
    EXPECT_EQ(placement(a), beforeA);
    EXPECT_EQ(placement(b), beforeB);
    EXPECT_FALSE(undoManager.canUndo()) << "the whole gesture was a single step";
    ASSERT_TRUE(undoManager.redo());
    EXPECT_FLOAT_EQ(a->GetTimeParameter(0), beforeA[0] + 13);
}

TEST_F(StageDragGestureTest, PerspectiveMovesKeepTheSelectionUnderTheMouse)
{
    selectOnly({a});
    drag(StageDragGesture::Kind::Free, perspective(), {{10, 6}});
    EXPECT_FLOAT_EQ(a->GetTimeParameter(0), 20) << "at depth 0 one unit per pixel";
    EXPECT_FLOAT_EQ(a->GetTimeParameter(1), 26);
    selectOnly({b});
    drag(StageDragGesture::Kind::Free, perspective(), {{10, 0}});
    // b starts at X -5 and depth 464, so 10 pixels at half a unit each bring it to 0.
    EXPECT_FLOAT_EQ(b->GetTimeParameter(0), 0) << "half way to the eye, half a unit per pixel";
}

TEST_F(StageDragGestureTest, ShiftHoldsTheMoveToTheLargerScreenAxis)
{
    selectOnly({a});
    Modifiers shift;
    shift.shift = true;
    drag(StageDragGesture::Kind::Free, orthographic(0), {{12, 5}}, shift);
    // 12 is larger than 5, so X goes from 10 to 22 and Y keeps its 20.
    EXPECT_FLOAT_EQ(a->GetTimeParameter(0), 22);
    EXPECT_FLOAT_EQ(a->GetTimeParameter(1), 20);
}

TEST_F(StageDragGestureTest, ModifiersChangingWithoutMovementMoveNothing)
{
    selectOnly({a});
    StageDragGesture gesture(StageDragGesture::Kind::Free, QPointF(0, 0), orthographic(0));
    gesture.mouseMoved(QPointF(5, 5), {});
    const auto moved = placement(a);
    Modifiers option;
    option.option = true;
    // Pressing and releasing Option with the mouse at rest must not apply the 5 pixels already
    // travelled again in another direction.
    gesture.modifiersChanged(option);
    gesture.modifiersChanged({});
    EXPECT_EQ(placement(a), moved);
    gesture.mouseMoved(QPointF(5, 9), option);
    // Only the 4 pixels since the last position count: 4 * 5 = 20 towards negative Z. Measured
    // from the start of the drag, 9 pixels would give -45.
    EXPECT_FLOAT_EQ(a->GetTimeParameter(2), -20) << "Option moves in depth, 5 units a pixel";
}

TEST_F(StageDragGestureTest, ModifiersChooseTurnsAndSizes)
{
    selectOnly({a, b});
    Modifiers control;
    control.control = true;
    drag(StageDragGesture::Kind::Free, orthographic(0), {{10, 4}}, control);
    // Half a degree per pixel: 4 up turns parameter 3 by -2, and 10 to the right turns parameter 4
    // by 5.
    EXPECT_FLOAT_EQ(a->GetTimeParameter(3), -2);
    EXPECT_FLOAT_EQ(a->GetTimeParameter(4), 5);
    Modifiers rightOption;
    rightOption.rightButton = true;
    rightOption.option = true;
    drag(StageDragGesture::Kind::Free, orthographic(0), {{10, 4}}, rightOption);
    // With the right button and Option the 10 horizontal pixels go to parameter 5 instead, again
    // by half.
    EXPECT_FLOAT_EQ(b->GetTimeParameter(5), 5);

    Modifiers command;
    command.command = true;
    // a goes from 100 to 150 and from 100 to 50, which gives ratios of 1.5 and 0.5. For b that
    // means 50 * 1.5 = 75 and 200 * 0.5 = 100; the depth has no part in this drag.
    drag(StageDragGesture::Kind::Free, orthographic(0), {{50, -50}}, command);
    EXPECT_FLOAT_EQ(a->GetTimeParameter(6), 150) << "the selected sprite's size grows by the pixels";
    EXPECT_FLOAT_EQ(a->GetTimeParameter(7), 50);
    EXPECT_FLOAT_EQ(b->GetTimeParameter(6), 75) << "the others by the same ratio";
    EXPECT_FLOAT_EQ(b->GetTimeParameter(7), 100);
    EXPECT_FLOAT_EQ(b->GetTimeParameter(8), 10);

    Modifiers uniform;
    uniform.command = true;
    uniform.control = true;
    // Starts from the sizes the previous drag left: 150 - 75 = 75 is a ratio of 0.5, now applied
    // to the depth as well, so 100 becomes 50 for a and 10 becomes 5 for b.
    drag(StageDragGesture::Kind::Free, orthographic(0), {{-75, 0}}, uniform);
    EXPECT_FLOAT_EQ(a->GetTimeParameter(6), 75);
    EXPECT_FLOAT_EQ(a->GetTimeParameter(8), 50);
    EXPECT_FLOAT_EQ(b->GetTimeParameter(8), 5);
}

TEST_F(StageDragGestureTest, AxisDragsFollowTheSelectedSpritesLocalAxis)
{
    selectOnly({a});
    drag(StageDragGesture::Kind::AlongX, orthographic(0), {{30, 2}});
    // 2 pixels up are worth 5 units, and 10 - 5 = 5.
    EXPECT_FLOAT_EQ(a->GetTimeParameter(0), 5) << "up moves towards negative X, 2.5 units a pixel";
    EXPECT_FLOAT_EQ(a->GetTimeParameter(1), 20) << "horizontal motion is not used";
    a->SetTimeParameterTo(4, 90);
    // Downward motion is positive along the local axis. After the turn its 5 units land in Z as
    // -5, while X stays at 5 but for rounding.
    drag(StageDragGesture::Kind::AlongX, orthographic(0), {{0, -2}});
    EXPECT_NEAR(a->GetTimeParameter(0), 5, 1e-4) << "turned 90 degrees about Y, local X is -Z";
    EXPECT_NEAR(a->GetTimeParameter(2), -5, 1e-4);
    drag(StageDragGesture::Kind::AlongZ, orthographic(0), {{0, -2}});
    // Local Z now points along world X, so 5 more units take X from 5 to 10.
    EXPECT_NEAR(a->GetTimeParameter(0), 10, 1e-4);
}

TEST_F(StageDragGestureTest, ATextureChosenOnAFaceMovesOncePerEventWhateverTheSelection)
{
    ZTSprite* r = sprite({2});
    ZTGLObject* object = r->gCastOfSprite();
    ASSERT_GT(object->totSurfaces(), 0);
    // A chosen texture takes over the drag: from here on the gesture edits the map of face 0,
    // texture 0, and not the placements.
    object->SelectTextureOfFace(0, 0);
    ASSERT_EQ(object->TextureSelected(), 0);
    const QRectF map = object->GetMapRectOfFaceOfTexture(0, 0);
    // Three sprites are selected to show that the map is not moved once for each of them.
    selectOnly({r, a, b});
    drag(StageDragGesture::Kind::Free, orthographic(0), {{20, -40}});
    const QRectF moved = object->GetMapRectOfFaceOfTexture(0, 0);
    // One pixel is 0.005 of the map: 20 pixels give 0.1 and -40 give -0.2. Moving once per
    // selected sprite would give 0.3 here.
    EXPECT_NEAR(moved.x() - map.x(), 0.1, 1e-6);
    EXPECT_NEAR(moved.y() - map.y(), -0.2, 1e-6);
    EXPECT_FLOAT_EQ(a->GetTimeParameter(0), 10) << "the sprites stay";
}

TEST_F(StageDragGestureTest, TheTextureChosenOnALockedSpriteStaysWhereItIs)
{
    ZTSprite* r = sprite({2});
    ZTGLObject* object = r->gCastOfSprite();
    object->SelectTextureOfFace(0, 0);
    // The texture was chosen before the lock, so the choice is still there and the drag itself has
    // to respect the lock.
    r->mItem()->SetLocked(true);
    const QRectF map = object->GetMapRectOfFaceOfTexture(0, 0);
    const float angle = object->GetTextureParameterOfFaceOfTexture(ZTGLObject::kTagTexAngle, 0, 0);
    selectOnly({r, a});
    Modifiers sizing;
    sizing.command = true;
    Modifiers turning;
    turning.control = turning.option = true;
    // The three sets of modifiers try a move, a resize and a turn of the texture; the map
    // rectangle and the angle are both checked because a turn need not show in the rectangle.
    for (const Modifiers& held : {Modifiers{}, sizing, turning})
        drag(StageDragGesture::Kind::Free, orthographic(0), {{20, -40}}, held);
    EXPECT_EQ(object->GetMapRectOfFaceOfTexture(0, 0), map);
    EXPECT_FLOAT_EQ(object->GetTextureParameterOfFaceOfTexture(ZTGLObject::kTagTexAngle, 0, 0), angle);
    EXPECT_FLOAT_EQ(a->GetTimeParameter(0), 10) << "the other sprites stay as in any texture drag";
}

TEST_F(StageDragGestureTest, ADragOfATextureChosenOnAFaceIsOneUndoStepWithTheTurnsItMade)
{
    ZTSprite* r = sprite({2});
    r->gCastOfSprite()->SelectTextureOfFace(0, 0);
    const QRectF map = r->gCastOfSprite()->GetMapRectOfFaceOfTexture(0, 0);
    const auto placed = placement(r);
    selectOnly({r});
    Modifiers turning;
    turning.control = true;
    {
        StageDragGesture gesture(StageDragGesture::Kind::Free, QPointF(100, 100), orthographic(0));
        undoManager.closeEventGroup();
        gesture.mouseMoved(QPointF(120, 60), {});
        undoManager.closeEventGroup();
        // Changing to Control in mid-drag leaves the texture and turns the sprite, so one gesture
        // now holds two kinds of change.
        gesture.mouseMoved(QPointF(130, 70), turning);
        undoManager.closeEventGroup();
    }
    // Both changes must really have happened, or the comparisons after the undo would pass without
    // proving anything.
    ASSERT_NE(r->gCastOfSprite()->GetMapRectOfFaceOfTexture(0, 0), map);
    ASSERT_NE(placement(r), placed);

    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(r->gCastOfSprite()->GetMapRectOfFaceOfTexture(0, 0), map) << "the map moved by the drag";
    EXPECT_EQ(placement(r), placed) << "the sprite turned by the same drag";
    ASSERT_TRUE(undoManager.redo());
    EXPECT_NE(r->gCastOfSprite()->GetMapRectOfFaceOfTexture(0, 0), map);
    EXPECT_NE(placement(r), placed);
}

} // namespace
