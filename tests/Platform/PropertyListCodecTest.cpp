/*
 * Exercises the encoding and decoding of property lists as XML and as binary, and how both refuse
 * what they cannot take. Helpers build nested values, or assemble raw binary lists object by
 * object, and the tests pass these through the codec. The parameterised tests run once for each
 * format; the plain ones cover a single format, files on disk or hostile bytes. A refused encoding
 * yields empty bytes and a refused reading an empty optional, each with an error text that most
 * refusal checks search. Results are compared with the original value, with libplist, with
 * Python's plistlib and with pinned digests.
 */
#include "Platform/PropertyList/PropertyListCodec.h"
#include "Platform/PropertyList/BinaryPropertyListReader.h"
#include "Platform/PropertyList/BinaryPropertyListValidator.h"
#include "Platform/PropertyList/PropertyListLimits.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using Format = PropertyListCodec::Format;

// Dates are built in UTC so that the expected values do not shift with the time zone of the
// machine running the tests.
QDateTime utc(int year, int month, int day, int h, int m, int s)
{
    return QDateTime(QDate(year, month, day), QTime(h, m, s), Qt::UTC);
}

// Holds every byte value once, NUL and those above 127 included. Its length of 256 is also one
// more than a single length byte can state.
QByteArray allBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    return bytes;
}

// One of every kind of value, nested, with the awkward cases of each.
Value sampleValue()
{
    // This dictionary goes into the list and again under a key of its own, so the sample also has
    // one container in two places.
    Dict inner{{"flag", false}, {"when", utc(1999, 12, 31, 23, 59, 59)}, {"empty", Dict{}}};
    ValueArray list{1, -1, 2.5, "two", true, ValueArray{}, ValueArray{Value(inner)}, QByteArray()};
    // Several entries guard one conversion each. A carriage return must be escaped in XML, whose
    // parsers turn line ends into plain newlines. The whole real 3.0 must not be written as an
    // integer, which the plistlib comparison would show. The dictionary with the CF$UID key must
    // come back as an ordinary dictionary.
    return Dict{
        {"bool", true},
        {"int", 42},
        {"negative", -7},
        {"int64Max", std::numeric_limits<long long>::max()},
        {"int64Min", std::numeric_limits<long long>::min()},
        {"real", 0.1},
        {"huge", 1e300},
        {"tiny", -5e-324},
        {"infinite", std::numeric_limits<double>::infinity()},
        {"wholeReal", 3.0},
        {"string", "a<b & c>\"d' é ✓ 𝄞"},
        {"emptyString", ""},
        {"lineEnds", "one\r\ntwo\rthree\n\tfour"},
        {"data", allBytes()},
        {"date", utc(2024, 2, 29, 12, 30, 15)},
        {"oldDate", utc(1940, 6, 1, 0, 0, 0)},
        {"list", list},
        {"inner", inner},
        {"Zebra", "capital letters sort first"},
        {"ключ", "non-ASCII key"},
        {"uid", Dict{{"CF$UID", 3}}},
    };
}

// Wraps the integer 1 in `depth` arrays: a depth of 2 gives [[1]]. The integer adds no level of
// its own, so a depth equal to the limit is still writable and one more is not.
Value nestedArrays(int depth)
{
    Value value = 1;
    for (int i = 0; i < depth; ++i)
        value = Value(ValueArray{value});
    return value;
}

// The same contents with every array and dictionary a container of its own, as values were before copies
// shared them.
Value unshared(const Value& value)
{
    // Rebuilds containers from the leaves up, so two places that shared one container each get a
    // new one with equal contents. Scalars are returned as they are.
    if (value.isArray()) {
        ValueArray items;
        for (const Value& item : value.array())
            items.push_back(unshared(item));
        return Value(std::move(items));
    }
    if (value.isDict()) {
        Dict entries;
        for (const auto& [key, item] : value.dict())
            entries.set(key, unshared(item));
        return Value(std::move(entries));
    }
    return value;
}

// `value` inside `levels` arrays, with a copy of it beside them at the top.
Value besideAndNested(const Value& value, int levels)
{
    // With two levels the result is [v, [[v]]]. The nested copy lies inside levels + 1 arrays,
    // counting the outer one, and the depth of `value` itself comes on top of that.
    Value nested = value;
    for (int i = 0; i < levels; ++i)
        nested = Value(ValueArray{nested});
    return ValueArray{value, nested};
}

// A binary property list made of the given objects, whose references are `refSize` bytes wide.
QByteArray binaryList(const QList<QByteArray>& objects, uint64_t top = 0, uint64_t objectCount = 0,
                      int refSize = 4)
{
    // An object's index is its position in `objects`, and that is what references and `top` name.
    // The first object lies at offset 8, just after the header. The offsets are collected while
    // the objects are appended, because the table that lists them comes after the last object.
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
    // The trailer is 32 bytes: six unused ones, the width of a table offset, the width of a
    // reference, then three eight-byte numbers for the object count, the top object and the start
    // of the table.
    out += QByteArray(6, '\0');
    out.append(static_cast<char>(4));
    // Only the trailer states this width. The references inside the objects keep the width they
    // were built with, so a value other than four makes the list contradict itself.
    out.append(static_cast<char>(refSize));
    // Zero stands for the true number of objects; anything else is written as given, so that a
    // list can claim more objects than it has.
    const quint64 count = objectCount ? objectCount : static_cast<quint64>(objects.size());
    for (quint64 field : {count, quint64{top}, tableOffset}) {
        const quint64 be = qToBigEndian(field);
        out.append(reinterpret_cast<const char*>(&be), 8);
    }
    return out;
}

// Gives the index as four big-endian bytes, which matches the default reference width of
// binaryList.
QByteArray ref(quint32 index)
{
    const quint32 be = qToBigEndian(index);
    return QByteArray(reinterpret_cast<const char*>(&be), 4);
}

// An array or dictionary marker followed by its count in the long form.
QByteArray containerHeader(char marker, quint64 count)
{
    // A marker whose low four bits are all set says that the count follows as an integer object.
    // The byte 0x13 announces an integer of 2^3 = 8 bytes, so counts up to the full 64 bits can be
    // claimed.
    const quint64 be = qToBigEndian(count);
    return QByteArray(1, marker) + QByteArray(1, '\x13') + QByteArray(reinterpret_cast<const char*>(&be), 8);
}

// A one-byte integer object holding 7, used as a harmless leaf. The length is passed explicitly,
// as for the other raw objects.
const QByteArray smallInt("\x10\x07", 2);

// Failures are recorded without stopping: if encoding fails, the empty bytes still go to the
// reader, and the caller's comparison then fails on an empty result.
std::optional<Value> roundTrip(const Value& value, Format format)
{
    QString error;
    const QByteArray bytes = PropertyListCodec::encode(value, format, &error);
    EXPECT_FALSE(bytes.isEmpty()) << error.toStdString();
    std::optional<Value> back = PropertyListCodec::fromData(bytes, &error);
    EXPECT_TRUE(back) << error.toStdString();
    return back;
}

} // namespace

// Carries no state; it only gives the tests below their format through GetParam(). Each of them
// runs for XML and for binary, so its expectations must hold for both.
class PropertyListFormatTest : public testing::TestWithParam<Format>
{
};

// The root need not be a dictionary: a lone string and an empty array must survive as well.
TEST_P(PropertyListFormatTest, NestedValuesOfEveryTypeRoundTrip)
{
    const Value value = sampleValue();
    EXPECT_EQ(roundTrip(value, GetParam()), value);
    EXPECT_EQ(roundTrip(Value("a bare string"), GetParam()), Value("a bare string"));
    EXPECT_EQ(roundTrip(Value(ValueArray{}), GetParam()), Value(ValueArray{}));
}

// The fifty keys go in from key0 up in one dictionary and from key49 down in the other, with the
// same number for each key. Equal bytes therefore show that insertion order leaves no trace in the
// file.
TEST_P(PropertyListFormatTest, SameValueGivesSameBytesWhateverTheInsertionOrder)
{
    Dict forward;
    Dict backward;
    for (int i = 0; i < 50; ++i) {
        forward.set(QStringLiteral("key%1").arg(i), i);
        backward.set(QStringLiteral("key%1").arg(49 - i), 49 - i);
    }
    const QByteArray first = PropertyListCodec::encode(Value(forward), GetParam());
    EXPECT_EQ(first, PropertyListCodec::encode(Value(backward), GetParam()));
    EXPECT_EQ(PropertyListCodec::encode(sampleValue(), GetParam()),
              PropertyListCodec::encode(sampleValue(), GetParam()));
}

// The two dates lie on either side of the start of 2001, from which binary lists count seconds.
// Rounding 0.999 to the nearest second would give 10:00:01 for the first date. For the second the
// count is negative, and cutting its fraction off towards zero would also give 10:00:01. Only
// rounding down gives 10:00:00 for both.
TEST_P(PropertyListFormatTest, DatesKeepWholeSecondsRoundingDown)
{
    const QDateTime after = utc(2020, 5, 1, 10, 0, 0).addMSecs(999);
    const QDateTime before = utc(1990, 5, 1, 10, 0, 0).addMSecs(250);
    const auto back = roundTrip(Value(ValueArray{after, before}), GetParam());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->array()[0].toDate(), utc(2020, 5, 1, 10, 0, 0));
    EXPECT_EQ(back->array()[1].toDate(), utc(1990, 5, 1, 10, 0, 0));
}

// Refusal means empty bytes and an error that ends with the path to the offending value, built
// from keys and array indexes: /a/1 is the second element of the array under "a". A null at the
// root has no path to name.
TEST_P(PropertyListFormatTest, ValuesWithoutPropertyListFormAreRefusedWithTheirPlace)
{
    struct Case
    {
        Value value;
        const char* expected;
    };
    // In the first shared case the nested copy sits in 1 + 511 arrays and is one itself, which
    // makes 513 levels. A writer that remembers a container as checked must therefore remember how
    // deep it reaches too. In the second case the null occurs in both places, and the first one
    // met, /0/1, is reported.
    const Case cases[] = {
        {Value(), "a null value has no property-list form"},
        {Dict{{"a", ValueArray{1, Value()}}}, "a null value has no property-list form at /a/1"},
        {Dict{{"a", utc(2100, 1, 1, 0, 0, 0)}}, "outside the range"},
        {Dict{{"a", QDateTime()}}, "invalid date"},
        {nestedArrays(PropertyListLimits::maxDepth + 1), "nested deeper than 512 levels"},
        {Dict{{QString::fromUtf8("a\0b", 3), 1}}, "a key holding a NUL character"},
        {ValueArray{QString(QChar(0xD800))}, "surrogate pair has no property-list form at /0"},
        {Dict{{QString::fromUtf16(u"pair \U0001D11E then \xDC00"), 1}},
         "surrogate pair has no property-list form"},
        {Dict{{"low", QString::fromUtf16(u"only \xDC00")}},
         "surrogate pair has no property-list form at /low"},
        // Found writable near the top, a shared container is still too deep further down.
        {besideAndNested(ValueArray{1}, PropertyListLimits::maxDepth - 1), "nested deeper than 512 levels"},
        {besideAndNested(ValueArray{1, Value()}, 2), "a null value has no property-list form at /0/1"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_TRUE(PropertyListCodec::encode(c.value, GetParam(), &error).isEmpty());
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.expected))) << error.toStdString();
    }
}

// The characters next to those refused, in keys and in values, are written and read back as they are.
TEST_P(PropertyListFormatTest, CharactersBesideTheRefusedOnesRoundTrip)
{
    // These sit at the edges of what is refused: the three control characters XML allows, the
    // space just after the control range, the code points on both sides of the surrogates, those
    // just below U+FFFE, and the last code point of all.
    const QString texts[] = {
        QStringLiteral("tab\tline\nreturn\r"),
        QString::fromUtf16(u"pair \U0001D11E"),
        QString::fromUtf16(u"\u0020\uD7FF\uE000\uFFFD\uFFFC"),
        QString::fromUtf16(u"\U0010FFFF at the end"),
    };
    for (const QString& text : texts) {
        const Value value(Dict{{text, text}, {"in an array", ValueArray{text}}});
        QString error;
        const QByteArray bytes = PropertyListCodec::encode(value, GetParam(), &error);
        EXPECT_FALSE(bytes.isEmpty()) << error.toStdString();
        EXPECT_EQ(PropertyListCodec::fromData(bytes, nullptr), value) << text.toStdString();
    }
}

// The shared value sits in 1 + 510 arrays and is one itself, exactly 512 levels. One level more in
// either value is among the refused cases above.
TEST_P(PropertyListFormatTest, NestingUpToTheLimitRoundTrips)
{
    const Value deepest = nestedArrays(PropertyListLimits::maxDepth);
    EXPECT_EQ(roundTrip(deepest, GetParam()), deepest);
    const Value sharedDeepest = besideAndNested(ValueArray{1}, PropertyListLimits::maxDepth - 2);
    EXPECT_EQ(roundTrip(sharedDeepest, GetParam()), sharedDeepest);
}

// XML writes each place of a shared container out, byte for byte as if every place held a copy of its own;
// a binary list refers to it from each place, and is the smaller for it. Both read back equal, by our readers
// and by libplist.
TEST_P(PropertyListFormatTest, SharedContainersReadBackAsWritten)
{
    const Value slot(Dict{{"mapOn", true}, {"mapPath", ""}, {"mapAngle", 0.5}});
    const Value numbers(ValueArray{1, 2.5, "x", QByteArray("data")});
    const Value face(Dict{{"textures", ValueArray{slot, slot, numbers, slot}}, {"on", 1}});
    const Value empty(Dict{});
    const struct
    {
        Value value;
        // True where some container stands in more than one place. When it is false there is
        // nothing to share, and even the binary bytes must equal those of the unshared copy.
        bool repeats;
    } cases[] = {
        {ValueArray{slot, slot, slot}, true},
        {ValueArray{face, face, Dict{{"deeper", ValueArray{slot, face}}}, slot, numbers}, true},
        {Dict{{"a", numbers},
              {"b", ValueArray{numbers, ValueArray{numbers}}},
              {"empty", ValueArray{empty, empty}}},
         true},
        // Scalars met for the first time inside the second place of a shared container.
        {ValueArray{Dict{{"s", slot}}, Dict{{"t", ValueArray{7, slot, Dict{{"mapOn", 3.5}}}}}}, true},
        {slot, false},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = PropertyListCodec::encode(c.value, GetParam());
        // Encoding the unshared copy gives the bytes to measure against: equal contents, but no
        // container that the writer could recognise as already written.
        const QByteArray copies = PropertyListCodec::encode(unshared(c.value), GetParam());
        if (GetParam() == Format::Xml || !c.repeats)
            EXPECT_EQ(bytes, copies);
        else
            EXPECT_LT(bytes.size(), copies.size());
        EXPECT_EQ(PropertyListCodec::fromData(bytes, nullptr), c.value);
        EXPECT_EQ(PropertyListCodec::fromDataThroughLibplist(bytes, nullptr), c.value);
    }
}

TEST_P(PropertyListFormatTest, EveryTruncationThatLosesContentIsAnError)
{
    // A binary list keeps its trailer at the very end, so every shorter length counts as a loss.
    // For XML the loop stops before the last closing dictionary tag.
    const QByteArray bytes = PropertyListCodec::encode(sampleValue(), GetParam());
    // libplist's XML reader lets the end of the text close the root dictionary; nothing is lost then.
    const qsizetype lastLossy = GetParam() == Format::Xml ? bytes.lastIndexOf("</dict>") : bytes.size();
    for (qsizetype length = 0; length < lastLossy; ++length) {
        QString error;
        EXPECT_FALSE(PropertyListCodec::fromData(bytes.left(length), &error)) << "length " << length;
        EXPECT_FALSE(error.isEmpty());
    }
}

// Damage may leave a readable list, so either outcome is accepted, provided that a refusal also
// gives an error. The fixed seed repeats the same 2000 damaged inputs on each run, so a crash can
// be reproduced.
TEST_P(PropertyListFormatTest, DamagedBytesNeverCrash)
{
    const QByteArray bytes = PropertyListCodec::encode(sampleValue(), GetParam());
    uint32_t seed = 12345;
    // A small generator whose unsigned arithmetic wraps by definition. Each round overwrites one
    // to four bytes, taking the new byte from the top eight bits of a number.
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 2000; ++round) {
        QByteArray damaged = bytes;
        for (int flips = 1 + next() % 4; flips > 0; --flips)
            damaged[static_cast<qsizetype>(next() % bytes.size())] = static_cast<char>(next() >> 24);
        QString error;
        const std::optional<Value> value = PropertyListCodec::fromData(damaged, &error);
        EXPECT_TRUE(value || !error.isEmpty());
    }
}

// The generated names end in Xml or Binary instead of an index, so a failing test tells its
// format.
INSTANTIATE_TEST_SUITE_P(Formats, PropertyListFormatTest, testing::Values(Format::Xml, Format::Binary),
                         [](const auto& info) { return info.param == Format::Xml ? "Xml" : "Binary"; });

// XML cannot express such characters even as references, while binary stores the string as it is.
// This concerns values: a NUL in a key is refused in both formats, as an earlier test requires.
TEST(PropertyListCodecTest, ControlCharactersAreWrittenOnlyInBinary)
{
    const Value value(Dict{{"text", QString::fromUtf8("a\0b\x01c", 5)}});
    QString error;
    EXPECT_TRUE(PropertyListCodec::toXml(value, &error).isEmpty());
    EXPECT_EQ(error, "a string holding a control character has no XML property-list form at /text");
    EXPECT_FALSE(PropertyListCodec::toBinary(value, &error).isEmpty());
}

// The keys go in as b, a, C and must come out as C, a, b: the order follows character codes, which
// put capitals before small letters, and not the alphabet of a locale.
TEST(PropertyListCodecTest, XmlListsKeysInSortedOrder)
{
    const QByteArray xml = PropertyListCodec::toXml(Dict{{"b", 1}, {"a", 2}, {"C", 3}});
    const qsizetype c = xml.indexOf("<key>C</key>");
    const qsizetype a = xml.indexOf("<key>a</key>");
    const qsizetype b = xml.indexOf("<key>b</key>");
    EXPECT_TRUE(c >= 0 && c < a && a < b) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\""));
    EXPECT_TRUE(PropertyListCodec::toBinary(Dict{{"a", 1}}).startsWith("bplist00"));
}

// The first input nests 100,000 arrays, enough to exhaust the stack of a parser that recursed
// without a limit. The dictionaries, 600 deep, only just pass the limit of 512. The rest are cut
// short, mismatched, not property lists at all, or name a character XML forbids.
TEST(PropertyListCodecTest, HostileXmlIsRefused)
{
    const QByteArray deep = "<plist version=\"1.0\">" + QByteArray("<array>").repeated(100000) +
                            QByteArray("</array>").repeated(100000) + "</plist>";
    const QByteArray deepDicts = "<plist>" + QByteArray("<dict><key>k</key>").repeated(600) + "<true/>" +
                                 QByteArray("</dict>").repeated(600) + "</plist>";
    const QByteArray cases[] = {
        deep,
        deepDicts,
        "",
        "hello",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>",
        "<plist><dict><key>a</key><string>x</string>",
        "<plist><array><integer>1</integer></dict></plist>",
        "<plist><dict><string>not a key</string><true/></dict></plist>",
        QByteArray("\0\1\2\3garbage", 11),
        "<plist><dict><key>a&#0;b</key><true/></dict></plist>",
    };
    for (const QByteArray& xml : cases) {
        QString error;
        EXPECT_FALSE(PropertyListCodec::fromData(xml, &error)) << xml.left(80).toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

// Both the comment and the array hold 1000 tags, well over the limit of 512. A depth count that
// took the commented tags for real ones, or never closed a self-closing tag, would refuse this
// list although it is only two levels deep.
TEST(PropertyListCodecTest, CommentsAndSelfClosingContainersDoNotCountAsNesting)
{
    const QByteArray xml = "<plist><array><!-- " + QByteArray("<array>").repeated(1000) + " -->" +
                           QByteArray("<array/>").repeated(1000) + "</array></plist>";
    QString error;
    const auto value = PropertyListCodec::fromData(xml, &error);
    ASSERT_TRUE(value) << error.toStdString();
    EXPECT_EQ(value->array().size(), 1000u);
}

// `name` labels a failure, and `expected` is a part of the error text, so that a list refused for
// some other reason does not pass.
struct HostileBinaryCase
{
    const char* name;
    QByteArray bytes;
    const char* expected;
};

// Hostile binary lists and what their refusal says. `unreferenced` objects follow each list's own, where
// the top object reaches none of them: they make a list large without changing what is wrong with it.
std::vector<HostileBinaryCase> hostileBinaryCases(const QList<QByteArray>& unreferenced)
{
    // The extra objects go after the list's own, which leaves the indexes used in its references
    // unchanged.
    const auto list = [&unreferenced](QList<QByteArray> objects, uint64_t top = 0, uint64_t objectCount = 0,
                                      int refSize = 4) {
        return binaryList(objects + unreferenced, top, objectCount, refSize);
    };
    QList<QByteArray> chain;
    QList<QByteArray> pairs;
    // Object i is a one-element array that refers to object i + 1, so the chain goes 100,000
    // arrays deep before it reaches the integer at index 100,000.
    for (quint32 i = 0; i < 100000; ++i)
        chain.append(QByteArray(1, '\xA1') + ref(i + 1));
    chain.append(smallInt);
    // Each array holds the next one twice: 60 objects that would expand to 2^60 nodes.
    for (quint32 i = 0; i < 60; ++i)
        pairs.append(QByteArray(1, '\xA2') + ref(i + 1) + ref(i + 1));
    pairs.append(smallInt);
    // 23 such arrays in a few dozen bytes expand to 2^23 nodes: more than the allowance a small file has,
    // though far below the values a large document may hold.
    QList<QByteArray> allowancePairs;
    // Doubling at each of 23 arrays reaches the integer 2^23 = 8,388,608 times, though the list
    // has only 24 objects. The cost of a list must therefore be counted by places visited, not by
    // objects stored.
    for (quint32 i = 0; i < 23; ++i)
        allowancePairs.append(QByteArray(1, '\xA2') + ref(i + 1) + ref(i + 1));
    allowancePairs.append(smallInt);
    // Moves the missing top index past the added objects. With none added, index 5 is asked of one
    // object; with one added, index 6 is asked of two.
    const auto extra = static_cast<uint64_t>(unreferenced.size());
    // The allowance case is built without the extra objects in both passes, because they would
    // make its file large. The huge array count would wrap round 64 bits if it were multiplied by
    // the reference width of four, so a bounds check that multiplied first would let it through.
    return {
        {"deep chain", list(chain), "nested deeper than 512"},
        {"shared expansion", list(pairs), "more than"},
        {"shared expansion past a small file's allowance", binaryList(allowancePairs), "more than 8388"},
        {"cycle", list({QByteArray(1, '\xA1') + ref(0)}), "contains itself"},
        {"cycle below the top",
         list({QByteArray(1, '\xA2') + ref(1) + ref(2), smallInt, QByteArray(1, '\xA1') + ref(0)}),
         "contains itself"},
        {"huge array count", list({containerHeader('\xAF', 0x7FFFFFFFFFFFFFFFull), smallInt}),
         "more elements than it holds"},
        {"huge dict count", list({containerHeader('\xDF', 0xFFFFFFFFFFFFFFFFull), smallInt}),
         "more elements than it holds"},
        {"huge data length", list({QByteArray("\x4F\x13", 2) + QByteArray(7, '\x7F') + '\xFF'}), "truncated"},
        {"huge object count", list({smallInt}, 0, 0xFFFFFFFFFFFFull), "more objects than it holds"},
        {"top object missing", list({smallInt}, 5 + extra), "no valid top object"},
        {"missing reference", list({QByteArray(1, '\xA1') + ref(900000), smallInt}), "missing object"},
        {"key not a string", list({QByteArray(1, '\xD1') + ref(1) + ref(1), smallInt}),
         "key that is not a string"},
        {"uid", list({QByteArray("\x80\x01", 2)}), "unsupported object"},
        {"set", list({QByteArray(1, '\xC1') + ref(0)}), "unsupported object"},
        {"bad ref size", list({smallInt}, 0, 0, 0), "invalid trailer"},
        {"header only", QByteArray("bplist00"), "truncated"},
    };
}

// Small lists are checked before they are read; large ones are read while the check runs beside: both
// are refused alike, for the same reason, and the reading meanwhile stays within the bytes.
TEST(PropertyListCodecTest, HostileBinaryIsRefused)
{
    // One data object whose four-byte length, 0x00080000, matches the 524,288 bytes that follow.
    // It is valid in itself, so it changes a list's size and nothing else.
    const QList<QByteArray> large{QByteArray("\x4F\x12\x00\x08\x00\x00", 6) + QByteArray(0x80000, 'x')};
    for (const QList<QByteArray>& unreferenced : {QList<QByteArray>(), large}) {
        for (const HostileBinaryCase& c : hostileBinaryCases(unreferenced)) {
            const std::string name = std::string(c.name) + (unreferenced.isEmpty() ? "" : ", large");
            QString error;
            EXPECT_FALSE(PropertyListCodec::fromData(c.bytes, &error)) << name;
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.expected))) << name << ": " << error.toStdString();
            // The validator is also called directly, and its text must equal the codec's error
            // exactly: whichever way a list is refused, the validator's reason is the one
            // reported.
            QString checked;
            EXPECT_FALSE(BinaryPropertyListValidator::validate(c.bytes, &checked)) << name;
            EXPECT_EQ(error, checked) << name;
            // The result is dropped on purpose. The call runs the reader on bytes that nothing has
            // approved beforehand, and whatever it makes of them, it must return.
            BinaryPropertyListReader::read(c.bytes);
        }
    }
}

// The limit of 1000 bytes leaves ten for each of the hundred dictionaries. The two strings alone
// take five bytes each, so the limit cannot be met if every dictionary stores its own. The reader
// must in turn accept objects that are referred to many times.
TEST(PropertyListCodecTest, SharedObjectsWithinTheLimitsAreRead)
{
    // What libplist itself writes: one string object referenced from every dictionary.
    const Value value(ValueArray(100, Value(Dict{{"name", "same"}})));
    const QByteArray bytes = PropertyListCodec::toBinary(value);
    EXPECT_LT(bytes.size(), 1000);
    EXPECT_EQ(PropertyListCodec::fromData(bytes, nullptr), value);
}

TEST(PropertyListCodecTest, InputAboveTheSizeLimitIsRefusedBeforeParsing)
{
    // The file is sparse: its size is refused before a byte of it is read.
    QTemporaryDir dir;
    const QString path = dir.filePath("big.plist");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(PropertyListCodec::toXml(Value("x")));
    // The file starts with a well-formed list and is then stretched to one byte over the limit.
    // The error must speak of the size, not of the filler after the list.
    ASSERT_TRUE(file.resize(PropertyListLimits::maxInputBytes + 1));
    file.close();
    QString error;
    EXPECT_FALSE(PropertyListCodec::readFile(path, &error));
    EXPECT_TRUE(error.contains("larger than")) << error.toStdString();
}

TEST(PropertyListCodecTest, FilesAreWrittenAtomicallyAndErrorsNameTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.plist");
    QString error;
    ASSERT_TRUE(PropertyListCodec::writeFile(path, sampleValue(), Format::Xml, &error))
        << error.toStdString();
    EXPECT_EQ(PropertyListCodec::readFile(path, &error), sampleValue());

    // The null makes the encoding fail, and the file written before must still read back whole. A
    // failed save must not cost the user the previous one.
    EXPECT_FALSE(PropertyListCodec::writeFile(path, Dict{{"bad", Value()}}, Format::Binary, &error));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_EQ(PropertyListCodec::readFile(path, &error), sampleValue()) << "a failed write left the old file";

    EXPECT_FALSE(PropertyListCodec::readFile(dir.filePath("missing.plist"), &error));
    EXPECT_TRUE(error.contains(dir.filePath("missing.plist"))) << error.toStdString();

    const QString damaged = dir.filePath("damaged.plist");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text opens with the binary signature but has no valid trailer, so the file can be opened
    // and the error comes from its contents. It must name the path all the same.
    file.write("bplist00 not really");
    file.close();
    EXPECT_FALSE(PropertyListCodec::readFile(damaged, &error));
    EXPECT_TRUE(error.contains(damaged)) << error.toStdString();

    // The missing folders are not created for the caller; the write fails and the error tells
    // where.
    EXPECT_FALSE(
        PropertyListCodec::writeFile(dir.filePath("no/such/folder/x.plist"), Value(1), Format::Xml, &error));
    EXPECT_TRUE(error.contains("no/such/folder")) << error.toStdString();
}

// A file is read as its bytes are, whichever reader takes them, and its errors are theirs, naming the file:
// lists the direct readers take, lists they leave to libplist (one filling a page to its last byte), lists
// refused, and an empty file.
TEST(PropertyListCodecTest, AFileReadsAsItsBytesRead)
{
    // The comment inside the array is what makes the direct XML reader leave this text to
    // libplist.
    const QByteArray leftToLibplist = "<plist><array><!-- c --><true/></array></plist>";
    struct FileCase
    {
        const char* name;
        QByteArray bytes;
    };
    // Padding to 4096 bytes leaves no spare byte in a page of that size. If the file is mapped
    // into memory, no zero byte follows its text, so a parser that relied on a terminator would
    // run past the end.
    const FileCase cases[] = {
        {"binary", PropertyListCodec::toBinary(sampleValue())},
        {"XML", PropertyListCodec::toXml(sampleValue())},
        {"XML libplist reads", leftToLibplist},
        {"XML libplist reads, filling a page", leftToLibplist.leftJustified(4096, '\n')},
        {"damaged binary", "bplist00 not really"},
        {"damaged XML", "<plist><array><true/>"},
        {"XML libplist refuses, filling a page", QByteArray("<plist><dict><key>a</key>").leftJustified(4096)},
        {"empty", QByteArray()},
    };
    QTemporaryDir dir;
    for (const FileCase& c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.name;
        file.write(c.bytes);
        file.close();
        QString fileError;
        QString dataError;
        const std::optional<Value> read = PropertyListCodec::readFile(path, &fileError);
        const std::optional<Value> fromBytes = PropertyListCodec::fromData(c.bytes, &dataError);
        // Stops the test unless both agree on success, since the lines below dereference both
        // results or compare both errors.
        ASSERT_EQ(read.has_value(), fromBytes.has_value()) << c.name;
        if (read)
            EXPECT_EQ(*read, *fromBytes) << c.name;
        else
            EXPECT_EQ(fileError, QStringLiteral("Cannot read \"%1\": %2").arg(path, dataError)) << c.name;
    }
}

namespace {

// Python's plistlib is an independent reader of both formats. It re-dumps what it loads as JSON in a form
// that loses nothing: integers as text, reals as their IEEE bits, data as hex, dictionaries as key/value
// pairs in file order (so the order the file holds is checked too).
const char* const plistlibDump = R"(
import datetime, json, plistlib, struct, sys
sys.setrecursionlimit(10000)
def enc(v):
    if isinstance(v, bool): return v
    if isinstance(v, int): return {"int": str(v)}
    if isinstance(v, float): return {"real": struct.pack(">d", v).hex()}
    if isinstance(v, str): return v
    if isinstance(v, bytes): return {"data": v.hex()}
    if isinstance(v, datetime.datetime): return {"date": v.strftime("%Y-%m-%dT%H:%M:%S")}
    if isinstance(v, list): return [enc(x) for x in v]
    if isinstance(v, dict): return {"dict": [[k, enc(x)] for k, x in v.items()]}
    raise TypeError(type(v))
for path in sys.argv[1:]:
    with open(path, "rb") as f:
        print(json.dumps(enc(plistlib.load(f))))
)";

// Mirrors enc() in the script above, type by type; a change to one needs the same change in the
// other. Integers travel as text because a JSON number is commonly held as a double, which cannot
// represent the largest 64-bit integer exactly.
QJsonValue expectedJson(const Value& value)
{
    switch (value.type()) {
    case Value::Type::Bool:
        return value.toBool();
    case Value::Type::Integer:
        return QJsonObject{{"int", QString::number(value.toInt64())}};
    case Value::Type::Real: {
        const double d = value.toReal();
        quint64 bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        // Padding to 16 digits matches the script's dump of eight bytes. The bits of 0.0 print as
        // a single 0 and must become sixteen zeros, while 0.5 already fills the width as
        // 3fe0000000000000.
        return QJsonObject{{"real", QString::number(bits, 16).rightJustified(16, u'0')}};
    }
    case Value::Type::String:
        return value.toString();
    case Value::Type::Data:
        return QJsonObject{{"data", QString::fromLatin1(value.toData().toHex())}};
    case Value::Type::Date:
        return QJsonObject{{"date", value.toDate().toString("yyyy-MM-ddTHH:mm:ss")}};
    case Value::Type::Array: {
        QJsonArray items;
        for (const Value& item : value.array())
            items.append(expectedJson(item));
        return items;
    }
    case Value::Type::Dictionary: {
        // Pairs in an array keep their order, which a JSON object would not, so a file whose keys
        // are in another order than the value's fails the comparison.
        QJsonArray pairs;
        for (const auto& [key, item] : value.dict())
            pairs.append(QJsonArray{key, expectedJson(item)});
        return QJsonObject{{"dict", pairs}};
    }
    case Value::Type::Null:
        break;
    }
    // Reached only for a null, which the codec refuses to write, so no file has one to compare.
    return QJsonValue::Undefined;
}

} // namespace

TEST(PropertyListCodecTest, PythonPlistlibReadsEveryFileWeWrite)
{
    const QString python = QStandardPaths::findExecutable("python3");
    // Without Python the test fails instead of being skipped, so this check cannot silently drop
    // out of a run.
    ASSERT_FALSE(python.isEmpty()) << "python3 is needed to check files against plistlib";
    QTemporaryDir dir;
    Dict big;
    for (int i = 0; i < 2000; ++i)
        big.set(QStringLiteral("item%1").arg(i), ValueArray{i, i * 0.5, QStringLiteral("name %1").arg(i)});
    const Value values[] = {sampleValue(), Value(big), nestedArrays(PropertyListLimits::maxDepth),
                            Value("solo")};

    QStringList paths;
    QList<QJsonValue> expected;
    // Each value is written twice, and its expected form is appended each time, so paths and
    // expectations stay matched by index.
    for (size_t i = 0; i < std::size(values); ++i) {
        for (Format format : {Format::Xml, Format::Binary}) {
            const QString path =
                dir.filePath(QStringLiteral("value%1.%2").arg(i).arg(format == Format::Xml ? "xml" : "bin"));
            QString error;
            ASSERT_TRUE(PropertyListCodec::writeFile(path, values[i], format, &error)) << error.toStdString();
            paths.append(path);
            expected.append(expectedJson(values[i]));
        }
    }

    QProcess process;
    // One process loads all the files and prints one line for each in argument order. The JSON
    // dump escapes line breaks inside strings, so splitting the output at newlines is sound.
    process.start(python, QStringList{"-c", plistlibDump} + paths);
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        QJsonParseError parseError;
        // The brackets make each line an array, because Qt's parser wants an array or object at
        // the root and the "solo" value is a bare string.
        const QJsonDocument doc = QJsonDocument::fromJson("[" + lines[i] + "]", &parseError);
        ASSERT_EQ(parseError.error, QJsonParseError::NoError) << lines[i].left(200).toStdString();
        EXPECT_EQ(doc.array().at(0), expected[i]) << paths[i].toStdString();
    }
}

// The binary writer finds repeated strings by their buffer first: strings that share one and equal strings
// in buffers of their own must give the same bytes, and different strings never one object.
TEST(PropertyListCodecTest, BinaryBytesDoNotDependOnHowStringsShareTheirBuffers)
{
    const QString sharedKey = QStringLiteral("mapPath");
    const QString sharedValue = QStringLiteral("image.png");
    ValueArray shared;
    ValueArray separate;
    // The shared strings reuse the buffers of two literals, while each fromUtf8 call makes a new
    // one. A writer that looked at buffers alone would store the separate strings fifty times and
    // give different bytes.
    for (int i = 0; i < 50; ++i) {
        shared.push_back(Dict{{sharedKey, sharedValue}, {QStringLiteral("mapOn"), i % 2 == 0}});
        separate.push_back(Dict{{QString::fromUtf8("mapPath"), QString::fromUtf8("image.png")},
                                {QString::fromUtf8("mapOn"), i % 2 == 0}});
    }
    const QByteArray sharedBytes = PropertyListCodec::toBinary(Value(shared));
    EXPECT_EQ(sharedBytes, PropertyListCodec::toBinary(Value(separate)));
    EXPECT_EQ(PropertyListCodec::fromData(sharedBytes, nullptr), Value(separate));
    // A prefix of a shared buffer is another string.
    const QString whole = QStringLiteral("abcdef");
    const Value prefixes(ValueArray{whole, QString(whole.constData(), 3), whole.left(3), whole});
    EXPECT_EQ(PropertyListCodec::fromData(PropertyListCodec::toBinary(prefixes), nullptr), prefixes);
}

namespace {

// A sprite tree the size of a document's: curves of their own, one surface list shared by every cube,
// names and paths that repeat. It has more than 65,535 objects, so its references take four bytes.
Value documentSizedTree()
{
    const Value slot(Dict{{"mapOn", true}, {"mapPath", "texture.png"}, {"mapBlendOpacity", 0.25}});
    const Value face(Dict{{"gFaceOn", 1}, {"gFaceTexturesArray", ValueArray{slot, slot, slot, slot}}});
    // Six copies of one face, each with four copies of one slot, and the whole list is then placed
    // in all 6000 cubes: sharing within sharing.
    const Value surfaces(ValueArray(6, face));
    ValueArray items;
    // Each pass makes thirteen containers of its own: the item, its sprite, its cast, the curve
    // and nine curve points. That gives 78,000 in all, which is past 65,535 before any scalar is
    // counted.
    for (int i = 0; i < 6000; ++i) {
        ValueArray curve;
        for (int key = 0; key < 9; ++key)
            curve.push_back(ValueArray{2, key * 100.0, i + key * 1.5, i - key * 0.5});
        Dict cast{{"className", "ZTGLCube"}, {"mSurfacesArray", surfaces}, {"mSlices", 32}};
        Dict sprite{{"start", i % 200}, {"duration", 800}, {"castDict", cast}, {"curve", curve}};
        items.push_back(
            Dict{{"name", QStringLiteral("Cube %1").arg(i)}, {"onOff", true}, {"spriteDict", sprite}});
    }
    return Dict{{"name", "Root"}, {"subItems", items}};
}

} // namespace

// Documents written stay byte for byte what they were: the bytes of lists of each reference width are
// pinned by their digest, taken from the writer as it was when it first wrote a shared container once.
TEST(PropertyListCodecTest, BinaryBytesStayAsTheyWere)
{
    // The 300 arrays are already more than one-byte references can number, and with three values
    // in each the list has at most 1201 objects, so two bytes are enough.
    ValueArray hundreds;
    for (int i = 0; i < 300; ++i)
        hundreds.push_back(ValueArray{i, QStringLiteral("item %1").arg(i % 7), i * 0.5});
    const struct
    {
        const char* what;
        Value value;
        int referenceWidth;
        const char* sha256;
    } cases[] = {
        {"every kind of value", sampleValue(), 1,
         "275b28265290720ce5b9d8da40198e12e6ec972cae18109c16c88bfb07d62997"},
        {"two-byte references", Value(hundreds), 2,
         "3dd4c47f495e9196f212bb20771b8c3f3192a12e017166535059f2be090c5e31"},
        {"document-sized tree", documentSizedTree(), 4,
         "ad4b709b866e8dbbc439517ce64f1c083672c84923e7eaef4ec7f103b93ae188"},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = PropertyListCodec::toBinary(c.value);
        // Keeps the index below from going negative, since the trailer alone takes 32 bytes.
        ASSERT_GT(bytes.size(), 32) << c.what;
        // The trailer's seventh byte is the width of an object reference.
        EXPECT_EQ(bytes.at(bytes.size() - 32 + 7), c.referenceWidth) << c.what;
        // A digest covers the sample as well as the writer: editing sampleValue or
        // documentSizedTree changes it too, even if the writer stays the same. A mismatch shows
        // that some byte differs, not which.
        EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString(), c.sha256)
            << c.what;
    }
}
