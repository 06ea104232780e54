#include "Platform/Media/TiffImageWriter.h"

#include "Platform/Media/TiffLzwEncoder.h"
#include "Platform/System/ParallelWork.h"

#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <limits>
#include <new>
#include <vector>

namespace {

enum TiffType : uint16_t
{
    kShort = 3,
    kLong = 4,
    kRational = 5
};

constexpr qsizetype kHeaderBytes = 8;
constexpr uint16_t kEntryCount = 14;
constexpr qsizetype kDirectoryBytes = 2 + kEntryCount * 12 + 4;
constexpr qsizetype kBitsPerSampleAt = kHeaderBytes + kDirectoryBytes;
constexpr qsizetype kXResolutionAt = kBitsPerSampleAt + 4 * 2;
constexpr qsizetype kYResolutionAt = kXResolutionAt + 8;
constexpr qsizetype kStripTablesAt = kYResolutionAt + 8;
constexpr uint16_t kLzwCompression = 5;
constexpr uint16_t kRgbPhotometric = 2;
constexpr uint16_t kCentimetreUnit = 3;
constexpr uint16_t kAssociatedAlpha = 1;
// 72 dots an inch, for a picture that does not tell its own.
constexpr int kDefaultDotsPerMetre = 2835;

struct StripLayout
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t rowsPerStrip = 0;
    uint32_t strips = 0;

    size_t rowBytes() const { return size_t(width) * 4; }
    uint32_t rowsOf(uint32_t strip) const { return std::min(rowsPerStrip, height - strip * rowsPerStrip); }
    // The offsets and byte counts of more than one strip stand in tables after the directory.
    qsizetype tableBytes() const { return strips > 1 ? qsizetype(strips) * 4 : 0; }
    qsizetype dataAt() const { return kStripTablesAt + 2 * tableBytes(); }
};

void put16(QByteArray& out, qsizetype at, uint16_t value)
{
    qToLittleEndian(value, out.data() + at);
}

void put32(QByteArray& out, qsizetype at, uint32_t value)
{
    qToLittleEndian(value, out.data() + at);
}

// Everything before the strips' data, and where the strips' offsets and byte counts go once known: in the
// directory's entries for a single strip, else in tables after it.
struct TiffHead
{
    QByteArray bytes;
    qsizetype offsetsAt = 0;
    qsizetype countsAt = 0;
};

class DirectoryWriter
{
public:
    explicit DirectoryWriter(QByteArray& out) : mOut(out) { put16(out, kHeaderBytes, kEntryCount); }

    // Entries go in the order of their tags, as readers expect. A short value stands in the first two
    // bytes of the field, which little-endian order gives for the same number written as a long. Answers
    // where the value stands.
    qsizetype entry(uint16_t tag, TiffType type, uint32_t count, uint32_t valueOrOffset)
    {
        const qsizetype at = kHeaderBytes + 2 + mWritten++ * 12;
        put16(mOut, at, tag);
        put16(mOut, at + 2, type);
        put32(mOut, at + 4, count);
        put32(mOut, at + 8, valueOrOffset);
        return at + 8;
    }

private:
    QByteArray& mOut;
    qsizetype mWritten = 0;
};

void putResolution(QByteArray& out, qsizetype at, int dotsPerMetre)
{
    put32(out, at, uint32_t(dotsPerMetre > 0 ? dotsPerMetre : kDefaultDotsPerMetre));
    put32(out, at + 4, 100);
}

TiffHead headAndDirectory(const StripLayout& layout, const QImage& image)
{
    TiffHead head;
    QByteArray& out = head.bytes;
    out = QByteArray(layout.dataAt(), '\0');
    out[0] = 'I';
    out[1] = 'I';
    put16(out, 2, 42);
    put32(out, 4, kHeaderBytes);
    const bool tables = layout.strips > 1;
    const qsizetype offsetsTable = kStripTablesAt;
    const qsizetype countsTable = kStripTablesAt + layout.tableBytes();
    DirectoryWriter directory(out);
    directory.entry(256, kLong, 1, layout.width);
    directory.entry(257, kLong, 1, layout.height);
    directory.entry(258, kShort, 4, kBitsPerSampleAt);
    directory.entry(259, kShort, 1, kLzwCompression);
    directory.entry(262, kShort, 1, kRgbPhotometric);
    const qsizetype offsetsEntry = directory.entry(273, kLong, layout.strips, uint32_t(offsetsTable));
    directory.entry(277, kShort, 1, 4);
    directory.entry(278, kLong, 1, layout.rowsPerStrip);
    const qsizetype countsEntry = directory.entry(279, kLong, layout.strips, uint32_t(countsTable));
    directory.entry(282, kRational, 1, kXResolutionAt);
    directory.entry(283, kRational, 1, kYResolutionAt);
    directory.entry(284, kShort, 1, 1);
    directory.entry(296, kShort, 1, kCentimetreUnit);
    directory.entry(338, kShort, 1, kAssociatedAlpha);
    for (int sample = 0; sample < 4; ++sample)
        put16(out, kBitsPerSampleAt + 2 * sample, 8);
    putResolution(out, kXResolutionAt, image.dotsPerMeterX());
    putResolution(out, kYResolutionAt, image.dotsPerMeterY());
    head.offsetsAt = tables ? offsetsTable : offsetsEntry;
    head.countsAt = tables ? countsTable : countsEntry;
    return head;
}

// A row of premultiplied 0xAARRGGBB pixels as the bytes red, green, blue, alpha.
void rgbaRow(const uchar* line, uint32_t width, uint8_t* out)
{
    const auto* pixels = reinterpret_cast<const uint32_t*>(line);
    for (uint32_t x = 0; x < width; ++x) {
        const uint32_t pixel = pixels[x];
        out[4 * x] = uint8_t(pixel >> 16);
        out[4 * x + 1] = uint8_t(pixel >> 8);
        out[4 * x + 2] = uint8_t(pixel);
        out[4 * x + 3] = uint8_t(pixel >> 24);
    }
}

// The codes' room is left uninitialised: most of it is never written, and so never touched.
QByteArray encodeStrip(const QImage& image, const StripLayout& layout, uint32_t strip)
{
    // Each thread keeps its encoder, and with it the table's pages, from strip to strip and run to run.
    thread_local TiffLzwEncoder encoder;
    const uint32_t rows = layout.rowsOf(strip);
    QByteArray codes(qsizetype(TiffLzwEncoder::mostBytes(size_t(rows) * layout.rowBytes())),
                     Qt::Uninitialized);
    std::vector<uint8_t> row(layout.rowBytes());
    auto* const first = reinterpret_cast<uint8_t*>(codes.data());
    encoder.start(first);
    for (uint32_t y = strip * layout.rowsPerStrip, end = y + rows; y < end; ++y) {
        rgbaRow(image.constScanLine(int(y)), layout.width, row.data());
        encoder.add(row.data(), row.size());
    }
    codes.truncate(encoder.finish() - first);
    return codes;
}

} // namespace

QByteArray TiffImageWriter::write(const QImage& image)
{
    if (image.isNull())
        return QByteArray();
    const QImage source = image.format() == QImage::Format_ARGB32_Premultiplied
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    StripLayout layout;
    layout.width = uint32_t(source.width());
    layout.height = uint32_t(source.height());
    layout.rowsPerStrip = uint32_t(std::clamp<size_t>(kStripBytes / layout.rowBytes(), 1, layout.height));
    layout.strips = (layout.height + layout.rowsPerStrip - 1) / layout.rowsPerStrip;

    std::vector<QByteArray> strips(layout.strips);
    std::atomic<bool> outOfMemory{false};
    ParallelWork::forEachIndex(layout.strips, [&](size_t strip) {
        try {
            strips[strip] = encodeStrip(source, layout, uint32_t(strip));
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
    });
    if (outOfMemory)
        return QByteArray();

    TiffHead head = headAndDirectory(layout, source);
    QByteArray& out = head.bytes;
    size_t total = size_t(out.size());
    for (const QByteArray& codes : strips)
        total += size_t(codes.size());
    // Offsets in a TIFF are of 32 bits.
    if (total > std::numeric_limits<uint32_t>::max())
        return QByteArray();
    out.reserve(qsizetype(total));
    for (uint32_t strip = 0; strip < layout.strips; ++strip) {
        put32(out, head.offsetsAt + 4 * strip, uint32_t(out.size()));
        put32(out, head.countsAt + 4 * strip, uint32_t(strips[strip].size()));
        out.append(strips[strip]);
    }
    return out;
}
