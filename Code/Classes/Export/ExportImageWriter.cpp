/*
 * Encodes one image fully in memory, then hands the bytes to a single atomic write. The format's
 * tag picks the encoder: GIF and BMP have their own, and the rest go through Qt's image writer. An
 * empty byte array stands for failure throughout, and it is what stops the write.
 */
#include "Export/ExportImageWriter.h"

#include "Platform/Geometry/ImageResolution.h"
#include "Export/BmpImageEncoder.h"
#include "Platform/Media/GifImageWriter.h"
#include "Platform/System/AtomicSaveFile.h"

#include <QBuffer>
#include <QImageWriter>

namespace {

// 72 dots per inch.
constexpr int kHighestJpegQuality = 100;

// JPEG has no alpha; PNG and TIFF are written with 32 bits, alpha included, also for an opaque frame.
QByteArray encodeWithQt(QImage image, const ImageSequenceFormat& format, QString* error)
{
    image = image.convertToFormat(format.tag == ImageSequenceFormat::kJPEG ? QImage::Format_RGB32
                                                                           : QImage::Format_ARGB32);
    image.setDotsPerMeterX(kImageDotsPerMeter);
    image.setDotsPerMeterY(kImageDotsPerMeter);
    QByteArray bytes;
    // The buffer writes straight into bytes, which must therefore outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format.writerFormat);
    if (format.tag == ImageSequenceFormat::kJPEG)
        writer.setQuality(kHighestJpegQuality);
    // A failed write may already have put part of a file into bytes, so an empty array is returned
    // instead.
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
    QByteArray bytes;
    if (format.tag == ImageSequenceFormat::kGIF) {
        bytes = GifImageWriter::encode(image, error);
    } else if (format.tag == ImageSequenceFormat::kBMP) {
        // The image writer makes 24-bit files only.
        bytes = BmpImageEncoder::encode(image);
        // The BMP encoder gives no reason of its own, so one is set here.
        if (bytes.isEmpty())
            *error = QStringLiteral("the frame is too large for a BMP file");
    } else {
        bytes = encodeWithQt(image, format, error);
    }
    // The short circuit keeps an empty result from replacing a file already at the path.
    return !bytes.isEmpty() && AtomicSaveFile::writeWhole(path, bytes, error);
}
