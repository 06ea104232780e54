/*
 * Shrinks a stage picture into a small white canvas, turns it into TIFF bytes, and loads such
 * pictures back within limits on file size and side length. Composing takes its target rectangle
 * from the placement calculation, and reading a file ends in the same decoding as bytes in memory.
 * Failure is reported by a null image or an empty byte array.
 */
#include "Browser/SpriteLibraryPreview.h"

#include "Platform/System/RegularFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <memory>

namespace {

// A preview is a few hundred kilobytes at most; a larger file is not one of ours.
constexpr qint64 kMaximumFileBytes = 16 * 1024 * 1024;
constexpr int kMaximumSide = 4096;
// LZW in the TIFF writer.
constexpr int kLzwCompression = 1;

} // namespace

QRect SpriteLibraryPreview::placement(const QSize& stage)
{
    if (stage.width() < 1 || stage.height() < 1)
        return QRect();
    // The larger ratio makes both sides fit: 1008 x 312 gives ratios 4 and 2, so the picture
    // becomes 252 x 78 at (0, 39).
    const double scale =
        std::max(double(stage.width()) / kSize.width(), double(stage.height()) / kSize.height());
    const int width = static_cast<int>(stage.width() / scale);
    const int height = static_cast<int>(stage.height() / scale);
    return QRect((kSize.width() - width) / 2, (kSize.height() - height) / 2, width, height);
}

QImage SpriteLibraryPreview::compose(const QImage& stage)
{
    const QRect target = placement(stage.size());
    // An extremely flat or narrow stage can have a side cut down to zero, which also ends here.
    if (target.isEmpty())
        return QImage();
    QImage preview(kSize, QImage::Format_RGB32);
    preview.fill(Qt::white);
    QPainter painter(&preview);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.drawImage(target, stage);
    return preview;
}

QByteArray SpriteLibraryPreview::encode(const QImage& preview)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    writer.setCompression(kLzwCompression);
    return writer.write(preview) ? bytes : QByteArray();
}

QImage SpriteLibraryPreview::read(const QString& path)
{
    std::unique_ptr<QFile> file = RegularFile::openForReading(path, nullptr);
    if (!file || file->size() > kMaximumFileBytes)
        return QImage();
    return decode(file->read(kMaximumFileBytes));
}

QImage SpriteLibraryPreview::decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is asked for before decoding, so oversized dimensions are refused before their
    // pixels are read.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaximumSide || size.height() > kMaximumSide)
        return QImage();
    return reader.read();
}
