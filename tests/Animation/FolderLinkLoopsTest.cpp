#include "Animation/SpriteCommands.h"
#include "DocumentTreeFixture.h"

#include "Objects/ZTGLObject.h"

#include <gtest/gtest.h>

using namespace SpriteFixtures;

namespace {

// A folder is carried by what it follows, and carries what lies inside it: a folder that followed a sprite
// inside it would move by that sprite's offset once more at every frame.
class FolderLinkLoopsTest : public DocumentTreeFixture
{
protected:
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        commands = std::make_unique<SpriteCommands>(*tree);
    }

    ZTGLObject* object(std::initializer_list<int> positions) const
    {
        return sprite(positions)->gCastOfSprite();
    }


    std::unique_ptr<SpriteCommands> commands;
};

TEST_F(FolderLinkLoopsTest, NoObjectFollowsASpriteWhosePlaceDependsOnItThroughFolders)
{
    load({folder("F", {leaf("C"), folder("G", {leaf("Deep")})}), leaf("X"), leaf("Y")});
    ASSERT_TRUE(object({1})->LinkPositionsToSprite(sprite({0, 0})));
    struct Case
    {
        const char* what;
        std::initializer_list<int> follower;
        std::initializer_list<int> followed;
        bool refused;
    };
    const Case cases[] = {
        {"a folder, its own child", {0}, {0, 0}, true},
        {"a folder, a row nested deeper inside it", {0}, {0, 1, 0}, true},
        {"a folder, a sprite that follows its child", {0}, {1}, true},
        {"a child, its own folder", {0, 0}, {0}, false},
        {"a row outside, a row inside the folder", {2}, {0, 1, 0}, false},
    };
    for (const Case& test : cases) {
        ZTGLObject* follower = object(test.follower);
        ZTSprite* followed = sprite(test.followed);
        EXPECT_EQ(follower->LinkPositionsToSprite(followed), !test.refused) << test.what;
        EXPECT_EQ(followed->gCastOfSprite()->IsCircularLinkedSprite(sprite(test.follower)), test.refused)
            << test.what;
        follower->LinkPositionsToSprite(nullptr);
    }
}

// A document written with such a loop keeps it in its data, but the folder does not follow it: it stands
// where its own values put it.
TEST_F(FolderLinkLoopsTest, ALoopReadFromADocumentIsKeptButHeld)
{
    load({followingPosition(folder("F", {leaf("C")}), {0, 0}), followingPosition(leaf("X"), {0})});
    ZTGLObject* folderObject = object({0});
    ASSERT_EQ(folderObject->linkedSprite(), sprite({0, 0}));
    EXPECT_TRUE(folderObject->positionLinkHeld());
    EXPECT_FALSE(object({1})->positionLinkHeld());
    const Dict saved = tree->GetSpritesDict();
    const Dict folderCast = saved.getArray("subItems")[0].dict().getDict("spriteDict").getDict("castDict");
    EXPECT_EQ(HierarchicalIndex::fromValue(folderCast.value("linkedPosSpriteHierarchicalIndex")),
              HierarchicalIndex({0, 0}));
}

// Rows moved into the folder of a sprite that follows them, by a drop in the outline or by Group, leave the
// link in place but held; undo lets it be followed again.
TEST_F(FolderLinkLoopsTest, RowsMovedIntoTheirFollowersFolderHoldItsLink)
{
    load({folder("F", {folder("D", {})}), leaf("C")});
    ZTGLObject* folderObject = object({0});
    ZTSprite* followed = sprite({1});
    ASSERT_TRUE(folderObject->LinkPositionsToSprite(followed));
    ASSERT_FALSE(folderObject->positionLinkHeld());

    ASSERT_TRUE(commands->MoveNodesToParentIndex({node({1})}, node({0}), 0));
    endEvent();
    ASSERT_EQ(outline(), "F[C D[]]");
    EXPECT_EQ(folderObject->linkedSprite(), followed);
    EXPECT_TRUE(folderObject->positionLinkHeld());
    undoManager.undo();
    ASSERT_EQ(outline(), "F[D[]] C");
    EXPECT_EQ(folderObject->linkedSprite(), sprite({1}));
    EXPECT_FALSE(folderObject->positionLinkHeld());

    // Group with the folder D selected first makes the new group beside D, inside F.
    tree->selection().SelectNodes({node({0, 0}), node({1})}, node({0, 0}));
    ASSERT_NE(commands->ChooseGroupSprites(folder("New", {})), nullptr);
    endEvent();
    ASSERT_EQ(outline(), "F[Grouped Objects[D[] C]]");
    EXPECT_EQ(folderObject->linkedSprite(), sprite({0, 0, 1}));
    EXPECT_TRUE(folderObject->positionLinkHeld());
    undoManager.undo();
    EXPECT_FALSE(folderObject->positionLinkHeld());
}

} // namespace
