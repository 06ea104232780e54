#include "Animation/SpriteLinkOrigins.h"
#include "DocumentTreeFixture.h"

#include "Objects/CastKind.h"
#include "Objects/ZTGLCamera.h"

#include <gtest/gtest.h>

using namespace SpriteFixtures;

namespace {

// A copied camera names the sprite it aims at, left behind, by that sprite's identity in this run. Deleting
// the sprite and undoing the deletion brings back the same sprite for the user: the paste must still find it.
class SpriteLinkOriginsUndoTest : public DocumentTreeFixture
{
protected:
    // The sprite the camera's copy would aim at, pasted into the tree as it is now.
    ZTSprite* pastedTargetOf(const Dict& origins) const
    {
        const auto read = SpriteLinkOrigins::Read(origins, 1, tree->rootNode());
        return read ? read->SpriteOf(HierarchicalIndex({1, 0}), {}) : nullptr;
    }
};

TEST_F(SpriteLinkOriginsUndoTest, ASpriteRebuiltByUndoIsStillTheOneALinkOutsideTheCopyNames)
{
    load({spriteItem("Cam", kCastKindCamera, spriteDict("ZTGLCamera", 0, 100)), folder("F", {leaf("T")})});
    ASSERT_TRUE(dynamic_cast<ZTGLCamera*>(sprite({0})->gCastOfSprite())->LinkTargetToSprite(sprite({1, 0})));
    const Dict item = node({0})->GetDict();
    const std::optional<Dict> origins = SpriteLinkOrigins::Describe({{node({0}), &item}});
    ASSERT_TRUE(origins);
    ASSERT_EQ(pastedTargetOf(*origins), sprite({1, 0}));

    tree->DeleteItem(node({1}));
    endEvent();
    EXPECT_EQ(pastedTargetOf(*origins), nullptr);
    undoManager.undo();
    ASSERT_EQ(outline(), "Cam F[T]");
    EXPECT_EQ(pastedTargetOf(*origins), sprite({1, 0}));

    // Redone and undone again: the same sprite once more.
    undoManager.redo();
    undoManager.undo();
    EXPECT_EQ(pastedTargetOf(*origins), sprite({1, 0}));
}

} // namespace
