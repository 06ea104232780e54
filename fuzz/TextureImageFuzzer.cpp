// Still images decoded for textures, in both texture shapes and under renderer maxima from 1 to 16384
// pixels, through the file path (header first, as a 2D texture is made) and the data path (pasted
// pictures); what the program then relies on is checked: the pixels have the size the header promised,
// no side passes the maximum, and power-of-two textures have power-of-two sides.
// The first byte chooses shape and maximum, the second the file's extension; the rest is the image.
#include "FuzzEnvironment.h"
#include "Objects/TextureImageDecoder.h"

#include <array>
#include <cstdlib>

namespace {

using Shape = TextureImageDecoder::Shape;

bool isPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

void checkTexture(const QSize& texture, int maximum, Shape shape)
{
    FuzzEnvironment::require(texture.width() >= 1 && texture.height() >= 1);
    FuzzEnvironment::require(texture.width() <= maximum && texture.height() <= maximum);
    if (shape == Shape::PowerOfTwo)
        FuzzEnvironment::require(isPowerOfTwo(texture.width()) && isPowerOfTwo(texture.height()));
}

void checkResult(const TextureImageDecoder::Result& result, int maximum, Shape shape)
{
    if (!result.ok()) {
        FuzzEnvironment::require(!result.error.isEmpty());
        return;
    }
    FuzzEnvironment::require(result.image.format() == QImage::Format_RGBA8888);
    checkTexture(result.image.size(), maximum, shape);
    FuzzEnvironment::require(result.image.size() == TextureImageDecoder::textureSizeFor(result.originalSize, maximum, shape));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    if (size < 2)
        return 0;
    static const std::array<const char*, 8> kExtensions{"png", "gif", "jpg", "bmp", "tif", "xpm", "ppm", ""};
    const Shape shape = data[0] & 1 ? Shape::PowerOfTwo : Shape::OwnSize;
    const int maximum = 1 << ((data[0] >> 1) % 15);
    const QString name = QStringLiteral("input.%1").arg(QLatin1String(kExtensions[data[1] % kExtensions.size()]));
    const QByteArray image(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    const QString path = FuzzEnvironment::writeScratchFile(name, data + 2, size - 2);
    const TextureImageDecoder::Header header = TextureImageDecoder::inspectFile(path, maximum, shape);
    if (header.ok()) {
        checkTexture(header.textureSize, maximum, shape);
        const TextureImageDecoder::Result fromFile = TextureImageDecoder::decodeFile(path, maximum, shape);
        checkResult(fromFile, maximum, shape);
        // The texture is made at the header's size; the pixels must have it.
        FuzzEnvironment::require(!fromFile.ok() || fromFile.image.size() == header.textureSize);
    }
    checkResult(TextureImageDecoder::decodeData(image, maximum, shape), maximum, shape);
    return 0;
}
