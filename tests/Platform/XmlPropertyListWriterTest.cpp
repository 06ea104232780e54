#include "Platform/PropertyList/XmlPropertyListWriter.h"
#include "Platform/PropertyList/PropertyListCodec.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <plist/plist.h>

#include <cstring>
#include <memory>

namespace {

// The same contents as a Value and as libplist's own tree, so that libplist's text can be compared.
struct Twin
{
    Value value;
    plist_t node;
};

QByteArray bytesOf(qsizetype size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + seed * 7) >> (i % 5));
    return bytes;
}

Twin data(const QByteArray& bytes)
{
    return {Value(bytes), plist_new_data(bytes.constData(), static_cast<uint64_t>(bytes.size()))};
}

Twin string(const QString& text)
{
    return {Value(text), plist_new_string(text.toUtf8().constData())};
}

// `inner` inside `levels` containers, dictionaries and arrays by turns, each with a neighbour after it.
Twin nested(Twin inner, int levels)
{
    for (int level = 0; level < levels; ++level) {
        Twin after = string(QStringLiteral("after %1").arg(level));
        if (level % 2 == 0) {
            plist_t dict = plist_new_dict();
            plist_dict_set_item(dict, "a", inner.node);
            plist_dict_set_item(dict, "b", after.node);
            inner = {Dict{{"a", inner.value}, {"b", after.value}}, dict};
        } else {
            plist_t array = plist_new_array();
            plist_array_append_item(array, inner.node);
            plist_array_append_item(array, after.node);
            inner = {ValueArray{inner.value, after.value}, array};
        }
    }
    return inner;
}

QByteArray libplistText(plist_t node)
{
    const std::unique_ptr<void, decltype(&plist_free)> guard(node, &plist_free);
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &xml, &length);
    const std::unique_ptr<char, decltype(&plist_to_xml_free)> xmlGuard(xml, &plist_to_xml_free);
    return QByteArray(xml, static_cast<qsizetype>(length));
}

} // namespace

// Large data blocks are written by our own code; the text must be libplist's to the byte, at every depth
// (the indentation stops growing at eight tabs, and the line length follows it) and for every length of
// the last line.
TEST(XmlPropertyListWriterTest, LargeDataBlocksAreLaidOutAsLibplistDoes)
{
    constexpr qsizetype large = XmlPropertyListWriter::kLargeDataBytes;
    const qsizetype sizes[] = {large, large + 1, large + 2, large + 3, large + 50, large + 51, 3 * large + 7};
    for (int levels : {1, 2, 7, 8, 9, 12}) {
        for (qsizetype size : sizes) {
            Twin twin = nested(data(bytesOf(size, levels)), levels);
            const QByteArray ours = PropertyListCodec::toXml(twin.value);
            EXPECT_EQ(ours, libplistText(twin.node)) << "levels " << levels << ", bytes " << size;
            EXPECT_EQ(PropertyListCodec::fromData(ours, nullptr), twin.value);
        }
    }
}

// Every value of twelve bits in each half of a group of three bytes, in a block large enough to be written by
// our own code, and each length of a last group: the characters are libplist's.
TEST(XmlPropertyListWriterTest, EveryGroupOfBitsIsEncodedAsLibplistDoes)
{
    QByteArray groups;
    for (int round = 1; round <= 6; ++round) {
        for (int high = 0; high < 4096; ++high) {
            const int low = (high * (2 * round + 1)) & 4095;
            groups.append(static_cast<char>(high >> 4));
            groups.append(static_cast<char>(((high & 15) << 4) | (low >> 8)));
            groups.append(static_cast<char>(low & 255));
        }
    }
    ASSERT_GE(groups.size(), XmlPropertyListWriter::kLargeDataBytes);
    for (const char* tail : {"", "\xff", "\x80\x7f"}) {
        const Twin twin = data(groups + QByteArray(tail));
        const QByteArray ours = PropertyListCodec::toXml(twin.value);
        EXPECT_EQ(ours, libplistText(twin.node)) << "last group of " << std::strlen(tail) << " bytes";
        EXPECT_EQ(PropertyListCodec::fromData(ours, nullptr), twin.value);
    }
}

// Several large blocks among small ones and text with carriage returns, written to a file and to memory.
TEST(XmlPropertyListWriterTest, SeveralBlocksAmongOtherValuesKeepTheirPlaces)
{
    const Twin first = data(bytesOf(XmlPropertyListWriter::kLargeDataBytes * 2, 1));
    const Twin small = data(bytesOf(100, 2));
    const Twin returns = string("one\rtwo");
    const Twin second = nested(data(bytesOf(XmlPropertyListWriter::kLargeDataBytes + 5, 3)), 3);
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "first", first.node);
    plist_dict_set_item(root, "returns", returns.node);
    plist_dict_set_item(root, "second", second.node);
    plist_dict_set_item(root, "small", small.node);
    const Value value(Dict{{"first", first.value},
                           {"returns", returns.value},
                           {"second", second.value},
                           {"small", small.value}});
    const QByteArray expected = libplistText(root).replace("\r", "&#13;");

    EXPECT_EQ(PropertyListCodec::toXml(value), expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("list.plist");
    ASSERT_TRUE(PropertyListCodec::writeFile(path, value, PropertyListCodec::Format::Xml, nullptr));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), expected);
}
