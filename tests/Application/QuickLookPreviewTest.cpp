#include "Application/QuickLookPreview.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <future>

namespace {

// Opaque, so that the pixels come back from the file exactly, and different in every row and column, so
// that a row or column lost, doubled or moved shows.
QImage stagePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * 7 + y * 3) % 256));
    return image;
}

QImage decoded(const Dict& preview, const QString& key)
{
    QImage image;
    EXPECT_TRUE(image.loadFromData(preview.value(key).toData(), "TIFF")) << key.toStdString();
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

TEST(QuickLookPreviewTest, ThePreviewHoldsTheImageAndAThumbnailFittedIntoItsSquare)
{
    const int side = QuickLookPreview::kThumbnailSide;
    struct Case
    {
        QSize image;
        QSize fitted;
    };
    const Case cases[] = {
        {QSize(64, 48), QSize(64, 48)},         // smaller both ways: the image itself
        {QSize(801, 501), QSize(side, 320)},    // a stage wider than high
        {QSize(300, 900), QSize(170, side)},    // higher than wide
        {QSize(side, side), QSize(side, side)}, // the square itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.image.width() << "x" << c.image.height());
        const QImage image = stagePicture(c.image.width(), c.image.height());
        const std::optional<Dict> preview = QuickLookPreview::make(image);
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->getInt("quickLookVersion"), QuickLookPreview::kQuickLookVersion);
        EXPECT_EQ(decoded(*preview, "quickLookPreview"), image);

        const QImage thumbnail = decoded(*preview, "quickLookThumbnail");
        const bool small = c.image.width() < side && c.image.height() < side;
        ASSERT_EQ(thumbnail.size(), small ? c.image : QSize(side, side));
        if (small)
            continue;
        // The picture is centred: what lies beyond it on either side is clear, its middle is the image's.
        const QPoint origin((side - c.fitted.width()) / 2, (side - c.fitted.height()) / 2);
        if (origin.x() > 1)
            EXPECT_EQ(qAlpha(thumbnail.pixel(origin.x() / 2, side / 2)), 0);
        if (origin.y() > 1)
            EXPECT_EQ(qAlpha(thumbnail.pixel(side / 2, origin.y() / 2)), 0);
        EXPECT_EQ(qAlpha(thumbnail.pixel(origin.x() + 2, origin.y() + 2)), 255);
        EXPECT_EQ(
            qAlpha(thumbnail.pixel(origin.x() + c.fitted.width() - 3, origin.y() + c.fitted.height() - 3)),
            255);
    }
}

// A save encodes its preview on a thread of its own, which loads the encoder while the stage is drawn.
TEST(QuickLookPreviewTest, APreviewEncodedOnAnotherThreadIsTheSame)
{
    const QImage image = stagePicture(640, 400);
    const std::optional<Dict> here = QuickLookPreview::make(image);
    ASSERT_TRUE(here);
    std::promise<QImage> drawn;
    std::future<std::optional<Dict>> there =
        std::async(std::launch::async, [frame = drawn.get_future()]() mutable {
            QuickLookPreview::loadEncoder();
            return QuickLookPreview::make(frame.get());
        });
    drawn.set_value(image);
    const std::optional<Dict> encoded = there.get();
    ASSERT_TRUE(encoded);
    EXPECT_EQ(*encoded, *here);
}

TEST(QuickLookPreviewTest, NoImageMakesNoPreview)
{
    EXPECT_FALSE(QuickLookPreview::make(QImage()));
    EXPECT_TRUE(QuickLookPreview::tiffData(QImage()).isEmpty());
}
