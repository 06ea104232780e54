/*
 * Plays mouse drags on the bars of a timeline and checks the timing, keys and undo steps they
 * leave. A test selects sprites first, then drag() presses on one bar, passes the pointer through
 * a list of frames and finishes, which gives the name of the action. The place of the press and
 * the modifier keys choose whether the bar moves, resizes, or gains or loses frames. Tests often
 * undo between drags, so that the next one starts from the timing built in SetUp.
 */
#include "Animation/SpriteBarDrag.h"

#include "Animation/AxisEntry.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/ZTSprite.h"
#include "DocumentTreeFixture.h"

#include <gtest/gtest.h>

using namespace SpriteFixtures;

namespace {

// Root rows: 0 "Bar" 100-200 with keys on axis 0 at local frames 0, 50 and 100; 1 "Other" 300-330;
// 2 "Folder" 0-100 holding 3 "Child" 20-60.
class SpriteBarDragTest : public DocumentTreeFixture
{
protected:
    // The base fixture is set up first, since load() works on what it prepares. The end time is a
    // global, given a value here so that the drags don't depend on what an earlier test left in
    // it.
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        gEndTime = 800;
        Dict keys{{AnimatableParameterTable::TimeKeyFromIndex(0),
                   AxisEntry(curveThrough({{0, 0}, {50, 1}, {100, 2}})).toValue()}};
        load(
            {leaf("Bar", 100, 100, keys), leaf("Other", 300, 30), folder("Folder", {leaf("Child", 20, 40)})});
    }

    ZTSprite* bar() const { return sprite({0}); }
    ZTSprite* other() const { return sprite({1}); }
    ZTSprite* folderSprite() const { return sprite({2}); }
    ZTSprite* child() const { return sprite({2, 0}); }

    // The list must hold at least one sprite, because front() of an empty vector is undefined.
    void select(std::initializer_list<ZTSprite*> sprites)
    {
        std::vector<ZTTreeNode*> nodes;
        for (ZTSprite* selected : sprites)
            nodes.push_back(selected->mItem());
        tree->selection().SelectNodes(nodes, nodes.front());
    }

    // Presses the leader at frame `clickX` on its row and drags through the frames; answers the action name.
    QString drag(ZTSprite& leader, int clickX, std::initializer_list<int> xs, SpriteBarDrag::Start start = {},
                 bool command = false, int y = -1)
    {
        // The press position is filled in here and replaces what the caller put there, so callers
        // set only the modifiers and the cursor.
        start.clickX = clickX;
        // Rows are counted as 20 high and the press falls in the middle of one: row 1 gives 30. A
        // test that passes y = 30 therefore points at Other.
        start.clickY = tree->rowForItem(leader.mItem()) * 20 + 10;
        SpriteBarDrag barDrag(*tree, leader, start);
        for (const int x : xs)
            barDrag.dragTo(x, y < 0 ? start.clickY : y, command);
        // A null name means that the drag changed nothing.
        const QString name = barDrag.finish();
        endEvent();
        return name;
    }

    // Keys are stored in frames local to the sprite, so its start is added to give document
    // frames: local 50 in a bar starting at 100 reads as 150. An axis without a curve gives an
    // empty list.
    static std::vector<int> keys(ZTSprite& sprite)
    {
        const BezierPath* curve = sprite.axisEntry(0).curve();
        std::vector<int> frames;
        for (int i = 0; curve && i < curve->elementCount(); ++i)
            frames.push_back(int(std::lround(KeyFrameCurve::keyPoint(*curve, i).x() + sprite.start())));
        return frames;
    }
};

TEST_F(SpriteBarDragTest, ThePressChoosesTheMode)
{
    using Mode = SpriteBarDrag::Mode;
    struct Case
    {
        double offset;
        double framesPerPoint;
        bool control;
        bool insertCursor;
        Mode mode;
    };
    // The edge zone is measured in points, not frames: an offset of 15 is 7.5 points at 2 frames
    // per point and hits the left edge, but 30 points at 0.5 and moves the bar. On the 100-frame
    // bar an offset of 10 still counts as the left edge, while 90 is already a move. Control gives
    // the right edge even in the middle, and the left edge wins over the insert cursor.
    const Case cases[] = {
        {5, 1, false, false, Mode::LeftEdge},     {10, 1, false, false, Mode::LeftEdge},
        {11, 1, false, false, Mode::Move},        {95, 1, false, false, Mode::RightEdge},
        {90, 1, false, false, Mode::Move},        {50, 1, true, false, Mode::RightEdge},
        {50, 1, false, true, Mode::InsertFrames}, {15, 2, false, false, Mode::LeftEdge},
        {8, 1, false, true, Mode::LeftEdge},      {15, 0.5, false, false, Mode::Move},
    };
    for (const Case& c : cases) {
        SpriteBarDrag::Start start;
        start.framesPerPoint = c.framesPerPoint;
        start.control = c.control;
        start.insertCursor = c.insertCursor;
        EXPECT_EQ(SpriteBarDrag::modeFor(c.offset, 100, start), c.mode)
            << c.offset << " at " << c.framesPerPoint;
    }
}

TEST_F(SpriteBarDragTest, TheLeftEdgeStretchesTheKeysOrKeepsThemWithOption)
{
    select({bar()});
    // The press is 5 frames into the bar and the pointer ends 30 frames back, so the start goes
    // from 100 to 70 while the end stays at 200. The middle key keeps its share of the length: 50
    // of 100 becomes 65 of 130, at frame 135. The stop at 90 adds nothing, as the distance counts
    // from the press.
    EXPECT_EQ(drag(*bar(), 105, {90, 75}), "Resize Sprite");
    EXPECT_EQ(bar()->start(), 70.0f);
    EXPECT_EQ(bar()->duration(), 130.0f);
    EXPECT_EQ(keys(*bar()), (std::vector<int>{70, 135, 200}));

    ASSERT_TRUE(undoManager.undo());
    SpriteBarDrag::Start option;
    option.option = true;
    drag(*bar(), 105, {75}, option);
    EXPECT_EQ(bar()->start(), 70.0f);
    // With option the keys stay on their document frames, though the start they are stored against
    // has moved by 30.
    EXPECT_EQ(keys(*bar()), (std::vector<int>{100, 150, 200}));
}

TEST_F(SpriteBarDragTest, TheRightEdgeStopsAtFourFramesAndControlTakesItAnywhere)
{
    select({bar()});
    // Following the pointer for 195 frames back would make the length negative, so it stops at 4
    // and the start doesn't give way.
    drag(*bar(), 195, {0});
    EXPECT_EQ(bar()->duration(), 4.0f);
    EXPECT_EQ(bar()->start(), 100.0f);

    ASSERT_TRUE(undoManager.undo());
    SpriteBarDrag::Start control;
    control.control = true;
    drag(*bar(), 150, {200}, control);
    EXPECT_EQ(bar()->duration(), 150.0f);
}

TEST_F(SpriteBarDragTest, CommandSnapsToRowsToNearEdgesAndToTens)
{
    select({bar()});
    // Dropping the start 2 frames from Other's end lands on it.
    drag(*bar(), 150, {378}, {}, true);
    EXPECT_EQ(bar()->start(), 330.0f);
    ASSERT_TRUE(undoManager.undo());
    // Farther from every edge, on a multiple of ten.
    drag(*bar(), 150, {177}, {}, true);
    // The pointer moved 27 frames, which would put the start at 127. It goes down to 120, not to
    // the nearer 130.
    EXPECT_EQ(bar()->start(), 120.0f);
    ASSERT_TRUE(undoManager.undo());
    // Over Other's row the start takes Other's start, and the right edge Other's end.
    drag(*bar(), 150, {230}, {}, true, 30);
    // The pointer's 80 frames alone would give a start of 180; the row under the pointer decides
    // instead.
    EXPECT_EQ(bar()->start(), 300.0f);
    ASSERT_TRUE(undoManager.undo());
    drag(*bar(), 198, {230}, {}, true, 30);
    // The press at 198 takes the right edge, which lands on Other's end at 330: 330 less the start
    // at 100 is 230.
    EXPECT_EQ(bar()->duration(), 230.0f);
}

TEST_F(SpriteBarDragTest, SelectedBarsMoveTogetherAndTheEarliestStopsAtFrameZero)
{
    select({bar(), other()});
    EXPECT_EQ(drag(*bar(), 150, {170}), "Move Sprite");
    EXPECT_EQ(bar()->start(), 120.0f);
    EXPECT_EQ(other()->start(), 320.0f);
    // This drag starts from the moved bars. Bar, at 120, can go back only 120 frames, so Other
    // also moves by 120, from 320 to 200, and the gap between them is kept.
    drag(*other(), 335, {0});
    EXPECT_EQ(bar()->start(), 0.0f);
    EXPECT_EQ(other()->start(), 200.0f);
}

TEST_F(SpriteBarDragTest, AFolderTakesItsChildrenUnlessShiftIsHeld)
{
    select({folderSprite()});
    drag(*folderSprite(), 50, {80});
    EXPECT_EQ(folderSprite()->start(), 30.0f);
    EXPECT_EQ(child()->start(), 50.0f);
    SpriteBarDrag::Start shift;
    shift.shift = true;
    // The folder now starts at 30, so the press at 80 is in its middle and moves it by 10 alone.
    drag(*folderSprite(), 80, {90}, shift);
    EXPECT_EQ(folderSprite()->start(), 40.0f);
    EXPECT_EQ(child()->start(), 50.0f);
}

TEST_F(SpriteBarDragTest, InsertDragsAddOrDeleteFramesInsideTheBar)
{
    select({bar()});
    SpriteBarDrag::Start insert;
    insert.insertCursor = true;
    // The pointer ends 15 frames after the press, so 15 frames go in at frame 140. The key at 100
    // lies before them and stays; those at 150 and 200 move on by 15.
    EXPECT_EQ(drag(*bar(), 140, {148, 155}, insert), "Insert Frames");
    EXPECT_EQ(bar()->duration(), 115.0f);
    EXPECT_EQ(keys(*bar()), (std::vector<int>{100, 165, 215}));

    ASSERT_TRUE(undoManager.undo());
    // The frames from 145 to 160 go, and the key at 150 goes with them. The last key closes up
    // from 200 to 185.
    EXPECT_EQ(drag(*bar(), 160, {145}, insert), "Delete Frames");
    EXPECT_EQ(bar()->duration(), 85.0f);
    EXPECT_EQ(keys(*bar()), (std::vector<int>{100, 185}));

    // Grabbed on a key and dragged back, the bar deletes the frames before the key: the key stays, where the
    // deletion began.
    ASSERT_TRUE(undoManager.undo());
    drag(*bar(), 150, {135}, insert);
    EXPECT_EQ(keys(*bar()), (std::vector<int>{100, 135, 185}));

    // No frame before the bar's start can be deleted.
    ASSERT_TRUE(undoManager.undo());
    // The pointer goes back 80 frames, but only the 20 between the bar's start and the press are
    // deleted.
    drag(*bar(), 120, {40}, insert);
    EXPECT_EQ(bar()->start(), 100.0f);
    EXPECT_EQ(bar()->duration(), 80.0f);
}

TEST_F(SpriteBarDragTest, UndoAndRedoPutBackTheExactTimingOfEverySprite)
{
    select({other(), bar()});
    // Other's right edge from 30 to 40 frames scales Bar by 4/3 about Other's start: Bar starts unrounded.
    SpriteBarDrag::Start control;
    control.control = true;
    drag(*other(), 315, {325}, control);
    // Kept so that redo can be compared with the very same float. The start is about 33.33, and a
    // redo that rounded it would differ.
    const float barStart = bar()->start();
    ASSERT_EQ(other()->duration(), 40.0f);
    ASSERT_NEAR(barStart, 300.0f - 200.0f * 4.0f / 3.0f, 1e-3);
    ASSERT_EQ(bar()->duration(), 133.0f);

    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(other()->duration(), 30.0f);
    EXPECT_EQ(bar()->start(), 100.0f);
    EXPECT_EQ(bar()->duration(), 100.0f);
    EXPECT_EQ(keys(*bar()), (std::vector<int>{100, 150, 200}));
    ASSERT_TRUE(undoManager.redo());
    EXPECT_EQ(bar()->start(), barStart);
    EXPECT_EQ(bar()->duration(), 133.0f);
    EXPECT_EQ(other()->duration(), 40.0f);
}

TEST_F(SpriteBarDragTest, ADragThatChangesNothingLeavesNoUndoStep)
{
    select({bar()});
    // The bar is moved and brought back before the drag ends, so only the final timing counts.
    EXPECT_TRUE(drag(*bar(), 150, {170, 150}).isNull());
    EXPECT_FALSE(undoManager.canUndo());
    // A locked sprite stays put under a drag that would otherwise move it by 20 frames.
    bar()->SetLocked(true);
    EXPECT_TRUE(drag(*bar(), 150, {170}).isNull());
    EXPECT_EQ(bar()->start(), 100.0f);
}

} // namespace
