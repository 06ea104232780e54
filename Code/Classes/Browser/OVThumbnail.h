#pragma once

#include <QIcon>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

// A picture of a file for the browser: an image file read at the size it is shown at, the frame at a quarter
// of a movie, or the desktop's icon of any file. Image and movie thumbnails are made on worker threads (they
// only touch QImage); icons on the GUI thread.
class OVThumbnail
{
public:
    // Nothing when the file cannot be read as an image.
    static std::optional<OVThumbnail> fromImageFile(const QString& path, const QSizeF& preferred);
    // Nothing when the file cannot be opened as a movie or gives no frame (with the log line); a file without
    // a picture answers `pictureless` so that the caller makes its icon instead.
    static std::optional<OVThumbnail> fromMovieFile(const QString& path, const QSizeF& preferred,
                                                    bool* pictureless = nullptr);
    static std::optional<OVThumbnail> fromIcon(const QIcon& icon, const QSizeF& preferred);
    // The picture of an image file for the preview, shrunk to at most `maximumSide` pixels on its longer side
    // (0: whole), with the bits per pixel it reports and its size in the file.
    static std::optional<OVThumbnail> previewOf(const QString& path, int* bitsPerPixel = nullptr,
                                                int maximumSide = 0, QSize* fullSize = nullptr);

    // The picture of an image file, shrunk to at most `maximumSide` pixels on its longer side in full colour
    // (0: whole, as stored); null when the path names no readable regular file or it is no picture. The size
    // the picture has in the file and the bits per pixel read go to `fullSize` and `bitsPerPixel`.
    static QImage readPicture(const QString& path, int maximumSide = 0, QSize* fullSize = nullptr,
                              int* bitsPerPixel = nullptr);
    // The picture at `size`, fitted whole and centred, the rest transparent. A null picture gives a null
    // image.
    static QImage fitted(const QImage& picture, const QSize& size);
    // The movie's frame at a quarter of its duration; null when there is none (with the log line).
    static QImage movieFrame(const QString& path, bool* pictureless = nullptr);
    // The size a picture of `size` is drawn at in `preferred`: its own when it fits both ways, else the
    // preferred size with one side shrunk to keep its proportions.
    static QSizeF drawingSize(const QSizeF& size, const QSizeF& preferred);

    const QImage& image() const { return mImage; }
    QSizeF originalSize() const { return mOriginalSize; }
    QSizeF drawSize() const { return mDrawSize; }
    // Centred in `rect` at the drawing size.
    void drawInRect(QPainter& painter, const QRectF& rect) const;

private:
    static QImage fullColour(QImage image);

    OVThumbnail(QImage image, const QSizeF& originalSize, const QSizeF& drawSize);

    QImage mImage;
    QSizeF mOriginalSize;
    QSizeF mDrawSize;
};
