#include "Export/ExportImageWriter.h"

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
        EXPECT_GT(corner.green(), 180) << format.title.toStdString();
        EXPECT_LT(corner.red(), 60) << format.title.toStdString();
        if (format.tag != ImageSequenceFormat::kGIF) {
            EXPECT_EQ(qRound(read.dotsPerMeterX() * 0.0254), 72) << format.title.toStdString();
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

} // namespace
