/*
 * Reads image files or in-memory image data into RGBA pixels sized to fit a texture. File and data
 * entry points set up a QImageReader and share the same path: inspect() checks the declared size
 * and works out the texture size before any pixels are requested, then decode() reads, scales,
 * converts and tests for opacity. Inspecting a file stops after the first step, so its answer
 * comes from the same checks a decode would apply. Failures come back as error text in the result.
 */
#include "Objects/TextureImageDecoder.h"

#include "Platform/System/RegularFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace {

TextureImageDecoder::Result failure(const QString& error)
{
    TextureImageDecoder::Result result;
    result.error = error;
    return result;
}

TextureImageDecoder::Header headerFailure(const QString& error)
{
    TextureImageDecoder::Header header;
    header.error = error;
    return header;
}

QString sizeText(const QSize& size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

// Judges an image by its declared size alone, so that an oversized one is refused before its
// pixels are requested. The order matters: the size must be valid and non-empty before it is
// multiplied or compared.
TextureImageDecoder::Header inspect(QImageReader& reader, int maxTextureSize,
                                    TextureImageDecoder::Shape shape)
{
    // Transformations stored in the file are applied to the header's size only after decoding.
    reader.setAutoTransform(false);
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.isEmpty())
        return headerFailure(QStringLiteral("not a readable image (%1)").arg(reader.errorString()));
    // textureSizeFor() would treat a limit below 1 as 1 and yield a one-pixel texture, so a
    // missing limit is reported here instead.
    if (maxTextureSize < 1)
        return headerFailure(QStringLiteral("no maximum texture size"));
    // Widened to size_t before multiplying, at four bytes a pixel: 40000 x 30000 needs
    // 4,800,000,000 bytes, which would overflow an int.
    const size_t fullBytes = size_t(declared.width()) * size_t(declared.height()) * 4;
    // Some formats decode the whole image before scaling even when asked for a scaled decode.
    if (fullBytes > TextureImageDecoder::kMaxDecodeBytes)
        return headerFailure(QStringLiteral("declared size %1 is too large").arg(sizeText(declared)));
    // Without scaled reading the full image has to be decoded first, so the longer side decides:
    // with a limit of 4096, 8192 x 100 is refused in such a format although its area is small.
    if (!reader.supportsOption(QImageIOHandler::ScaledSize) &&
        std::max(declared.width(), declared.height()) > maxTextureSize)
        return headerFailure(QStringLiteral("declared size %1 exceeds the largest texture, %2 pixels a side, "
                                            "and this format cannot be scaled while it is read")
                                 .arg(sizeText(declared))
                                 .arg(maxTextureSize));
    TextureImageDecoder::Header header;
    header.originalSize = declared;
    header.textureSize = TextureImageDecoder::textureSizeFor(declared, maxTextureSize, shape);
    return header;
}

TextureImageDecoder::Result decode(QImageReader& reader, int maxTextureSize, TextureImageDecoder::Shape shape)
{
    const TextureImageDecoder::Header header = inspect(reader, maxTextureSize, shape);
    if (!header.ok())
        return failure(header.error);
    const QSize target = header.textureSize;
    // The scaled size has to be set before read(). When the format cannot scale, the image arrives
    // at its own size and is scaled below.
    if (reader.supportsOption(QImageIOHandler::ScaledSize) && target != header.originalSize)
        reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull())
        return failure(QStringLiteral("cannot decode the image (%1)").arg(reader.errorString()));
    // Also catches a reader that returns a size other than the one asked for. The aspect ratio is
    // ignored because the target is final, and a power-of-two target may change the proportions on
    // purpose.
    if (image.size() != target)
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    TextureImageDecoder::Result result;
    // isOpaque() accepts only this format, in which the fourth byte of a pixel is its alpha.
    result.image = image.convertToFormat(QImage::Format_RGBA8888);
    result.originalSize = header.originalSize;
    // A failed scaling also leaves a null image, which stays null through the conversion, so this
    // one test covers both steps.
    if (result.image.isNull())
        return failure(QStringLiteral("no memory for %1 pixels").arg(sizeText(target)));
    // Found once here, on the decoding thread, so that drawing never looks at the pixels again.
    result.opaque = !image.hasAlphaChannel() || TextureImageDecoder::isOpaque(result.image);
    return result;
}

// The contents decide the format, so a file with the wrong extension still reads when it is an image.
void readByContent(QImageReader& reader, QFile& file, const QString& path)
{
    // The reader does not own the file, so the caller has to keep it open and alive until reading
    // is over.
    reader.setDevice(&file);
    reader.setFormat(QFileInfo(path).suffix().toLower().toLatin1());
    reader.setDecideFormatFromContent(true);
}

} // namespace

// Gives the original and texture sizes without decoding; with the same limit and shape,
// decodeFile() aims at the same texture size.
TextureImageDecoder::Header TextureImageDecoder::inspectFile(const QString& path, int maxTextureSize,
                                                             Shape shape)
{
    QString problem;
    const std::unique_ptr<QFile> file = RegularFile::openForReading(path, &problem);
    if (!file)
        return headerFailure(problem);
    QImageReader reader;
    readByContent(reader, *file, path);
    return inspect(reader, maxTextureSize, shape);
}

TextureImageDecoder::Result TextureImageDecoder::decodeFile(const QString& path, int maxTextureSize,
                                                            Shape shape)
{
    QString problem;
    const std::unique_ptr<QFile> file = RegularFile::openForReading(path, &problem);
    if (!file)
        return failure(problem);
    // Declared after the file, so it is destroyed first and never holds a pointer to a closed
    // file.
    QImageReader reader;
    readByContent(reader, *file, path);
    return decode(reader, maxTextureSize, shape);
}

TextureImageDecoder::Result TextureImageDecoder::decodeData(const QByteArray& data, int maxTextureSize,
                                                            Shape shape)
{
    // There is no file name to hint at the format, so the reader has to recognise it from the
    // bytes. The buffer is declared before the reader that uses it.
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return decode(reader, maxTextureSize, shape);
}

bool TextureImageDecoder::isOpaque(const QImage& rgba)
{
    // A null image or another pixel layout answers false, meaning not known to be opaque, because
    // the alpha test below depends on the RGBA byte order.
    if (rgba.format() != QImage::Format_RGBA8888 || rgba.isNull())
        return false;
    const int width = rgba.width();
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* pixel = rgba.constScanLine(y);
        for (int x = 0; x < width; ++x, pixel += 4)
            if (pixel[3] != 255)
                return false;
    }
    return true;
}

QSize TextureImageDecoder::textureSizeFor(const QSize& size, int maxTextureSize, Shape shape)
{
    // Kept at 1 or more, since std::clamp below requires its upper bound not to be less than its
    // lower one.
    const int maximum = std::max(maxTextureSize, 1);
    if (shape == Shape::PowerOfTwo)
        return QSize(nextPowerOf2Max(size.width(), maximum), nextPowerOf2Max(size.height(), maximum));
    // The tighter side sets one scale for both, and 1.0 prevents enlargement. For 4000 x 2 with a
    // limit of 1000 the scale is 0.25, giving 1000 x 1: the height of 0.5 floors to 0 and is
    // raised to 1. As powers of two the same image becomes 512 x 2.
    const double scale = std::min(
        {1.0, double(maximum) / std::max(size.width(), 1), double(maximum) / std::max(size.height(), 1)});
    const auto side = [&](int length) {
        return std::clamp(static_cast<int>(std::floor(length * scale)), 1, maximum);
    };
    return QSize(side(size.width()), side(size.height()));
}

// The smallest power of two not below n: 5 gives 8 and 4 stays 4. Zero and negative input give 1.
int TextureImageDecoder::nextPowerOf2(int n)
{
    if (n <= 1)
        return 1;
    // Above 2^30 no power of two fits an int; such sides are capped by the maximum anyway.
    int power = 1;
    while (power < n && power < (1 << 30))
        power <<= 1;
    return power;
}

int TextureImageDecoder::nextPowerOf2Max(int n, int maxTextureSize)
{
    int power = nextPowerOf2(n);
    // Halving keeps the result a power of two even when the limit is not one: 1000 with a limit of
    // 768 goes to 1024, then 512. It stops at 1, whatever the limit.
    while (power > maxTextureSize && power > 1)
        power >>= 1;
    return power;
}
