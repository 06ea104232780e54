#include "GLTestContext.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/StageIcon.h"
#include "StaticLightsTestWorld.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

namespace {

constexpr int kOverlayPosX = ZTStaticLights::kTagPositionX;
constexpr int kOverlayTarX = ZTStaticLights::kTagTargetX;

// A front view of 400 x 300 at zoom 1: scene (x, y) is window (200 + x, 150 + y).
void loadFrontView()
{
    gViewportX = gViewportY = 0;
    gViewportWidth = 400;
    gViewportHeight = 300;
    glViewport(0, 0, 400, 300);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-200, 200, -150, 150, -100000, 100000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

TEST(StaticLightOverlayGL, TheSelectedSpotIsDrawnAndItsIconsAreHitAsTheViewWasDrawn)
{
    GLTestContext gl(QSize(400, 300));
    ASSERT_TRUE(gl.isValid()) << gl.errorString().toStdString();
    gl.makeCurrent();
    const StageIcon savedIcon = gLightStageIcons[2];
    gLightStageIcons[2] = StageIcon{0, 20, 20, 20, 20};

    StaticLightsTestWorld world;
    world.lights.ChooseKind(ZTStaticLights::kSpot);
    const double position[3] = {60, 20.5, 0};
    const double target[3] = {-59.5, 20.5, 0};
    for (int i = 0; i < 3; ++i) {
        world.lights.SetValueToSprite(kOverlayPosX + i, position[i]);
        world.lights.SetValueToSprite(kOverlayTarX + i, target[i]);
    }
    loadFrontView();
    world.icons.DrawIcons();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    double modelview[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    EXPECT_EQ(modelview[12], 0.0);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));

    // Between the light and its target the axis is drawn (the cone's edges in light green over the yellow
    // line); the cone's blue circle stands at the target, 32 pixels (tan 15 degrees x 119.5) around the axis.
    // Image rows run downwards.
    const QImage image = gl.readPixels();
    EXPECT_EQ(image.pixelColor(200, 299 - 170), QColor(128, 255, 128));
    EXPECT_EQ(image.pixelColor(140, 299 - 190), QColor(0, 51, 255));
    EXPECT_EQ(image.pixelColor(140, 299 - 210), QColor(0, 0, 0));

    // No view made current: the hit test takes the matrices the overlay kept of the view it drew in.
    EXPECT_TRUE(world.icons.ClickedOnSourceIcon(QPointF(265, 175)));
    EXPECT_FALSE(world.icons.ClickedOnSourceIcon(QPointF(200, 170)));
    gLightStageIcons[2] = savedIcon;
}

} // namespace
