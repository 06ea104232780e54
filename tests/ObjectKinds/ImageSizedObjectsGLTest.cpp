/*
 * Builds objects from saved pictures the way a drop on the stage does, then checks their size
 * twice: in the sprite's time parameters and in the pixels they cover. The fixture supplies the GL
 * context, the media cache and a temporary folder for the pictures. Each test writes a picture,
 * makes a node from it and draws the node's sprite through a projection where one unit is one
 * pixel, so that the drawn width can be compared directly with the picture's.
 */
#include "GLTestContext.h"
#include "SceneObjectFakes.h"

#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/DocumentMediaCache.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/TextureUnitState.h"
#include "Platform/System/BackgroundWork.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <GL/gl.h>

namespace {

// Wider than both tested objects, 640 and 300, so that no covered column is cut off at the edge.
constexpr QSize kStage(800, 600);

// Pictures dropped on the stage become objects of their own size, whatever size their texture is padded to.
class ImageSizedObjectsGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.isValid()) << gl.errorString().toStdString();
        gl.makeCurrent();
        // The parameter keys are global and outlive a test, so only the first one to find them
        // empty fills them.
        if (gParameterKeys.isEmpty())
            AnimatableParameterTable::MakeDefaulParameterList();
        gPlayBackTime = 0;
        MediaCache::install(&cache);
    }
    // The installed pointer refers to a member of the fixture, so it is cleared before that member
    // is destroyed.
    void TearDown() override { MediaCache::install(nullptr); }

    QString picture(const QString& name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = dir.filePath(name);
        // ASSERT_TRUE works only in functions returning void, so a failed save is reported here
        // and the path is returned all the same.
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // The item a drop of picture files makes: the kind's new item with the picture on every face.
    static std::unique_ptr<ZTTreeNode> objectFromPicture(int kind, int faces, const QString& path)
    {
        Dict item = NewObjectDefaults::ItemDictOfKind(kind, 0, 100);
        // A reference into the nested dictionaries, so the two settings below land in the item
        // itself and not in a copy.
        Dict& castDict = item["spriteDict"].dict()["castDict"].dict();
        castDict.set("gImagePaths", ValueArray(static_cast<size_t>(faces), Value(path)));
        castDict.set("ResizeObjectFromImages", true);
        return ZTTreeNode::TreeFromDictionary(item);
    }

    // The columns of the middle row that the sprite covers, drawn unlit at one unit per pixel.
    int coveredWidth(ZTSprite& sprite)
    {
        ZTGLObject& object = *sprite.gCastOfSprite();
        object.SetReceiveLights(false);
        // The picture decodes in the background; the object is drawn with it.
        BackgroundWork::waitUntilIdle();
        glViewport(0, 0, kStage.width(), kStage.height());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // 800 by 600 units on a viewport of 800 by 600 pixels, with the origin in the middle.
        // Being orthographic, it shows a cube's front at its true width whatever its depth.
        glOrtho(-kStage.width() / 2.0, kStage.width() / 2.0, -kStage.height() / 2.0, kStage.height() / 2.0,
                -500, 500);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        ResetTextureUnitsForFrame();
        gFadeFactor = 1.0f;
        gVolumeFactor = 255.0f;
        object.SetSpriteTime(-1);
        object.PlaceObjectWithSpriteCodeAndTime(&sprite.mParametersCode(), 0);
        const QImage image = gl.readPixels();
        int covered = 0;
        // Counts the pixels of row 300 that differ from the black clear colour; the red picture,
        // drawn unlit, stands out from it.
        for (int x = 0; x < image.width(); ++x)
            covered += image.pixel(x, image.height() / 2) != qRgb(0, 0, 0);
        return covered;
    }

    // Declared first and so destroyed last: the context still exists while the cache goes.
    GLTestContext gl{kStage};
    QTemporaryDir dir;
    FakeServices services;
    DocumentMediaCache cache;
};

} // namespace

TEST_F(ImageSizedObjectsGLTest, ARectangleFromAPictureHasThePicturesSize)
{
    std::unique_ptr<ZTTreeNode> node =
        objectFromPicture(kCastKindRectangle, 2, picture("photo.png", QSize(640, 480)));
    ASSERT_TRUE(node && node->sprite());
    ZTSprite& rectangle = *node->sprite();
    const MediaTexture* texture = rectangle.gCastOfSprite()->GetImageObj(0);
    ASSERT_NE(texture, nullptr);
    // 640 is padded to 1024, so a size taken from the texture would fail the checks below.
    EXPECT_EQ(texture->texWidth(), 1024) << "the texture itself is padded";
    EXPECT_FLOAT_EQ(rectangle.GetTimeParameter(6), 640);
    EXPECT_FLOAT_EQ(rectangle.GetTimeParameter(7), 480);
    EXPECT_NEAR(coveredWidth(rectangle), 640, 1);
}

// The cube halves whole pixels: 301 x 200 gives a front of 300 x 200.
TEST_F(ImageSizedObjectsGLTest, ACubeFromAPictureHasThePicturesSizeInWholeHalves)
{
    std::unique_ptr<ZTTreeNode> node =
        objectFromPicture(kCastKindCube, 6, picture("odd.png", QSize(301, 200)));
    ASSERT_TRUE(node && node->sprite());
    ZTSprite& cube = *node->sprite();
    EXPECT_FLOAT_EQ(cube.GetTimeParameter(6), 300);
    EXPECT_FLOAT_EQ(cube.GetTimeParameter(7), 200);
    // The depth follows the width, not the height: 301 halves to 150 whole pixels, giving 300 for
    // both.
    EXPECT_FLOAT_EQ(cube.GetTimeParameter(8), 300);
    EXPECT_NEAR(coveredWidth(cube), 300, 1);
}
