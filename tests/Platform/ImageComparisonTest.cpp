/*
 * Checks how two images are compared channel by channel under a tolerance, and how a mismatch is
 * reported. The first tests build small images in memory and look at the verdict, the counts and
 * the description. The last two go through imageMatchesFile with a temporary folder and also check
 * which files it leaves there.
 */
#include "ImageComparison.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QImage filled(QSize size, QRgb color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

TEST(ImageComparisonTest, ChannelsWithinToleranceMatch)
{
    const QImage expected = filled({4, 4}, qRgba(100, 100, 100, 255));
    // The channels differ by 2, 2, 0 and, in alpha, 1. A difference equal to the tolerance still
    // matches, so 2 passes and 1 fails.
    const QImage actual = filled({4, 4}, qRgba(102, 98, 100, 254));
    EXPECT_TRUE(ImageComparison(actual, expected, 2).matches());
    EXPECT_FALSE(ImageComparison(actual, expected, 1).matches());
}

TEST(ImageComparisonTest, ReportsCountFirstPixelAndBounds)
{
    const QImage expected = filled({8, 6}, 0xff000000);
    QImage actual = expected;
    actual.setPixel(5, 1, 0xffff0000);
    actual.setPixel(2, 4, 0xff000010);
    actual.setPixel(7, 5, 0xff000001); // within tolerance

    const ImageComparison comparison(actual, expected, 1);
    EXPECT_EQ(comparison.differingPixels(), 2);
    // First means in row order: (5, 1) comes before (2, 4) because its row is higher up, although
    // its x is larger.
    EXPECT_EQ(comparison.firstDifference(), QPoint(5, 1));
    // QRect takes both corners as inside. The left and bottom edges come from (2, 4), the top and
    // right from (5, 1), and the tolerated pixel at (7, 5) does not widen the box.
    EXPECT_EQ(comparison.differenceBounds(), QRect(QPoint(2, 1), QPoint(5, 4)));
    EXPECT_EQ(comparison.description(),
              "2 of 48 pixels differ by more than 1 in a channel; the first at (5, 1) is "
              "#ffff0000, expected #ff000000; all lie within x 2-5, y 1-4");
}

TEST(ImageComparisonTest, DifferentSizesNeverMatch)
{
    // A tolerance of 255 accepts any channel values, so the size alone must cause the failure.
    const ImageComparison comparison(filled({4, 4}, 0), filled({4, 5}, 0), 255);
    EXPECT_FALSE(comparison.matches());
    EXPECT_EQ(comparison.description(), "the image is 4x4, the expected one 4x5");
}

TEST(ImageComparisonTest, MismatchWritesTheActualImageNextToTheExpectedOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString expectedPath = dir.filePath("triangle.png");
    ASSERT_TRUE(filled({4, 4}, 0xff0000ff).save(expectedPath));
    const QImage actual = filled({4, 4}, 0xffff0000);

    // The match is tried first, while no actual image exists yet, to show that success writes
    // none.
    EXPECT_TRUE(ImageComparison::imageMatchesFile(filled({4, 4}, 0xff0000ff), expectedPath, 0));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("triangle.actual.png")));

    const ::testing::AssertionResult result = ImageComparison::imageMatchesFile(actual, expectedPath, 0);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("triangle.actual.png"), std::string::npos);
    // A loaded PNG may come back in another pixel format, and images of different formats do not
    // compare equal, hence the conversion.
    EXPECT_EQ(QImage(dir.filePath("triangle.actual.png")).convertToFormat(QImage::Format_ARGB32), actual);
}

TEST(ImageComparisonTest, MissingExpectedImageFailsAndLeavesTheActualForReview)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ::testing::AssertionResult result =
        ImageComparison::imageMatchesFile(filled({2, 2}, 0xff00ff00), dir.filePath("new.png"), 0);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("there is no expected image"), std::string::npos);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("new.actual.png")));
}

} // namespace
