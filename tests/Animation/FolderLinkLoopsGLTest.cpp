#include "Animation/SpriteCommands.h"
#include "DocumentTreeFixture.h"
#include "GLTestContext.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/CastKind.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>

using namespace SpriteFixtures;

namespace {

class FolderLinkLoopsGLTest : public DocumentTreeFixture
{
protected:
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        ASSERT_TRUE(gl.isValid()) << gl.errorString().toStdString();
        gl.makeCurrent();
    }

    static Dict positionedAt(const QString& name, float x, std::initializer_list<Dict> children = {})
    {
        Dict timeDict;
        timeDict.set(AnimatableParameterTable::TimeKeyFromIndex(0), double(x));
        // Sizes 100 and centred anchors: the object's origin is its position.
        for (int axis : {6, 7, 8})
            timeDict.set(AnimatableParameterTable::TimeKeyFromIndex(axis), 100.0);
        for (int axis : {12, 13, 14})
            timeDict.set(AnimatableParameterTable::TimeKeyFromIndex(axis), 50.0);
        return groupItem(name, groupSpriteDict(0, 100, timeDict), children, children.size() > 0);
    }

    // Where the drawing of the frame puts the origin of the last sprite of the chain, each sprite placing its
    // object inside the one before.
    static float drawnX(std::initializer_list<ZTSprite*> chain, int frame)
    {
        gPlayBackTime = frame;
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        for (ZTSprite* sprite : chain) {
            ZTGLObject* object = sprite->gCastOfSprite();
            object->CalculatePositionAtSpriteTime(&sprite->mParametersCode(), frame);
            object->ApplyTransformation();
        }
        std::array<double, 16> m;
        glGetDoublev(GL_MODELVIEW_MATRIX, m.data());
        return float(m[12]);
    }

    GLTestContext gl;
};

// A folder read from a document following a sprite inside it stays where its own values put it, frame after
// frame; the sprite inside stays where the folder and its own values put it.
TEST_F(FolderLinkLoopsGLTest, AFolderFollowingASpriteInsideItDoesNotDrift)
{
    load({followingPosition(positionedAt("F", 10.0f, {positionedAt("C", 5.0f)}), {0, 0})});
    ASSERT_EQ(sprite({0})->gCastOfSprite()->linkedSprite(), sprite({0, 0}));
    for (int frame = 1; frame <= 4; ++frame) {
        EXPECT_FLOAT_EQ(drawnX({sprite({0})}, frame), 10.0f) << frame;
        EXPECT_FLOAT_EQ(drawnX({sprite({0}), sprite({0, 0})}, frame), 15.0f) << frame;
    }
}

// The stage draws the same frame again once rows have moved: a folder whose followed sprite was dropped inside
// it must stand where its own values put it at once, not where the point it took before the move put it, and
// follow again as soon as undo takes the sprite out.
TEST_F(FolderLinkLoopsGLTest, RowsMovedIntoTheirFollowersFolderHoldItsLinkInTheFrameShown)
{
    load({positionedAt("F", 10.0f, {positionedAt("D", 0.0f)}), positionedAt("C", 5.0f)});
    ZTSprite* folder = sprite({0});
    ZTSprite* followed = sprite({1});
    ASSERT_TRUE(folder->gCastOfSprite()->LinkPositionsToSprite(followed));
    ASSERT_FLOAT_EQ(drawnX({folder}, 1), 15.0f);

    SpriteCommands commands(*tree);
    ASSERT_TRUE(commands.MoveNodesToParentIndex({node({1})}, folder->mItem(), 0));
    endEvent();
    ASSERT_EQ(outline(), "F[C D]");
    EXPECT_FLOAT_EQ(drawnX({folder}, 1), 10.0f);
    EXPECT_FLOAT_EQ(drawnX({folder, followed}, 1), 15.0f);

    undoManager.undo();
    ASSERT_EQ(outline(), "F[D] C");
    EXPECT_FLOAT_EQ(drawnX({sprite({0})}, 1), 15.0f);
}

} // namespace
