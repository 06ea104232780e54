/*
 * Encodes the stage image and a thumbnail of it into the preview dictionary. The full preview is
 * required, while a thumbnail that fails to encode is merely left out.
 */
#include "Application/QuickLookPreview.h"

#include "Platform/Media/TiffImageWriter.h"

#include <QPainter>

std::optional<Dict> QuickLookPreview::make(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    const QByteArray preview = tiffData(image);
    if (preview.isEmpty())
        return std::nullopt;
    Dict dict{{"quickLookVersion", kQuickLookVersion}, {"quickLookPreview", preview}};
    const QByteArray thumbnail = tiffData(MakeThumbnail(image, QSize(kThumbnailSide, kThumbnailSide)));
    if (!thumbnail.isEmpty())
        dict.set("quickLookThumbnail", thumbnail);
    return dict;
}

QImage QuickLookPreview::MakeThumbnail(const QImage& image, const QSize& size)
{
    // Both sides must be smaller: an image of 600 by 100 for a 512 square is still scaled down.
    if (image.width() < size.width() && image.height() < size.height())
        return image;
    QImage thumbnail(size, QImage::Format_ARGB32_Premultiplied);
    thumbnail.fill(Qt::transparent);
    // An image of 1920 by 1080 in a 512 square becomes 512 by 288 at (0, 112), with transparent
    // bands above and below.
    const QSize scaled = image.size().scaled(size, Qt::KeepAspectRatio);
    const QPoint origin((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2);
    QPainter painter(&thumbnail);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(origin, scaled), image);
    return thumbnail;
}

QByteArray QuickLookPreview::tiffData(const QImage& image)
{
    return TiffImageWriter::write(image);
}

void QuickLookPreview::loadEncoder()
{
    QImage source(2, 2, QImage::Format_ARGB32_Premultiplied);
    source.fill(Qt::transparent);
    tiffData(source);
    // The target is smaller than the source, so that this call reaches the painter instead of
    // returning the image unchanged.
    MakeThumbnail(source, QSize(1, 1));
}
