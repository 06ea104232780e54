/*
 * Checks small stage helpers (thumbnails, sprite names, cleaned text) and the text report on the
 * graphics system. The report is built from a Facts record filled in by hand, so these tests need
 * no GL context and the expected lines can be worked out from the numbers given.
 */
#include "Stage/StageUtilities.h"
#include "Stage/OpenGLCapabilityReport.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// The image is fully opaque, so a transparent pixel in a thumbnail can only come from the margin
// around the scaled source.
QImage solid(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

TEST(StageUtilitiesTest, ThumbnailsAreNeverEnlargedAndKeepTheAspect)
{
    const QImage source = solid(100, 50);
    // Copies of a QImage share its cache key until one is changed. An equal key therefore means
    // the source came back untouched, not enlarged to the 200 x 200 box.
    EXPECT_EQ(StageUtilities::MakeThumbnailNewSize(source, QSizeF(200, 200)).cacheKey(), source.cacheKey());

    // The source fits at its own size, so its 50 rows sit at 25 to 74 of the square. Row 10 is
    // margin and row 50 is red.
    const QImage square = StageUtilities::MakeThumbnailNewSize(source, QSizeF(100, 100));
    ASSERT_EQ(square.size(), QSize(100, 100));
    EXPECT_EQ(qAlpha(square.pixel(50, 10)), 0) << "above the centred source";
    EXPECT_EQ(square.pixel(50, 50), QColor(Qt::red).rgba());

    // Here the source is halved to 50 x 25 and centred, which leaves row 5 empty and row 25 red.
    const QImage small = StageUtilities::MakeThumbnailNewSize(source, QSizeF(50, 50));
    ASSERT_EQ(small.size(), QSize(50, 50));
    EXPECT_EQ(qAlpha(small.pixel(25, 5)), 0);
    EXPECT_EQ(small.pixel(25, 25), QColor(Qt::red).rgba());
}

TEST(StageUtilitiesTest, SpriteNamesAndCleanedTexts)
{
    EXPECT_EQ(StageUtilities::MakeSpriteName(QString(40, 'a')).size(), 32);
    // A carriage return and a line feed each turn into a space, giving two. In the next case the
    // vertical tab adds none, so one space remains.
    EXPECT_EQ(StageUtilities::MakeSpriteName("a\r\nb"), "a  b");
    EXPECT_EQ(StageUtilities::MakeSpriteName("a\n\vb"), "a b");
    EXPECT_EQ(StageUtilities::RemoveUnusefulSpaces("a \t\r\n b"), "a b");
    const float values[4] = {1, 2, 3, 4};
    EXPECT_EQ(StageUtilities::GetRectFrom4FloatArray(values), QRectF(1, 2, 3, 4));
    EXPECT_EQ(StageUtilities::ToolbarHeight(nullptr), 0.0);
}

TEST(OpenGLCapabilityReportTest, FreeMemoryShowsWholeMegabytesAndTheBytesModulo1024)
{
    EXPECT_EQ(OpenGLCapabilityReport::megabytes(134217728), "128.0");
    // 134218000 is 128 x 1048576 + 272. The digits after the point are those left-over bytes
    // modulo 1024, not a decimal fraction of a megabyte.
    EXPECT_EQ(OpenGLCapabilityReport::megabytes(134218000), "128.272");
}

TEST(OpenGLCapabilityReportTest, ReportListsTheCurrentRendererAndItsLimits)
{
    OpenGLCapabilityReport::Facts facts;
    facts.systemVersion = "Debian 12";
    facts.userName = "ana";
    facts.userFullName = "Ana";
    facts.renderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
    facts.vendor = "Mesa";
    facts.version = "4.5 (Compatibility Profile) Mesa 22.3.6";
    facts.hasDisplay = true;
    facts.displayWidth = 1280;
    facts.displayHeight = 1024;
    facts.displayDepth = 24;
    // Printed as a whole number, so 59.94 appears as 60.
    facts.refreshRate = 59.94;
    facts.videoMemoryBytes = 268435456;
    facts.textureMemoryBytes = 134218000;
    facts.maxSampleBuffers = 1;
    facts.maxTextureUnits = 8;
    facts.maxSamples = 8;
    facts.extensions = {"GL_EXT_bgra", "GL_ARB_multitexture"};
    facts.pixelFormat = "GL Pixel Format:\n";
    facts.contextParameters = "GL Context Parameters:\n";

    const QString startUp = OpenGLCapabilityReport::GetOpenGLInfo(facts, false);
    EXPECT_TRUE(startUp.contains("\tModel:\t\tllvmpipe")) << startUp.toStdString();
    EXPECT_TRUE(startUp.contains("\tRefresh:\t60\n"));
    EXPECT_TRUE(startUp.contains("\tVRAM:\t\t256\n\tVRAM free:\t\t128.272\n\tMax Samples Buffers:\t\t1\n"
                                 "\tMax Samples:\t\t8\n\tVideo Memory:\t\t256\n"))
        << startUp.toStdString();
    EXPECT_TRUE(startUp.contains("\tMax Texture Units:\t\t8\n"));
    EXPECT_FALSE(startUp.contains("Supported Extension"));

    const QString full = OpenGLCapabilityReport::GetOpenGLInfo(facts, true);
    // The extensions were given as EXT, ARB and are listed as ARB, EXT, with the heading before
    // the first one alone.
    EXPECT_TRUE(full.contains("Supported Extension:\tGL_ARB_multitexture\n\tGL_EXT_bgra"));
    EXPECT_TRUE(full.endsWith("GL Context Parameters:\n"));

    // A rate of 0 stands for unknown and is replaced by a text. Without a display the whole
    // display section drops out, even from the full report.
    facts.refreshRate = 0;
    facts.hasDisplay = true;
    EXPECT_TRUE(OpenGLCapabilityReport::GetOpenGLInfo(facts, false)
                    .contains("\tRefresh:\t\tNot Reported (usually 60 FPS)\n"));
    facts.hasDisplay = false;
    EXPECT_FALSE(OpenGLCapabilityReport::GetOpenGLInfo(facts, true).contains("Display:"));
}

} // namespace
