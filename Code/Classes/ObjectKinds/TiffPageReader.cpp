/*
 * Splits a TIFF of several pictures into a flattened picture and placed layers. Two independent
 * passes go over the same bytes: one follows the chain of directories for the positions, the other
 * lets Qt decode the pictures. The page index alone joins them, so both must count pages in file
 * order. If the directory walk ends early, later pages are still decoded and land at the top-left
 * corner.
 */
#include "ObjectKinds/TiffPageReader.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Reads of the byte order the file declares, never past the end.
class TiffBytes
{
public:
    TiffBytes(std::span<const uint8_t> bytes, bool bigEndian) : mBytes(bytes), mBigEndian(bigEndian) {}

    // Leaves value untouched on failure. The size may be at most 4, as the result has 32 bits.
    bool read(uint64_t offset, size_t size, uint32_t& value) const
    {
        // Testing the offset first keeps the subtraction from wrapping, and subtracting avoids an
        // overflowing offset + size.
        if (offset > mBytes.size() || size > mBytes.size() - offset)
            return false;
        value = 0;
        for (size_t i = 0; i < size; ++i) {
            const uint32_t byte = mBytes[size_t(offset) + i];
            // The bytes 01 02 give 258 in big-endian order and 513 in little-endian order.
            value |= mBigEndian ? byte << (8 * (size - 1 - i)) : byte << (8 * i);
        }
        return true;
    }
    // A RATIONAL value at an offset; nothing for a zero denominator.
    std::optional<double> rational(uint64_t offset) const
    {
        uint32_t numerator = 0, denominator = 0;
        if (!read(offset, 4, numerator) || !read(offset + 4, 4, denominator) || denominator == 0)
            return std::nullopt;
        return double(numerator) / double(denominator);
    }

private:
    std::span<const uint8_t> mBytes;
    bool mBigEndian;
};

constexpr uint16_t kXResolution = 282;
constexpr uint16_t kYResolution = 283;
constexpr uint16_t kXPosition = 286;
constexpr uint16_t kYPosition = 287;
constexpr uint16_t kRational = 5;

struct Placement
{
    std::optional<double> x, y, xResolution, yResolution;
    QPointF pixels() const
    {
        // Positions are in resolution units and resolutions in pixels per unit, so the unit
        // cancels out and need not be read: 2 units at 300 pixels per unit give 600 pixels.
        // Without either value the coordinate is 0.
        const double px = x && xResolution ? *x * *xResolution : 0.0;
        const double py = y && yResolution ? *y * *yResolution : 0.0;
        // The bound also keeps the later rounding to integer points within the range of an int.
        const auto bounded = [](double v) { return std::isfinite(v) ? std::clamp(v, -1e7, 1e7) : 0.0; };
        return {bounded(px), bounded(py)};
    }
};

// The placement tags of the directory at `offset`; the next directory's offset goes to `next`.
std::optional<Placement> readDirectory(const TiffBytes& tiff, uint32_t offset, uint32_t& next)
{
    uint32_t count = 0;
    if (!tiff.read(offset, 2, count))
        return std::nullopt;
    Placement placement;
    for (uint32_t entry = 0; entry < count; ++entry) {
        // Entries take 12 bytes after the 2-byte count: in a directory at 8, entry 1 starts at 22.
        // The sum is 64-bit because an offset near the 32-bit limit would otherwise wrap to the
        // start of the file.
        const uint64_t at = uint64_t(offset) + 2 + 12ull * entry;
        uint32_t tag = 0, type = 0, valueOffset = 0;
        if (!tiff.read(at, 2, tag) || !tiff.read(at + 2, 2, type) || !tiff.read(at + 8, 4, valueOffset))
            return std::nullopt;
        // A rational takes 8 bytes, too many for the entry's 4-byte value field, so that field
        // holds an offset to it.
        if (type != kRational)
            continue;
        std::optional<double>* field = tag == kXResolution   ? &placement.xResolution
                                       : tag == kYResolution ? &placement.yResolution
                                       : tag == kXPosition   ? &placement.x
                                       : tag == kYPosition   ? &placement.y
                                                             : nullptr;
        if (field)
            *field = tiff.rational(valueOffset);
    }
    // A cut-off link ends the chain but keeps the placement already read, unlike a cut-off entry,
    // which discards the directory.
    if (!tiff.read(uint64_t(offset) + 2 + 12ull * count, 4, next))
        next = 0;
    return placement;
}

} // namespace

std::vector<QPointF> TiffPageReader::pagePositions(std::span<const uint8_t> bytes)
{
    std::vector<QPointF> positions;
    if (bytes.size() < 8)
        return positions;
    const bool bigEndian = bytes[0] == 'M' && bytes[1] == 'M';
    if (!bigEndian && !(bytes[0] == 'I' && bytes[1] == 'I'))
        return positions;
    const TiffBytes tiff(bytes, bigEndian);
    uint32_t magic = 0, offset = 0;
    // The magic number is read in the declared byte order, so a wrong order mark fails here too:
    // 42 with its bytes swapped is 10752.
    if (!tiff.read(2, 2, magic) || magic != 42 || !tiff.read(4, 4, offset))
        return positions;
    std::set<uint32_t> visited;
    // Offset 0 marks the end of the chain. A directory seen before stops the walk, since a chain
    // that loops would otherwise repeat up to the page limit.
    while (offset != 0 && positions.size() < size_t(kMaxPages) && visited.insert(offset).second) {
        uint32_t next = 0;
        const std::optional<Placement> placement = readDirectory(tiff, offset, next);
        if (!placement)
            break;
        positions.push_back(placement->pixels());
        offset = next;
    }
    return positions;
}

std::optional<PsdLayerReader::Result> TiffPageReader::read(std::span<const uint8_t> bytes, std::string* error)
{
    const auto fail = [error](const char* reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    // The array only refers to the caller's bytes, which must stay alive while the buffer and
    // reader use them.
    QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "tiff");
    const int count = reader.imageCount();
    if (count < 1 || !reader.canRead())
        return fail("The file is not a TIFF picture that can be read.");
    if (count > kMaxPages)
        return fail("The file holds more pictures than can be split.");
    const std::vector<QPointF> positions = pagePositions(bytes);
    PsdLayerReader::Result result;
    uint64_t pixels = 0;
    for (int page = 0; page < count; ++page) {
        // A failed jump keeps the pages read so far, whereas an exceeded limit rejects the whole
        // file.
        if (page > 0 && !reader.jumpToImage(page))
            break;
        const QSize size = reader.size();
        // The size is checked before decoding allocates memory. An empty size is ruled out first,
        // so the casts see positive numbers only.
        if (size.isEmpty() || uint32_t(size.width()) > kMaxDimension ||
            uint32_t(size.height()) > kMaxDimension)
            return fail("A picture of the file is larger than can be split.");
        pixels += uint64_t(size.width()) * uint64_t(size.height());
        if (pixels > kMaxTotalPixels)
            return fail("The pictures of the file are larger than can be split.");
        const QImage image = reader.read();
        // A skipped page still uses up its index, so later pages keep their own positions. If it
        // is page 0, the check after the loop fails the file.
        if (image.isNull())
            continue;
        if (page == 0) {
            result.width = image.width();
            result.height = image.height();
            result.merged = image;
            continue;
        }
        const QPointF at = size_t(page) < positions.size() ? positions[size_t(page)] : QPointF();
        result.layers.push_back({QString(), QRect(at.toPoint(), image.size()), image});
    }
    if (result.merged.isNull())
        return fail("The file is not a TIFF picture that can be read.");
    return result;
}
