#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Still images decoded for textures through QImageReader. Image files are outside data: the size a file
// declares is checked before anything is decoded, every texture side is kept within the renderer's
// maximum, and a file whose full decode would need more memory than kMaxDecodeBytes is refused.
class TextureImageDecoder
{
public:
    enum class Shape
    {
        // Each side stretched to a power of two (mipmapped 2D textures).
        PowerOfTwo,
        // The image's own size, scaled down with its aspect kept when a side exceeds the maximum.
        OwnSize
    };

    struct Result
    {
        // RGBA, 8 bits a channel, top row first; null on failure.
        QImage image;
        // The image's own size in pixels, as its file declares it.
        QSize originalSize;
        // Why decoding failed, for the log line that names the file.
        QString error;
        bool ok() const { return !image.isNull(); }
    };

    // No decode allocates more than this (about 67 million pixels).
    static constexpr size_t kMaxDecodeBytes = size_t(256) * 1024 * 1024;

    static Result decodeFile(const QString& path, int maxTextureSize, Shape shape);
    static Result decodeData(const QByteArray& data, int maxTextureSize, Shape shape);

    // The texture size for an image of `size`: see Shape. Sides stay between 1 and the maximum.
    static QSize textureSizeFor(const QSize& size, int maxTextureSize, Shape shape);
    // The smallest power of two not below n (1 for 0 and 1).
    static int nextPowerOf2(int n);
    // The same, halved while it exceeds the maximum.
    static int nextPowerOf2Max(int n, int maxTextureSize);
};
