#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Still images decoded for textures through QImageReader. Image files are outside data: the size a file
// declares is checked before anything is decoded, every texture side is kept within the renderer's
// maximum (formats that can scale while reading decode at the texture size), a file whose full decode
// would need more memory than kMaxDecodeBytes is refused, and so is a file of a format that decodes whole
// (GIF) while declaring a side beyond the maximum, which no texture could use.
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
        // Every pixel of `image` has alpha 255, so drawing it over anything covers what is there.
        bool opaque = false;
        bool ok() const { return !image.isNull(); }
    };

    // What a file declares and the texture it would give, from its header alone.
    struct Header
    {
        QSize originalSize;
        QSize textureSize;
        // Why the file would not decode; empty when it may.
        QString error;
        bool ok() const { return error.isEmpty(); }
    };

    // No decode allocates more than this (about 67 million pixels).
    static constexpr size_t kMaxDecodeBytes = size_t(256) * 1024 * 1024;

    // The checks made before any pixel is decoded, cheap enough for the user interface's thread.
    static Header inspectFile(const QString& path, int maxTextureSize, Shape shape);
    static Result decodeFile(const QString& path, int maxTextureSize, Shape shape);
    static Result decodeData(const QByteArray& data, int maxTextureSize, Shape shape);

    // The texture size for an image of `size`: see Shape. Sides stay between 1 and the maximum.
    static QSize textureSizeFor(const QSize& size, int maxTextureSize, Shape shape);
    // Whether every pixel of an RGBA8888 image has alpha 255; false for any other format.
    static bool isOpaque(const QImage& rgba);
    // The smallest power of two not below n (1 for 0 and 1).
    static int nextPowerOf2(int n);
    // The same, halved while it exceeds the maximum.
    static int nextPowerOf2Max(int n, int maxTextureSize);
};
