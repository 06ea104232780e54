#include "DocumentTreeFixture.h"

#include "Objects/CastKind.h"
#include "Objects/ZTGLCamera.h"
#include "Objects/ZTGLLight.h"

#include <gtest/gtest.h>

using namespace SpriteFixtures;

namespace {

// A camera or a light takes the point of the sprite an end follows. Ends that follow each other round a
// loop would each wait for the other's point: their place would depend on the order they are drawn in.
class AimedLinkLoopsTest : public DocumentTreeFixture
{
protected:
    static Dict camera(const QString& name, Dict cast = {})
    {
        cast.set("className", "ZTGLCamera");
        Dict sprite = spriteDict("ZTGLCamera", 0, 100);
        sprite.set("castDict", cast);
        return spriteItem(name, kCastKindCamera, sprite);
    }
    static Dict light(const QString& name, Dict cast = {})
    {
        cast.set("className", "ZTGLLight");
        cast.set("kind", int(ZTGLLight::kSpot));
        Dict sprite = spriteDict("ZTGLLight", 0, 100);
        sprite.set("castDict", cast);
        return spriteItem(name, kCastKindLight, sprite);
    }
    static Dict aimedAt(std::vector<int> target)
    {
        return Dict{{"targetSpriteHierarchicalIndex", HierarchicalIndex(std::move(target)).toValue()}};
    }
    ZTGLCamera* cameraAt(std::initializer_list<int> positions) const
    {
        return dynamic_cast<ZTGLCamera*>(sprite(positions)->gCastOfSprite());
    }
    ZTGLLight* lightAt(std::initializer_list<int> positions) const
    {
        return dynamic_cast<ZTGLLight*>(sprite(positions)->gCastOfSprite());
    }
};

TEST_F(AimedLinkLoopsTest, ALinkThatWouldCloseALoopIsRefusedAndTheEndKeepsItsLink)
{
    load({camera("Cam"), light("Lamp"), leaf("X"), folder("F", {camera("Inner")})});
    ZTGLCamera* cam = cameraAt({0});
    ZTGLLight* lamp = lightAt({1});
    ASSERT_TRUE(cam && lamp);
    ASSERT_TRUE(lamp->LinkTargetToSprite(sprite({0})));
    ASSERT_TRUE(cam->LinkEyeToSprite(sprite({2})));

    EXPECT_FALSE(cam->LinkTargetToSprite(sprite({1}))) << "camera at the light aimed at it";
    EXPECT_FALSE(cam->LinkEyeToSprite(sprite({1}))) << "camera's eye on the light aimed at it";
    EXPECT_FALSE(lamp->LinkSourceToSprite(sprite({1}))) << "light on itself";
    EXPECT_EQ(cam->mTargetSprite(), nullptr);
    EXPECT_EQ(cam->mEyeSprite(), sprite({2}));

    // Through a position link: X follows the light, which is aimed at the camera.
    ASSERT_TRUE(cam->LinkEyeToSprite(nullptr));
    ASSERT_TRUE(sprite({2})->gCastOfSprite()->LinkPositionsToSprite(sprite({1})));
    EXPECT_FALSE(cam->LinkTargetToSprite(sprite({2})));
    // Through a folder: the folder follows the camera, so what lies inside it depends on the camera.
    ASSERT_TRUE(sprite({3})->gCastOfSprite()->LinkPositionsToSprite(sprite({0})));
    EXPECT_FALSE(cam->LinkTargetToSprite(sprite({3, 0})));
    // A camera may aim at the folder it lies in.
    EXPECT_TRUE(cameraAt({3, 0})->LinkTargetToSprite(sprite({3})));
}

// A document or an undo record may name such a loop: the links are kept in its data but not followed.
TEST_F(AimedLinkLoopsTest, ALoopReadFromADocumentIsKeptButHeld)
{
    load({camera("Cam", aimedAt({1})), light("Lamp", aimedAt({0})), camera("Free", aimedAt({1}))});
    ZTGLCamera* cam = cameraAt({0});
    ZTGLLight* lamp = lightAt({1});
    ASSERT_EQ(cam->mTargetSprite(), sprite({1}));
    ASSERT_EQ(lamp->mTargetSprite(), sprite({0}));
    EXPECT_TRUE(cam->targetLinkHeld());
    EXPECT_TRUE(lamp->targetLinkHeld());
    EXPECT_FALSE(cameraAt({2})->targetLinkHeld());

    cam->CalculatePositionAtSpriteTime(&sprite({0})->mParametersCode(), 10);
    const float* target = cam->mTarget();
    const float own[3] = {cam->GetTimeParameter(ZTGLCamera::kTargetX),
                          cam->GetTimeParameter(ZTGLCamera::kTargetX + 1),
                          cam->GetTimeParameter(ZTGLCamera::kTargetX + 2)};
    EXPECT_EQ(std::vector<float>(target, target + 3), std::vector<float>(own, own + 3));

    const ValueArray saved = tree->GetSpritesDict().getArray("subItems");
    for (int row : {0, 1}) {
        const Dict cast = saved[row].dict().getDict("spriteDict").getDict("castDict");
        EXPECT_EQ(HierarchicalIndex::fromValue(cast.value("targetSpriteHierarchicalIndex")),
                  HierarchicalIndex({1 - row}))
            << row;
    }

    // Once the loop is broken, the kept link is followed again.
    lamp->LinkTargetToSprite(nullptr);
    EXPECT_FALSE(cam->targetLinkHeld());
}

} // namespace
