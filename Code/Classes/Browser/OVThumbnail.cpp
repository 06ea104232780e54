/*
 * Makes small pictures from image files, movies and icons and draws them. Each factory first gets
 * a QImage, then pairs it with two sizes: one recorded as the original and one at which drawInRect
 * paints it. drawingSize works out the second for thumbnails, while previewOf draws at the size of
 * the image it read. readPicture and movieFrame do the reading and can be used alone; a null image
 * from them becomes an empty optional in the factories.
 */
#include "Browser/OVThumbnail.h"

#include "Platform/Media/VideoFrameDecoder.h"
#include "Platform/System/Log.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <cmath>

namespace {

bool isReadableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

} // namespace

OVThumbnail::OVThumbnail(QImage image, const QSizeF& originalSize, const QSizeF& drawSize)
    : mImage(std::move(image)), mOriginalSize(originalSize), mDrawSize(drawSize)
{
}

// Both sides must be smaller for a picture to keep its size; otherwise the smaller ratio decides.
// A size of 200 x 100 in 100 x 100 has ratios 0.5 and 1, so the width is the limit and the result
// is 100 x 50. An empty size has no proportions to keep and gets the preferred one, which also
// avoids dividing by zero.
QSizeF OVThumbnail::drawingSize(const QSizeF& size, const QSizeF& preferred)
{
    if (size.width() <= 0 || size.height() <= 0)
        return preferred;
    if (size.width() < preferred.width() && size.height() < preferred.height())
        return size;
    const double widthRatio = preferred.width() / size.width();
    const double heightRatio = preferred.height() / size.height();
    if (widthRatio < heightRatio)
        return {preferred.width(), preferred.width() / size.width() * size.height()};
    if (heightRatio < widthRatio)
        return {preferred.height() / size.height() * size.width(), preferred.height()};
    return preferred;
}

QImage OVThumbnail::readPicture(const QString& path, int maximumSide, QSize* fullSize, int* bitsPerPixel)
{
    if (!isReadableFile(path))
        return QImage();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // The header's size is that of the stored pixels, while read() returns them turned. A picture
    // stored as 4000 x 3000 with a quarter turn is therefore measured as 3000 x 4000.
    QSize full = reader.size();
    if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        full.transpose();
    // A reader that cannot tell the size in advance gives an invalid one; such a picture is read
    // whole, whatever the maximum.
    const bool shrink =
        maximumSide > 0 && full.isValid() && (full.width() > maximumSide || full.height() > maximumSide);
    // A very narrow picture would lose a side to rounding: 5000 x 1 at a maximum of 100 scales to
    // a height of 0, which is raised to 1.
    const QSize target =
        shrink ? full.scaled(maximumSide, maximumSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)) : QSize();
    // JPEG decodes at a fraction of its size, which is most of the gain; other readers scale after decoding,
    // some of them badly (one-bit PNGs come out black).
    if (shrink && reader.format() == "jpeg")
        reader.setScaledSize(target);
    QImage image = reader.read();
    // Once shrinking is wanted the decoded image may already be smaller than the file's picture,
    // so the header's size is reported. Otherwise the image itself is the better witness, as the
    // header may have given no size.
    if (fullSize)
        *fullSize = shrink ? full : image.size();
    // Taken before fullColour, which would make a palette picture of 8 bits report 32.
    if (bitsPerPixel)
        *bitsPerPixel = image.depth();
    if (image.isNull() || !shrink)
        return image;
    image = fullColour(std::move(image));
    if (image.size() != target)
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage OVThumbnail::fullColour(QImage image)
{
    // Palette and one-bit pictures are shrunk in full colour.
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

std::optional<OVThumbnail> OVThumbnail::fromImageFile(const QString& path, const QSizeF& preferred)
{
    QImage image = readPicture(path, static_cast<int>(preferred.width()));
    if (image.isNull())
        return std::nullopt;
    image = fullColour(std::move(image));
    // The size is copied before the image is moved away. It is that of the shrunk image and not of
    // the file: 4000 x 2000 for a preferred 128 x 128 is recorded, and drawn, as 128 x 64.
    const QSizeF size = image.size();
    return OVThumbnail(std::move(image), size, drawingSize(size, preferred));
}

// There are three ways to a null image. A readable file the decoder refuses, or one whose picture
// has no size, sets `pictureless`; a file that cannot be read, or a frame that cannot be shown,
// leaves it false and is logged. A refused file is also logged when the caller passes no
// `pictureless`.
QImage OVThumbnail::movieFrame(const QString& path, bool* pictureless)
{
    if (pictureless)
        *pictureless = false;
    VideoFrameDecoder decoder;
    QString error;
    if (!isReadableFile(path) || !decoder.open(path, &error)) {
        // A sound opens as no picture: its icon stands for it.
        if (pictureless)
            *pictureless = isReadableFile(path);
        if (!pictureless || !*pictureless)
            Log::write(QStringLiteral("Error GetThumbnailFromMovie aQTSong initWithURL: %1").arg(path));
        return QImage();
    }
    const QSize natural = decoder.naturalSize();
    if (natural.width() < 1 || natural.height() < 1) {
        if (pictureless)
            *pictureless = true;
        return QImage();
    }
    QImage frame(natural, QImage::Format_RGB32);
    // The decoder draws straight into the pixels of `frame`, so it needs their address and row
    // length before a frame is asked for.
    decoder.setOutput(frame.bits(), static_cast<int>(frame.bytesPerLine()));
    if (!decoder.showFrameAt(decoder.durationSeconds() * 0.25)) {
        Log::write(QStringLiteral("Error GetThumbnailFromMovie. pictDataH is nil"));
        return QImage();
    }
    return frame;
}

std::optional<OVThumbnail> OVThumbnail::fromMovieFile(const QString& path, const QSizeF& preferred,
                                                      bool* pictureless)
{
    const QImage frame = movieFrame(path, pictureless);
    if (frame.isNull())
        return std::nullopt;
    const QSizeF drawSize = drawingSize(frame.size(), preferred);
    // The drawing size already keeps the proportions, so the aspect ratio is ignored here and only
    // rounding can shift it. A 1920 x 1080 frame in 128 x 128 becomes 128 x 72.
    QImage image = frame.scaled(drawSize.toSize().expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio,
                                Qt::SmoothTransformation);
    return OVThumbnail(std::move(image), frame.size(), drawSize);
}

std::optional<OVThumbnail> OVThumbnail::fromIcon(const QIcon& icon, const QSizeF& preferred)
{
    if (icon.isNull())
        return std::nullopt;
    // An icon may have nothing as large as asked for; actualSize then answers with less, and the
    // icon is drawn at that size instead of being blown up.
    const QSize available = icon.actualSize(preferred.toSize());
    const QSizeF drawSize = drawingSize(available, preferred);
    QImage image = icon.pixmap(drawSize.toSize().expandedTo(QSize(1, 1))).toImage();
    if (image.isNull())
        return std::nullopt;
    return OVThumbnail(std::move(image), available, drawSize);
}

std::optional<OVThumbnail> OVThumbnail::previewOf(const QString& path, int* bitsPerPixel, int maximumSide,
                                                  QSize* fullSize)
{
    QSize full;
    QImage image = readPicture(path, maximumSide, &full, bitsPerPixel);
    // On failure `fullSize` keeps the caller's value.
    if (image.isNull())
        return std::nullopt;
    if (fullSize)
        *fullSize = full;
    const QSizeF size = image.size();
    return OVThumbnail(std::move(image), full, size);
}

QImage OVThumbnail::fitted(const QImage& picture, const QSize& size)
{
    if (picture.isNull() || size.isEmpty())
        return QImage();
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the margins beside the picture are never painted
    // over.
    result.fill(Qt::transparent);
    const double widthRatio = double(size.width()) / picture.width();
    const double heightRatio = double(size.height()) / picture.height();
    QRectF target(QPointF(0, 0), QSizeF(size));
    // The side with the larger ratio has room to spare, which is split evenly. A 200 x 100 picture
    // in 100 x 100 has ratios 0.5 across and 1 down, so it gets a height of 50 and starts at y 25.
    if (heightRatio > widthRatio) {
        const double height = widthRatio * picture.height();
        target = QRectF(0, (size.height() - height) / 2, size.width(), height);
    } else if (widthRatio > heightRatio) {
        const double width = heightRatio * picture.width();
        target = QRectF((size.width() - width) / 2, 0, width, size.height());
    }
    QPainter painter(&result);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Source mode stores the picture's colour and alpha as they are instead of blending them with
    // the ground.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(target, picture);
    return result;
}

// The drawing size is not limited to `rect`: a larger picture reaches over opposite edges equally,
// since the offset turns negative.
void OVThumbnail::drawInRect(QPainter& painter, const QRectF& rect) const
{
    const QRectF target(rect.x() + (rect.width() - mDrawSize.width()) * 0.5,
                        rect.y() + (rect.height() - mDrawSize.height()) * 0.5, mDrawSize.width(),
                        mDrawSize.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, mImage);
    painter.restore();
}
