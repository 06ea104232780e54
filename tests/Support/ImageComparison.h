#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

// Compares an image with the expected one, channel by channel (alpha, red, green, blue, not premultiplied),
// allowing each channel to differ by up to `tolerance`. Reports how many pixels differ, where the first
// one is and the rectangle holding all of them.
//
//     EXPECT_TRUE(ImageComparison::imageMatchesFile(gl.readPixels(), ORVANTI_FIXTURES_DIR "/x.png", 2));
class ImageComparison
{
public:
    ImageComparison(const QImage& actual, const QImage& expected, int tolerance);

    bool matches() const { return !mSizesDiffer && mDifferingPixels == 0; }
    bool sizesDiffer() const { return mSizesDiffer; }
    int differingPixels() const { return mDifferingPixels; }
    QPoint firstDifference() const { return mFirstDifference; }
    QRect differenceBounds() const { return mDifferenceBounds; }
    QString description() const;

    // Assertions. On a mismatch the actual image is written to `reviewPath` when one is given.
    static ::testing::AssertionResult imagesMatch(const QImage& actual, const QImage& expected, int tolerance,
                                                  const QString& reviewPath = {});
    // Compares with an image file. On a mismatch, or when the file does not exist yet, the actual image is
    // written next to it as "<name>.actual.png" for review.
    static ::testing::AssertionResult imageMatchesFile(const QImage& actual, const QString& expectedPath,
                                                       int tolerance);
    static QString reviewPathFor(const QString& expectedPath);

private:
    static bool channelsWithin(QRgb a, QRgb b, int tolerance);
    static ::testing::AssertionResult mismatch(const QString& message, const QImage& actual,
                                               const QString& reviewPath);

    QImage mActual;
    QImage mExpected;
    int mTolerance;
    bool mSizesDiffer = false;
    int mDifferingPixels = 0;
    QPoint mFirstDifference{-1, -1};
    QRect mDifferenceBounds;
};
