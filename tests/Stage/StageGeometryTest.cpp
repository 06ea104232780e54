#include "FullScreenLetterbox.h"
#include "RenderTickPacer.h"
#include "StageViewFit.h"
#include "ViewCameraDefaults.h"
#include "ZTGLManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(StageGeometryTest, FullScreenLetterboxKeepsTheStageAspect)
{
    EXPECT_EQ(FullScreenLetterbox(QSize(1440, 900), QSizeF(1024, 640)), QRect(0, 0, 1440, 900));
    EXPECT_EQ(FullScreenLetterbox(QSize(1280, 1024), QSizeF(1024, 640)), QRect(0, 112, 1280, 800));
    EXPECT_EQ(FullScreenLetterbox(QSize(800, 600), QSizeF(0, 0)), QRect(0, 0, 800, 600));
}

TEST(StageGeometryTest, OneWindowLayoutShrinksTheStageButNeverEnlargesIt)
{
    EXPECT_EQ(FitStageIntoParent(QSizeF(1024, 640), QSizeF(800, 600)), QRect(0, 50, 800, 500));
    EXPECT_EQ(FitStageIntoParent(QSizeF(1024, 640), QSizeF(1200, 800)), QRect(88, 80, 1024, 640));
}

TEST(StageGeometryTest, ViewportWithoutHeightHasAFiniteAspect)
{
    EXPECT_DOUBLE_EQ(ViewportAspect(800, 0), 1.0);
    EXPECT_DOUBLE_EQ(ViewportAspect(800, 400), 2.0);
}

TEST(StageGeometryTest, ViewCameraDefaults)
{
    const CameraRecord front = ViewCameraDefaults::camera(0, 640, 480);
    EXPECT_EQ(front.ho, 1);
    EXPECT_FLOAT_EQ(front.zo, 0.12f);
    EXPECT_NEAR(front.ez, 928.0f, 0.01f) << "front looks from +z";
    EXPECT_NEAR(front.ex, 0.0f, 0.01f);

    const CameraRecord top = ViewCameraDefaults::camera(4, 640, 480);
    EXPECT_NEAR(top.ey, 928.0f, 0.01f);
    EXPECT_FLOAT_EQ(top.uz, -1.0f);

    const CameraRecord standard = ViewCameraDefaults::camera(7, 640, 480);
    EXPECT_EQ(standard.ho, 0);
    EXPECT_FLOAT_EQ(standard.fo, 45.0f);
    EXPECT_EQ(standard.wi, 640);
    EXPECT_EQ(standard.he, 480);
    EXPECT_EQ(standard.sp, 0);

    CameraRecord previous;
    previous.wi = 33;
    previous.cd = 1;
    const CameraRecord sprite = ViewCameraDefaults::camera(8, 640, 480, previous);
    EXPECT_EQ(sprite.sp, 1);
    EXPECT_EQ(sprite.wi, 33) << "only camera 7 takes the view's size";
    EXPECT_EQ(sprite.cd, 1);
}

TEST(StageGeometryTest, ExtensionsMatchOnlyWholeNames)
{
    const char* extensions = "GL_ARB_multitexture GL_APPLE_texture_range GL_EXT_bgra";
    struct Case
    {
        const char* name;
        bool supported;
    };
    const Case cases[] = {
        {"GL_ARB_multitexture", true}, {"GL_APPLE_texture_range", true}, {"GL_EXT_bgra", true},
        {"GL_APPLE_texture", false},   {"texture_range", false},         {"GL_EXT_bgra GL_ARB", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZTGLManager::OpenGLExtensionIsSupported(c.name, extensions), c.supported) << c.name;
    EXPECT_FALSE(ZTGLManager::OpenGLExtensionIsSupported("GL_X", nullptr));
}

TEST(StageGeometryTest, TickPacerHoldsSixtyTicksPerSecondWithoutDrift)
{
    RenderTickPacer pacer(60.0);
    pacer.start(0);
    // A timer that fires exactly when asked: 600 ticks take 10 s of wall time within one tick.
    int64_t now = pacer.periodNanoseconds();
    for (int tick = 1; tick < 600; ++tick)
        now += int64_t(pacer.nextDelayMilliseconds(now)) * 1000000;
    EXPECT_NEAR(double(now) / 1.0e9, 10.0, 1.0 / 60.0);

    // A tick more than a period late starts the deadlines again instead of rushing.
    pacer.start(0);
    EXPECT_EQ(pacer.nextDelayMilliseconds(int64_t(100) * 1000000), 17);
}

} // namespace
