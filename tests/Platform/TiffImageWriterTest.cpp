#include "Platform/Media/TiffImageWriter.h"
#include "Platform/Media/TiffLzwEncoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

QImage readTiff(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "tiff");
    return reader.read();
}

// The strips of a little-endian TIFF as the image library wrote them.
std::vector<QByteArray> stripsOf(const QByteArray& tiff)
{
    const auto* bytes = reinterpret_cast<const uchar*>(tiff.constData());
    const auto field = [&](qsizetype at, uint16_t type, uint32_t index) {
        return type == 3 ? uint32_t(qFromLittleEndian<uint16_t>(bytes + at + 2 * index))
                         : qFromLittleEndian<uint32_t>(bytes + at + 4 * index);
    };
    const uint32_t directory = qFromLittleEndian<uint32_t>(bytes + 4);
    const uint16_t entries = qFromLittleEndian<uint16_t>(bytes + directory);
    qsizetype offsets = 0, counts = 0;
    uint16_t offsetsType = 0, countsType = 0;
    uint32_t strips = 0;
    for (uint16_t i = 0; i < entries; ++i) {
        const qsizetype at = directory + 2 + 12 * i;
        const uint16_t tag = qFromLittleEndian<uint16_t>(bytes + at);
        const uint16_t type = qFromLittleEndian<uint16_t>(bytes + at + 2);
        const uint32_t count = qFromLittleEndian<uint32_t>(bytes + at + 4);
        const qsizetype values =
            count * (type == 3 ? 2 : 4) > 4 ? qFromLittleEndian<uint32_t>(bytes + at + 8) : at + 8;
        if (tag == 273)
            std::tie(offsets, offsetsType, strips) = std::tuple(values, type, count);
        if (tag == 279)
            std::tie(counts, countsType) = std::tuple(values, type);
    }
    std::vector<QByteArray> result;
    for (uint32_t strip = 0; strip < strips; ++strip)
        result.push_back(tiff.sliced(field(offsets, offsetsType, strip), field(counts, countsType, strip)));
    return result;
}

QByteArray lzwOf(const QByteArray& bytes)
{
    TiffLzwEncoder encoder;
    QByteArray codes(qsizetype(TiffLzwEncoder::mostBytes(size_t(bytes.size()))), Qt::Uninitialized);
    auto* const first = reinterpret_cast<uint8_t*>(codes.data());
    encoder.start(first);
    // In two parts, as rows come.
    const qsizetype half = bytes.size() / 2;
    encoder.add(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(half));
    encoder.add(reinterpret_cast<const uint8_t*>(bytes.constData()) + half, size_t(bytes.size() - half));
    codes.truncate(encoder.finish() - first);
    return codes;
}

// The one strip the TIFF library writes of the bytes, as a picture's single row.
QByteArray libraryStripOf(QByteArrayView bytes)
{
    QImage strip(int(bytes.size()), 1, QImage::Format_Grayscale8);
    std::copy_n(bytes.data(), bytes.size(), strip.scanLine(0));
    QByteArray written;
    QBuffer buffer(&written);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    writer.setCompression(1);
    const std::vector<QByteArray> strips = writer.write(strip) ? stripsOf(written) : std::vector<QByteArray>{};
    return strips.size() == 1 ? strips.front() : QByteArray();
}

} // namespace

// The codes of a strip are those the TIFF library writes of the same bytes. The strips are ever longer
// beginnings of one run of noise: a byte more adds at most one entry to the table, so their ends meet every
// size of table around its growth to 10, 11 and 12 bits and around its clear when full, where the last code
// and the end code take the width the reader will expect. The longest strip clears the table on its way.
// Strips of even areas, a few colours in runs, repeat strings, which are found again without a probe.
// All stay shorter than the library's span for judging its ratio, past which it may clear the table early.
TEST(TiffImageWriterTest, StripsAreCodedAsTheImageLibraryCodesThem)
{
    QByteArray noise(9999, Qt::Uninitialized);
    QRandomGenerator random(2026);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    // Codes start at 258, and a strip of n bytes of noise adds a little under n entries.
    std::vector<qsizetype> lengths{noise.size()};
    for (const qsizetype lastCode : {511, 1023, 2047, 4094})
        for (qsizetype length = lastCode - 258; length < lastCode - 258 + 250; ++length)
            lengths.push_back(length);
    for (const qsizetype length : lengths) {
        const QByteArray expected = libraryStripOf(noise.first(length));
        ASSERT_FALSE(expected.isEmpty());
        ASSERT_EQ(lzwOf(noise.first(length)), expected) << length << " bytes of noise";
    }

    const uint32_t colours[] = {0xFF000000, 0xFFF5F5F8, 0x80402010};
    QByteArray even(9999, Qt::Uninitialized);
    for (qsizetype i = 0; i < even.size(); ++i)
        even[i] = char(colours[(i / 600 + i / 1700) % 3] >> (8 * (i % 4)));
    for (const qsizetype length : {qsizetype(1), qsizetype(777), qsizetype(4321), even.size()})
        EXPECT_EQ(lzwOf(even.first(length)), libraryStripOf(even.first(length))) << length << " bytes of runs";
}

// What the TIFF library reads back is the picture, premultiplied, at its resolution: one strip or many, a
// single pixel, and pictures of other formats, converted.
TEST(TiffImageWriterTest, TheImageLibraryReadsThePictureBack)
{
    const auto picture = [](int width, int height, QImage::Format format) {
        QImage image(width, height, format);
        QRandomGenerator random(uint32_t(width * 31 + height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelColor(x, y, QColor(x % 256, y % 256, random.bounded(256), (x + 3 * y) % 256));
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(2835);
        return image;
    };
    const struct
    {
        const char* what;
        QImage image;
    } cases[] = {
        {"a preview of many strips", picture(801, 501, QImage::Format_ARGB32_Premultiplied)},
        {"one strip", picture(64, 40, QImage::Format_ARGB32_Premultiplied)},
        {"a single pixel", picture(1, 1, QImage::Format_ARGB32_Premultiplied)},
        {"rows longer than a strip", picture(70000, 2, QImage::Format_ARGB32_Premultiplied)},
        {"unpremultiplied", picture(300, 200, QImage::Format_ARGB32)},
        {"opaque", picture(300, 200, QImage::Format_RGB32)},
    };
    for (const auto& c : cases) {
        const QImage read = readTiff(TiffImageWriter::write(c.image));
        ASSERT_FALSE(read.isNull()) << c.what;
        EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  c.image.convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << c.what;
        EXPECT_EQ(read.dotsPerMeterX(), 3780) << c.what;
        EXPECT_EQ(read.dotsPerMeterY(), 2835) << c.what;
    }
    EXPECT_TRUE(TiffImageWriter::write(QImage()).isEmpty());
}
