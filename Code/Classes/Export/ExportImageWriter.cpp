#include "Export/ExportImageWriter.h"

#include "Platform/Media/GifImageWriter.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSaveFile>

namespace {

// 72 dots per inch.
constexpr int kDotsPerMeter = 2835;
constexpr int kHighestJpegQuality = 100;

QByteArray encodeWithQt(QImage image, const ImageSequenceFormat& format, QString* error)
{
    if (format.tag == ImageSequenceFormat::kJPEG || format.tag == ImageSequenceFormat::kBMP)
        image = image.convertToFormat(QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format.writerFormat);
    if (format.tag == ImageSequenceFormat::kJPEG)
        writer.setQuality(kHighestJpegQuality);
    if (!writer.write(image)) {
        *error = writer.errorString();
        return {};
    }
    return bytes;
}

} // namespace

bool ExportImageWriter::SaveOutputImageToFile(const QImage& image, const QString& path,
                                              const ImageSequenceFormat& format, QString* error)
{
    const QByteArray bytes = format.tag == ImageSequenceFormat::kGIF ? GifImageWriter::encode(image, error)
                                                                     : encodeWithQt(image, format, error);
    if (bytes.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
