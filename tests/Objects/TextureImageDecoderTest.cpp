/*
 * Checks how image files and bytes become RGBA textures within the size limit of a renderer. A
 * header inspection gives the declared size, the texture size or a reason for refusal, and
 * decoding yields the pixels together with the original size and an opacity flag. Most inputs are
 * generated in memory or in a temporary directory, including headers that declare sizes far beyond
 * their data. Results carry either an image or an error text, and the tests hold failing input to
 * that rule. The thumbnail placement and opacity scan used for drawing are covered as well.
 */
#include "Objects/TextureImageDecoder.h"
#include "FifoFixture.h"
#include "ImageFixtures.h"
#include "Objects/ZTGLTexture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// Returning the path lets a call be nested in a decode call. The file is closed when the function
// ends, so the contents are written out before the caller reads them.
QString writeTo(const QString& path, const QByteArray& contents)
{
    QFile out(path);
    if (out.open(QIODevice::WriteOnly))
        out.write(contents);
    return path;
}

} // namespace

TEST(TextureImageDecoderTest, PowersOfTwo)
{
    // Zero gives 1, the smallest power, and an exact power stays as it is. The maximum wins over
    // rounding up: 5000 would need 8192 but gives 2048. The largest int must stop at the maximum,
    // since doubling an int until it reached that value would overflow.
    const struct
    {
        int n, maximum, expected;
    } cases[] = {{0, 4096, 1},     {1, 4096, 1},       {4, 4096, 4},
                 {5, 4096, 8},     {256, 4096, 256},   {257, 4096, 512},
                 {300, 4096, 512}, {5000, 2048, 2048}, {2147483647, 16384, 16384}};
    for (const auto& c : cases)
        EXPECT_EQ(TextureImageDecoder::nextPowerOf2Max(c.n, c.maximum), c.expected) << c.n;
    EXPECT_EQ(ZTGLTexture::nextPowerOf2(300), 512);
}

TEST(TextureImageDecoderTest, TextureSizesStayWithinTheMaximum)
{
    using Shape = TextureImageDecoder::Shape;
    // Each side is rounded up separately, so 300 x 200 becomes 512 x 256 and the aspect changes.
    EXPECT_EQ(TextureImageDecoder::textureSizeFor(QSize(300, 200), 4096, Shape::PowerOfTwo), QSize(512, 256));
    EXPECT_EQ(TextureImageDecoder::textureSizeFor(QSize(256, 128), 4096, Shape::PowerOfTwo), QSize(256, 128));
    EXPECT_EQ(TextureImageDecoder::textureSizeFor(QSize(300, 200), 4096, Shape::OwnSize), QSize(300, 200));
    // Too wide for the renderer: scaled down with the aspect kept.
    EXPECT_EQ(TextureImageDecoder::textureSizeFor(QSize(8000, 2000), 4000, Shape::OwnSize),
              QSize(4000, 1000));
    // Keeping the aspect would scale the height to about 0.01, so it is held at one pixel; a
    // texture needs at least one on each side.
    EXPECT_EQ(TextureImageDecoder::textureSizeFor(QSize(100000, 1), 1024, Shape::OwnSize), QSize(1024, 1));
}

TEST(TextureImageDecoderTest, DecodesStretchedToTheTextureSize)
{
    const auto result =
        TextureImageDecoder::decodeData(pngOf(QSize(300, 200)), 4096, TextureImageDecoder::Shape::PowerOfTwo);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.image.size(), QSize(512, 256));
    // The original size is kept beside the stretched image, because the true aspect can no longer
    // be read from the 512 x 256 pixels.
    EXPECT_EQ(result.originalSize, QSize(300, 200));
    EXPECT_EQ(result.image.format(), QImage::Format_RGBA8888);
    EXPECT_EQ(result.image.pixelColor(100, 100), QColor(Qt::red));
}

TEST(TextureImageDecoderTest, BadImagesGiveAReasonAndNoImage)
{
    QTemporaryDir dir;
    const QByteArray png = pngOf(QSize(16, 16));
    // The entries cover data that breaks off, holds nothing, is no image or declares impossible
    // sizes.
    const struct
    {
        const char* name;
        QByteArray contents;
        bool readable;
    } files[] = {
        {"truncated.png", png.left(png.size() / 2), false},
        {"empty.png", QByteArray(), false},
        {"text.png", QByteArray("not an image at all"), false},
        {"huge.png", pngDeclaring(200000, 200000), false},
        {"overflowing.png", pngDeclaring(0x7fffffff, 0x7fffffff), false},
        // Contents decide the format, so a PNG named as a JPEG still reads.
        {"really-a-png.jpg", png, true},
    };
    for (const auto& file : files) {
        const QString path = dir.filePath(file.name);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file.contents);
        // Closing flushes the bytes to disk; without it the decoder could find a shorter file.
        out.close();
        const auto result = TextureImageDecoder::decodeFile(path, 4096, TextureImageDecoder::Shape::OwnSize);
        EXPECT_EQ(result.ok(), file.readable) << file.name;
        // Only the 200000 x 200000 image has its message checked. For the one with 0x7fffffff a
        // side, whose pixel count does not fit in 32 bits, failing with some reason is enough.
        if (QByteArray(file.name).startsWith("huge")) {
            EXPECT_TRUE(result.error.contains("too large")) << result.error.toStdString();
        }
        // An error text is present exactly when decoding failed, so callers can rely on either
        // sign.
        EXPECT_EQ(result.error.isEmpty(), file.readable) << file.name << ": " << result.error.toStdString();
    }
    const auto missing = TextureImageDecoder::decodeFile(dir.filePath("missing.png"), 4096,
                                                         TextureImageDecoder::Shape::OwnSize);
    EXPECT_FALSE(missing.ok());
}

// A GIF decodes whole before it could be scaled: one declaring a side beyond the largest texture is refused
// from its header, before its pixels are decoded; formats that scale while reading decode at the texture
// size.
TEST(TextureImageDecoderTest, WholeDecodesAreBoundedByTheDeclaredSize)
{
    using Shape = TextureImageDecoder::Shape;
    QTemporaryDir dir;
    const QString wide = dir.filePath("wide.gif");
    writeTo(wide, gifDeclaring(16384, 772));

    const TextureImageDecoder::Header header =
        TextureImageDecoder::inspectFile(wide, 4096, Shape::PowerOfTwo);
    EXPECT_EQ(header.error, "declared size 16384 x 772 exceeds the largest texture, 4096 pixels a side, and "
                            "this format cannot be scaled while it is read");
    // Decoding refuses with the same text as the inspection, so a caller that inspects first sees
    // no second wording.
    EXPECT_EQ(TextureImageDecoder::decodeFile(wide, 4096, Shape::PowerOfTwo).error, header.error);

    // The declared width of 40 exceeds the maximum of 32, so this GIF is refused although it is
    // small. With a maximum of 64 the same image is accepted and stretched to 64 x 32.
    const TextureImageDecoder::Result small =
        TextureImageDecoder::decodeData(gifDeclaring(40, 20), 32, Shape::OwnSize);
    EXPECT_FALSE(small.ok()) << "a side beyond the maximum";
    const TextureImageDecoder::Result fits =
        TextureImageDecoder::decodeData(gifDeclaring(40, 20), 64, Shape::PowerOfTwo);
    ASSERT_TRUE(fits.ok()) << fits.error.toStdString();
    EXPECT_EQ(fits.image.size(), QSize(64, 32));

    // This PNG is also wider than the maximum, but its format can be scaled while it is read. The
    // width is capped at 1024, and 20 rounds up to 32.
    const TextureImageDecoder::Header png = TextureImageDecoder::inspectFile(
        writeTo(dir.filePath("wide.png"), pngOf(QSize(3000, 20))), 1024, Shape::PowerOfTwo);
    EXPECT_TRUE(png.ok()) << png.error.toStdString();
    EXPECT_EQ(png.originalSize, QSize(3000, 20));
    EXPECT_EQ(png.textureSize, QSize(1024, 32));
}

TEST(TextureImageDecoderTest, ANamedPipeIsNoImageAndNeverBlocks)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("x.png");
    ASSERT_TRUE(FifoFixture::make(fifo));
    TextureImageDecoder::Result result;
    // Opening a named pipe for reading normally waits for a writer, and none is set up here. A
    // decoder that simply opened the path could hang, so the call runs under a time limit.
    EXPECT_TRUE(FifoFixture::returnsWithin(fifo, [&] {
        result = TextureImageDecoder::decodeFile(fifo, 4096, TextureImageDecoder::Shape::OwnSize);
    }));
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error, "not a regular file");
}

TEST(TextureImageDecoderTest, ThumbnailsKeepTheAspectCentred)
{
    // The scale is 64 / 200 = 0.32, giving 64 x 32 with (64 - 32) / 2 = 16 left above and below.
    // Small images are enlarged too, as the 50 x 50 case shows.
    EXPECT_EQ(ZTGLTexture::thumbnailRect(QSize(200, 100), QSize(64, 64)), QRectF(0, 16, 64, 32));
    EXPECT_EQ(ZTGLTexture::thumbnailRect(QSize(100, 200), QSize(64, 64)), QRectF(16, 0, 32, 64));
    EXPECT_EQ(ZTGLTexture::thumbnailRect(QSize(50, 50), QSize(75, 75)), QRectF(0, 0, 75, 75));
}

// Faces showing an opaque image draw without blending, so the opacity found must never be wrong.
TEST(TextureImageDecoderTest, FindsWhetherEveryPixelIsOpaque)
{
    // Encoding in memory sends each case through a real image format, so the opacity is found from
    // what the reader delivers and not from the QImage built here.
    const auto encoded = [](const QImage& image, const char* format) {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return data;
    };
    QImage opaqueWithAlpha(6, 5, QImage::Format_ARGB32);
    opaqueWithAlpha.fill(QColor(10, 200, 30, 255));
    QImage oneAlmostOpaque = opaqueWithAlpha;
    // One step below full alpha, in the last pixel, catches a scan that ends early or accepts
    // nearly opaque pixels.
    oneAlmostOpaque.setPixelColor(5, 4, QColor(10, 200, 30, 254));
    QImage transparent(4, 4, QImage::Format_ARGB32);
    transparent.fill(Qt::transparent);
    QImage withoutAlpha(7, 3, QImage::Format_RGB32);
    withoutAlpha.fill(Qt::blue);
    QImage palette(4, 4, QImage::Format_Indexed8);
    // Colour 0 is fully transparent and colour 1 is red. The image is filled with index 1, and
    // only the corner pixel uses index 0.
    palette.setColorTable({qRgba(0, 0, 0, 0), qRgb(255, 0, 0)});
    palette.fill(1);
    palette.setPixel(0, 0, 0);
    const struct
    {
        const char* name;
        QByteArray data;
        bool opaque;
    } cases[] = {
        {"PNG with alpha, every pixel 255", encoded(opaqueWithAlpha, "PNG"), true},
        {"PNG with one pixel at 254", encoded(oneAlmostOpaque, "PNG"), false},
        {"PNG fully transparent", encoded(transparent, "PNG"), false},
        {"PNG without alpha", encoded(withoutAlpha, "PNG"), true},
        {"JPEG", encoded(withoutAlpha, "JPG"), true},
        {"palette with a transparent pixel", encoded(palette, "PNG"), false},
        {"palette without one", encoded(withoutAlpha.convertToFormat(QImage::Format_Indexed8), "PNG"), true},
    };
    for (const auto& c : cases) {
        // Both shapes are tried because stretching blends neighbouring pixels: 6 x 5 grows to 8 x
        // 8, and the single pixel at 254 must still be noticed afterwards.
        for (const auto shape :
             {TextureImageDecoder::Shape::PowerOfTwo, TextureImageDecoder::Shape::OwnSize}) {
            const auto result = TextureImageDecoder::decodeData(c.data, 4096, shape);
            ASSERT_TRUE(result.ok()) << c.name << ": " << result.error.toStdString();
            EXPECT_EQ(result.opaque, c.opaque) << c.name;
            // The flag stored with the result has to agree with a fresh scan of the returned
            // pixels.
            EXPECT_EQ(TextureImageDecoder::isOpaque(result.image), c.opaque) << c.name;
        }
    }
    // This image has no transparent pixel, yet the answer is false. False is the cautious reply
    // for pixels that were not examined, since it costs only the blending.
    EXPECT_FALSE(TextureImageDecoder::isOpaque(withoutAlpha)) << "only RGBA8888 pixels are looked at";
    EXPECT_FALSE(TextureImageDecoder::isOpaque(QImage()));
}
