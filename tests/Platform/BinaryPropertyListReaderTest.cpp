#include "Platform/PropertyList/BinaryPropertyListReader.h"
#include "Platform/PropertyList/BinaryPropertyListValidator.h"
#include "Platform/PropertyList/PropertyListCodec.h"
#include "Platform/PropertyList/PropertyListLimits.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

namespace {

// A binary list of the objects given as encoded, with one-byte references and four-byte offsets; the
// first object is the top one.
QByteArray readerBinaryList(const QList<QByteArray>& objects)
{
    QByteArray out("bplist00");
    QList<quint32> offsets;
    for (const QByteArray& object : objects) {
        offsets.append(static_cast<quint32>(out.size()));
        out += object;
    }
    const auto tableOffset = static_cast<quint64>(out.size());
    for (quint32 offset : offsets) {
        const quint32 be = qToBigEndian(offset);
        out.append(reinterpret_cast<const char*>(&be), 4);
    }
    out += QByteArray(6, '\0');
    out.append('\x04');
    out.append('\x01');
    for (quint64 field : {quint64(objects.size()), quint64(0), tableOffset}) {
        const quint64 be = qToBigEndian(field);
        out.append(reinterpret_cast<const char*>(&be), 8);
    }
    return out;
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

// Big-endian `value` in `width` bytes.
QByteArray bigEndian(quint64 value, int width)
{
    QByteArray out(width, '\0');
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        out[i] = static_cast<char>(value & 0xFF);
    return out;
}

// A list whose top array refers to `count` two-byte integers, with references `refWidth` bytes and offsets
// `offsetWidth` bytes wide: enough objects make every byte of a three-byte reference and offset count.
QByteArray listOfWidths(int count, int refWidth, int offsetWidth)
{
    QByteArray out("bplist00");
    QList<quint64> offsets{quint64(out.size())};
    out += bytes({0xAF, 0x12}) + bigEndian(quint64(count), 4);
    for (int i = 1; i <= count; ++i)
        out += bigEndian(quint64(i), refWidth);
    for (int i = 1; i <= count; ++i) {
        offsets.append(quint64(out.size()));
        out += bytes({0x11}) + bigEndian(quint64(i * 7919) & 0xFFFF, 2);
    }
    const auto tableOffset = static_cast<quint64>(out.size());
    for (quint64 offset : offsets)
        out += bigEndian(offset, offsetWidth);
    out += QByteArray(6, '\0');
    out.append(static_cast<char>(offsetWidth));
    out.append(static_cast<char>(refWidth));
    for (quint64 field : {quint64(offsets.size()), quint64(0), tableOffset})
        out += bigEndian(field, 8);
    return out;
}

// The list read by the direct reader and by libplist alone; both must succeed and agree.
void expectSameAsLibplist(const QByteArray& list, const char* name)
{
    QString error;
    ASSERT_TRUE(BinaryPropertyListValidator::validate(list, &error)) << name << ": " << error.toStdString();
    const std::optional<Value> direct = BinaryPropertyListReader::read(list);
    const std::optional<Value> libplist = PropertyListCodec::fromDataThroughLibplist(list, &error);
    ASSERT_TRUE(direct) << name;
    ASSERT_TRUE(libplist) << name << ": " << error.toStdString();
    EXPECT_EQ(*direct, *libplist) << name;
}

} // namespace

TEST(BinaryPropertyListReaderTest, EveryObjectKindReadsAsLibplistReadsIt)
{
    const QByteArray utf16Key = bytes({0x62, 0x00, 0xE9, 0x27, 0x13}); // "é✓"
    const struct
    {
        const char* name;
        QByteArray list;
    } cases[] = {
        {"true", readerBinaryList({bytes({0x09})})},
        {"false", readerBinaryList({bytes({0x08})})},
        {"one-byte integer", readerBinaryList({bytes({0x10, 0xFF})})},
        {"two-byte integer", readerBinaryList({bytes({0x11, 0x80, 0x01})})},
        {"four-byte integer", readerBinaryList({bytes({0x12, 0xFF, 0xFF, 0xFF, 0xFF})})},
        {"negative integer", readerBinaryList({bytes({0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF9})})},
        {"float", readerBinaryList({bytes({0x22, 0x3F, 0xC0, 0x00, 0x00})})},
        {"double", readerBinaryList({bytes({0x23, 0x3F, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A})})},
        {"date", readerBinaryList({bytes({0x33, 0x41, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00})})},
        {"date with a fraction", readerBinaryList({bytes({0x33, 0x41, 0xC0, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00})})},
        {"date before 2001", readerBinaryList({bytes({0x33, 0xC1, 0xC0, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00})})},
        {"data", readerBinaryList({bytes({0x43, 0x00, 0xFF, 0x7F})})},
        {"empty data", readerBinaryList({bytes({0x40})})},
        {"ASCII string", readerBinaryList({QByteArray("\x55hello", 6)})},
        {"ASCII string with a long count",
         readerBinaryList({bytes({0x5F, 0x10, 0x10}) + QByteArray("sixteen letters!")})},
        {"control characters are replaced", readerBinaryList({bytes({0x53, 'a', 0x01, 0x0B})})},
        {"UTF-16 string", readerBinaryList({utf16Key})},
        {"UTF-16 control character", readerBinaryList({bytes({0x61, 0x00, 0x1F})})},
        {"UTF-16 string opening with U+FEFF", readerBinaryList({bytes({0x62, 0xFE, 0xFF, 0x00, 'a'})})},
        {"array", readerBinaryList({bytes({0xA3, 1, 2, 1}), bytes({0x10, 0x05}), bytes({0x51, 'x'})})},
        {"dictionary",
         readerBinaryList({bytes({0xD2, 1, 2, 3, 4}), bytes({0x51, 'a'}), utf16Key, bytes({0x09}), bytes({0xA0})})},
        {"repeated key keeps the last value", readerBinaryList({bytes({0xD2, 1, 1, 2, 3}), bytes({0x51, 'k'}),
                                                          bytes({0x10, 0x01}), bytes({0x10, 0x02})})},
        {"shared objects",
         readerBinaryList({bytes({0xA2, 1, 1}), bytes({0xD1, 2, 3}), bytes({0x51, 'k'}), bytes({0x51, 'v'})})},
    };
    for (const auto& c : cases)
        expectSameAsLibplist(c.list, c.name);
}

// References and offsets of every width read alike; the widths a document's list uses are read whole.
TEST(BinaryPropertyListReaderTest, ReferencesAndOffsetsOfEveryWidthReadAsLibplistReadsThem)
{
    const struct
    {
        int count;
        int refWidth;
        int offsetWidth;
    } cases[] = {
        {60, 1, 1}, {200, 1, 2}, {20000, 2, 3}, {70000, 3, 3}, {70000, 4, 4}, {70000, 3, 8}, {70000, 8, 4},
        {70000, 5, 6},
    };
    for (const auto& c : cases) {
        const std::string name = "references of " + std::to_string(c.refWidth) + " bytes, offsets of " +
                                 std::to_string(c.offsetWidth);
        const QByteArray list = listOfWidths(c.count, c.refWidth, c.offsetWidth);
        expectSameAsLibplist(list, name.c_str());
        const std::optional<Value> read = BinaryPropertyListReader::read(list);
        ASSERT_TRUE(read && read->isArray()) << name;
        ASSERT_EQ(read->array().size(), static_cast<size_t>(c.count)) << name;
        EXPECT_EQ(read->array().back().toInt64(), (c.count * 7919) & 0xFFFF) << name;
    }
}

TEST(BinaryPropertyListReaderTest, ObjectsWhoseReadingIsLibplistsAreLeftToIt)
{
    const struct
    {
        const char* name;
        QByteArray list;
    } cases[] = {
        {"date beyond 32 bits", readerBinaryList({bytes({0x33, 0x42, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00})})},
        {"16-byte integer", readerBinaryList({bytes({0x14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7})})},
        {"ASCII string with a NUL", readerBinaryList({bytes({0x53, 'a', 0x00, 'b'})})},
        {"ASCII string with a high byte", readerBinaryList({bytes({0x52, 'a', 0xE9})})},
        {"UTF-16 string with a NUL", readerBinaryList({bytes({0x62, 0x00, 'a', 0x00, 0x00})})},
        {"lone surrogate", readerBinaryList({bytes({0x61, 0xD8, 0x00})})},
        {"surrogate pair", readerBinaryList({bytes({0x62, 0xD8, 0x34, 0xDD, 0x1E})})},
        {"nested in an array",
         readerBinaryList({bytes({0xA2, 1, 2}), bytes({0x10, 0x01}), bytes({0x52, 'a', 0xE9})})},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(BinaryPropertyListValidator::validate(c.list, nullptr)) << c.name;
        EXPECT_FALSE(BinaryPropertyListReader::read(c.list)) << c.name;
        EXPECT_EQ(PropertyListCodec::fromData(c.list, nullptr),
                  PropertyListCodec::fromDataThroughLibplist(c.list, nullptr))
            << c.name;
    }
}

namespace {

// `depth` arrays each holding the next, the last empty, with two-byte references.
QByteArray nestedArrays(int depth)
{
    QByteArray out("bplist00");
    QList<quint64> offsets;
    for (int i = 0; i < depth; ++i) {
        offsets.append(quint64(out.size()));
        out += i + 1 < depth ? bytes({0xA1}) + bigEndian(quint64(i + 1), 2) : bytes({0xA0});
    }
    const auto tableOffset = static_cast<quint64>(out.size());
    for (quint64 offset : offsets)
        out += bigEndian(offset, 4);
    out += QByteArray(6, '\0') + bytes({4, 2});
    for (quint64 field : {quint64(depth), quint64(0), tableOffset})
        out += bigEndian(field, 8);
    return out;
}

// `levels` arrays each referring twice to the next, the last to `leaf`: every reference counts, so the
// tree expands to 2^levels leaves.
QByteArray doublingArrays(int levels, const QByteArray& leaf)
{
    QList<QByteArray> objects;
    for (int i = 0; i < levels; ++i)
        objects.append(bytes({0xA2, i + 1, i + 1}));
    objects.append(leaf);
    return readerBinaryList(objects);
}

// A list whose second object, which nothing refers to, stands before the list's header.
QByteArray unreferencedObjectOutside()
{
    QByteArray list = readerBinaryList({bytes({0x51, 'a'}), bytes({0x10, 0x01})});
    const qsizetype secondOffset = list.size() - 32 - 4;
    list.replace(secondOffset, 4, bigEndian(2, 4));
    return list;
}

} // namespace

// What the reader reads whole it calls accepted only where the validator accepts it, so that the check
// is skipped for exactly the lists it passes; the open refuses the others with the validator's reason.
TEST(BinaryPropertyListReaderTest, ListsReadWholeAreAcceptedExactlyWhereTheValidatorAcceptsThem)
{
    const QByteArray kilobyte = bytes({0x4F, 0x11, 0x04, 0x00}) + QByteArray(1024, 'x');
    const struct
    {
        const char* name;
        QByteArray list;
        bool valid;
    } cases[] = {
        {"a dictionary of strings",
         readerBinaryList({bytes({0xD1, 1, 2}), bytes({0x51, 'k'}), bytes({0x51, 'v'})}), true},
        {"a key that is a number",
         readerBinaryList({bytes({0xD1, 1, 2}), bytes({0x10, 0x01}), bytes({0x51, 'v'})}), false},
        {"a key that is data",
         readerBinaryList({bytes({0xD1, 1, 2}), bytes({0x41, 'k'}), bytes({0x51, 'v'})}), false},
        {"nested as deep as allowed", nestedArrays(PropertyListLimits::maxDepth), true},
        {"nested a level deeper", nestedArrays(PropertyListLimits::maxDepth + 1), false},
        {"an unreferenced object outside the list", unreferencedObjectOutside(), false},
        {"shared within the values allowed", doublingArrays(20, bytes({0x10, 0x01})), true},
        {"shared past the values allowed", doublingArrays(24, bytes({0x10, 0x01})), false},
        {"shared within the bytes allowed", doublingArrays(18, kilobyte), true},
        {"shared past the bytes allowed", doublingArrays(20, kilobyte), false},
    };
    for (const auto& c : cases) {
        QString validatorError;
        ASSERT_EQ(BinaryPropertyListValidator::validate(c.list, &validatorError), c.valid) << c.name;
        bool accepted = !c.valid;
        EXPECT_TRUE(BinaryPropertyListReader::read(c.list, &accepted)) << c.name;
        EXPECT_EQ(accepted, c.valid) << c.name;
        QString error;
        EXPECT_EQ(PropertyListCodec::fromData(c.list, &error).has_value(), c.valid) << c.name;
        EXPECT_EQ(error, validatorError) << c.name;
    }
}

// A tree shaped like a document's sprites: many dictionaries sharing their keys, numbers, curves, data.
TEST(BinaryPropertyListReaderTest, ADocumentSizedTreeReadsAsLibplistReadsIt)
{
    ValueArray items;
    for (int i = 0; i < 300; ++i) {
        ValueArray curve;
        for (int key = 0; key < 9; ++key)
            curve.push_back(
                ValueArray{2, key * 100.0 - 0.1, i + key * 1.5, std::numeric_limits<double>::max()});
        items.push_back(Dict{{"name", QString("Cube %1 \u2713").arg(i)},
                             {"kind", i % 30},
                             {"onOff", i % 2 == 0},
                             {"elements", curve},
                             {"blob", QByteArray(i % 7, char(i))},
                             {"subItems", ValueArray{}}});
    }
    const Value tree = Dict{{"kind", -2}, {"name", "Root"}, {"subItems", items}};
    const QByteArray list = PropertyListCodec::toBinary(tree);
    expectSameAsLibplist(list, "document tree");
    const std::optional<Value> read = BinaryPropertyListReader::read(list);
    EXPECT_EQ(read, tree);
    // The curves the items have in common are read once and shared; written again, they read back the same.
    EXPECT_EQ(PropertyListCodec::fromData(PropertyListCodec::toBinary(*read), nullptr), tree);
}

// Containers stored apart with the same items share one container when read; containers that differ in
// kind, order, count or any item, however deep, do not. Each place stays its own when changed.
TEST(BinaryPropertyListReaderTest, EqualContainersAreReadOnceAndStayEachPlacesOwn)
{
    // Objects 1 to 5 of every list: two strings, two integers and an empty array.
    const QList<QByteArray> scalars = {bytes({0x51, 'k'}), bytes({0x51, 'v'}), bytes({0x10, 0x01}),
                                       bytes({0x10, 0x02}), bytes({0xA0})};
    const struct
    {
        const char* name;
        QList<QByteArray> containers; // objects 6 and 7, compared; 8 and up, what they hold
        bool shared;
    } cases[] = {
        {"arrays", {bytes({0xA3, 3, 1, 4}), bytes({0xA3, 3, 1, 4})}, true},
        {"dictionaries", {bytes({0xD1, 1, 3}), bytes({0xD1, 1, 3})}, true},
        {"empty arrays", {bytes({0xA0}), bytes({0xA0})}, true},
        {"equal inside",
         {bytes({0xA2, 8, 3}), bytes({0xA2, 9, 3}), bytes({0xD1, 1, 5}), bytes({0xD1, 1, 5})},
         true},
        {"order", {bytes({0xA2, 3, 4}), bytes({0xA2, 4, 3})}, false},
        {"count", {bytes({0xA1, 3}), bytes({0xA2, 3, 3})}, false},
        {"kind", {bytes({0xA2, 1, 3}), bytes({0xD1, 1, 3})}, false},
        {"value", {bytes({0xD1, 1, 3}), bytes({0xD1, 1, 4})}, false},
        {"key", {bytes({0xD1, 1, 3}), bytes({0xD1, 2, 3})}, false},
        {"different inside", {bytes({0xA1, 8}), bytes({0xA1, 9}), bytes({0xA1, 3}), bytes({0xA1, 4})}, false},
        {"the same text stored twice", {bytes({0xA1, 1}), bytes({0xA1, 8}), bytes({0x51, 'k'})}, false},
    };
    for (const auto& c : cases) {
        const QList<QByteArray> objects = QList<QByteArray>{bytes({0xA2, 6, 7})} + scalars + c.containers;
        const QByteArray list = readerBinaryList(objects);
        expectSameAsLibplist(list, c.name);
        std::optional<Value> read = BinaryPropertyListReader::read(list);
        ASSERT_TRUE(read) << c.name;
        const ValueArray& pair = std::as_const(*read).array();
        const auto address = [](const Value& v) {
            return v.isArray() ? static_cast<const void*>(&v.array()) : &v.dict();
        };
        EXPECT_EQ(address(pair[0]) == address(pair[1]), c.shared) << c.name;

        // The list writes back to one that reads the same, and a change inside one place leaves the other as
        // read.
        const Value separate = *PropertyListCodec::fromDataThroughLibplist(list, nullptr);
        EXPECT_EQ(PropertyListCodec::fromData(PropertyListCodec::toBinary(*read), nullptr), separate) << c.name;
        Value& first = read->array()[0];
        if (first.isArray())
            first.array().push_back(Value("more"));
        else
            first.dict().set("more", 1);
        EXPECT_EQ(std::as_const(*read).array()[1], separate.array()[1]) << c.name;
        EXPECT_NE(std::as_const(*read).array()[0], separate.array()[0]) << c.name;
    }
}

// libplist 2.2 calls a list damaged when it holds a UTF-16 string of no characters, which other readers
// take as an empty string. A document holding one opens, its string empty, whether the count of no characters
// is in the marker or in an integer after it.
TEST(BinaryPropertyListReaderTest, AnEmptyUtf16StringReadsAsAnEmptyString)
{
    for (const QByteArray& empty :
         {bytes({0x60}), bytes({0x6F, 0x10, 0x00}), bytes({0x6F, 0x11, 0x00, 0x00})}) {
        SCOPED_TRACE(empty.toHex().toStdString());
        const QByteArray list = readerBinaryList({bytes({0xD1, 1, 2}), bytes({0x51, 'k'}), empty});
        ASSERT_TRUE(BinaryPropertyListValidator::validate(list, nullptr));
        EXPECT_FALSE(PropertyListCodec::fromDataThroughLibplist(list, nullptr));
        const std::optional<Value> value = PropertyListCodec::fromData(list, nullptr);
        ASSERT_TRUE(value);
        EXPECT_EQ(*value, Value(Dict{{"k", QString()}}));
    }
}
