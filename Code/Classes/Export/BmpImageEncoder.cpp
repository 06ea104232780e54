/*
 * Builds a complete BMP file in memory, headers first and pixels after them. The fields are
 * appended through put16 and put32, which fix the byte order whatever the host, so the order of
 * the calls is the file's layout. The image is converted before anything is measured, because the
 * sizes and the row loop rest on four bytes per pixel.
 */
#include "Export/BmpImageEncoder.h"

#include "Platform/Geometry/ImageResolution.h"
#include <QtEndian>

#include <cstdint>
#include <limits>

namespace {

constexpr std::uint32_t kFileHeaderBytes = 14;
// The fields written must add up to this: 40 bytes up to the masks, 16 of masks, 4 of colour space
// and 48 of zeros.
constexpr std::uint32_t kInfoHeaderBytes = 108;
constexpr std::uint32_t kBitFields = 3;
// 'sRGB': the pixels are in the standard colour space.
constexpr std::uint32_t kStandardColourSpace = 0x73524742;

void put16(QByteArray& bytes, std::uint16_t value)
{
    char le[2];
    qToLittleEndian(value, le);
    bytes.append(le, 2);
}

void put32(QByteArray& bytes, std::uint32_t value)
{
    char le[4];
    qToLittleEndian(value, le);
    bytes.append(le, 4);
}

} // namespace

QByteArray BmpImageEncoder::encode(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // Multiplied in 64 bits, so that the product cannot wrap before it is compared with the limit.
    const std::uint64_t pixelBytes = std::uint64_t(argb.width()) * std::uint64_t(argb.height()) * 4;
    if (pixelBytes + kFileHeaderBytes + kInfoHeaderBytes > std::numeric_limits<std::int32_t>::max())
        return {};
    const std::uint32_t offset = kFileHeaderBytes + kInfoHeaderBytes;
    QByteArray bytes;
    bytes.reserve(int(offset + pixelBytes));
    bytes.append("BM", 2);
    put32(bytes, std::uint32_t(offset + pixelBytes));
    put32(bytes, 0);
    put32(bytes, offset);
    put32(bytes, kInfoHeaderBytes);
    put32(bytes, std::uint32_t(argb.width()));
    // A positive height declares the rows bottom first, which the loop from the last row must
    // match.
    put32(bytes, std::uint32_t(argb.height()));
    put16(bytes, 1);
    put16(bytes, 32);
    put32(bytes, kBitFields);
    put32(bytes, std::uint32_t(pixelBytes));
    put32(bytes, std::uint32_t(kImageDotsPerMeter));
    put32(bytes, std::uint32_t(kImageDotsPerMeter));
    put32(bytes, 0);
    put32(bytes, 0);
    // Red, green, blue and alpha masks of a little-endian 0xAARRGGBB pixel.
    for (const std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
        put32(bytes, mask);
    put32(bytes, kStandardColourSpace);
    // The end points and gammas are unused in the standard colour space.
    bytes.append(QByteArray(36 + 12, '\0'));
    for (int y = argb.height() - 1; y >= 0; --y) {
        // Rows need no padding: four-byte pixels end on the four-byte boundary that BMP asks for.
        const auto* row = reinterpret_cast<const std::uint32_t*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            put32(bytes, row[x]);
    }
    return bytes;
}
