#include "SceneObjectFakes.h"

#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"

#include <gtest/gtest.h>

namespace {

// The item a drop of picture files makes: the kind's new item with a picture on every face.
Dict itemWithPictures(int kind, int faces)
{
    Dict item = NewObjectDefaults::ItemDictOfKind(kind, 0, 100);
    Dict& castDict = item["spriteDict"].dict()["castDict"].dict();
    castDict.set("gImagePaths", ValueArray(static_cast<size_t>(faces), Value("picture.png")));
    castDict.set("ResizeObjectFromImages", true);
    return item;
}

float sizeOf(const ZTTreeNode& node, const char* key)
{
    return static_cast<float>(node.GetDict().getDict("spriteDict").getDict("gTimeDict").getReal(key));
}

// Every picture of the fake cache is 257 by 128 pixels.
TEST(ImageSizedObjects, NewCubesAndRectanglesFromPicturesWriteTheirProportionsIntoTheSprite)
{
    AnimatableParameterTable::MakeDefaulParameterList();
    gPlayBackTime = 0;
    FakeMediaCache cache;
    FakeServices services;
    struct Case
    {
        int kind;
        int faces;
        float x, y, z;
    };
    // The cube halves whole pixels; the rectangle keeps the half pixel and has no depth.
    const Case cases[] = {
        {kCastKindCube, 7, 256, 128, 256},
        {kCastKindRectangle, 2, 257, 128, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<ZTTreeNode> node = ZTTreeNode::TreeFromDictionary(itemWithPictures(c.kind, c.faces));
        ASSERT_TRUE(node && node->sprite());
        EXPECT_FLOAT_EQ(node->sprite()->GetTimeParameter(6), c.x);
        EXPECT_FLOAT_EQ(node->sprite()->GetTimeParameter(7), c.y);
        EXPECT_FLOAT_EQ(node->sprite()->GetTimeParameter(8), c.z);
        EXPECT_FLOAT_EQ(sizeOf(*node, "kTimeGenSizX"), c.x);
        EXPECT_FLOAT_EQ(sizeOf(*node, "kTimeGenSizY"), c.y);
        // A stored object is not resized again when it is read back.
        std::unique_ptr<ZTTreeNode> copy = node->copy();
        ASSERT_TRUE(copy && copy->sprite());
        EXPECT_FLOAT_EQ(copy->sprite()->GetTimeParameter(6), c.x);
    }
}

TEST(ImageSizedObjects, NewCubesWithoutPicturesKeepTheirDefaultSize)
{
    AnimatableParameterTable::MakeDefaulParameterList();
    gPlayBackTime = 0;
    FakeMediaCache cache;
    FakeServices services;
    std::unique_ptr<ZTTreeNode> node =
        ZTTreeNode::TreeFromDictionary(NewObjectDefaults::ItemDictOfKind(kCastKindCube, 0, 100));
    ASSERT_TRUE(node && node->sprite());
    for (int axis : {6, 7, 8})
        EXPECT_FLOAT_EQ(node->sprite()->GetTimeParameter(axis), 200.0f) << axis;
}

} // namespace
