/*
 * Moves a stage view's cameras, saves the document, resets the view and reopens the file to show
 * that the camera array survives.
 */
#include "Application/DocumentScene.h"
#include "DocumentTestDoubles.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLView.h"

#include <gtest/gtest.h>

TEST(MainViewCamerasTest, ASavedAndReopenedDocumentKeepsTheMainViewsCameras)
{
    // The world's document cameras are a MainViewCameras.
    DocumentWorld world;
    ZTGLView view;
    view.resize(400, 300);
    // The global points at a local view, so it is set to null again at the end.
    glView = &view;
    DocumentScene scene(world.parts, world.preferences);
    scene.NewFile();

    view.CameraSetView(6);
    view.CameraRotateEyeXY(30, -10);
    view.CameraToggleOrthogonal();
    view.CameraSetView(2);
    view.CameraTranslateXYZ(40, 12, 0);
    const ValueArray before = view.CameraGetArray();
    const QString file = world.path("Anim.ovx");
    ASSERT_TRUE(scene.SaveFileTo(file));

    // Without a reset that changes the array, the comparison after opening would pass even if
    // nothing were loaded.
    view.InitCameras();
    ASSERT_NE(view.CameraGetArray(), before);
    ASSERT_TRUE(scene.OpenFile(file));
    EXPECT_EQ(view.CameraGetArray(), before);
    EXPECT_EQ(view.mCurrentCamera(), 8) << "an opened document shows the camera sprites";
    glView = nullptr;
}
