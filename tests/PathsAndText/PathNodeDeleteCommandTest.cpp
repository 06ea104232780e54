/*
 * Checks what the tree's delete command removes when a path sprite is selected: one node of the
 * path, nothing, or the sprite itself. The fixture loads a path with three nodes and a second
 * sprite, and leaves the path's row selected. The tests then differ in whether a node is selected
 * and whether the sprite is locked, and compare the tree's outline and the node count afterwards.
 */
#include "DocumentTreeFixture.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "PathsAndText/ZTGLPath.h"

#include <gtest/gtest.h>

namespace {

Dict deletableNodeDict(float x)
{
    const Dict point{{"x", x}, {"y", 0.0f}, {"z", 0.0f}};
    return Dict{{"po", point}, {"c1", point}, {"c2", point}, {"le", 0.0f}};
}

class PathNodeDeleteCommandTest : public DocumentTreeFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the load and the selection below use the tree it
        // provides.
        DocumentTreeFixture::SetUp();
        Dict spriteDict = SpriteFixtures::spriteDict("ZTGLPath", 0, 100);
        spriteDict.set("castDict", Dict{{"className", "ZTGLPath"},
                                        {"mPathsArray",
                                         ValueArray{Value(ValueArray{deletableNodeDict(0), deletableNodeDict(10), deletableNodeDict(20)})}}});
        load({SpriteFixtures::spriteItem("Path", kCastKindPath, spriteDict), leaf("B")});
        tree->selection().SelectNodes({node({0})});
        // The cast gives null when the sprite holds another kind of object; the assertion then
        // ends the set-up, and the test body does not run.
        path = dynamic_cast<ZTGLPath*>(sprite({0})->gCastOfSprite());
        ASSERT_TRUE(path);
    }

    size_t nodeCount() const { return path->paths().front().nodes.size(); }

    // A plain pointer to the object the sprite holds, so it has to be fetched again after anything
    // that may replace that object.
    ZTGLPath* path = nullptr;
};

TEST_F(PathNodeDeleteCommandTest, DeleteTakesTheSelectedNodeAsOneUndoStep)
{
    // The sprite is still selected in the tree, but the selected node takes precedence: the delete
    // removes that node and the outline keeps both sprites.
    path->SelectNode(1, 0, 0);
    tree->DeleteSelectedItems();
    endEvent();
    EXPECT_EQ(outline(), "Path B");
    EXPECT_EQ(nodeCount(), 2u);
    EXPECT_EQ(undoManager.undoActionName(), "Delete Point");

    undoManager.undo();
    // Undo may restore the sprite with a new object, so the old pointer is not used for the count.
    path = dynamic_cast<ZTGLPath*>(sprite({0})->gCastOfSprite());
    ASSERT_TRUE(path);
    EXPECT_EQ(nodeCount(), 3u);
}

// A node selected before the path was locked stays: a locked sprite is neither edited nor deleted.
TEST_F(PathNodeDeleteCommandTest, ALockedPathKeepsItsSelectedNode)
{
    path->SelectNode(1, 0, 0);
    // The lock comes after the node is selected, so the delete meets a selection that is already
    // there and must refuse because of the lock.
    sprite({0})->SetLocked(true);
    tree->DeleteSelectedItems();
    endEvent();
    EXPECT_EQ(outline(), "Path B");
    EXPECT_EQ(nodeCount(), 3u);
    // A refused delete must not leave an empty step in the undo list either.
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(PathNodeDeleteCommandTest, WithoutASelectedNodeTheSpriteGoes)
{
    tree->DeleteSelectedItems();
    EXPECT_EQ(outline(), "B");
}

} // namespace
