/*
 * Writes small images through ExportImageWriter in the formats with tags 0 to 4 and reads the
 * files back with Qt to compare format name, size, colours, alpha and resolution. Each test works
 * in its own temporary folder, so none depends on files another has left. The failing cases aim at
 * a subfolder that is never created: once with a single image, once with an ImageSequenceSink that
 * is handed its frames and then finished, where both the log and the closing message are checked.
 */
#include "Export/ExportImageWriter.h"
#include "Export/ImageSequenceSink.h"
#include "Platform/System/LogCapture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

QImage testImage()
{
    QImage image(24, 16, QImage::Format_RGBA8888_Premultiplied);
    image.fill(QColor(200, 30, 60));
    // A block in the top-left corner, large enough to survive JPEG's colour subsampling.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            image.setPixelColor(x, y, QColor(10, 220, 40));
    return image;
}

TEST(ExportImageWriterTest, EveryFormatWritesAFileOfTheSizeWithItsPixels)
{
    QTemporaryDir folder;
    for (int tag = 0; tag <= 4; ++tag) {
        const ImageSequenceFormat format = ImageSequenceFormat::fromTag(tag);
        const QString path = folder.filePath("Walk_000" + format.extension);
        QString error;
        ASSERT_TRUE(ExportImageWriter::SaveOutputImageToFile(testImage(), path, format, &error))
            << format.title.toStdString() << ": " << error.toStdString();
        QImageReader reader(path);
        EXPECT_EQ(QString(reader.format()), QString(format.writerFormat)) << format.title.toStdString();
        const QImage read = reader.read();
        ASSERT_EQ(read.size(), QSize(24, 16)) << format.title.toStdString();
        // The upright image: the top-left pixel is green.
        const QColor corner = read.pixelColor(1, 0);
        // Bounds instead of exact colours, because JPEG is lossy. The block was painted with red
        // 10 and green 220 on a ground of red 200 and green 30, so a picture written upside down
        // or mirrored fails both checks.
        EXPECT_GT(corner.green(), 180) << format.title.toStdString();
        EXPECT_LT(corner.red(), 60) << format.title.toStdString();
        if (format.tag != ImageSequenceFormat::kGIF) {
            // QImage holds whole dots per metre, and 72 dpi is about 2834.6 of them: 2835 * 0.0254
            // gives 72.009, hence the rounding. GIF is left out since the format has no field for
            // a resolution.
            EXPECT_EQ(qRound(read.dotsPerMeterX() * 0.0254), 72) << format.title.toStdString();
        }
    }
}

// BMP, PNG and TIFF frames have 32 bits with alpha, an opaque frame's as well as a see-through one's; JPEG
// and GIF have none.
TEST(ExportImageWriterTest, BmpPngAndTiffKeepTheirAlpha)
{
    QTemporaryDir folder;
    QImage seeThrough(8, 4, QImage::Format_RGBA8888);
    seeThrough.fill(QColor(200, 30, 60, 255));
    seeThrough.setPixelColor(2, 1, QColor(10, 220, 40, 128));
    // This source has no alpha channel, so alpha found in its file must have been added on
    // writing.
    QImage opaque(8, 4, QImage::Format_RGBX8888);
    opaque.fill(QColor(200, 30, 60));
    for (int tag = 0; tag <= 4; ++tag) {
        const ImageSequenceFormat format = ImageSequenceFormat::fromTag(tag);
        const bool alpha = tag == ImageSequenceFormat::kBMP || tag == ImageSequenceFormat::kPNG ||
                           tag == ImageSequenceFormat::kTIFF;
        for (const QImage& image : {seeThrough, opaque}) {
            // Both images of a format share one path, so the second write also has to replace the
            // first file.
            const QString path = folder.filePath("Alpha" + format.extension);
            QString error;
            ASSERT_TRUE(ExportImageWriter::SaveOutputImageToFile(image, path, format, &error))
                << error.toStdString();
            const QImage read(path);
            ASSERT_FALSE(read.isNull()) << format.title.toStdString();
            EXPECT_EQ(read.hasAlphaChannel(), alpha) << format.title.toStdString();
            if (alpha) {
                EXPECT_EQ(read.depth(), 32) << format.title.toStdString();
                EXPECT_EQ(read.pixelColor(2, 1).alpha(), image.pixelColor(2, 1).alpha())
                    << format.title.toStdString();
                // Colour is compared at a pixel that is opaque in both images; at (2, 1) the
                // see-through one has alpha 128, where premultiplying could round the colour.
                EXPECT_EQ(read.pixelColor(0, 0), image.pixelColor(0, 0)) << format.title.toStdString();
            }
        }
    }
}

TEST(ExportImageWriterTest, AFailedWriteLeavesNoFileAndSaysWhy)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("missing/Walk_000.png");
    QString error;
    EXPECT_FALSE(
        ExportImageWriter::SaveOutputImageToFile(testImage(), path, ImageSequenceFormat::fromTag(3), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

// Frames that cannot be written (their folder went away during the run) are counted: the log gets one line
// for the run, the end tells how many.
TEST(ExportImageWriterTest, AFolderGoneDuringARunIsLoggedOnce)
{
    QTemporaryDir folder;
    const QSize size(4, 2);
    // Four bytes a pixel: 4 * 2 * 4 = 32.
    const std::vector<std::uint8_t> pixels(size_t(size.width() * size.height() * 4), 128);
    ImageSequenceSink sink(folder.filePath("gone/Walk"),
                           ImageSequenceFormat::fromTag(ImageSequenceFormat::kPNG), 3, 0, size, false);
    LogCapture log;
    for (int index = 0; index < 3; ++index)
        sink.takeFrame(index, pixels, size);
    EXPECT_EQ(log.lines().size(), 1) << log.lines().join('\n').toStdString();
    const QString told = sink.finish(3);
    // All three frames failed though only one line was logged, so the count has to be kept apart
    // from the log. The file named is that of index 0.
    EXPECT_TRUE(told.startsWith("3 of 3 images could not be written.")) << told.toStdString();
    EXPECT_TRUE(told.contains("Walk_000.png")) << told.toStdString();
}

} // namespace
