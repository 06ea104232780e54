#include "Stage/StageSelectionCommands.h"

#include "StageDropFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr RGBAColor kRed{1.0f, 0.0f, 0.0f, 1.0f};

class StageSelectionCommandsTest : public StageDropFixture
{
};

} // namespace

TEST_F(StageSelectionCommandsTest, ColourGoesToTheFaceOfEverySpriteInsideTheSelectionAsOneStep)
{
    load({folder("Folder", {cube("Inner")}), cube("Other")});
    select({node({0})});
    const RGBAColor before = objectOf({0, 0}).GetColorFromFace(2);

    StageSelectionCommands::SetColorToFace(kRed, 2, false);
    endEvent();
    EXPECT_EQ(objectOf({0, 0}).GetColorFromFace(2), kRed);
    EXPECT_NE(objectOf({0, 0}).GetColorFromFace(1), kRed);
    EXPECT_NE(objectOf({1}).GetColorFromFace(2), kRed);
    EXPECT_EQ(undoManager.undoActionName(), "Set Color");

    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(objectOf({0, 0}).GetColorFromFace(2), before);
}

TEST_F(StageSelectionCommandsTest, ShiftColoursEveryFace)
{
    load({cube("Cube")});
    select({node({0})});
    StageSelectionCommands::SetColorToFace(kRed, 0, true);
    for (int face = 0; face < objectOf({0}).totSurfaces(); ++face)
        EXPECT_EQ(objectOf({0}).GetColorFromFace(face), kRed) << face;
}

TEST_F(StageSelectionCommandsTest, CommandsWithoutSelectionDoNothing)
{
    load({cube("Cube")});
    StageSelectionCommands::SetColorToFace(kRed, 0, false);
    StageSelectionCommands::SetTexPathFaceIndexTexIndex("/media/a.png", 0, 0, false);
    EXPECT_FALSE(StageSelectionCommands::SetTexDictFaceIndexTexIndex(Dict(), 0, 0, false));
    EXPECT_NE(objectOf({0}).GetColorFromFace(0), kRed);
    EXPECT_TRUE(objectOf({0}).GetPathNameOfFaceOfTexture(0, 0).isEmpty());
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(StageSelectionCommandsTest, TexturePathGoesOnTheFaceAndTheSelectedRowsAsOneStep)
{
    load({cube("A"), cube("B")});
    select({node({0}), node({1})});
    mediaServices->selectedRows = {4, 1};

    StageSelectionCommands::SetTexPathFaceIndexTexIndex("/media/a.png", 1, 0, false);
    endEvent();
    for (std::initializer_list<int> cubeAt : {std::initializer_list<int>{0}, std::initializer_list<int>{1}}) {
        const ZTGLObject& object = objectOf(cubeAt);
        for (int face = 0; face < object.totSurfaces(); ++face)
            EXPECT_EQ(object.GetPathNameOfFaceOfTexture(face, 0) == "/media/a.png", face == 1 || face == 4)
                << face;
    }
    EXPECT_EQ(undoManager.undoActionName(), "Set Texture");
    ASSERT_TRUE(undoManager.undo());
    EXPECT_TRUE(objectOf({0}).GetPathNameOfFaceOfTexture(1, 0).isEmpty());
    EXPECT_TRUE(objectOf({1}).GetPathNameOfFaceOfTexture(4, 0).isEmpty());
}

TEST_F(StageSelectionCommandsTest, ShiftPutsTheTextureOnEveryMappableFace)
{
    load({cube("Cube")});
    select({node({0})});
    StageSelectionCommands::SetTexPathFaceIndexTexIndex("/media/b.mov", 0, 1, true);
    for (int face = 0; face < objectOf({0}).totSurfaces(); ++face)
        EXPECT_EQ(objectOf({0}).GetPathNameOfFaceOfTexture(face, 1), "/media/b.mov") << face;
}
