/*
 * Runs the commands that duplicate, group, ungroup, move, invert and paste sprites, and checks the
 * tree they leave. A test loads rows, selects some by position, runs a command on that selection
 * and ends the event; it then compares the outline, the timing, the selection and the undo name.
 * Undo and redo may build rows again, so tests look sprites up by position after them and don't
 * reuse older pointers to rebuilt rows. The playback time, the selected sprite and the copied
 * values are globals shared with the commands.
 */
#include "Animation/SpriteCommands.h"
#include "DocumentTreeFixture.h"

#include "Animation/KeyFrameEditor.h"
#include "Objects/CastKind.h"
#include "Objects/ZTGLGroup.h"

#include <gtest/gtest.h>

using namespace SpriteFixtures;

namespace {

class SpriteCommandsTest : public DocumentTreeFixture
{
protected:
    // Positions are turned into nodes at once, against the tree as it stands, so after a command
    // has changed the rows a new call must use the new positions.
    void select(std::initializer_list<std::initializer_list<int>> rows)
    {
        std::vector<ZTTreeNode*> nodes;
        for (const auto& positions : rows)
            nodes.push_back(node(positions));
        tree->selection().SelectNodes(nodes);
    }

    // Only rows at the root are listed, in their order; children of folders are left out.
    std::vector<int> starts() const
    {
        std::vector<int> values;
        for (ZTTreeNode* row : tree->ChildrenOfRootNode())
            values.push_back(row->sprite()->startFrame());
        return values;
    }

    // The commands hold on to the tree, so they are made after the base fixture has been set up.
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        commands = std::make_unique<SpriteCommands>(*tree);
    }

    std::unique_ptr<SpriteCommands> commands;
};

TEST_F(SpriteCommandsTest, MultipleDuplicatesComeBeforeTheSourceWithGrowingOffsets)
{
    load({leaf("Before"), leaf("Ball", 100, 100), leaf("After")});
    gPlayBackTime = 150;
    select({{1}});
    SpriteCommands::MultipleDuplicate values;
    // The total includes the source, so 4 makes three copies.
    values.total = 4;
    values.startDelay = 10;
    values.parameterOffsets[0] = 5.0f;
    ASSERT_TRUE(commands->DuplicateSpriteMultiple(values));
    endEvent();

    EXPECT_EQ(outline(), "Before Ball Ball Ball Ball After");
    // Copy k starts 10 * k frames after the source's 100. The source itself ends up last of the
    // four, in row 4, with its start and its value unchanged.
    EXPECT_EQ(starts(), (std::vector<int>{0, 110, 120, 130, 100, 0}));
    for (int k = 1; k <= 3; ++k)
        EXPECT_FLOAT_EQ(sprite({k})->axisEntry(0).constant(), 5.0f * float(k));
    EXPECT_FLOAT_EQ(sprite({4})->axisEntry(0).constant(), 0.0f);
    EXPECT_EQ(tree->selection().selectedNodes(), (std::vector<ZTTreeNode*>{node({1}), node({2}), node({3})}));
    EXPECT_EQ(undoManager.undoActionName(), "Duplicate Sprite Ball");

    undoManager.undo();
    EXPECT_EQ(outline(), "Before Ball After");
    undoManager.redo();
    EXPECT_EQ(starts(), (std::vector<int>{0, 110, 120, 130, 100, 0}));
    // Redo must bring back the offsets along with the rows: the third copy has 3 * 5 = 15.
    EXPECT_FLOAT_EQ(sprite({3})->axisEntry(0).constant(), 15.0f);
}

TEST_F(SpriteCommandsTest, MultipleDuplicateRefusesTotalsOutOfRange)
{
    load({leaf("Ball")});
    select({{0}});
    // A total of 1 would be the source alone, with no copy to make. The upper limit itself is
    // allowed by this check; one more is refused.
    for (int total : {-3, 0, 1, SpriteCommands::kMaxTotalSprites + 1}) {
        SpriteCommands::MultipleDuplicate values;
        values.total = total;
        EXPECT_FALSE(commands->DuplicateSpriteMultiple(values)) << total;
    }
    EXPECT_EQ(outline(), "Ball");
}

TEST_F(SpriteCommandsTest, DuplicateCopiesEachSelectedRowOnceAndSelectsTheCopies)
{
    load({folder("F", {leaf("Inner")}), leaf("Solo", 40)});
    // The inner row is selected together with its folder. It is copied as part of the folder and
    // must not be copied a second time on its own.
    select({{0}, {0, 0}});
    commands->DuplicateSprite();
    endEvent();
    EXPECT_EQ(outline(), "F[Inner] F[Inner] Solo");
    EXPECT_EQ(undoManager.undoActionName(), "Duplicate Sprite F");
    EXPECT_EQ(tree->selection().selectedNodes(), (std::vector<ZTTreeNode*>{node({1})}));

    // Two separate rows this time, one inside a folder and one at the root. Each copy lands beside
    // its source, and the undo name turns to the plural without a sprite's name.
    select({{1, 0}, {2}});
    commands->DuplicateSprite();
    endEvent();
    EXPECT_EQ(outline(), "F[Inner] F[Inner Inner] Solo Solo");
    EXPECT_EQ(sprite({3})->startFrame(), 40);
    EXPECT_EQ(undoManager.undoActionName(), "Duplicate Sprites");
    // Only the second command is taken back; the first copy of the folder stays.
    undoManager.undo();
    EXPECT_EQ(outline(), "F[Inner] F[Inner] Solo");
}

// A copy follows what its source follows: a sprite outside the copied row stays the one followed, wherever
// the copy's arrival moved it; a sprite inside the row is followed in the copy's own rows.
TEST_F(SpriteCommandsTest, DuplicatesFollowTheSpritesTheirSourcesFollow)
{
    // Looks the sprite up by position at each call, since copying shifts the rows and undo takes
    // some away.
    const auto followed = [this](std::initializer_list<int> follower) {
        return sprite(follower)->gCastOfSprite()->linkedSprite();
    };
    load({leaf("A"), leaf("Target"), folder("F", {leaf("Path"), leaf("Rider")})});
    ASSERT_TRUE(sprite({0})->gCastOfSprite()->LinkPositionsToSprite(sprite({1})));
    ASSERT_TRUE(sprite({2, 1})->gCastOfSprite()->LinkPositionsToSprite(sprite({2, 0})));
    select({{0}, {2}});
    commands->DuplicateSprite();
    endEvent();
    ASSERT_EQ(outline(), "A A Target F[Path Rider] F[Path Rider]");
    // The copy of A pushed Target from row 1 to row 2, so a link kept as a row number would now
    // point at the copy itself.
    EXPECT_EQ(followed({1}), sprite({2}));
    // Inside the copied folder the rider follows the copied path, while the source rider below
    // still follows its own.
    EXPECT_EQ(followed({4, 1}), sprite({4, 0}));
    EXPECT_EQ(followed({3, 1}), sprite({3, 0}));

    undoManager.undo();
    select({{0}});
    SpriteCommands::MultipleDuplicate values;
    values.total = 3;
    ASSERT_TRUE(commands->DuplicateSpriteMultiple(values));
    endEvent();
    ASSERT_EQ(outline(), "A A A Target F[Path Rider]");
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(followed({row}), sprite({3})) << row;
    undoManager.undo();
    // Redo makes the copies again, so their links to Target, which was never copied, have to be
    // set again too.
    undoManager.redo();
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(followed({row}), sprite({3})) << row;
}

TEST_F(SpriteCommandsTest, AGroupSpansItsUnlockedMembersAndUndoesAsOneStep)
{
    load({leaf("Top"), leaf("A", 50, 100), leaf("Locked", 0, 900), leaf("B", 100, 200)});
    // The locked row spans 0 to 900. Were it counted, the group would start at 0 and last 900
    // frames.
    node({2})->sprite()->SetLocked(true);
    select({{1}, {2}, {3}});
    ZTTreeNode* group = commands->ChooseGroupSprites(folder("New", {}));
    endEvent();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(outline(), "Top Grouped Objects[A B] Locked");
    // The span runs from the earliest start, 50, to the latest end, 100 + 200 = 300, which makes
    // 250 frames.
    EXPECT_EQ(group->sprite()->startFrame(), 50);
    EXPECT_EQ(group->sprite()->durationFrames(), 250);
    // The members keep their own starts; going into the group doesn't shift them.
    EXPECT_EQ(sprite({1, 0})->startFrame(), 50);
    EXPECT_EQ(sprite({1, 1})->startFrame(), 100);
    EXPECT_EQ(tree->selection().selectedNodes(), (std::vector<ZTTreeNode*>{group}));
    EXPECT_EQ(undoManager.undoActionName(), "Group Sprites");

    undoManager.undo();
    EXPECT_EQ(outline(), "Top A Locked B");
    undoManager.redo();
    EXPECT_EQ(outline(), "Top Grouped Objects[A B] Locked");

    // After the redo, row 2 is the locked sprite. With no unlocked member there is nothing to
    // group, so the answer is null and the tree stays as it was.
    select({{2}});
    EXPECT_EQ(commands->ChooseGroupSprites(folder("New", {})), nullptr);
    EXPECT_EQ(outline(), "Top Grouped Objects[A B] Locked");
}

// Undo builds grouped or moved rows again where they were; the sprites that follow them keep following
// them through undo and redo.
TEST_F(SpriteCommandsTest, FollowersOfGroupedRowsKeepTheirLinksThroughUndoAndRedo)
{
    load({leaf("A"), leaf("B"), leaf("C")});
    // The follower's own row is neither grouped nor moved, so this pointer is used all through the
    // test, while the followed sprite is looked up anew each time.
    ZTGLObject* follower = sprite({0})->gCastOfSprite();
    ASSERT_TRUE(follower->LinkPositionsToSprite(sprite({2})));
    select({{1}, {2}});
    ASSERT_NE(commands->ChooseGroupSprites(folder("New", {})), nullptr);
    endEvent();
    ASSERT_EQ(outline(), "A Grouped Objects[B C]");
    // The second round works on rows that the first round's undo and redo built, which shows that
    // the link survives more than one rebuilding.
    for (int round = 0; round < 2; ++round) {
        undoManager.undo();
        ASSERT_EQ(outline(), "A B C");
        EXPECT_EQ(follower->linkedSprite(), sprite({2})) << round;
        undoManager.redo();
        ASSERT_EQ(outline(), "A Grouped Objects[B C]");
        EXPECT_EQ(follower->linkedSprite(), sprite({1, 1})) << round;
    }
}

TEST_F(SpriteCommandsTest, AGroupTakingAFolderIsMadeBesideIt)
{
    load({folder("F", {leaf("Inner")}), leaf("A")});
    select({{0}, {1}});
    commands->ChooseGroupSprites(folder("New", {}));
    // The group takes the folder's place at the root and holds it whole: Inner stays in F and
    // doesn't become a direct member.
    EXPECT_EQ(outline(), "Grouped Objects[F[Inner] A]");
}

TEST_F(SpriteCommandsTest, UngroupGivesTheRowsToTheParentAndUndoesAsOneStep)
{
    load({leaf("Top"), folder("F", {leaf("A"), leaf("B")}), leaf("End")});
    select({{1}});
    // The answer is 1 for the one folder that was opened up. Its rows take its place between Top
    // and End, in their old order, and become the selection.
    EXPECT_EQ(commands->ChooseUngroupSprites(), 1);
    endEvent();
    EXPECT_EQ(outline(), "Top A B End");
    EXPECT_EQ(tree->selection().selectedNodes(), (std::vector<ZTTreeNode*>{node({1}), node({2})}));
    EXPECT_EQ(undoManager.undoActionName(), "Ungroup Sprites");
    undoManager.undo();
    EXPECT_EQ(outline(), "Top F[A B] End");
    undoManager.redo();
    EXPECT_EQ(outline(), "Top A B End");
}

// A selected folder takes the objects inside it into the box drawn around it on the stage. Rows that leave it
// are taken in no more: not by a folder that stays, nor by one that an ungroup empties and then deletes
// (drawing a row into a deleted folder's box wrote into freed memory). A selected folder boxes what it holds.
TEST_F(SpriteCommandsTest, RowsLeavingASelectedFolderLeaveItsBox)
{
    // These rows are made as cameras, unlike the plain leaves used elsewhere here.
    const auto row = [](const QString& name) {
        return spriteItem(name, kCastKindCamera, spriteDict("ZTGLCamera", 0, 100));
    };
    load({folder("F", {row("A"), row("B"), folder("G", {row("G1")})}), leaf("End")});
    const auto boxOf = [this](std::initializer_list<int> position) {
        return sprite(position)->gCastOfSprite()->boundingBoxFolder();
    };
    select({{0}});
    const ZTGLObject* folderObject = sprite({0})->gCastOfSprite();
    ASSERT_EQ(boxOf({0, 0}), folderObject);

    // The move takes A out of the folder but leaves the folder selected, so A must lose its box
    // while the others keep theirs.
    ASSERT_TRUE(commands->MoveNodesToParentIndex({node({0, 0})}, tree->rootNode(), 2));
    endEvent();
    ASSERT_EQ(outline(), "F[B G[G1]] End A");
    ASSERT_EQ(tree->selection().selectedNodes(), std::vector<ZTTreeNode*>{node({0})});
    EXPECT_EQ(boxOf({2}), nullptr);
    EXPECT_EQ(boxOf({0, 0}), folderObject);
    // The box reaches all the way down: G1 belongs to F's box although G lies between them.
    EXPECT_EQ(boxOf({0, 1, 0}), folderObject);

    // Ungrouping deletes F, so folderObject must not be used from here on; the checks below look
    // up the objects that remain.
    ASSERT_EQ(commands->ChooseUngroupSprites(), 1);
    endEvent();
    ASSERT_EQ(outline(), "B G[G1] End A");
    ASSERT_EQ(tree->selection().selectedNodes(), (std::vector<ZTTreeNode*>{node({0}), node({1})}));
    EXPECT_EQ(boxOf({0}), nullptr);
    // G is selected now that F is gone, so G1 moves from F's box to G's. B is selected too but is
    // no folder, and has no box around it.
    EXPECT_EQ(boxOf({1, 0}), sprite({1})->gCastOfSprite());
    EXPECT_EQ(boxOf({3}), nullptr);
}

// A sprite that follows a folder loses the link as an ungroup deletes the folder; undo gives it back, redo
// takes it again.
TEST_F(SpriteCommandsTest, UndoingAnUngroupLinksTheFoldersFollowersAgain)
{
    load({folder("F", {leaf("A")}), leaf("X")});
    ZTGLObject* follower = sprite({1})->gCastOfSprite();
    ASSERT_TRUE(follower->LinkPositionsToSprite(sprite({0})));
    select({{0}});
    ASSERT_EQ(commands->ChooseUngroupSprites(), 1);
    endEvent();
    ASSERT_EQ(outline(), "A X");
    // The followed folder no longer exists, so the link must be empty and not point at a deleted
    // sprite.
    EXPECT_EQ(follower->linkedSprite(), nullptr);
    EXPECT_EQ(undoManager.undoActionName(), "Ungroup Sprites");

    undoManager.undo();
    ASSERT_EQ(outline(), "F[A] X");
    // The folder in row 0 was built again by undo, and the link has to lead to this new sprite.
    EXPECT_EQ(follower->linkedSprite(), sprite({0}));
    undoManager.redo();
    ASSERT_EQ(outline(), "A X");
    EXPECT_EQ(follower->linkedSprite(), nullptr);
    // Undone once more after a redo, so the link must be given back each time and not just the
    // first.
    undoManager.undo();
    EXPECT_EQ(follower->linkedSprite(), sprite({0}));
}

TEST_F(SpriteCommandsTest, SelectAllBrothersTakesEveryRowOfEachSelectedRowsParent)
{
    load({leaf("Top"), folder("F", {leaf("A"), leaf("B"), folder("G", {leaf("G1")})}), leaf("End")});
    // B's parent is F, so A, B and G are taken. G1 is a child of G, not a brother, and stays out.
    select({{1, 1}});
    EXPECT_TRUE(SpriteCommands::canSelectAllBrothers());
    ASSERT_TRUE(commands->ChooseSelectAllBrothers());
    EXPECT_EQ(tree->selection().selectedNodes(),
              (std::vector<ZTTreeNode*>{node({1, 0}), node({1, 1}), node({1, 2})}));
    // The wider selection doesn't change which sprite counts as the selected one.
    EXPECT_EQ(gSpritesSelectedSprite, sprite({1, 1}));

    // Two parents: both families, in row order; an only child has no brother of its own.
    select({{1, 2, 0}, {2}});
    ASSERT_TRUE(commands->ChooseSelectAllBrothers());
    EXPECT_EQ(tree->selection().selectedNodes(),
              (std::vector<ZTTreeNode*>{node({0}), node({1}), node({1, 2, 0}), node({2})}));
    select({{1, 2, 0}});
    EXPECT_FALSE(SpriteCommands::canSelectAllBrothers());

    tree->selection().Clear();
    EXPECT_FALSE(SpriteCommands::canSelectAllBrothers());
    EXPECT_FALSE(commands->ChooseSelectAllBrothers());
}

TEST_F(SpriteCommandsTest, DroppedRowsMoveWithTheirFolderAndUndoAsAHierarchicalChange)
{
    load({folder("F", {leaf("Inner")}), leaf("A"), folder("G", {leaf("G1"), leaf("G2")})});
    // The folder and its own child dragged together: the child travels inside the folder.
    ASSERT_TRUE(commands->MoveNodesToParentIndex({node({0, 0}), node({0})}, node({2}), 1));
    endEvent();
    EXPECT_EQ(outline(), "A G[G1 F[Inner] G2]");
    EXPECT_EQ(undoManager.undoActionName(), "Hierarchical Change");
    undoManager.undo();
    EXPECT_EQ(outline(), "F[Inner] A G[G1 G2]");

    // Down the same parent: the index counts the rows as they were.
    ASSERT_TRUE(commands->MoveNodesToParentIndex({node({0})}, tree->rootNode(), 3));
    EXPECT_EQ(outline(), "A G[G1 G2] F[Inner]");

    // A row can't go into itself.
    EXPECT_FALSE(commands->MoveNodesToParentIndex({node({1})}, node({1}), 0));
    EXPECT_FALSE(commands->MoveNodesToParentIndex({node({2})}, node({2}), 0));
    // G alone could go into F, but F is in the same list and can't. The whole move is refused, so
    // G stays where it was too.
    EXPECT_FALSE(commands->MoveNodesToParentIndex({node({1}), node({2})}, node({2}), 0));
    EXPECT_EQ(outline(), "A G[G1 G2] F[Inner]");
}

// The row a drag moved is the one selected once the move is undone or redone, not the row that took its
// place.
TEST_F(SpriteCommandsTest, AnUndoneOrRedoneMoveLeavesTheMovedRowSelected)
{
    load({folder("F", {leaf("Inner")}), leaf("A"), leaf("B")});
    select({{1}});
    // Used only until the undo, which may build the row again as another sprite.
    ZTSprite* moved = sprite({1});
    ASSERT_TRUE(commands->MoveNodesToParentIndex({node({1})}, node({0}), 0));
    endEvent();
    ASSERT_EQ(outline(), "F[A Inner] B");
    EXPECT_EQ(gSpritesSelectedSprite, moved);
    undoManager.undo();
    ASSERT_EQ(outline(), "F[Inner] A B");
    // After the move B stood in row 1, and after the undo A stands there again. The selection must
    // follow A back to it.
    EXPECT_EQ(gSpritesSelectedSprite, sprite({1}));
    undoManager.redo();
    ASSERT_EQ(outline(), "F[A Inner] B");
    EXPECT_EQ(gSpritesSelectedSprite, sprite({0, 0}));
}

TEST_F(SpriteCommandsTest, InvertingMirrorsEveryCurveUnderTheItemsTitle)
{
    load({leaf("A", 0, 100, Dict{{"kTimeGenPosX", curveThrough({{10, 1}, {40, 7}}).toValue()}})});
    select({{0}});
    // The title handed over here becomes the name of the undo step.
    commands->ChooseInvertAnimation(KeyFrameEditor::kMirrorWithinSpan, "Invert Animation");
    endEvent();
    const BezierPath* curve = sprite({0})->axisEntry(0).curve();
    ASSERT_NE(curve, nullptr);
    // Within the 100 frames a key at x goes to 100 - x: 10 becomes 90 and 40 becomes 60. The order
    // of the keys turns round, so the first key is now the one with the value 7, at 60.
    EXPECT_DOUBLE_EQ(KeyFrameCurve::keyPoint(*curve, 0).x(), 60.0);
    EXPECT_DOUBLE_EQ(KeyFrameCurve::keyPoint(*curve, 0).y(), 7.0);
    EXPECT_EQ(undoManager.undoActionName(), "Invert Animation");
    undoManager.undo();
    EXPECT_DOUBLE_EQ(KeyFrameCurve::keyPoint(*sprite({0})->axisEntry(0).curve(), 0).x(), 10.0);
}

TEST_F(SpriteCommandsTest, PastedSpriteValuesTakeOnlyWhatWasChosen)
{
    load({leaf("Source", 30, 60), leaf("A", 0, 100), leaf("B", 200, 10)});
    select({{0}});
    commands->ChooseCopySpriteValues();
    ASSERT_TRUE(SpriteCommands::canPasteSpriteValues());
    // The list counts all 18 parameters, though Source was loaded without a value for them.
    EXPECT_EQ(SpriteCommands::copiedAnimatedParameters().size(), 18u);
    select({{1}, {2}});
    // No parameter is chosen and only the first flag is on, which carries the start. A and B both
    // go to 30, while A keeps its own 100 frames and doesn't take Source's 60.
    commands->ChoosePasteSpriteValues({}, true, false, false);
    endEvent();
    EXPECT_EQ(starts(), (std::vector<int>{30, 30, 30}));
    EXPECT_EQ(sprite({1})->durationFrames(), 100);
    EXPECT_EQ(undoManager.undoActionName(), "Paste Sprite Values");
    undoManager.undo();
    EXPECT_EQ(starts(), (std::vector<int>{30, 0, 200}));

    // A filled clipboard isn't enough: its version is looked at as well, and this one is refused.
    gSpriteValuesClipboard->set("objectVersion", 150000);
    EXPECT_FALSE(SpriteCommands::canPasteSpriteValues());
}

// Locked sprites take no paste and record nothing; naming the paste then renamed the step before it, so the
// menu offered to undo a paste and undid that step.
TEST_F(SpriteCommandsTest, APasteThatRecordsNothingLeavesTheNameOfTheStepBefore)
{
    load({leaf("Source", 30, 60), leaf("A", 0, 100)});
    select({{0}});
    commands->ChooseCopySpriteValues();
    commands->ChooseCopyFrameValues();
    gPlayBackTime = 40;
    // This records the step whose name must survive. The sprite is locked only afterwards, so that
    // the key frame can still be added.
    KeyFrameEditor(*sprite({1})).AddKeyFrames(0);
    endEvent();
    sprite({1})->SetLocked(true);
    select({{1}});
    // Both kinds of paste are tried on the locked sprite, each with its own event, and neither may
    // rename the earlier step.
    commands->ChoosePasteFrameValues();
    endEvent();
    commands->ChoosePasteSpriteValues({0}, true, true, false);
    endEvent();
    EXPECT_EQ(undoManager.undoActionName(), "Add Key Frame");
}

} // namespace
