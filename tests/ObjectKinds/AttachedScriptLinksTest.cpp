#include "DocumentTreeFixture.h"

#include "ObjectKinds/ZTGLScript.h"

#include <gtest/gtest.h>

using namespace SpriteFixtures;

namespace {

class AttachedScriptLinksTest : public DocumentTreeFixture
{
protected:
    ZTGLScript* scriptOf(std::initializer_list<int> positions) const
    {
        return dynamic_cast<ZTGLScript*>(sprite(positions)->gCastOfSprite()->GetCastScript());
    }
};

// A script attached to an object goes to a sprite of its own: the link is let go when that sprite is
// deleted (the script kept pointing at it), given back by undo, and read again with the document (it was
// lost).
TEST_F(AttachedScriptLinksTest, TheGoToSpriteOfAnAttachedScriptIsLinkedLikeAnyOther)
{
    load({leaf("A"), leaf("T")});
    sprite({0})->gCastOfSprite()->SetEvent(1);
    ASSERT_NE(scriptOf({0}), nullptr);
    scriptOf({0})->SetAction(ZTGLScript::kActionGoToSpriteStart);
    scriptOf({0})->LinkSpriteToGoToSprite(sprite({1}));

    tree->DeleteItem(node({1}));
    endEvent();
    EXPECT_EQ(scriptOf({0})->GetSpriteToGoStartOrEnd(), nullptr);
    EXPECT_FALSE(tree->GetSpritesDict()
                     .getArray("subItems")[0]
                     .dict()
                     .getDict("spriteDict")
                     .getDict("castDict")
                     .getDict("scriptCastDict")
                     .contains("gLinkedSpriteToGoHierarchicalIndex"));
    undoManager.undo();
    ASSERT_EQ(outline(), "A T");
    EXPECT_EQ(scriptOf({0})->GetSpriteToGoStartOrEnd(), sprite({1}));

    ASSERT_TRUE(tree->LoadSpritesDict(tree->GetSpritesDict()));
    ASSERT_NE(scriptOf({0}), nullptr);
    EXPECT_EQ(scriptOf({0})->GetSpriteToGoStartOrEnd(), sprite({1}));
}

} // namespace
