/*
 * Places cameras and a light in a real OpenGL context and checks what arrives there: projection
 * matrices, light state, the error flag and rendered pixels. The fixture recreates the globals and
 * matrix stack that frame drawing would have prepared, then each camera is made from a dictionary,
 * tied to the shared sprite and placed. A placement that takes effect leaves the camera's number
 * in gActiveCameraObjectID, which the tests read to tell a used camera from a skipped one. Tests
 * that place several cameras restore this starting state between rounds.
 */
#include "CameraLightTestSprite.h"
#include "GLTestContext.h"
#include "Objects/CameraRecord.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/ZTGLCamera.h"
#include "Objects/ZTGLLight.h"
#include "RedSquareView.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <limits>

namespace {

// Stage, view and context share this size, so one stage unit is one pixel and expected scales
// follow directly from it.
constexpr int kSize = 64;

class ZTGLCameraGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no test issues OpenGL
        // calls without a context.
        ASSERT_TRUE(gl.isValid()) << gl.errorString().toStdString();
        gl.makeCurrent();
        gCurrDocStageSize = QSizeF(kSize, kSize);
        gViewportX = gViewportY = 0;
        gViewportWidth = gViewportHeight = kSize;
        // Placement goes through the cameras only at index 8, the last of the nine records; a test
        // below sets 7 to see the camera ignored.
        gCurrentCamera = 8;
        gCurrentCameras = records;
        gActiveCameraObjectID = 0;
        // Together with the values below this puts the eye at (0, 0, 500), the target at the
        // origin, the roll at 0 and the lens at 45 degrees.
        for (int p : {17, 18, 20, 21, 22, 68})
            sprite.setConstant(p, 0);
        sprite.setConstant(19, 500);
        sprite.setConstant(23, 45);
        sprite.setConstant(24, 100);
        // The frame drawing pushes the modelview before each sprite.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Each placement expects a pushed modelview, so loops that place several cameras push
        // again after each one.
        glPushMatrix();
    }

    // The global points into this fixture's records, which are destroyed after the test, so it
    // must not outlive them.
    void TearDown() override { gCurrentCameras = nullptr; }

    // The caller owns the camera while the sprite receives only a bare pointer to it, so keep the
    // result alive as long as the sprite is used for placing.
    std::unique_ptr<ZTGLCamera> makeCamera(const Dict& dict)
    {
        auto camera = std::make_unique<ZTGLCamera>();
        EXPECT_TRUE(camera->initWithSpriteCastDict(&sprite, dict));
        camera->SetCanDraw(true);
        sprite.mCast = camera.get();
        return camera;
    }

    void projection(double* m) { glGetDoublev(GL_PROJECTION_MATRIX, m); }

    // Declared first, so the context exists before the sprite and the records and is destroyed
    // after them.
    GLTestContext gl{QSize(kSize, kSize)};
    CameraLightTestSprite sprite;
    CameraRecord records[9];
};

TEST_F(ZTGLCameraGLTest, OrthographicZoomOneShowsOneUnitPerPixel_ZoomHalfFourTimesAsMuch)
{
    struct Case
    {
        float zoomDelta;
        double expectedScaleX;
    };
    // An orthographic x scale is 2 divided by the visible width. Zoom 1 shows 64 units, so 2/64 =
    // 0.03125. A delta of 500 brings the zoom to 0.5 and shows 256 units along each axis, so 2/256
    // = 0.0078125.
    const Case cases[] = {{0, 2.0 / kSize}, {500, 2.0 / (4 * kSize)}};
    for (const Case& c : cases) {
        auto camera = makeCamera(Dict{{"ortho", true}});
        camera->CameraAddDistanceMoveTarget(c.zoomDelta, false);
        camera->PlaceObjectWithSpriteCodeAndTime(&sprite.mParametersCode(), 0);
        double m[16];
        projection(m);
        EXPECT_NEAR(m[0], c.expectedScaleX, 1e-9) << c.zoomDelta;
        EXPECT_NEAR(m[5], c.expectedScaleX, 1e-9) << c.zoomDelta;
        EXPECT_EQ(gDrawCameraIndex, 8);
        EXPECT_EQ(records[8].ho, 1);
        EXPECT_EQ(gActiveCameraObjectID, camera->mCameraObjectID());
        // Puts back what SetUp prepared, so the second case neither inherits the first one's
        // projection nor finds a camera already active.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        gActiveCameraObjectID = 0;
    }
}

TEST_F(ZTGLCameraGLTest, AViewNotLookingThroughTheCamerasIsLeftAlone)
{
    gCurrentCamera = 7;
    const auto camera = makeCamera(Dict{{"ortho", true}});
    camera->PlaceObjectWithSpriteCodeAndTime(&sprite.mParametersCode(), 0);
    double m[16];
    projection(m);
    // Still the scale of the identity that SetUp loaded.
    EXPECT_DOUBLE_EQ(m[0], 1.0);
    EXPECT_EQ(gActiveCameraObjectID, 0);
}

TEST_F(ZTGLCameraGLTest, ACameraWithoutViewportAreaLeavesTheViewAlone)
{
    // A width of 0 leaves no area to project into, so the camera must step aside without raising
    // an OpenGL error.
    const auto camera = makeCamera(Dict{{"width", 0}});
    camera->PlaceObjectWithSpriteCodeAndTime(&sprite.mParametersCode(), 0);
    EXPECT_EQ(gActiveCameraObjectID, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A red square at the origin seen through a perspective camera whose viewport is the left half of the stage:
// the square shows in the left half only.
TEST_F(ZTGLCameraGLTest, ASceneSeenThroughACameraSprite)
{
    const auto camera = makeCamera(Dict{{"width", kSize / 2}});
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    camera->PlaceObjectWithSpriteCodeAndTime(&sprite.mParametersCode(), 0);
    // With lighting on, glColor3f alone would not decide the pixel colour, and the exact
    // comparison with red could fail.
    glDisable(GL_LIGHTING);
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS);
    glVertex3f(-100, -100, 0), glVertex3f(100, -100, 0), glVertex3f(100, 100, 0), glVertex3f(-100, 100, 0);
    glEnd();
    glFinish();
    const QImage image = gl.readPixels();
    // The viewport covers columns 0 to 31, so the origin lands near column 16. Column 48 lies
    // outside it and keeps the clear colour.
    EXPECT_EQ(image.pixel(kSize / 4, kSize / 2), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(3 * kSize / 4, kSize / 2), qRgb(0, 0, 0));
}

// A large red square seen through the camera at values where the look-at or the perspective has no
// direction, no side or no opening: the square still fills the view (the right half for a square on the
// positive x side), neither flattened to a line, lost nor mirrored.
TEST_F(ZTGLCameraGLTest, DegenerateEyeTargetUpAndLensStillShowTheScene)
{
    struct Case
    {
        const char* name;
        float eye[3];
        float target[3];
        float lens;
        bool squareOnFloor; // in the plane y = 0, else in z = 0
        // A full square looks the same mirrored; a half square shows up on the wrong side.
        bool rightHalfOnly;
    };
    // Straight up or down, the view runs parallel to the up vector. Eye on target leaves no
    // direction. Lens 0 has a tangent of 0, and lens 180 needs the tangent of 90 degrees. For -45
    // and 270 the half-angle tangent is negative (tan 135 = -1), which would mirror the picture,
    // hence the half square.
    const Case cases[] = {
        {"looking straight down", {0, 500, 0}, {0, 0, 0}, 45, true, false},
        {"looking straight up", {0, -500, 0}, {0, 0, 0}, 45, true, false},
        {"eye on the target", {0, 0, 500}, {0, 0, 500}, 45, false, false},
        {"lens 0", {0, 0, 500}, {0, 0, 0}, 0, false, false},
        {"lens 180", {0, 0, 500}, {0, 0, 0}, 180, false, false},
        {"negative lens", {0, 0, 500}, {0, 0, 0}, -45, false, true},
        {"lens beyond 180", {0, 0, 500}, {0, 0, 0}, 270, false, true},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            sprite.setConstant(17 + i, c.eye[i]);
            sprite.setConstant(20 + i, c.target[i]);
        }
        sprite.setConstant(23, c.lens);
        const auto camera = makeCamera(Dict{});
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        camera->PlaceObjectWithSpriteCodeAndTime(&sprite.mParametersCode(), 0);
        RedSquareView::drawSquare(c.squareOnFloor, c.rightHalfOnly);
        RedSquareView::expectSquareSeen(gl, c.rightHalfOnly, c.name);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.name;
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        gActiveCameraObjectID = 0;
    }
}

// A document's viewport and border far beyond the view still take over the view, without an undefined
// truncation or an OpenGL error.
TEST_F(ZTGLCameraGLTest, AHugeViewportAndBorderFromADocumentAreDrawnBounded)
{
    // On a stage one unit wide the largest int becomes a ratio of about 2.1e9, and times the
    // 64-pixel view about 1.4e11, far beyond an int.
    gCurrDocStageSize = QSizeF(1, 1);
    const auto camera = makeCamera(Dict{{"width", std::numeric_limits<int>::max()},
                                        {"height", std::numeric_limits<int>::max()},
                                        {"originX", std::numeric_limits<int>::min()},
                                        {"border", 1e30}});
    camera->PlaceObjectWithSpriteCodeAndTime(&sprite.mParametersCode(), 0);
    EXPECT_EQ(gActiveCameraObjectID, camera->mCameraObjectID());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ZTGLCameraGLTest, APlacedLightObjectSetsItsOwnOpenGLLight)
{
    // The allocator is shared by the whole process, so the count is set back to 0 at the end.
    OpenGLLightAllocator::shared().SetStaticLightCount(2);
    CameraLightTestSprite lightSprite;
    ZTGLLight light;
    ASSERT_TRUE(light.initWithSpriteCastDict(&lightSprite, Dict{{"kind", 1}}));
    light.SetCanDraw(true);
    for (int p = 25; p <= 45; ++p)
        lightSprite.setConstant(p, 0);
    lightSprite.setConstant(25, 10);
    lightSprite.setConstant(38, 100);
    light.StartMedia(0);
    light.PlaceObjectWithSpriteCodeAndTime(&lightSprite.mParametersCode(), 0);
    // The number is optional and is dereferenced on the next line, so an unassigned light has to
    // stop the test here.
    ASSERT_TRUE(light.lightNumber());
    const GLenum number = GL_LIGHT0 + *light.lightNumber();
    EXPECT_TRUE(glIsEnabled(number));
    float position[4];
    // OpenGL stores a light's position in eye coordinates, transformed by the modelview current
    // when it was set. SetUp left that at the identity, so x reads back as 10; w = 1 marks a light
    // with a position, not a direction.
    glGetLightfv(number, GL_POSITION, position);
    EXPECT_FLOAT_EQ(position[0], 10.0f);
    EXPECT_FLOAT_EQ(position[3], 1.0f);
    light.SetLigthOnOff(false);
    EXPECT_FALSE(glIsEnabled(number));
    OpenGLLightAllocator::shared().SetStaticLightCount(0);
}

} // namespace
