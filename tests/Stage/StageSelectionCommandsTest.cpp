/*
 * Runs the commands that work on the selected sprites: setting a face's colour or texture path,
 * and deleting. Each test loads a small tree through the fixture, mostly selects nodes by their
 * index path, calls one command and then reads the faces back from the object. Where undo is
 * checked, endEvent() comes first, and a single undo() must bring back the whole change. The rows
 * in mediaServices widen a command from one face to several.
 */
#include "Stage/StageSelectionCommands.h"

#include "StageDropFixture.h"

#include <gtest/gtest.h>

namespace {

// Some checks expect a face to differ from this colour, so they rely on the loaded cubes not being
// red already.
constexpr RGBAColor kRed{1.0f, 0.0f, 0.0f, 1.0f};

class StageSelectionCommandsTest : public StageDropFixture
{
};

} // namespace

TEST_F(StageSelectionCommandsTest, ColourGoesToTheFaceOfEverySpriteInsideTheSelectionAsOneStep)
{
    load({folder("Folder", {cube("Inner")}), cube("Other")});
    // The folder alone is selected. The cube at {0, 0} gets the colour because it lies inside,
    // while the cube at {1} lies outside and must keep its own.
    select({node({0})});
    // Held as a copy, so the comparison after the undo does not read the changed object.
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
    // With the last argument true, face index 0 no longer limits the command and the colour
    // reaches all faces.
    StageSelectionCommands::SetColorToFace(kRed, 0, true);
    for (int face = 0; face < objectOf({0}).totSurfaces(); ++face)
        EXPECT_EQ(objectOf({0}).GetColorFromFace(face), kRed) << face;
}

TEST_F(StageSelectionCommandsTest, CommandsWithoutSelectionDoNothing)
{
    load({cube("Cube")});
    StageSelectionCommands::SetColorToFace(kRed, 0, false);
    StageSelectionCommands::SetTexPathFaceIndexTexIndex("/media/a.png", 0, 0, false);
    // This command reports through its result that nothing was set.
    EXPECT_FALSE(StageSelectionCommands::SetTexDictFaceIndexTexIndex(Dict(), 0, 0, false));
    EXPECT_NE(objectOf({0}).GetColorFromFace(0), kRed);
    EXPECT_TRUE(objectOf({0}).GetPathNameOfFaceOfTexture(0, 0).isEmpty());
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(StageSelectionCommandsTest, TexturePathGoesOnTheFaceAndTheSelectedRowsAsOneStep)
{
    load({cube("A"), cube("B")});
    select({node({0}), node({1})});
    // The rows are out of order and contain face 1, which is also the face passed below. Together
    // they make the set {1, 4}.
    mediaServices->selectedRows = {4, 1};

    StageSelectionCommands::SetTexPathFaceIndexTexIndex("/media/a.png", 1, 0, false);
    endEvent();
    for (std::initializer_list<int> cubeAt : {std::initializer_list<int>{0}, std::initializer_list<int>{1}}) {
        const ZTGLObject& object = objectOf(cubeAt);
        // Both sides are booleans, so the path must be on faces 1 and 4 and absent from the
        // others. Face 0, for example, passes as false == false.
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

// Delete with a face's picture or movie selected (a click on the face chose it) takes that media off the
// face, not the sprite off the stage; the next Delete, with nothing on the face left to select, takes the
// sprite.
TEST_F(StageSelectionCommandsTest, DeleteWithAFacesMediaSelectedDeletesTheMediaNotTheSprite)
{
    // Faces 1 and 4 both carry the media before the delete, and face 1 is the one chosen. `unit` 0
    // holds an image and 1 a movie; `emptied` lists the faces that must lose their media.
    struct Case
    {
        const char* name;
        int unit;
        const char* media;
        QList<int> rows;
        QList<int> emptied;
    };
    const Case cases[] = {
        {"image of the clicked face", 0, "/media/a.png", {}, {1}},
        {"image of the selected rows", 0, "/media/a.png", {4, 1}, {1, 4}},
        {"movie of the clicked face", 1, "/media/b.mov", {}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pass before ended by deleting its cube, so each case needs a new tree, and the
        // object reference is taken after the load.
        load({cube("Cube")});
        select({node({0})});
        ZTGLObject& object = objectOf({0});
        for (int face : {1, 4})
            object.SetTexPathFaceIndexTexIndex(c.media, face, c.unit);
        if (c.unit == 0)
            object.SelectImageFace(1);
        else
            object.SelectMovieFace(1);
        mediaServices->selectedRows = c.rows;
        // Empties the undo stack, so the step checked below can only come from the delete.
        undoManager.removeAllActions();

        tree->DeleteSelectedItems();
        endEvent();
        ASSERT_EQ(sprite({0}), gSpritesSelectedSprite) << "the sprite stays";
        for (int face : {1, 4})
            EXPECT_EQ(object.GetTexObjOfFaceOfTexture(face, c.unit) == nullptr, c.emptied.contains(face))
                << face;
        EXPECT_EQ(undoManager.undoActionName(), "Set Texture");
        ASSERT_TRUE(undoManager.undo());
        EXPECT_NE(object.GetTexObjOfFaceOfTexture(1, c.unit), nullptr) << "undo puts it back";

        // The undo put the media back on the face but did not select it again, so with the rows
        // cleared too, this delete falls through to the sprite.
        mediaServices->selectedRows.clear();
        tree->DeleteSelectedItems();
        EXPECT_TRUE(tree->ChildrenOfRootNode().empty())
            << "with nothing selected on the face, the sprite goes";
    }
}

TEST_F(StageSelectionCommandsTest, DeleteLeavesALockedSpritesFaceMediaAndTheSpriteAlone)
{
    load({cube("Cube")});
    select({node({0})});
    ZTGLObject& object = objectOf({0});
    object.SetTexPathFaceIndexTexIndex("/media/a.png", 2, 0);
    object.SelectImageFace(2);
    // The lock comes last, once the media is on the face and selected, so the delete is the one
    // step that meets a locked sprite.
    sprite({0})->SetLocked(true);
    tree->DeleteSelectedItems();
    EXPECT_NE(object.GetTexObjOfFaceOfTexture(2, 0), nullptr);
    EXPECT_EQ(tree->ChildrenOfRootNode().size(), 1u);
    EXPECT_FALSE(undoManager.canUndo());
}
