/*
 * Draws small node trees, or only a view, into a 128 by 128 GL context and checks pixels, matrix
 * stack depths and texture state afterwards. The drawing takes its input from globals: SetUp
 * points them at the fixture's cameras and viewport and installs the drawing, and useTree hands
 * over the tree through gRootNode. A test therefore builds its tree first, colours the sprites
 * next, as the item dictionaries carry no colour, and calls drawFrame last. Most tests end with
 * expectBalancedStacks, so that a push without its pop shows even where the picture is right.
 */
#include "Animation/SpriteFrameDrawing.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "GLTestContext.h"
#include "ImageComparison.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/CameraRecord.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/SceneObjectRegistry.h"
#include "Objects/ZTGLGroup.h"
#include "RedSquareView.h"
#include "SpriteFixtures.h"
#include "TestDataPaths.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

namespace {

using namespace SpriteFixtures;

// Constant values of the general axes: position, size, anchor at the centre, fade and volume.
Dict placementTimeDict(float x, float y, float size, float fade)
{
    // The first number of a pair is the axis index, which TimeKeyFromIndex turns into the
    // dictionary's key. One size goes to the three axes 6 to 8.
    const std::pair<int, float> values[] = {{0, x},   {1, y},   {2, 0},   {6, size},  {7, size}, {8, size},
                                            {12, 50}, {13, 50}, {14, 50}, {15, fade}, {16, 255}};
    Dict timeDict;
    for (const auto& [axis, value] : values)
        timeDict.set(AnimatableParameterTable::TimeKeyFromIndex(axis), value);
    return timeDict;
}

// A rectangle 24 units wide, fully opaque at fade 100. The tests' view shows one unit as one pixel
// with y upwards, so a position (x, y) appears at pixel (64 + x, 64 - y).
Dict rectangleItem(const QString& name, float x, float y)
{
    Dict sprite{{"start", 0},
                {"duration", 100},
                {"gTimeDict", placementTimeDict(x, y, 24, 100)},
                {"castDict", Dict{{"className", "ZTGLImage"}}}};
    return Dict{{"kind", kCastKindRectangle}, {"name", name},    {"onOff", true},
                {"checkBoxEnabled", true},    {"locked", false}, {"isItemExpanded", true},
                {"spriteDict", sprite}};
}

// A camera sprite looking from (0, 0, 60) at the origin through a viewport of the stage's left half, with a
// border.
Dict cameraItem()
{
    // Axes 17 to 19 hold the eye and 20 to 22 the point it looks at.
    const std::pair<int, float> values[] = {{17, 0}, {18, 0},  {19, 60},  {20, 0}, {21, 0},
                                            {22, 0}, {23, 45}, {24, 100}, {68, 0}};
    Dict timeDict;
    for (const auto& [axis, value] : values)
        timeDict.set(AnimatableParameterTable::TimeKeyFromIndex(axis), value);
    // Half the width and the full height of the 128 by 128 stage that the camera test sets.
    const Dict cast{{"className", "ZTGLCamera"}, {"width", 64}, {"height", 128}, {"border", 2}};
    const Dict sprite{{"start", 0}, {"duration", 100}, {"gTimeDict", timeDict}, {"castDict", cast}};
    return spriteItem("Camera", kCastKindCamera, sprite);
}

// A folder object that notes how many projection matrices are stacked when it is placed.
class ProjectionStackProbe : public ZTGLGroup
{
public:
    void PlaceObjectWithSpriteCodeAndTime(const SpriteValueTables* tables, int frame) override
    {
        // Read before the base class places the group, so the value is the depth on entry. An
        // untouched stack has depth 1, not 0.
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depthSeen);
        ZTGLGroup::PlaceObjectWithSpriteCodeAndTime(tables, frame);
    }
    // Static because the object is made by its registered class name and the test holds no pointer
    // to it. It outlives a frame, so it is set to 0 before the frame that is measured.
    static inline GLint depthSeen = 0;
};

class SpriteFrameDrawingGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running without a context. The context
        // must be current before the first GL call.
        ASSERT_TRUE(gl.isValid()) << gl.errorString().toStdString();
        gl.makeCurrent();
        resetAnimationState();
        CameraRecord front;
        front.ez = 100.0f;
        front.ho = 1;
        front.zo = 1.0f;
        // All nine records start out equal. The global points into this array, so a test that
        // changes cameras[i] changes what the next frame sees.
        cameras.fill(front);
        gCurrentCameras = cameras.data();
        gCurrentCamera = 0;
        gViewportX = gViewportY = 0;
        gViewportWidth = gViewportHeight = 128;
        gActiveCameraObjectID = 0;
        gPolygonMode = GL_FILL;
        gMaxTextureUnits = 4;
        StageFrameDrawing::install(&drawing);
    }
    void TearDown() override
    {
        // The globals hold plain pointers to members of the fixture, so they are cleared before
        // those members are destroyed.
        StageFrameDrawing::install(nullptr);
        gRootNode = nullptr;
        gCurrentCameras = nullptr;
    }
    // The fixture owns the tree and gRootNode only borrows it. If the dictionary gives no tree,
    // the assertion returns from here and gRootNode keeps its former value.
    void useTree(const Dict& rootDict)
    {
        tree = ZTTreeNode::TreeFromDictionary(rootDict);
        ASSERT_NE(tree, nullptr);
        gRootNode = tree.get();
    }
    // Unlit, so the face shows its colour.
    static void colourSprite(ZTTreeNode* node, float r, float g, float b)
    {
        ZTGLObject* object = node->sprite()->gCastOfSprite();
        object->SetColorToAllFaces(RGBAColor{r, g, b, 1.0f});
        object->SetReceiveLights(false);
    }
    QImage drawFrame()
    {
        // This grey is the background the tests compare with to tell that nothing was drawn at a
        // pixel.
        glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // With these factors a pixel of alpha 0.5 mixes evenly with the background: pure red over
        // the grey 0.2 gives (0.6, 0.1, 0.1).
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        StageFrameDrawing::current().DrawFrame();
        return gl.readPixels();
    }
    // Depth 1 means that only the base matrix is left, so pushes and pops matched. The error check
    // also catches a stack overflow or underflow during the frame, which GL reports only through
    // glGetError.
    static void expectBalancedStacks()
    {
        GLint modelView = 0, projection = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelView);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projection);
        EXPECT_EQ(modelView, 1);
        EXPECT_EQ(projection, 1);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    // Declared first and so destroyed last: the tree and its objects go while the context still
    // exists.
    GLTestContext gl{QSize(128, 128)};
    std::array<CameraRecord, 9> cameras;
    SpriteFrameDrawing drawing;
    std::unique_ptr<ZTTreeNode> tree;
};

} // namespace

TEST_F(SpriteFrameDrawingGLTest, AFolderPassesItsPlacementAndFadeToItsChildrenOnly)
{
    // The children's positions are relative to the folder: Red at (-30, 0) in a folder at (0, -20)
    // lands at (-30, -20), which is pixel (34, 84). Blue lies outside the folder and must keep its
    // own place and full opacity.
    const Dict folder = groupItem("Folder", groupSpriteDict(0, 100, placementTimeDict(0, -20, 100, 50)),
                                  {rectangleItem("Red", -30, 0), rectangleItem("Green", 30, 0)});
    useTree(rootItem({folder, rectangleItem("Blue", 0, 40)}));
    ZTTreeNode* folderNode = tree->childAtIndex(0);
    colourSprite(folderNode->childAtIndex(0), 1, 0, 0);
    colourSprite(folderNode->childAtIndex(1), 0, 1, 0);
    colourSprite(tree->childAtIndex(1), 0, 0, 1);

    EXPECT_TRUE(ImageComparison::imageMatchesFile(
        drawFrame(), ORVANTI_FIXTURES_DIR "/Animation/folder-two-children.png", 3));
    // The folder's fade of 50 has to be taken back after its children, or whatever is drawn next
    // would be dimmed too.
    EXPECT_FLOAT_EQ(gFadeFactor, 1.0f);
    expectBalancedStacks();

    // Switching off the folder alone must hide its children, which are still on themselves. Blue
    // at pixel (64, 24) shows that the rest of the frame was drawn.
    folderNode->SetOnOff(false);
    const QImage hidden = drawFrame();
    EXPECT_EQ(hidden.pixelColor(64 - 30, 64 + 20), QColor::fromRgbF(0.2f, 0.2f, 0.2f));
    EXPECT_NE(hidden.pixelColor(64, 64 - 40), QColor::fromRgbF(0.2f, 0.2f, 0.2f));
}

TEST_F(SpriteFrameDrawingGLTest, TheFrameLeavesTheStateTheOverlaysExpect)
{
    useTree(rootItem({rectangleItem("Red", 0, 0)}));
    drawFrame();
    GLint unit = 0, mode = 0;
    // The environment mode and the texture generation flag belong to the active unit, so the two
    // later checks speak of unit 0 only if this one holds.
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(unit, GL_TEXTURE0);
    EXPECT_EQ(mode, GL_MODULATE);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    expectBalancedStacks();
}

TEST_F(SpriteFrameDrawingGLTest, FoldersDeeperThanTheMatrixStacksAreNotEntered)
{
    useTree(rootItem({}));
    ZTTreeNode* parent = tree.get();
    // Four levels more than the drawing allows. Entering them all would overflow a matrix stack,
    // which expectBalancedStacks would see as a GL error or a wrong depth.
    const int levels = SpriteFrameDrawing::maxNestingLevels() + 4;
    for (int level = 0; level < levels; ++level) {
        // The inserted node becomes the parent of the next, which makes a single chain of folders.
        parent = parent->InsertChildDictAtIndex(
            groupItem(QString("Level %1").arg(level),
                      groupSpriteDict(0, 100, placementTimeDict(0, 0, 100, 100)), {}, true),
            0);
        ASSERT_NE(parent, nullptr) << level;
    }
    drawFrame();
    expectBalancedStacks();
}

// Stacks of projection matrices may hold only two; folders must not depend on them.
TEST_F(SpriteFrameDrawingGLTest, FoldersTakeNoEntryOfTheProjectionStack)
{
    // Registered before the item is inserted, since the item names the class only by its string.
    SceneObjectRegistry::add(SceneObjectRegistry::entryOf<ProjectionStackProbe>("ProjectionStackProbe"));
    useTree(rootItem({}));
    ZTTreeNode* parent = tree.get();
    // Twelve nested folders, far more than a projection stack of two could take if each folder
    // pushed one matrix.
    for (int level = 0; level < 12; ++level)
        parent = parent->InsertChildDictAtIndex(
            groupItem(QString("Level %1").arg(level), groupSpriteDict(0, 100), {}, true), 0);
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(
        parent->InsertChildDictAtIndex(groupItem("Probe", spriteDict("ProjectionStackProbe", 0, 100)), 0),
        nullptr);
    ProjectionStackProbe::depthSeen = 0;
    drawFrame();
    // The value 1 proves two things: the probe was placed, as the 0 set before is gone, and the
    // folders around it pushed no projection matrix.
    EXPECT_EQ(ProjectionStackProbe::depthSeen, 1);
    expectBalancedStacks();
}

// Looking through the camera sprites, a camera inside a folder shows the folder's sprites after it; the
// folder's siblings are seen through the view camera again.
TEST_F(SpriteFrameDrawingGLTest, ACameraWithABorderShowsTheRestOfItsFolderOnly)
{
    // The stage has the viewport's size, so stage units and pixels agree.
    gCurrDocStageSize = QSizeF(128, 128);
    gCurrentCamera = 8;
    cameras[8].sp = 1;
    // The order matters: the camera comes before Red because it acts on the sprites after it in
    // the folder.
    const Dict folder = groupItem("Folder", groupSpriteDict(0, 100, placementTimeDict(0, 0, 100, 100)),
                                  {cameraItem(), rectangleItem("Red", 0, 0)});
    useTree(rootItem({folder, rectangleItem("Blue", 40, 40)}));
    colourSprite(tree->childAtIndex(0)->childAtIndex(1), 1, 0, 0);
    colourSprite(tree->childAtIndex(1), 0, 0, 1);

    const QImage frame = drawFrame();
    // The view camera would show Red's 24-unit square around column 64. Red at column 8 therefore
    // needs the close-up in the left half.
    EXPECT_EQ(frame.pixelColor(8, 64), QColor(Qt::red)) << "close up through the camera";
    // Blue at (40, 40) seen through the view camera is at (64 + 40, 64 - 40).
    EXPECT_EQ(frame.pixelColor(104, 24), QColor(Qt::blue)) << "through the view camera";
    expectBalancedStacks();
    EXPECT_EQ(gActiveCameraObjectID, 0);
}

// The view's own camera, as a document or a typed value may leave it, at values where the look-at or the
// perspective has no direction, no side or no opening: a large red square still fills the view (the right
// half for a square on the positive x side), neither flattened to a line, lost nor mirrored.
TEST_F(SpriteFrameDrawingGLTest, AViewCameraWithDegenerateValuesStillShowsTheScene)
{
    struct Case
    {
        const char* name;
        float eye[3];
        float target[3];
        float up[3];
        float lens;
        bool squareOnFloor; // in the plane y = 0, else in z = 0
        bool rightHalfOnly;
    };
    // Looking straight up or down makes the view direction parallel to the up vector, so their
    // cross product is zero. A perspective scales by the tangent of half the lens: 0 for lens 0,
    // without bound at 180, and negative for -45 and 270, which would mirror the picture. Those
    // last two use the right half only, since a full square looks the same mirrored.
    const Case cases[] = {
        {"looking straight down", {0, 500, 0}, {0, 0, 0}, {0, 1, 0}, 45, true, false},
        {"looking straight up", {0, -500, 0}, {0, 0, 0}, {0, 1, 0}, 45, true, false},
        {"eye on the target", {0, 0, 500}, {0, 0, 500}, {0, 1, 0}, 45, false, false},
        {"no up vector", {0, 0, 500}, {0, 0, 0}, {0, 0, 0}, 45, false, false},
        {"lens 0", {0, 0, 500}, {0, 0, 0}, {0, 1, 0}, 0, false, false},
        {"lens 180", {0, 0, 500}, {0, 0, 0}, {0, 1, 0}, 180, false, false},
        {"negative lens", {0, 0, 500}, {0, 0, 0}, {0, 1, 0}, -45, false, true},
        {"lens beyond 180", {0, 0, 500}, {0, 0, 0}, {0, 1, 0}, 270, false, true},
    };
    for (const Case& c : cases) {
        // Each case writes the eye, target, up vector and lens in full, so nothing carries over
        // from the case before.
        CameraRecord& camera = cameras[0];
        camera.ho = 0;
        camera.ex = c.eye[0], camera.ey = c.eye[1], camera.ez = c.eye[2];
        camera.tx = c.target[0], camera.ty = c.target[1], camera.tz = c.target[2];
        camera.ux = c.up[0], camera.uy = c.up[1], camera.uz = c.up[2];
        camera.fo = c.lens;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        StageFrameDrawing::current().DrawFrame();
        // No tree is set here. The square is drawn after the frame, with the view matrices the
        // frame leaves behind.
        RedSquareView::drawSquare(c.squareOnFloor, c.rightHalfOnly);
        RedSquareView::expectSquareSeen(gl, c.rightHalfOnly, c.name);
        expectBalancedStacks();
    }
}
