/*
 * Sends light dictionaries through ZTStaticLights into a real OpenGL context and reads them back
 * from OpenGL's state or, in the last test, from the drawn pixels. Each test builds its own
 * GLTestContext, so lights and matrices start from OpenGL's defaults. The context must be valid
 * and current before the lights are used.
 */
#include "GLTestContext.h"
#include "ImageComparison.h"
#include "Objects/ZTStaticLights.h"
#include "TestDataPaths.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

// Overrides entries of a built-in light, so the others keep usable values. The position is text in
// pairs, with x, y and z as its first three numbers.
Dict lightOf(int kind, const char* position, double spotAngle = 360)
{
    Dict light = ZTStaticLights::BuiltInLight1();
    light.set("kind", kind);
    light.set("position", position);
    light.set("spotAngle", spotAngle);
    return light;
}

TEST(ZTStaticLightsGL, ASunIsSentAsTheUnitVectorTowardsIt)
{
    GLTestContext gl;
    ASSERT_TRUE(gl.isValid()) << gl.errorString().toStdString();
    gl.makeCurrent();
    ZTStaticLights lights;
    ASSERT_TRUE(lights.SetStaticLights({Value(lightOf(0, "{{1500, 1000}, {1000, 1}}"))}, Dict{}));
    float position[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    // The length of (1500, 1000, 1000) is about 2061.6, so x is 1500 / 2061.6 = 0.728 and y and z
    // are 0.485. A fourth component of 0 marks a directional light in OpenGL.
    EXPECT_NEAR(position[0], 0.728f, 5e-4f);
    EXPECT_NEAR(position[1], 0.485f, 5e-4f);
    EXPECT_NEAR(position[2], 0.485f, 5e-4f);
    EXPECT_EQ(position[3], 0.0f);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
}

TEST(ZTStaticLightsGL, SpotCutoffIsAQuarterOfTheStoredAngleAndAttenuationIsScaled)
{
    GLTestContext gl;
    ASSERT_TRUE(gl.isValid()) << gl.errorString().toStdString();
    gl.makeCurrent();
    Dict spot = lightOf(2, "{{0, 100}, {0, 1}}", 180);
    spot.set("decayLinear", 1000.0);
    spot.set("decayQuadratic", 1000.0);
    Dict wide = lightOf(2, "{{0, 100}, {0, 1}}", 360);
    // A quarter of 1000 is 250, beyond the 90 degrees OpenGL accepts for a cone, and a focus of
    // 500 is beyond its largest exponent, 128.
    Dict tooWide = lightOf(2, "{{0, 100}, {0, 1}}", 1000);
    tooWide.set("focus", 500.0);
    Dict off = lightOf(1, "{{0, 100}, {0, 1}}");
    off.set("on", false);
    ZTStaticLights lights;
    ASSERT_TRUE(lights.SetStaticLights({Value(spot), Value(wide), Value(tooWide), Value(off)}, Dict{}));
    float value = 0;
    glGetLightfv(GL_LIGHT0, GL_SPOT_CUTOFF, &value);
    EXPECT_FLOAT_EQ(value, 45.0f);
    glGetLightfv(GL_LIGHT0, GL_LINEAR_ATTENUATION, &value);
    EXPECT_FLOAT_EQ(value, 0.01f);
    glGetLightfv(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, &value);
    EXPECT_FLOAT_EQ(value, 0.0001f);
    glGetLightfv(GL_LIGHT1, GL_SPOT_CUTOFF, &value);
    EXPECT_FLOAT_EQ(value, 90.0f);
    // Values OpenGL would refuse are clamped, so the light still takes them.
    glGetLightfv(GL_LIGHT2, GL_SPOT_CUTOFF, &value);
    EXPECT_FLOAT_EQ(value, 90.0f);
    glGetLightfv(GL_LIGHT2, GL_SPOT_EXPONENT, &value);
    EXPECT_FLOAT_EQ(value, 128.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The fourth dictionary belongs to GL_LIGHT3 by its place in the list, and its "on" entry is
    // false.
    EXPECT_FALSE(glIsEnabled(GL_LIGHT3));
}

TEST(ZTStaticLightsGL, TheGlobalAmbientGoesIntoTheLightModel)
{
    GLTestContext gl;
    ASSERT_TRUE(gl.isValid()) << gl.errorString().toStdString();
    gl.makeCurrent();
    ZTStaticLights lights;
    lights.SetColorGlobalAmbient("{{0.1, 0.2}, {0.3, 1}}");
    float ambient[4];
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
    EXPECT_FLOAT_EQ(ambient[1], 0.2f);
    lights.SetDefaultColorGlobalAmbient();
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
    EXPECT_FLOAT_EQ(ambient[1], 0.2f);
    // Blue went in as 0.3, so 0.2 shows that the default replaced it; green is 0.2 in both colours
    // and could not show that.
    EXPECT_FLOAT_EQ(ambient[2], 0.2f);
}

// A white sphere seen from (0, 0, 400) under the two built-in lights and the default ambient.
TEST(ZTStaticLightsGL, ASphereLitByTheBuiltInLightsMatchesItsImage)
{
    GLTestContext gl(QSize(96, 96));
    ASSERT_TRUE(gl.isValid()) << gl.errorString().toStdString();
    gl.makeCurrent();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    ZTStaticLights lights;
    lights.SetDefaultColorGlobalAmbient();
    lights.SetDefaultLights(Dict{});
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, 1, 1, 2000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 400, 0, 0, 0, 0, 1, 0);
    // OpenGL transforms a light's position by the modelview matrix current when it is sent, so the
    // camera has to be set before this call.
    lights.DisplayLights();
    const float white[4] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, white);
    GLUquadric* quadric = gluNewQuadric();
    gluSphere(quadric, 120, 48, 24);
    gluDeleteQuadric(quadric);
    glFinish();
    EXPECT_TRUE(ImageComparison::imageMatchesFile(gl.readPixels(),
                                                  ORVANTI_FIXTURES_DIR "/Stage/static-lights-sphere.png", 3));
}

} // namespace
