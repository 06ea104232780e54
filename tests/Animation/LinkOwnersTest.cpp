#include "DocumentTreeFixture.h"

#include "Objects/CastKind.h"
#include "Objects/ZTGLCamera.h"

#include <gtest/gtest.h>

using namespace SpriteFixtures;

namespace {

using LinkOwnersTest = DocumentTreeFixture;

// A sprite tells the objects that follow it when it goes away. An object that follows it by two links and
// drops one still follows it by the other, and must still be told: it kept pointing at the deleted sprite.
TEST_F(LinkOwnersTest, AnObjectLinkedTwiceHearsOfTheSpriteGoingWhileOneLinkHolds)
{
    load({spriteItem("Cam", kCastKindCamera, spriteDict("ZTGLCamera", 0, 100)), leaf("T")});
    auto* camera = dynamic_cast<ZTGLCamera*>(sprite({0})->gCastOfSprite());
    camera->LinkEyeToSprite(sprite({1}));
    camera->LinkTargetToSprite(sprite({1}));
    ASSERT_TRUE(camera->LinkPositionsToSprite(sprite({1})));
    camera->LinkEyeToSprite(nullptr);
    camera->LinkPositionsToSprite(nullptr);
    ASSERT_EQ(camera->mTargetSprite(), sprite({1}));
    EXPECT_EQ(sprite({1})->mOwners().size(), 1u);

    tree->DeleteItem(node({1}));
    endEvent();
    EXPECT_EQ(camera->mTargetSprite(), nullptr);
    undoManager.undo();
    ASSERT_EQ(outline(), "Cam T");
    EXPECT_EQ(camera->mTargetSprite(), sprite({1}));
    EXPECT_EQ(camera->mEyeSprite(), nullptr);
}

} // namespace
