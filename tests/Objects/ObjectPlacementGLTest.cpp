/*
 * Places a textured quad in a real OpenGL context and checks the pixels drawn, or the matrices, GL
 * state and globals left behind. The fixture prepares the object, its image and its value tables;
 * a test adjusts these, calls beginFrame for a known stage and then place. Placement leaves its
 * matrix and its fade behind, so beginFrame has to come before every place. The look-ahead tests
 * read the modelview without drawing, after linking the object to a sprite that lives only as long
 * as the test.
 */
#include "CameraLightTestSprite.h"
#include "GLTestContext.h"
#include "ImageComparison.h"
#include "Objects/CameraModelView.h"
#include "Objects/DocumentMediaCache.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/TextureUnitState.h"
#include "Objects/ZTGLCamera.h"
#include "Platform/System/BackgroundWork.h"
#include "SceneObjectFakes.h"
#include "TestDataPaths.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <GL/gl.h>
#include <GL/glext.h>

namespace {

// The smallest object kind that draws a face: a unit square in z = 0 with texture coordinates on every
// mapped unit, textured through the base's face state.
class TestQuad : public ZTGLObject
{
public:
    void DrawFaces() override
    {
        const FaceRecord* record = face(0);
        if (!record || !record->on)
            return;
        // The texture is set up before glBegin, since OpenGL allows no texture binding or
        // environment change between glBegin and glEnd.
        MakeTextureForFace(0);
        glBegin(GL_QUADS);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& corner : corners) {
            // Texture coordinates must precede the vertex they belong to. Corners run from -1 to
            // 1, so (corner + 1) / 2 turns -1 into 0 and 1 into 1.
            for (int unit : record->mappedUnits)
                glMultiTexCoord2f(GL_TEXTURE0 + unit, (corner[0] + 1) / 2, (corner[1] + 1) / 2);
            glVertex3f(corner[0], corner[1], 0.0f);
        }
        glEnd();
    }
};

// A 4 x 4 image of four coloured quadrants, so rotations and flips show.
QImage quadrants()
{
    QImage image(4, 4, QImage::Format_RGBA8888);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixelColor(x, y,
                                y < 2 ? (x < 2 ? Qt::red : Qt::green) : (x < 2 ? Qt::blue : Qt::yellow));
    return image;
}

// One drawing of the quad. The anchor and fade are percentages, as the value tables hold them,
// while parentFade is a factor: a fade of 50 under a parentFade of 0.5 draws at 0.25.
struct Placement
{
    const char* name;
    float rotationZ;
    float anchorX;
    float fade;
    float parentFade;
};

class ObjectPlacementGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.isValid()) << gl.errorString().toStdString();
        gl.makeCurrent();
        // Installed before the object is given its image path, and kept until TearDown has
        // destroyed the object.
        MediaCache::install(&cache);
        imagePath = dir.filePath("quadrants.png");
        ASSERT_TRUE(quadrants().save(imagePath));
        sprite.object = std::make_unique<TestQuad>();
        object().initWithSpriteCastDict(&sprite,
                                        Dict{{"mTotSurfaces", 1}, {"faceNames", ValueArray{"Face"}}});
        object().SetTexPathFaceIndexTexIndex(imagePath, 0, TextureSlot::kImageUnit);
        // The image decodes in the background; the placements are drawn with it.
        BackgroundWork::waitUntilIdle();
        object().SetReceiveLights(false);
        object().SetCanDraw(true);
        gMaxTextureUnits = 4;
        for (auto& table : tables)
            table = {0.0f};
        // A size of 64 becomes a scale of 32, because the quad's corners already span 2 units. The
        // values from here on replace the zeros just written: a fade of 100 leaves the parent's
        // fade unchanged, and an anchor of 50 adds no offset.
        tables[ZTGLObject::kSizeX] = tables[ZTGLObject::kSizeY] = tables[ZTGLObject::kSizeZ] = {64.0f};
        tables[ZTGLObject::kFade] = {100.0f};
        tables[ZTGLObject::kVolume] = {255.0f};
        for (int i = ZTGLObject::kAnchorX; i < ZTGLObject::kAnchorX + 3; ++i)
            tables[i] = {50.0f};
    }
    void TearDown() override
    {
        // The object goes while the cache is still installed. The cache belongs to the fixture, so
        // it is uninstalled before it is destroyed, and the global factors are put back for
        // whichever test runs next.
        sprite.object.reset();
        MediaCache::install(nullptr);
        gFadeFactor = 1.0f;
        gVolumeFactor = 255.0f;
    }
    ZTGLObject& object() { return *sprite.object; }

    // A stage of 128 x 128 pixels, one unit per pixel, looking down -z.
    void beginFrame(float parentFade)
    {
        glViewport(0, 0, 128, 128);
        glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-64, 64, -64, 64, -500, 500);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        SaveCameraModelView();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        ResetTextureUnitsForFrame();
        // Stands in for what a parent object would hand down. Placement multiplies its own fade
        // into this global, so without the reset a second placement would start from the first
        // one's result.
        gFadeFactor = parentFade;
        gVolumeFactor = 255.0f;
    }
    void place()
    {
        // Going to -1 first makes placing at 0 a change of time on each call, even when the same
        // object is placed again with altered tables.
        object().SetSpriteTime(-1);
        object().PlaceObjectWithSpriteCodeAndTime(&tables, 0);
    }

    // Declared first and so destroyed last: the members below that may hold OpenGL resources go
    // while the context still exists.
    GLTestContext gl{QSize(128, 128)};
    QTemporaryDir dir;
    QString imagePath;
    FakeServices services;
    DocumentMediaCache cache;
    FakeSprite sprite{"quad", kCastKindRectangle};
    SpriteValueTables tables;
};

} // namespace

TEST_F(ObjectPlacementGLTest, TexturedQuadAtRotationsAnchorsAndFades)
{
    const Placement placements[] = {
        {"upright", 0.0f, 50.0f, 100.0f, 1.0f},
        {"rotated-30", 30.0f, 50.0f, 100.0f, 1.0f},
        {"rotated-90", 90.0f, 50.0f, 100.0f, 1.0f},
        {"anchor-left-edge", 0.0f, 0.0f, 100.0f, 1.0f},
        {"anchor-right-edge-rotated-45", 45.0f, 100.0f, 100.0f, 1.0f},
        {"fade-50-under-fade-50", 0.0f, 50.0f, 50.0f, 0.5f},
    };
    for (const Placement& placement : placements) {
        // The tables persist between rounds, so each field that varies is written every time.
        // Table 5 is the turn about z.
        tables[5] = {placement.rotationZ};
        tables[ZTGLObject::kAnchorX] = {placement.anchorX};
        tables[ZTGLObject::kFade] = {placement.fade};
        beginFrame(placement.parentFade);
        place();
        // Reading an error also clears it, so one placement's error is not reported under the name
        // of the next.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << placement.name;
        EXPECT_TRUE(ImageComparison::imageMatchesFile(
            gl.readPixels(), QString(ORVANTI_FIXTURES_DIR "/Objects/placement-%1.png").arg(placement.name),
            3))
            << placement.name;
    }
}

TEST_F(ObjectPlacementGLTest, FadeMultipliesDownAndWeightsTheCombinedTexture)
{
    // Blend mode 2 is the one expected to use the combine environment with interpolation, checked
    // below.
    object().SetTextureBlendModeOfFaceBlendMode(TextureSlot::kImageUnit, 0, 2);
    object().SetTextureParameterOfFaceOfTextureToValue(ZTGLObject::kTagTexOpacity, 0, 0, 0.8f);
    tables[ZTGLObject::kFade] = {50.0f};
    beginFrame(0.5f);
    place();
    // The parent's 0.5 times the object's own 50 per cent.
    EXPECT_FLOAT_EQ(gFadeFactor, 0.25f);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_NEAR(colour[3], 0.25f, 1e-3);
    // Texture environment queries answer for the active unit, so unit 0 is selected first; the
    // glIsEnabled check at the end relies on it too.
    glActiveTexture(GL_TEXTURE0);
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_COMBINE);
    GLint combine = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_RGB, &combine);
    EXPECT_EQ(combine, GL_INTERPOLATE);
    GLfloat environment[4];
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, environment);
    // The interpolation weight is the texture's opacity times the combined fade, 0.8 * 0.25 = 0.2,
    // so the texture fades along with its object.
    EXPECT_NEAR(environment[3], 0.8f * 0.25f, 1e-3);
    // The object's stored blend colour keeps its own alpha.
    EXPECT_FLOAT_EQ(object().blendColor().a, 0.25f);
    // The face's texture unit is reset after the object.
    EXPECT_EQ(gTextureUnitStates[0].target, -1);
    // Left enabled, the unit would texture whatever is drawn next.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(ObjectPlacementGLTest, RotationYComesBeforeXAndTheModelviewStaysForChildren)
{
    // Two quarter turns show the order: with y applied outside x, the object's y axis goes to z
    // and then to x; the other way round it would end on z.
    tables[3] = {90.0f};
    tables[4] = {90.0f};
    tables[0] = {5.0f};
    beginFrame(1.0f);
    place();
    GLdouble placed[16];
    // Read before the expected matrix is built, which overwrites the same modelview. What
    // placement left is still there because children are placed relative to it.
    glGetDoublev(GL_MODELVIEW_MATRIX, placed);
    glLoadIdentity();
    glTranslatef(5, 0, 0);
    glRotatef(90, 0, 1, 0);
    glRotatef(90, 1, 0, 0);
    glScalef(32, 32, 32);
    GLdouble expected[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, expected);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(placed[i], expected[i], 1e-4) << i;
}

TEST_F(ObjectPlacementGLTest, WireFrameObjectsSwitchTheProgramToLinesForTheirFacesOnly)
{
    object().SetWireFrame(true);
    beginFrame(1.0f);
    place();
    EXPECT_EQ(gPolygonMode, unsigned(GL_FILL));
    // The query writes two values, for front and back faces, so the array must hold both.
    GLint modes[2];
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_FILL);
    // No texture was set for the face while lines were drawn.
    EXPECT_EQ(gTextureUnitStates[0].environment, -1);
}

namespace {

// The modelview the follower's placement leaves: its link, then its own (zero) position and its size.
void followerModelView(ZTGLObject& follower, const SpriteValueTables& tables, double* modelview)
{
    follower.SetSpriteTime(-1);
    // The position is worked out before it is applied. ApplyTransformation multiplies onto the
    // current matrix, so the identity is loaded in between, or the previous turn's matrix would
    // carry over.
    follower.CalculatePositionAtSpriteTime(&tables, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    follower.ApplyTransformation();
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
}

// The turn is multiplied after the followed orientation, so its axis is one of the followed
// thing's own axes, not the world's.
struct LookAheadTurn
{
    int mode;
    float degrees;
    float axis[3];
};

// Each look-ahead mode turns the follower from the followed orientation; -1 does not align at all.
const LookAheadTurn kLookAheadTurns[] = {
    {0, 90, {0, 1, 0}}, {1, -90, {0, 1, 0}}, {2, -180, {0, 1, 0}},
    {3, 0, {0, 0, 1}},  {4, -90, {0, 0, 1}}, {5, 90, {0, 0, 1}},
};

} // namespace

// A camera orients its followers by where it looks, not by a world matrix it does not keep: the camera at
// (300, 0, 0) looking at the origin has the columns u = (0, 0, -1), s = (0, 1, 0), d = (1, 0, 0).
TEST_F(ObjectPlacementGLTest, LookAheadAlignsAFollowerToTheCameraItFollows)
{
    CameraLightTestSprite cameraSprite;
    for (int p : {18, 19, 20, 21, 22, 68})
        cameraSprite.setConstant(p, 0);
    cameraSprite.setConstant(17, 300);
    cameraSprite.setConstant(23, 45);
    cameraSprite.setConstant(24, 100);
    ZTGLCamera camera;
    ASSERT_TRUE(camera.initWithSpriteCastDict(&cameraSprite, Dict()));
    camera.SetCanDraw(true);
    cameraSprite.mCast = &camera;
    ASSERT_TRUE(object().LinkPositionsToSprite(&cameraSprite));
    beginFrame(1.0f);

    // In column order: the first four numbers are u, the next four s, then d. The last column has
    // no translation although the camera stands at x = 300.
    const double orientation[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    for (const LookAheadTurn& turn : kLookAheadTurns) {
        SCOPED_TRACE(turn.mode);
        object().SetLookAhead(turn.mode);
        double placed[16];
        followerModelView(object(), tables, placed);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(object().linkedSpriteRotationMatrix()[i], orientation[i], 1e-6) << i;
        // Overwrites the modelview, already copied into placed. For mode 0 the quarter turn about
        // y sends the follower's x axis to -d, so element 0 comes out as -32.
        glLoadMatrixd(orientation);
        glRotatef(turn.degrees, turn.axis[0], turn.axis[1], turn.axis[2]);
        glScalef(32, 32, 32);
        double expected[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, expected);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(placed[i], expected[i], 1e-4) << i;
    }

    object().SetLookAhead(-1);
    double unaligned[16];
    followerModelView(object(), tables, unaligned);
    // With the camera's orientation applied, as in mode 3, this element would be 0, since u has no
    // x component.
    EXPECT_NEAR(unaligned[0], 32, 1e-4) << "without look-ahead the follower keeps its own orientation";
    EXPECT_NEAR(unaligned[10], 32, 1e-4);
    // The camera and its sprite are locals, while the object lives until TearDown, so the link is
    // cut before they go.
    object().LinkPositionsToSprite(nullptr);
}

// Another object hands its followers its world rotation, without its position.
TEST_F(ObjectPlacementGLTest, LookAheadAlignsAFollowerToTheRotationOfAnObject)
{
    CameraLightTestSprite followedSprite;
    for (int p = 0; p < 76; ++p)
        followedSprite.setConstant(p, 0);
    followedSprite.setConstant(0, 40);
    followedSprite.setConstant(5, 90);
    for (int p : {6, 7, 8})
        followedSprite.setConstant(p, 10);
    for (int p : {12, 13, 14})
        followedSprite.setConstant(p, 50);
    ZTGLObject followed;
    ASSERT_TRUE(followed.initWithSpriteCastDict(&followedSprite, Dict()));
    followed.SetCanDraw(true);
    followedSprite.mCast = &followed;
    ASSERT_TRUE(object().LinkPositionsToSprite(&followedSprite));
    // Mode 3 adds a turn of 0 degrees, so the followed rotation reaches the follower unaltered.
    object().SetLookAhead(3);
    beginFrame(1.0f);

    double placed[16];
    followerModelView(object(), tables, placed);
    // A quarter turn about z in column order: x goes to y and y to -x. The followed x position of
    // 40 is absent here and shows only in placed[12].
    const double turnedAboutZ[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(object().linkedSpriteRotationMatrix()[i], turnedAboutZ[i], 1e-6) << i;
    EXPECT_NEAR(placed[12], 40, 1e-4) << "the followed point is where the follower stands";
    // The length is the follower's own: half its size of 64.
    EXPECT_NEAR(placed[1], 32, 1e-4) << "its x axis turned onto y";
    object().LinkPositionsToSprite(nullptr);
}
