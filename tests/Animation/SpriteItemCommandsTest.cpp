/*
 * Runs the commands behind a row's check box, lock and name on a tree of three leaves. Each
 * command is judged by what it returns, by the state of the rows and by the undo action it
 * records. The switch and lock commands return how many rows changed, and the action's name is
 * singular or plural by that count. A selection set with select decides whether a click acts on
 * one row or on several.
 */
#include "Animation/SpriteItemCommands.h"

#include "Animation/SpriteSelection.h"
#include "DocumentTreeFixture.h"

#include <gtest/gtest.h>

namespace {

class SpriteItemCommandsTest : public DocumentTreeFixture
{
protected:
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        load({leaf("Cube"), leaf("Ball"), leaf("Cone")});
    }

    // Rows are top-level indices: 0 is Cube, 1 is Ball and 2 is Cone. An empty list leaves nothing
    // selected.
    void select(std::initializer_list<int> rows)
    {
        std::vector<ZTTreeNode*> nodes;
        for (int row : rows)
            nodes.push_back(node({row}));
        tree->selection().SelectNodes(nodes);
    }

    // One character for each row in order, so "-LL" means that only Cube is unlocked.
    QString locks() const
    {
        QString flags;
        for (int i = 0; i < 3; ++i)
            flags += node({i})->locked() ? 'L' : '-';
        return flags;
    }
};

TEST_F(SpriteItemCommandsTest, ACheckBoxOutsideTheSelectionSwitchesItsRowAlone)
{
    select({0, 1});
    EXPECT_EQ(SpriteItemCommands::SetSpriteOnOffFromCheckBox(node({2})), 1);
    EXPECT_FALSE(node({2})->onOff());
    EXPECT_TRUE(node({0})->onOff());
    EXPECT_EQ(undoManager.undoActionName(), "Set Sprite Cone Off");
    // The selection is left alone.
    EXPECT_EQ(gMultiSelectedSprites.size(), 2u);
}

TEST_F(SpriteItemCommandsTest, ACheckBoxInTheSelectionSwitchesEveryRowAsOneStep)
{
    select({0, 1, 2});
    // Ball is already off, so only two of the three selected rows change. Undo must bring back
    // just those two and leave Ball off.
    node({1})->SetOnOff(false);
    EXPECT_EQ(SpriteItemCommands::SetSpriteOnOffFromCheckBox(node({0})), 2);
    EXPECT_FALSE(node({0})->onOff());
    EXPECT_FALSE(node({2})->onOff());
    endEvent();
    EXPECT_EQ(undoManager.undoActionName(), "Set Sprites Off");
    ASSERT_TRUE(undoManager.undo());
    EXPECT_TRUE(node({0})->onOff());
    EXPECT_FALSE(node({1})->onOff());
    EXPECT_TRUE(node({2})->onOff());
}

TEST_F(SpriteItemCommandsTest, LockingNamesTheStepByHowManyChanged)
{
    select({0, 1, 2});
    node({1})->SetLocked(true);
    // The clicked row is unlocked, so the selection locks: two rows change.
    EXPECT_EQ(SpriteItemCommands::ToggleSpriteLock(node({0})), 2);
    EXPECT_EQ(locks(), "LLL");
    EXPECT_EQ(undoManager.undoActionName(), "Lock Sprites");
    endEvent();

    // With nothing selected the clicked row is toggled alone.
    select({});
    EXPECT_EQ(SpriteItemCommands::ToggleSpriteLock(node({0})), 1);
    EXPECT_EQ(undoManager.undoActionName(), "Unlock Sprite Cube");
    EXPECT_EQ(locks(), "-LL");
    endEvent();
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(locks(), "LLL");
}

TEST_F(SpriteItemCommandsTest, RenamingRecordsOnlyARealChange)
{
    // The same name counts as no change: the command returns false and leaves nothing to undo. The
    // root refuses a new name too.
    EXPECT_FALSE(SpriteItemCommands::SetSpriteName(node({0}), "Cube"));
    EXPECT_FALSE(undoManager.canUndo());
    EXPECT_FALSE(SpriteItemCommands::SetSpriteName(tree->rootNode(), "Root"));

    EXPECT_TRUE(SpriteItemCommands::SetSpriteName(node({0}), "Box"));
    endEvent();
    EXPECT_EQ(undoManager.undoActionName(), "Set Sprite Name Box");
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(node({0})->name(), "Cube");
}

} // namespace
