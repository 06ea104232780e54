/*
 * Compares two images pixel by pixel in the constructor and keeps the outcome for the accessors
 * and for description(). The static assertions build on that: imageMatchesFile loads the expected
 * image and passes it to imagesMatch, which makes a comparison and turns a failed one into a
 * message. Failures end in mismatch(), which also saves the actual image for review when it has a
 * path.
 */
#include "ImageComparison.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

// Both images are brought to one 32-bit format with plain alpha, so that their rows can be read as
// QRgb below whatever format they came in.
ImageComparison::ImageComparison(const QImage& actual, const QImage& expected, int tolerance)
    : mActual(actual.convertToFormat(QImage::Format_ARGB32)),
      mExpected(expected.convertToFormat(QImage::Format_ARGB32)), mTolerance(tolerance)
{
    // No pixels are compared here and the count of differing ones stays 0, which is why matches()
    // also asks for mSizesDiffer.
    if (mActual.size() != mExpected.size()) {
        mSizesDiffer = true;
        return;
    }
    for (int y = 0; y < mActual.height(); ++y) {
        const auto* actualRow = reinterpret_cast<const QRgb*>(mActual.constScanLine(y));
        const auto* expectedRow = reinterpret_cast<const QRgb*>(mExpected.constScanLine(y));
        for (int x = 0; x < mActual.width(); ++x) {
            if (channelsWithin(actualRow[x], expectedRow[x], mTolerance))
                continue;
            // Rows are scanned from the top and each from the left, so the first difference is the
            // topmost one, not the leftmost. With differences at (7, 2) and (3, 5) it is (7, 2),
            // and the bounds become x 3 to 7, y 2 to 5.
            if (mDifferingPixels++ == 0)
                mFirstDifference = QPoint(x, y);
            // Uniting with the initially null rectangle gives just this pixel's rectangle.
            mDifferenceBounds |= QRect(x, y, 1, 1);
        }
    }
}

QString ImageComparison::description() const
{
    if (mSizesDiffer)
        return QString("the image is %1x%2, the expected one %3x%4")
            .arg(mActual.width())
            .arg(mActual.height())
            .arg(mExpected.width())
            .arg(mExpected.height());
    // Must come before the pixels are read, as without a difference mFirstDifference is still (-1,
    // -1), outside the image.
    if (mDifferingPixels == 0)
        return "the images match";
    const QRgb actual = mActual.pixel(mFirstDifference);
    const QRgb expected = mExpected.pixel(mFirstDifference);
    // The two colours are printed as eight hex digits in the order alpha, red, green, blue. The
    // bounds are inclusive, since right() and bottom() of a QRect name its last column and row.
    return QString(
               "%1 of %2 pixels differ by more than %3 in a channel; the first at (%4, %5) is #%6, expected "
               "#%7; all lie within x %8-%9, y %10-%11")
        .arg(mDifferingPixels)
        .arg(mActual.width() * mActual.height())
        .arg(mTolerance)
        .arg(mFirstDifference.x())
        .arg(mFirstDifference.y())
        .arg(actual, 8, 16, QChar('0'))
        .arg(expected, 8, 16, QChar('0'))
        .arg(mDifferenceBounds.left())
        .arg(mDifferenceBounds.right())
        .arg(mDifferenceBounds.top())
        .arg(mDifferenceBounds.bottom());
}

::testing::AssertionResult ImageComparison::imagesMatch(const QImage& actual, const QImage& expected,
                                                        int tolerance, const QString& reviewPath)
{
    const ImageComparison comparison(actual, expected, tolerance);
    if (comparison.matches())
        return ::testing::AssertionSuccess();
    return mismatch(comparison.description(), actual, reviewPath);
}

::testing::AssertionResult ImageComparison::imageMatchesFile(const QImage& actual,
                                                             const QString& expectedPath, int tolerance)
{
    const QString reviewPath = reviewPathFor(expectedPath);
    // Tested apart from loading, so that the message tells a missing file from an unreadable one.
    // Both fail the assertion.
    if (!QFileInfo::exists(expectedPath))
        return mismatch("there is no expected image " + expectedPath, actual, reviewPath);
    const QImage expected(expectedPath);
    if (expected.isNull())
        return mismatch("the expected image " + expectedPath + " cannot be read", actual, reviewPath);
    return imagesMatch(actual, expected, tolerance, reviewPath);
}

QString ImageComparison::reviewPathFor(const QString& expectedPath)
{
    const QFileInfo info(expectedPath);
    // Only the last suffix is dropped: "cube.v2.png" gives "cube.v2.actual.png" in the same
    // directory.
    return info.dir().filePath(info.completeBaseName() + ".actual.png");
}

bool ImageComparison::channelsWithin(QRgb a, QRgb b, int tolerance)
{
    // The limit is inclusive: with a tolerance of 3, 100 matches 103 but not 104. The channels are
    // ints, so the differences can be negative without wrapping.
    return std::abs(qAlpha(a) - qAlpha(b)) <= tolerance && std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

::testing::AssertionResult ImageComparison::mismatch(const QString& message, const QImage& actual,
                                                     const QString& reviewPath)
{
    ::testing::AssertionResult failure = ::testing::AssertionFailure() << message.toStdString();
    if (reviewPath.isEmpty())
        return failure;
    // A failed save only changes the message; the assertion fails either way.
    if (actual.save(reviewPath, "PNG"))
        return failure << "; the actual image was written to " << reviewPath.toStdString();
    return failure << "; the actual image could not be written to " << reviewPath.toStdString();
}
