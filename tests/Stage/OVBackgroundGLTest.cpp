/*
 * Draws an OVBackground through OpenGL and checks the pixels that come back by sampled colours,
 * drawn bounds and stored reference images. A test opens a context of the stage size, builds the
 * background from a dictionary, then draws a frame and reads it back. The order matters: drawing
 * needs a current context, and the default clear uses the colour the background has left in
 * gBackColor. The fixture's services and media cache are installed process-wide, and stage state
 * travels in globals such as gIsPlaying, gIsExporting and the viewport size.
 */
#include "BackgroundTestDoubles.h"
#include "GLTestContext.h"
#include "ImageComparison.h"
#include "MediaFixtures.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/DocumentMediaCache.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/MovieTextureMaker.h"
#include "Objects/ZTGLTexMovie.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "Platform/System/BackgroundWork.h"
#include "Stage/OVBackground.h"
#include "Stage/StageViewGlobals.h"
#include "TestDataPaths.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>

#include <GL/gl.h>

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kBlack = qRgb(0, 0, 0);

// Each channel is compared on its own and alpha is ignored. The limit is inclusive: at the default
// of 8 a red of 247 still matches 255, while 246 does not.
bool nearColour(QRgb a, QRgb b, int tolerance = 8)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Bounds of the pixels that are not the clear colour, in image coordinates (top row first).
QRect drawnBounds(const QImage& image, QRgb clear)
{
    // A null rectangle adds nothing to a union, so the first drawn pixel sets the bounds, and an
    // image holding only the clear colour returns a null rectangle.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!nearColour(image.pixel(x, y), clear, 2))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

class OVBackgroundGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ObjectServices::install(&services);
        MediaCache::install(&cache);
        // Gives the cache the real movie textures, which the movie test needs for its cast to
        // ZTGLTexMovie.
        cache.setMovieTextureMaker(&MovieTextureMaker::make);
        imagePath = folder.path() + "/quadrants.png";
        // A new QImage has undefined pixels; the four 50 x 25 rectangles below cover it
        // completely. Four different corners let a test tell a flipped or mirrored picture from an
        // upright one.
        QImage image(100, 50, QImage::Format_ARGB32);
        QPainter painter(&image);
        painter.fillRect(0, 0, 50, 25, QColor(kRed));
        painter.fillRect(50, 0, 50, 25, QColor(kGreen));
        painter.fillRect(0, 25, 50, 25, QColor(kBlue));
        painter.fillRect(50, 25, 50, 25, QColor(kYellow));
        painter.end();
        ASSERT_TRUE(image.save(imagePath));
        // These globals outlive a single test, so each test starts from a stage that is neither
        // playing nor exporting.
        gIsPlaying = false;
        gIsExporting = false;
        gPolygonMode = GL_FILL;
    }
    void TearDown() override
    {
        // The background goes first, so that its destructor still finds the cache and services
        // installed. Both are fixture members, so the global pointers to them must be cleared
        // before the fixture dies.
        background.reset();
        MediaCache::install(nullptr);
        ObjectServices::install(nullptr);
        gIsExporting = false;
        gIsPlaying = false;
    }

    // A context of the size with the stage's blending, cleared with the stage colour (or `clear`).
    GLTestContext& context(QSize size)
    {
        gl = std::make_unique<GLTestContext>(size);
        // An ASSERT cannot be used in a function that returns a value, so an invalid context is
        // reported here and the test carries on.
        EXPECT_TRUE(gl->isValid()) << gl->errorString().toStdString();
        gl->makeCurrent();
        // The stage size is kept in globals apart from the GL context, so both have to be set from
        // the same size.
        gViewportWidth = size.width();
        gViewportHeight = size.height();
        return *gl;
    }

    OVBackground& makeBackground(const Dict& dict)
    {
        background = std::make_unique<OVBackground>();
        background->SetBackgroundWithDict(&dict);
        // Images decode in the background; the tests draw them decoded.
        BackgroundWork::waitUntilIdle();
        return *background;
    }

    // Draws one frame with whatever context and background the test made last. Without `clear` the
    // stage starts in gBackColor; a test passes its own colour when it wants to recognise pixels
    // the background left untouched.
    QImage draw(int frame = 0, std::optional<QRgb> clear = std::nullopt)
    {
        if (clear)
            glClearColor(qRed(*clear) / 255.0f, qGreen(*clear) / 255.0f, qBlue(*clear) / 255.0f, 1.0f);
        else
            glClearColor(gBackColor[0], gBackColor[1], gBackColor[2], gBackColor[3]);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        background->PlaceObjectAtTime(frame);
        // Waits until the GL commands have completed before the pixels are read.
        glFinish();
        return gl->readPixels();
    }

    Dict imageDict(int fillMode) const
    {
        Dict dict;
        dict.set("mapFillMode", fillMode);
        dict.set("mapPath", imagePath);
        return dict;
    }

    static QString goldenPath(const QString& name)
    {
        return QStringLiteral(ORVANTI_FIXTURES_DIR "/Stage/Background/%1.png").arg(name);
    }

    // Members are destroyed in reverse order, so the GL context outlives the background, and the
    // folder with the image files goes last.
    QTemporaryDir folder;
    QString imagePath;
    ExtensionMediaServices services;
    DocumentMediaCache cache;
    std::unique_ptr<GLTestContext> gl;
    std::unique_ptr<OVBackground> background;
};

// A 100 x 50 image in a 400 x 400 stage. Rectangles are in image coordinates (top row first): mode 0 at
// (150, 175) in the stage's y-up terms is rows 175-224 here as well, the layout being centred.
TEST_F(OVBackgroundGLTest, FillModesZeroToThreePlaceTheImage)
{
    // The two points lie inside the red top-left and the yellow bottom-right quadrant of the
    // placed picture, so a flip in either direction swaps their colours.
    struct Row
    {
        int mode;
        QRect bounds;
        QPoint redPoint;
        QPoint yellowPoint;
    };
    // Mode 2 is cut off by the stage: scaled by 8, the picture is 800 wide and starts at x = -200.
    // Point (100, 100) therefore shows image column (100 + 200) / 8 = 37.5, still in the red half,
    // and x = 300 shows column 62.5, in the yellow one. Mode 3 has the same bounds but stretches
    // by 4 across and 8 down, so the golden image has to tell the two apart.
    const Row rows[] = {{0, {150, 175, 100, 50}, {175, 187}, {225, 212}},
                        {1, {0, 100, 400, 200}, {100, 150}, {300, 250}},
                        {2, {0, 0, 400, 400}, {100, 100}, {300, 300}},
                        {3, {0, 0, 400, 400}, {100, 100}, {300, 300}}};
    context(QSize(400, 400));
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << row.mode);
        makeBackground(imageDict(row.mode));
        ASSERT_TRUE(background->IsTexture());
        const QImage image = draw();
        // None of the quadrant colours is near black, so the bounds are exactly those of the
        // picture.
        EXPECT_EQ(drawnBounds(image, kBlack), row.bounds);
        EXPECT_TRUE(nearColour(image.pixel(row.redPoint), kRed)) << std::hex << image.pixel(row.redPoint);
        EXPECT_TRUE(nearColour(image.pixel(row.yellowPoint), kYellow)) << std::hex << image.pixel(row.yellowPoint);
        EXPECT_TRUE(
            ImageComparison::imageMatchesFile(image, goldenPath(QStringLiteral("mode%1").arg(row.mode)), 2));
    }
}

TEST_F(OVBackgroundGLTest, TheThumbnailFitsTheImageIntoTheWell)
{
    context(QSize(64, 64));
    makeBackground(imageDict(2));
    const QImage thumbnail = background->GetTextureThumbnail();
    // The 100 x 50 image scaled by 1.42 is 142 x 71, which leaves (102 - 71) / 2 = 15.5 rows of
    // margin above and below. Row 5 is in that margin, and rows 30 and 75 fall on either side of
    // the picture's middle at row 51.
    ASSERT_EQ(thumbnail.size(), QSize(142, 102));
    EXPECT_EQ(qAlpha(thumbnail.pixel(10, 5)), 0) << "the margin above the 142 x 71 picture";
    EXPECT_TRUE(nearColour(thumbnail.pixel(10, 30), kRed));
    EXPECT_TRUE(nearColour(thumbnail.pixel(130, 75), kYellow));
}

TEST_F(OVBackgroundGLTest, FillModeFourRepeatsAtOneTexelPerPixel)
{
    context(QSize(400, 400));
    makeBackground(imageDict(4));
    const QImage image = draw();
    // Full bounds only show that no part of the stage stays empty. The size and position of the
    // copies are checked by the golden image.
    EXPECT_EQ(drawnBounds(image, kBlack), QRect(0, 0, 400, 400));
    EXPECT_TRUE(ImageComparison::imageMatchesFile(image, goldenPath("mode4"), 2));
}

// Tiles of 140 x 105 at x = 40 and 220, y = 30 and 165 (y up) in a 400 x 300 stage; mode 6 mirrors the right
// column left-right and the bottom row top-bottom.
TEST_F(OVBackgroundGLTest, GridModesDrawTheTiles)
{
    // The two colours are those expected in the top-left quadrant of the named tile. Mirroring
    // left-right brings green there, and mirroring top-bottom brings blue.
    struct Row
    {
        int mode;
        QRgb topRightTileTopLeft;
        QRgb bottomLeftTileTopLeft;
    };
    context(QSize(400, 300));
    for (const Row& row : {Row{5, kRed, kRed}, Row{6, kGreen, kBlue}}) {
        SCOPED_TRACE(testing::Message() << "mode " << row.mode);
        Dict dict = imageDict(row.mode);
        dict.set("mapTileRepeat", "{2, 2}");
        dict.set("mapTileGap", 0.1);
        dict.set("mapTileGapExternal", true);
        makeBackground(dict);
        const QImage image = draw();
        // The outer gaps stay clear, so the bounds run from the first tile to the last: 140 + 40 +
        // 140 = 320 across and 105 + 30 + 105 = 240 down.
        EXPECT_EQ(drawnBounds(image, kBlack), QRect(40, 30, 320, 240));
        EXPECT_TRUE(nearColour(image.pixel(200, 150), kBlack)) << "the gap between the tiles";
        // A tile's quadrants are 70 x 52.5, so the samples sit near the middle of a top-left
        // quadrant: 40 + 35 = 75 and 220 + 35 = 255 across, 30 + 25 = 55 and 165 + 25 = 190 down.
        EXPECT_TRUE(nearColour(image.pixel(75, 55), kRed));
        EXPECT_TRUE(nearColour(image.pixel(255, 55), row.topRightTileTopLeft));
        EXPECT_TRUE(nearColour(image.pixel(75, 190), row.bottomLeftTileTopLeft));
        EXPECT_TRUE(
            ImageComparison::imageMatchesFile(image, goldenPath(QStringLiteral("mode%1").arg(row.mode)), 2));
    }
}

TEST_F(OVBackgroundGLTest, GradientsCoverTheStageAtAnyAngle)
{
    context(QSize(400, 300));
    // A blend from red to blue loses as much red as it gains blue, so it never comes near full
    // magenta. A magenta corner therefore means the gradient did not reach it.
    const QRgb magenta = qRgb(255, 0, 255);
    for (int angle : {0, 90, 30}) {
        SCOPED_TRACE(testing::Message() << "angle " << angle);
        Dict dict;
        dict.set("mColorFillMode", 1);
        dict.set("mColorGradientA", GeometryStrings::colorString({1, 0, 0, 1}));
        dict.set("mColorGradientB", GeometryStrings::colorString({0, 0, 1, 1}));
        dict.set("mColorAngle", angle);
        makeBackground(dict);
        const QImage image = draw(0, magenta);
        for (QPoint corner : {QPoint(0, 0), QPoint(399, 0), QPoint(0, 299), QPoint(399, 299)})
            EXPECT_FALSE(nearColour(image.pixel(corner), magenta, 2)) << corner.x() << "," << corner.y();
        if (angle == 0) {
            EXPECT_TRUE(nearColour(image.pixel(200, 0), kRed, 4)) << "colour A along the top";
            EXPECT_TRUE(nearColour(image.pixel(200, 299), kBlue, 4)) << "colour B along the bottom";
            EXPECT_TRUE(ImageComparison::imageMatchesFile(image, goldenPath("gradient0"), 2));
        }
    }
}

TEST_F(OVBackgroundGLTest, TheBackdropShowsThroughATranslucentColourButNeverInAnExport)
{
    context(QSize(64, 64));
    Dict dict;
    dict.set("mColorUnique", GeometryStrings::colorString({1, 0, 0, 0.5f}));
    makeBackground(dict);
    QImage image = draw();
    EXPECT_TRUE(background->mDrawGrayAndWhite());
    // The two pixels are 16 apart in one row and must fall on squares of different shade.
    EXPECT_NE(image.pixel(4, 4), image.pixel(20, 4)) << "grey and white squares under the colour";
    // Grey has equal red and green, so only the translucent red on top can make red the larger.
    EXPECT_GT(qRed(image.pixel(4, 4)), qGreen(image.pixel(4, 4))) << "the colour over them";

    // The same background is drawn again with only the global changed, so the backdrop has to be
    // decided anew for a drawing and not once at loading.
    gIsExporting = true;
    image = draw();
    EXPECT_FALSE(background->mDrawGrayAndWhite());
    EXPECT_EQ(image.pixel(4, 4), image.pixel(20, 4));

    gIsExporting = false;
    dict.set("mColorUnique", GeometryStrings::colorString({0, 0, 1, 1}));
    makeBackground(dict);
    draw();
    EXPECT_FALSE(background->mDrawGrayAndWhite()) << "an opaque colour is the clear colour";
}

TEST_F(OVBackgroundGLTest, AMovieBackgroundFollowsTheClock)
{
    const QString movie =
        MediaFixtures::makeMovie(folder.path(), "clip.mov", QSize(160, 120), 25, 2.0, 25, false);
    ASSERT_FALSE(movie.isEmpty());
    context(QSize(160, 120));
    // The clip has the size of the stage, so stretching it in mode 3 leaves it at its own size and
    // the frame can be compared with the reference pixel by pixel.
    Dict dict = imageDict(3);
    dict.set("mapPath", movie);
    makeBackground(dict);
    ASSERT_TRUE(background->IsTextureMovie());
    auto* texture = dynamic_cast<ZTGLTexMovie*>(background->MovieObj());
    ASSERT_NE(texture, nullptr);
    // Frames count 60 to the second, so frame 60 is movie time 1.0. The global clock and the frame
    // passed to draw are set to the same value.
    gPlayBackTime = 60;
    const QImage image = draw(60);
    EXPECT_NEAR(texture->movieTime(), 1.0, 1e-3);
    const QImage reference = MediaFixtures::referenceFrame(movie, 1.0, folder.path());
    EXPECT_TRUE(ImageComparison::imagesMatch(image, reference, 16));

    // The animating flags are read after a draw on each side of the change, and the background and
    // its texture must agree both times.
    gIsPlaying = true;
    draw(61);
    EXPECT_TRUE(background->mCastMediaIsAnimating());
    EXPECT_TRUE(texture->mCastMediaIsAnimating());
    gIsPlaying = false;
    draw(62);
    EXPECT_FALSE(background->mCastMediaIsAnimating());
    EXPECT_FALSE(texture->mCastMediaIsAnimating());
}

} // namespace
