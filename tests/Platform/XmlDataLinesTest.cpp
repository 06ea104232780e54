#include "Platform/PropertyList/XmlDataLines.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QByteArray dataLinesBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + 17) ^ (i >> 7));
    return bytes;
}

QByteArray wholeLines(QByteArrayView data, int indent)
{
    QByteArray text;
    XmlDataLines::write(data, indent, [&text](QByteArrayView piece) {
        text.append(piece);
        return true;
    });
    return text;
}

} // namespace

// A block handed over from an offset on, in parts of any size, with its first bytes last, gives the lines of
// the whole block: the room left for the first lines is just what their text takes, whether the first bytes
// end inside a line or at its end, and whether the block ends inside the first bytes' last line, at its
// end, or far past it.
TEST(XmlDataLinesTest, ABlockHandedOverFromAnOffsetGivesTheLinesOfTheWhole)
{
    // One tab makes lines of 51 bytes, three tabs lines of 39.
    const struct
    {
        int indent;
        qsizetype head;
        qsizetype size;
    } blocks[] = {
        {1, 1, 2},    {1, 50, 51},  {1, 50, 52},     {1, 51, 51 + 1}, {1, 51, 102},  {1, 60, 101},
        {1, 60, 102}, {1, 60, 103}, {1, 1000, 5000}, {3, 38, 40},     {3, 39, 1000}, {3, 400, 20000},
    };
    const qsizetype partSizes[] = {1, 7, 51, 4096};
    for (const auto& b : blocks) {
        const QByteArray data = dataLinesBytes(b.size);
        const QByteArray expected = wholeLines(data, b.indent);
        for (const qsizetype partSize : partSizes) {
            QByteArray text;
            XmlDataLines lines(b.indent, [&text](QByteArrayView piece) {
                text.append(piece);
                return true;
            });
            for (qsizetype at = b.head; at < b.size; at += partSize)
                ASSERT_TRUE(lines.add(uint64_t(at),
                                      QByteArrayView(data).sliced(at, std::min(partSize, b.size - at))));
            const auto overwrite = [&text](qint64 at, QByteArrayView piece) {
                if (at < 0 || at + piece.size() > text.size())
                    return false;
                std::copy(piece.begin(), piece.end(), text.begin() + at);
                return true;
            };
            ASSERT_TRUE(lines.finish(QByteArrayView(data).first(b.head), overwrite));
            EXPECT_EQ(text, expected) << "indent " << b.indent << ", head " << b.head << ", size " << b.size
                                      << ", parts of " << partSize;
        }
    }
}

// The bytes handed to finish() must be those before the first offset; a refusing sink stops the lines.
TEST(XmlDataLinesTest, AWrongHeadOrARefusingSinkFails)
{
    const QByteArray data = dataLinesBytes(1000);
    const auto overwrite = [](qint64, QByteArrayView) { return true; };
    XmlDataLines lines(1, [](QByteArrayView) { return true; });
    ASSERT_TRUE(lines.add(100, QByteArrayView(data).sliced(100)));
    EXPECT_FALSE(lines.finish(QByteArrayView(data).first(99), overwrite));

    XmlDataLines refused(1, [](QByteArrayView) { return false; });
    EXPECT_FALSE(refused.add(100, QByteArrayView(data).sliced(100)));
    EXPECT_FALSE(XmlDataLines::write(data, 1, [](QByteArrayView) { return false; }));
}
