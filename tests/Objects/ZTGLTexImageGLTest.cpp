/*
 * Checks image textures against a real OpenGL context: their sizes, background decoding, upload on
 * the first draw, and the log lines and empty state left by unreadable images. Tests generate
 * image bytes, load them into a ZTGLTexImage from a temporary file or from memory, and read the
 * result back through its getters or from OpenGL. For a two-dimensional texture the order is load,
 * wait for the background work, then prepareForDrawing with a context current. A rectangle texture
 * has its name as soon as loading returns.
 */
#include "GLTestContext.h"
#include "ImageFixtures.h"
#include "Objects/ZTGLTexImage.h"
#include "Platform/System/BackgroundWork.h"
#include "Platform/System/LogCapture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QOpenGLContext>
#include <QTemporaryDir>
#include <QtEndian>

#include <future>
#include <vector>

#include <GL/gl.h>
#include <GL/glext.h>

namespace {

// Textures are locals of the test bodies, so they are destroyed before these members, while the
// context still exists to delete their names.
class ZTGLTexImageGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.isValid()) << gl.errorString().toStdString();
        gl.makeCurrent();
    }
    QString write(const char* name, const QByteArray& contents)
    {
        // Writing a name again replaces the earlier file, and the QFile closes on return, so the
        // contents are on disk before a caller opens the path.
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(contents);
        return path;
    }
    // Asks OpenGL what storage level 0 really has, so a test does not rely on the size the texture
    // object reports about itself.
    static QSize levelZeroSize(GLenum target, unsigned name)
    {
        glBindTexture(target, name);
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(target, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(target, 0, GL_TEXTURE_HEIGHT, &height);
        glBindTexture(target, 0);
        return QSize(width, height);
    }

    GLTestContext gl{QSize(16, 16)};
    QTemporaryDir dir;
};

} // namespace

TEST_F(ZTGLTexImageGLTest, TwoDimensionalTexturesAreStretchedToPowersOfTwo)
{
    const struct
    {
        // 300 by 200 grows to the next powers of two, 512 by 256; 256 by 128 already has such
        // sides and keeps them.
        QSize image, texture;
    } cases[] = {{QSize(300, 200), QSize(512, 256)}, {QSize(256, 128), QSize(256, 128)}};
    for (const auto& c : cases) {
        const QString path = write("image.png", pngOf(c.image, Qt::blue));
        ZTGLTexImage texture;
        ASSERT_TRUE(texture.initTexture2DWithImagePath(path));
        EXPECT_EQ(texture.texTarget(), unsigned(GL_TEXTURE_2D));
        EXPECT_EQ(texture.getTextureSize(), c.texture);
        EXPECT_EQ(texture.OriginalSize(), c.image);
        // The image is stretched over the whole texture, so the used part is 1 in both directions
        // even where the size changed.
        EXPECT_EQ(texture.texRatioWidth(), 1.0f);
        EXPECT_EQ(texture.texRatioHeight(), 1.0f);
        EXPECT_EQ(texture.texMediaPath(), path);
        // The thumbnail comes from the decoded pixels, so it can be checked only after this wait.
        BackgroundWork::waitUntilIdle();
        EXPECT_EQ(texture.thumbnail().size(), QSize(64, 64));
        EXPECT_EQ(texture.texBind(), 0u) << "the pixels reach OpenGL on the first draw";
        texture.prepareForDrawing();
        EXPECT_EQ(levelZeroSize(GL_TEXTURE_2D, texture.texBind()), c.texture);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

// Documents load before any stage view has a context: the image is decoded then, sized by the limits the
// shared context reported at start-up, and uploaded by whichever context draws it first.
TEST_F(ZTGLTexImageGLTest, TwoDimensionalTexturesLoadWithoutAContextAndUploadOnTheirFirstDraw)
{
    const QString path = write("image.png", pngOf(QSize(300, 200), Qt::blue));
    // Unlimited, a 300 by 200 image would get 512 by 256 as in the test above; a limit of 256 cuts
    // the width and leaves the height.
    ZTGLTexture::setSharedContextLimits(256, 1024);
    QOpenGLContext::currentContext()->doneCurrent();
    ZTGLTexImage texture;
    const bool made = texture.initTexture2DWithImagePath(path);
    gl.makeCurrent();
    // The limits are static and would reach later tests. They are cleared, and the context made
    // current again, before the first assertion that can leave the test.
    ZTGLTexture::setSharedContextLimits(0, 0);
    ASSERT_TRUE(made);
    EXPECT_EQ(texture.getTextureSize(), QSize(256, 256)) << "sides within the shared context's maximum";

    BackgroundWork::waitUntilIdle();
    texture.prepareForDrawing();
    ASSERT_NE(texture.texBind(), 0u);
    EXPECT_EQ(levelZeroSize(GL_TEXTURE_2D, texture.texBind()), QSize(256, 256));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const unsigned name = texture.texBind();
    texture.prepareForDrawing();
    EXPECT_EQ(texture.texBind(), name) << "uploaded once";
}

TEST_F(ZTGLTexImageGLTest, RectangleTexturesKeepTheImageSize)
{
    ZTGLTexImage texture;
    // Nothing waits or draws in this test: the rectangle path decodes and uploads before it
    // returns.
    ASSERT_TRUE(texture.initTextureRectWithImagePath(write("image.png", pngOf(QSize(300, 200), Qt::green))));
    EXPECT_EQ(texture.texTarget(), unsigned(GL_TEXTURE_RECTANGLE));
    EXPECT_EQ(texture.getTextureSize(), QSize(300, 200));
    // Rectangle textures are addressed in texels instead of 0 to 1, so the ratio is the width
    // itself.
    EXPECT_EQ(texture.texRatioWidth(), 300.0f);
    EXPECT_EQ(texture.thumbnail().size(), QSize(75, 75));
    EXPECT_EQ(levelZeroSize(GL_TEXTURE_RECTANGLE, texture.texBind()), QSize(300, 200));
    texture.ReleaseAllObjects();
    // A second release must find nothing left to delete and leave the name at 0.
    texture.ReleaseAllObjects();
    EXPECT_EQ(texture.texBind(), 0u);
}

// Files whose header cannot show fail at once; a file whose pixels are damaged fails when they decode,
// and its faces draw as if it had none.
TEST_F(ZTGLTexImageGLTest, BadImagesLogTheFileAndMakeNoTexture)
{
    const QByteArray png = pngOf(QSize(8, 8), Qt::red);
    const struct
    {
        QString path;
        // The result expected from the two-dimensional load, which judges by the header. Cutting
        // 16 bytes off the end leaves the header whole, so that file is accepted at first.
        bool headerReads;
    } files[] = {{write("truncated.png", png.left(png.size() - 16)), true},
                 {write("huge.png", pngDeclaring(300000, 300000)), false},
                 {write("words.jpg", "plain words"), false}};
    for (const auto& file : files) {
        LogCapture log;
        ZTGLTexImage flat;
        EXPECT_EQ(flat.initTexture2DWithImagePath(file.path), file.headerReads);
        // For the truncated file the failure is known only once its decode has run, so the checks
        // follow both the wait and a draw.
        BackgroundWork::waitUntilIdle();
        flat.prepareForDrawing();
        EXPECT_EQ(flat.texBind(), 0u);
        EXPECT_TRUE(flat.thumbnail().isNull());
        // The lines stand exactly as readers of the log know them; the reason follows on a line of its own.
        EXPECT_TRUE(log.lines().contains("FAILED initTexture2DWithImagePath " + file.path))
            << log.lines().join('\n').toStdString();
        ZTGLTexImage rectangle;
        // The rectangle load refuses all three files, the truncated one too, because it needs the
        // pixels before it returns.
        EXPECT_FALSE(rectangle.initTextureRectWithImagePath(file.path));
        EXPECT_TRUE(log.lines().contains("initTextureRectWithImagePath - Cannot load image " + file.path))
            << log.lines().join('\n').toStdString();
    }
    LogCapture log;
    ZTGLTexImage tiles;
    // One unreadable image fails the whole set although the first is good; the log counts from 0,
    // so index 1 is the second.
    EXPECT_FALSE(tiles.initTextureRectWithImages({png, "plain words"}, 2));
    EXPECT_TRUE(log.lines().contains("LoadAllPictures err -1 at LoadBuffer index 1 of 2"))
        << log.lines().join('\n').toStdString();
}

// Holds the background threads until released, so a test sees a texture before its image is decoded.
class BlockedBackgroundWork
{
public:
    BlockedBackgroundWork()
    {
        // One waiting job for each thread keeps them all busy, so a decode started later stays
        // queued. Each job holds its own copy of the shared future.
        for (int i = 0; i < BackgroundWork::kMaxThreads; ++i)
            BackgroundWork::run([released = mReleased] { released.wait(); });
    }
    // Releases also when an assertion ends the test early; otherwise the threads would wait for
    // good.
    ~BlockedBackgroundWork() { release(); }
    void release()
    {
        // Setting a promise twice throws, and the destructor calls this again after a test has
        // released by hand.
        if (!mDone) {
            mDone = true;
            mRelease.set_value();
        }
        // Waits for the queued decodes as well as the blocking jobs, so a texture's image is
        // decoded when release returns.
        BackgroundWork::waitUntilIdle();
    }

private:
    // Must stay declared before mReleased, whose initialiser takes the future from it.
    std::promise<void> mRelease;
    std::shared_future<void> mReleased = mRelease.get_future().share();
    bool mDone = false;
};

TEST_F(ZTGLTexImageGLTest, ImagesDecodeInTheBackgroundAndShowOnTheFirstDrawAfter)
{
    const QString path = write("image.png", pngOf(QSize(300, 200), Qt::blue));
    BlockedBackgroundWork blocked;
    ZTGLTexImage texture;
    ASSERT_TRUE(texture.initTexture2DWithImagePath(path)) << "the header alone is read here";
    EXPECT_EQ(texture.getTextureSize(), QSize(512, 256));
    EXPECT_EQ(texture.OriginalSize(), QSize(300, 200));
    // The threads are still held here, so a draw that waited for the decode would never return.
    texture.prepareForDrawing();
    EXPECT_EQ(texture.texBind(), 0u) << "nothing to draw while decoding";
    EXPECT_TRUE(texture.thumbnail().isNull());

    blocked.release();
    EXPECT_EQ(texture.thumbnail().size(), QSize(64, 64)) << "shown before any draw";
    texture.prepareForDrawing();
    ASSERT_NE(texture.texBind(), 0u);
    glBindTexture(GL_TEXTURE_2D, texture.texBind());
    std::vector<unsigned char> pixels(512 * 256 * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // The first texel as red, green, blue and alpha: opaque blue.
    EXPECT_EQ(std::vector<unsigned char>(pixels.begin(), pixels.begin() + 4),
              (std::vector<unsigned char>{0, 0, 255, 255}));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The decode of a texture that goes, or reloads, before its image is decoded is abandoned; nothing it
// started touches the texture afterwards.
TEST_F(ZTGLTexImageGLTest, ATextureThatGoesWhileItsImageDecodesLeavesNothingBehind)
{
    const QString path = write("image.png", pngOf(QSize(64, 64), Qt::green));
    BlockedBackgroundWork blocked;
    {
        ZTGLTexImage gone;
        ASSERT_TRUE(gone.initTexture2DWithImagePath(path));
    }
    ZTGLTexImage reloaded;
    ASSERT_TRUE(reloaded.initTexture2DWithImagePath(path));
    // Now two decodes are queued for one texture, and only the later one may fill it.
    ASSERT_TRUE(reloaded.ReloadTexture2DWithImagePath(path));
    blocked.release();
    reloaded.prepareForDrawing();
    EXPECT_NE(reloaded.texBind(), 0u) << "the reload's own decode";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ZTGLTexImageGLTest, TilesShareARingOfNamesAndUploadOnRequest)
{
    const QList<QByteArray> tiles{pngOf(QSize(32, 16), Qt::red), pngOf(QSize(32, 16), Qt::green),
                                  pngOf(QSize(32, 16), Qt::blue)};
    ZTGLTexImage texture;
    ASSERT_TRUE(texture.initTextureRectWithImages(tiles, 2));
    EXPECT_EQ(texture.mTotImages(), 3);
    // Reads 3 as mTotImages does, although only two names exist; the length of the ring is the
    // size of getTexture.
    EXPECT_EQ(texture.mTotTextures(), 3);
    ASSERT_EQ(texture.getTexture().size(), 2u);
    // Puts image 2, the blue one, into name 1 of the ring.
    texture.LoadSingleTexture(2, 1);
    // There is no image 7, so this call must leave the blue tile in place.
    texture.LoadSingleTexture(7, 1);
    glBindTexture(GL_TEXTURE_RECTANGLE, texture.getTexture()[1]);
    std::vector<unsigned char> pixels(32 * 16 * 4);
    glGetTexImage(GL_TEXTURE_RECTANGLE, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Bytes 0 and 2 are red and blue. The red tile would give 255 and 0, the green one 0 and 0.
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[2], 255);
    EXPECT_EQ(texture.GetImagesArrayFromHandle().size(), 3);
}
