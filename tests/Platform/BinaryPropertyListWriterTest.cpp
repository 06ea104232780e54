#include "Platform/PropertyList/PropertyListCodec.h"
#include "Platform/PropertyList/PropertyListDate.h"
#include "Platform/PropertyList/PropertyListLimits.h"

#include <QHash>
#include <QPair>
#include <QSet>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

int widthFor(uint64_t value)
{
    return value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : value <= 0xFFFFFFFFu ? 4 : 8;
}

void appendBigEndian(QByteArray& out, uint64_t value, int width)
{
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
        out.append(static_cast<char>((value >> shift) & 0xFF));
}

void appendInteger(QByteArray& out, int64_t value)
{
    const int width = value < 0 ? 8 : widthFor(static_cast<uint64_t>(value));
    out.append(static_cast<char>(0x10 | (width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3)));
    appendBigEndian(out, static_cast<uint64_t>(value), width);
}

void appendMarker(QByteArray& out, uint8_t type, uint64_t count)
{
    if (count < 15) {
        out.append(static_cast<char>(type | count));
        return;
    }
    out.append(static_cast<char>(type | 0x0F));
    appendInteger(out, static_cast<int64_t>(count));
}

void appendDouble(QByteArray& out, uint8_t marker, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    out.append(static_cast<char>(marker));
    appendBigEndian(out, bits, 8);
}

// The list the items make when they are in their dictionary all at once.
QByteArray wholeListOfItems(Dict top, const QString& key, size_t count, const std::function<Value(size_t)>& item)
{
    ValueArray items;
    for (size_t i = 0; i < count; ++i)
        items.push_back(item(i));
    top.set(key, std::move(items));
    return PropertyListCodec::toBinary(Value(top));
}

// The list as the plainest writer lays it out: every object made and kept first, in depth-first order with
// a container before its contents and a dictionary's keys before its values, every distinct scalar once and
// every container that copies of a value share once; then the objects, their offsets and the trailer. The
// writer under test makes the list as it goes and narrows its references at the end; both must give the same
// bytes.
class PlainBinaryList
{
public:
    static QByteArray write(const Value& value)
    {
        PlainBinaryList list;
        list.add(value);
        return list.layout();
    }

private:
    struct Object
    {
        QByteArray scalar;
        uint8_t marker = 0;
        uint64_t count = 0;
        std::vector<uint64_t> refs;
    };

    uint64_t add(const Value& value)
    {
        if (!value.isArray() && !value.isDict())
            return addScalar(encoded(value));
        const void* shared = !value.sharesContainer() ? nullptr
                             : value.isArray()        ? static_cast<const void*>(&value.array())
                                                      : &value.dict();
        if (shared && mShared.contains(shared))
            return mShared.value(shared);
        const uint64_t index = mObjects.size();
        if (shared)
            mShared.insert(shared, index);
        mObjects.emplace_back();
        Object container;
        if (value.isArray()) {
            container.marker = 0xA0;
            container.count = value.array().size();
            for (const Value& item : value.array())
                container.refs.push_back(add(item));
        } else {
            container.marker = 0xD0;
            container.count = value.dict().size();
            for (const auto& entry : value.dict())
                container.refs.push_back(addScalar(encoded(Value(entry.first))));
            for (const auto& entry : value.dict())
                container.refs.push_back(add(entry.second));
        }
        mObjects[index] = std::move(container);
        return index;
    }

    uint64_t addScalar(const QByteArray& bytes)
    {
        const auto found = mScalars.constFind(bytes);
        if (found != mScalars.cend())
            return found.value();
        mScalars.insert(bytes, mObjects.size());
        mObjects.push_back(Object{bytes, 0, 0, {}});
        return mObjects.size() - 1;
    }

    static QByteArray encoded(const Value& value)
    {
        QByteArray out;
        switch (value.type()) {
        case Value::Type::Bool:
            out.append(value.toBool() ? '\x09' : '\x08');
            break;
        case Value::Type::Integer:
            appendInteger(out, value.toInt64());
            break;
        case Value::Type::Real:
            appendDouble(out, 0x23, value.toReal());
            break;
        case Value::Type::Date:
            appendDouble(out, 0x33, double(PropertyListDate::secondsFor(value.toDate()).value_or(0)));
            break;
        case Value::Type::Data:
            appendMarker(out, 0x40, value.toData().size());
            out.append(value.toData());
            break;
        case Value::Type::String: {
            const QString string = value.toString();
            bool ascii = true;
            for (QChar c : string)
                ascii = ascii && c.unicode() > 0 && c.unicode() < 0x80;
            appendMarker(out, ascii ? 0x50 : 0x60, string.size());
            for (QChar c : string)
                appendBigEndian(out, c.unicode(), ascii ? 1 : 2);
            break;
        }
        default:
            break;
        }
        return out;
    }

    QByteArray layout() const
    {
        const int refWidth = widthFor(mObjects.size());
        QByteArray out("bplist00");
        std::vector<uint64_t> offsets;
        for (const Object& object : mObjects) {
            offsets.push_back(out.size());
            if (!object.marker) {
                out.append(object.scalar);
                continue;
            }
            appendMarker(out, object.marker, object.count);
            for (uint64_t ref : object.refs)
                appendBigEndian(out, ref, refWidth);
        }
        const auto offsetTable = static_cast<uint64_t>(out.size());
        const int offsetWidth = widthFor(offsetTable);
        for (uint64_t offset : offsets)
            appendBigEndian(out, offset, offsetWidth);
        out.append(QByteArray(6, '\0'));
        out.append(static_cast<char>(offsetWidth));
        out.append(static_cast<char>(refWidth));
        appendBigEndian(out, mObjects.size(), 8);
        appendBigEndian(out, 0, 8);
        appendBigEndian(out, offsetTable, 8);
        return out;
    }

    std::vector<Object> mObjects;
    QHash<QByteArray, uint64_t> mScalars;
    QHash<const void*, uint64_t> mShared;
};

// An array of `count` distinct integers: with its own object, count + 1 objects.
Value distinctIntegers(int count)
{
    ValueArray items;
    for (int i = 0; i < count; ++i)
        items.emplace_back(i);
    return Value(std::move(items));
}

// Shared containers inside shared containers, as the faces and texture slots of objects are, among
// `padding` distinct numbers that push the object count to the reference width wanted.
Value sharedWithin(int padding)
{
    const Value slot(Dict{{"mapOn", true}, {"mapPath", "wood.png"}, {"opacity", 0.5}});
    const Value face(Dict{{"on", 1}, {"slots", ValueArray{slot, slot, slot}}});
    const Value faces(ValueArray(6, face));
    ValueArray items{distinctIntegers(padding)};
    for (int i = 0; i < 4; ++i)
        items.push_back(Dict{{"faces", faces}, {"name", QStringLiteral("cube %1").arg(i)}, {"slot", slot}});
    return Value(std::move(items));
}

// Numbers of each kind whose 64 bits agree with another kind's (1.5 and the integer of its bits, true and 1,
// false, 0 and 0.0), the two zeros, and `count` distinct reals each met twice with the integer of their bits
// between, so that numbers are told apart by kind and by value as their encoded bytes tell them apart.
Value numbersAlikeInBits(int count)
{
    const auto bitsOf = [](double real) {
        long long bits = 0;
        std::memcpy(&bits, &real, sizeof bits);
        return bits;
    };
    ValueArray items{true,
                     1,
                     1.0,
                     false,
                     0,
                     0.0,
                     -0.0,
                     bitsOf(1.5),
                     1.5,
                     bitsOf(-0.0),
                     std::numeric_limits<long long>::min(),
                     -1,
                     std::numeric_limits<double>::quiet_NaN(),
                     QDateTime::fromSecsSinceEpoch(978307201, Qt::UTC)};
    for (int i = 0; i < count; ++i) {
        const double real = 0.1 * i - 7.0;
        items.insert(items.end(), {real, bitsOf(real), real});
    }
    return Value(std::move(items));
}

// Two dictionaries of `count` keys each whose characters are not the strings' own, as the program's constant
// keys are not (strings such as these are looked up by their buffer), the second's values the first's keys.
Value constantKeys(int count)
{
    static std::vector<std::u16string> buffers;
    buffers.clear();
    buffers.reserve(static_cast<size_t>(count));
    Dict first;
    Dict second;
    for (int i = 0; i < count; ++i) {
        buffers.push_back(u"key " + QString::number(i).toStdU16String());
        const QString key = QString::fromRawData(reinterpret_cast<const QChar*>(buffers.back().data()),
                                                 buffers.back().size());
        first.set(key, i);
        second.set(key, key);
    }
    return Value(ValueArray{first, second});
}

// `count` distinct reals, the small integers and bools about the bounds kept apart, then the reals again
// backwards: numbers found again long after, among many others met since.
Value numbersMetAgain(int count)
{
    ValueArray items;
    for (int i = 0; i < count; ++i)
        items.emplace_back(0.375 * i + 1e6);
    for (int i = -2; i < 70; ++i)
        items.insert(items.end(), {i, i % 2 == 0, double(i)});
    for (int i = count - 1; i >= 0; --i)
        items.emplace_back(0.375 * i + 1e6);
    return Value(std::move(items));
}

} // namespace

// The writer lays each object out as it is made, with references of four bytes narrowed at the end; a
// plain writer that keeps every object first gives the bytes to match, on each side of every width.
TEST(BinaryPropertyListWriterTest, WritesTheBytesOfThePlainLayout)
{
    const QByteArray large(70000, 'x');
    const struct
    {
        const char* what;
        Value value;
    } cases[] = {
        {"a scalar at the top", Value(7)},
        {"an empty array", Value(ValueArray{})},
        {"every kind of scalar", Value(Dict{{"bool", false},
                                            {"negative", -3},
                                            {"big", std::numeric_limits<long long>::max()},
                                            {"real", 0.25},
                                            {"text", "plain"},
                                            {"accented", "é ✓ 𝄞"},
                                            {"nul", QString(QChar(0))},
                                            {"data", QByteArray("\x00\x01", 2)},
                                            {"date", QDateTime(QDate(2020, 5, 1), QTime(10, 0), Qt::UTC)}})},
        {"repeated scalars and keys",
         Value(ValueArray{Dict{{"a", 1}, {"b", "1"}}, Dict{{"a", 1}, {"b", 1.0}}})},
        {"long containers",
         Value(Dict{
             {"fifteen", distinctIntegers(15)}, {"three hundred", distinctIntegers(300)}, {"data", large}})},
        {"255 objects", distinctIntegers(254)},
        {"256 objects", distinctIntegers(255)},
        {"65,535 objects", distinctIntegers(65534)},
        {"65,536 objects", distinctIntegers(65535)},
        {"an array of 70,000 places", Value(ValueArray(70000, Value(1)))},
        {"numbers alike in their bits", numbersAlikeInBits(3000)},
        {"numbers met again among many", numbersMetAgain(20000)},
        {"constant keys", constantKeys(600)},
        {"shared containers, one-byte references", sharedWithin(10)},
        {"shared containers, two-byte references", sharedWithin(400)},
        {"shared containers, four-byte references", sharedWithin(70000)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PropertyListCodec::toBinary(c.value), PlainBinaryList::write(c.value)) << c.what;
}

// A list written a part at a time, each item made when its place comes and let go once written, is the list
// of the whole: with the items' strings and shared containers let go and their memory taken by the next
// item's, with the array first, last or alone in the top dictionary, and at each reference width.
TEST(BinaryPropertyListWriterTest, ItemsWrittenOneAtATimeGiveTheBytesOfTheWhole)
{
    const auto item = [](size_t i) {
        // Built afresh for each call: nothing of one item outlives it.
        const Value slot(Dict{{"mapPath", QStringLiteral("texture%1.png").arg(i % 3)}, {"on", true}});
        const Value face(Dict{{"slots", ValueArray{slot, slot}}, {"index", int(i)}});
        return Value(Dict{{"name", QStringLiteral("sprite %1").arg(i)},
                          {"faces", ValueArray(6, face)},
                          {"curve", ValueArray{1, i * 0.5, QStringLiteral("key %1").arg(i % 5)}}});
    };
    const struct
    {
        const char* what;
        Dict top;
        QString key;
        size_t count;
    } cases[] = {
        {"alone", Dict{{"subItems", ValueArray{}}}, "subItems", 3},
        {"between other entries, shared with them",
         Dict{{"a", Value(Dict{{"mapPath", "texture1.png"}})}, {"m", 0}, {"z", "sprite 2"}}, "m", 20},
        {"first, two-byte references", Dict{{"0", 0}, {"name", "Root"}}, "0", 40},
        {"last, four-byte references", Dict{{"name", "Root"}, {"subItems", 0}}, "subItems", 2500},
        {"no items", Dict{{"name", "Root"}, {"subItems", 0}}, "subItems", 0},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(PropertyListCodec::toBinaryWithItems(c.top, c.key, c.count, item, &error),
                  wholeListOfItems(c.top, c.key, c.count, item))
            << c.what << error.toStdString();
    }
}

// Items are checked only where the writer meets what it cannot tell writable on its own: an item that has no
// property-list form stops the writing with the error toBinary() of the whole gives, naming its place in the
// whole; one that has gives the bytes of the whole.
TEST(BinaryPropertyListWriterTest, ItemsAreRefusedAsTheWholeIsRefused)
{
    // Arrays whose innermost stands at the deepest level readers take, below the top, the items and an item.
    Value deep = 1;
    for (int i = 0; i < PropertyListLimits::maxDepth - 3; ++i)
        deep = Value(ValueArray{deep});
    const QDateTime date(QDate(2020, 5, 1), QTime(10, 0), Qt::UTC);
    const struct
    {
        const char* what;
        Value odd;
        bool refused;
    } cases[] = {
        {"a null value", Value(), true},
        {"an invalid date", Value(QDateTime()), true},
        {"a date a list cannot hold", Value(QDateTime(QDate(9000, 1, 1), QTime(0, 0), Qt::UTC)), true},
        {"half of a surrogate pair", Value(QString(QChar(0xD800))), true},
        {"a key holding a NUL character", Value(Dict{{QString(QChar(0)), 1}}), true},
        {"nesting past the limit", Value(ValueArray{deep}), true},
        {"nesting up to the limit", deep, false},
        {"a storable date", Value(date), false},
        {"text beyond ASCII", Value("é ✓ 𝄞"), false},
        {"a value holding a NUL character", Value(QString(QChar(0))), false},
    };
    for (const auto& c : cases) {
        const auto item = [&](size_t i) {
            return Value(
                Dict{{"name", QStringLiteral("sprite %1").arg(i)}, {"value", i == 2 ? c.odd : Value(7)}});
        };
        ValueArray items;
        for (size_t i = 0; i < 4; ++i)
            items.push_back(item(i));
        QString wholeError;
        const QByteArray whole = PropertyListCodec::toBinary(Value(Dict{{"subItems", items}}), &wholeError);
        QString error;
        const QByteArray written =
            PropertyListCodec::toBinaryWithItems(Dict{{"subItems", 0}}, "subItems", 4, item, &error);
        EXPECT_EQ(written.isEmpty(), c.refused) << c.what;
        EXPECT_EQ(written, whole) << c.what;
        EXPECT_EQ(error, wholeError) << c.what;
        EXPECT_EQ(error.contains("/subItems/2/value"), c.refused) << c.what << ": " << error.toStdString();
    }
}

// A list handed on as it is made is the list of the whole, its bytes handed on in order from where the part
// answered ends: a list too small for four-byte references answered whole, a larger one mostly handed on a
// batch at a time, with the array first or last in the top dictionary. A refused item or a refused batch
// stops the writing.
TEST(BinaryPropertyListWriterTest, ItemsHandedOnAsTheyAreMadeGiveTheBytesOfTheWhole)
{
    const auto item = [](size_t i) {
        const Value slot(Dict{{"mapPath", QStringLiteral("texture%1.png").arg(i % 3)}, {"on", true}});
        return Value(Dict{{"name", QStringLiteral("sprite %1").arg(i)},
                          {"faces", ValueArray(6, Value(Dict{{"slots", ValueArray{slot, slot}}}))},
                          {"curve", ValueArray{1, i * 0.5, i * 0.25 + 1e6, i * 0.125 + 2e6, i * 2.5 + 3e6,
                                               i * 0.75 + 4e6, QStringLiteral("key %1").arg(i)}}});
    };
    const struct
    {
        const char* what;
        Dict top;
        QString key;
        size_t count;
        bool handedOn;
    } cases[] = {
        {"two-byte references, held whole", Dict{{"name", "Root"}, {"subItems", 0}}, "subItems", 2000, false},
        {"four-byte references, last", Dict{{"name", "Root"}, {"subItems", 0}}, "subItems", 16000, true},
        {"four-byte references, first", Dict{{"a", 0}, {"name", "Root"}, {"z", "sprite 3"}}, "a", 16000,
         true},
    };
    for (const auto& c : cases) {
        const QByteArray expected = wholeListOfItems(c.top, c.key, c.count, item);
        QByteArray handedOn;
        uint64_t firstOffset = 0;
        int batches = 0;
        const auto spill = [&](uint64_t offset, QByteArrayView bytes) {
            if (batches++ == 0)
                firstOffset = offset;
            EXPECT_EQ(offset, firstOffset + uint64_t(handedOn.size())) << c.what;
            handedOn.append(bytes);
            return BinaryPropertyListWriter::SpillAnswer::Taken;
        };
        QString error;
        const std::optional<QByteArray> head =
            PropertyListCodec::toBinaryWithItemsSpilling(c.top, c.key, c.count, item, spill, &error);
        ASSERT_TRUE(head) << c.what << error.toStdString();
        EXPECT_EQ(*head + handedOn, expected) << c.what;
        EXPECT_EQ(batches > 1, c.handedOn) << c.what << ": " << batches << " batches";
        if (c.handedOn) {
            EXPECT_EQ(uint64_t(head->size()), firstOffset) << c.what;
            EXPECT_LT(head->size(), expected.size() / 20) << c.what;
        }
        // A batch refused, or an item, stops the writing.
        if (c.key != "subItems")
            continue;
        int allowed = 1;
        const auto refusingBatch = [&](uint64_t, QByteArrayView) {
            return allowed-- > 0 ? BinaryPropertyListWriter::SpillAnswer::Taken
                                 : BinaryPropertyListWriter::SpillAnswer::Refused;
        };
        EXPECT_EQ(PropertyListCodec::toBinaryWithItemsSpilling(c.top, c.key, c.count, item, refusingBatch)
                      .has_value(),
                  c.count < 16000)
            << c.what;
        const auto refusedItem = [&](size_t i) { return i + 1 == c.count ? Value() : item(i); };
        const auto accepting = [](uint64_t, QByteArrayView) {
            return BinaryPropertyListWriter::SpillAnswer::Taken;
        };
        EXPECT_FALSE(PropertyListCodec::toBinaryWithItemsSpilling(c.top, c.key, c.count, refusedItem,
                                                                  accepting, &error))
            << c.what;
        EXPECT_TRUE(error.contains(QStringLiteral("/%1/%2").arg(c.key).arg(c.count - 1)))
            << error.toStdString();
    }
}

namespace {

using Ref = BinaryPropertyListWriter::Ref;

// Writes a value container by container as an item writer does, down to the containers other places share
// and the nesting the writer allows, which go as values.
Ref writeStraight(BinaryPropertyListWriter& writer, const Value& value)
{
    if ((!value.isArray() && !value.isDict()) || value.sharesContainer() || !writer.nestsWithin(1))
        return writer.writeValue(value);
    if (value.isDict())
        return writer.writeDict(value.dict(), [&](const QString& key) -> std::optional<Ref> {
            return writeStraight(writer, value.dict().value(key));
        });
    BinaryPropertyListWriter::Container array = writer.beginArray(value.array().size());
    for (const Value& item : value.array())
        writer.add(array, writeStraight(writer, item));
    return writer.end(array);
}

// Faces sharing their slots and one another, made afresh each time.
Value straightWrittenFaces(size_t item, int which)
{
    const Value slot(Dict{{"mapPath", QStringLiteral("texture%1.png").arg(item % 3)}, {"on", true}});
    return Value(ValueArray(3, Value(Dict{{"slots", ValueArray{slot, slot}}, {"which", which}})));
}

Value straightWrittenCurve(size_t item, const Value& odd)
{
    ValueArray elements;
    for (int k = 0; k < 4; ++k)
        elements.push_back(ValueArray{k, item * 0.5 + k, k * 1e6 + double(item)});
    elements.push_back(odd);
    return Value(Dict{{"$class", "Curve"}, {"elements", std::move(elements)}, {"flatness", 0.6}});
}

} // namespace

// Items written straight, their parts made as their places come and let go at once, give the bytes of their
// values: a dictionary's keys sorted first, containers copies share written once within an item (two such
// values made one after the other, the first let go), text the writer must have checked, nesting at the
// limit, and what the check refuses, refused as the value is, with its error.
TEST(BinaryPropertyListWriterTest, ItemsWrittenStraightGiveTheBytesOfTheirValues)
{
    // Arrays whose innermost stands at the deepest level readers take, below the top, the items, an item, its
    // curve and the curve's elements.
    Value deep = 1;
    for (int i = 0; i < PropertyListLimits::maxDepth - 5; ++i)
        deep = Value(ValueArray{deep});
    const struct
    {
        const char* what;
        Value odd;
        size_t count;
        bool refused;
    } cases[] = {
        {"numbers and plain strings, one-byte references", 1.5, 3, false},
        {"four-byte references", QStringLiteral("key"), 3000, false},
        {"text beyond ASCII", Value("é ✓ 𝄞"), 40, false},
        {"nesting up to the limit", deep, 4, false},
        {"nesting past the limit", Value(ValueArray{deep}), 4, true},
        {"a null value", Value(), 4, true},
    };
    for (const auto& c : cases) {
        const auto name = [](size_t i) { return QStringLiteral("sprite %1").arg(i); };
        const auto curveOdd = [&c](size_t i) { return i == 2 ? c.odd : Value(int(i)); };
        const auto item = [&](size_t i) {
            return Value(Dict{{"curve", straightWrittenCurve(i, curveOdd(i))},
                              {"facesA", straightWrittenFaces(i, 0)},
                              {"facesB", straightWrittenFaces(i, 1)},
                              {"name", name(i)}});
        };
        const BinaryPropertyListWriter::ItemWriter writeItem = [&](BinaryPropertyListWriter& writer,
                                                                   size_t i) {
            const Dict keys{{"name", 0}, {"facesB", 0}, {"curve", 0}, {"facesA", 0}};
            return writer.writeDict(keys, [&](const QString& key) -> std::optional<Ref> {
                if (key == "curve")
                    return writeStraight(writer, straightWrittenCurve(i, curveOdd(i)));
                if (key == "name")
                    return writer.writeString(name(i));
                return writer.writeValue(straightWrittenFaces(i, key == "facesA" ? 0 : 1));
            });
        };
        const Dict top{{"name", "Root"}, {"subItems", 0}};
        QString madeError;
        const QByteArray made =
            PropertyListCodec::toBinaryWithItems(top, "subItems", c.count, item, &madeError);
        QString writtenError;
        const QByteArray written =
            PropertyListCodec::toBinaryWithItems(top, "subItems", c.count, item, &writtenError, writeItem);
        EXPECT_EQ(written.isEmpty(), c.refused) << c.what;
        EXPECT_EQ(written, made) << c.what;
        EXPECT_EQ(writtenError, madeError) << c.what;
        if (!c.refused)
            EXPECT_EQ(written, wholeListOfItems(top, "subItems", c.count, item)) << c.what;
    }
}

namespace {

// Whether two trees of arrays are equal, each pair of containers compared once however many places hold it:
// the trees below expand to millions of values.
bool sameArrays(const Value& a, const Value& b, QSet<QPair<const void*, const void*>>& equal)
{
    if (!a.isArray() || !b.isArray())
        return a == b;
    const QPair<const void*, const void*> pair(&a.array(), &b.array());
    if (equal.contains(pair))
        return true;
    if (a.array().size() != b.array().size())
        return false;
    for (size_t i = 0; i < a.array().size(); ++i) {
        if (!sameArrays(a.array()[i], b.array()[i], equal))
            return false;
    }
    equal.insert(pair);
    return true;
}

// Writes a value as writeStraight() does, the containers other places share too, each through the place
// kept for it.
Ref writeStraightSharing(BinaryPropertyListWriter& writer, const Value& value,
                         QHash<const void*, BinaryPropertyListWriter::SharedPlace>& places)
{
    if (!value.isArray() && !value.isDict())
        return writer.writeValue(value);
    const auto writeContainer = [&] {
        if (value.isDict())
            return writer.writeDict(value.dict(), [&](const QString& key) -> std::optional<Ref> {
                return writeStraightSharing(writer, value.dict().value(key), places);
            });
        BinaryPropertyListWriter::Container array = writer.beginArray(value.array().size());
        for (const Value& item : value.array())
            writer.add(array, writeStraightSharing(writer, item, places));
        return writer.end(array);
    };
    if (!value.sharesContainer())
        return writeContainer();
    const void* container = value.isArray() ? static_cast<const void*>(&value.array()) : &value.dict();
    return writer.writeShared(places[container], writeContainer);
}

} // namespace

// A shared container is written once and referred to from each place, as long as the tree the list expands
// to stays within what a reader allows for its bytes; past that, places are written again, a shared
// container inside one of them counted on its own, and the list still reads back.
TEST(BinaryPropertyListWriterTest, SharedContainersAreReferredToWhileTheListStaysReadable)
{
    const auto places = [](int count, const Value& value) { return Value(ValueArray(count, value)); };
    const Value million = places(1 << 20, Value(1));
    const Value eighthOfAMillion = places(1 << 17, Value(1));
    const struct
    {
        const char* what;
        Value value;
        qsizetype atLeast;
        qsizetype below;
    } cases[] = {
        {"far within: every place refers to one", places(12, places(1000, Value(1))), 1000, 2000},
        {"past the allowance: some places written again", places(10, million), 3 << 19, 10 << 20},
        {"shared inside the places written again", places(10, places(8, eighthOfAMillion)), 3 << 19,
         10 << 20},
    };
    for (const auto& c : cases) {
        const QByteArray list = PropertyListCodec::toBinary(c.value);
        EXPECT_GE(list.size(), c.atLeast) << c.what;
        EXPECT_LT(list.size(), c.below) << c.what;
        QString error;
        const std::optional<Value> read = PropertyListCodec::fromData(list, &error);
        ASSERT_TRUE(read) << c.what << error.toStdString();
        QSet<QPair<const void*, const void*>> equal;
        EXPECT_TRUE(sameArrays(*read, c.value, equal)) << c.what;
        // Written straight as an item, the places of each shared container give the same bytes.
        const Dict top{{"item", 0}};
        const auto item = [&c](size_t) { return c.value; };
        const BinaryPropertyListWriter::ItemWriter writeItem = [&c](BinaryPropertyListWriter& writer,
                                                                    size_t) {
            QHash<const void*, BinaryPropertyListWriter::SharedPlace> places;
            return writeStraightSharing(writer, c.value, places);
        };
        EXPECT_EQ(PropertyListCodec::toBinaryWithItems(top, "item", 1, item, nullptr, writeItem),
                  PropertyListCodec::toBinaryWithItems(top, "item", 1, item))
            << c.what;
    }
}

namespace {

QString numbersText(const std::array<double, 4>& numbers)
{
    return QStringLiteral("%1 %2 %3 %4").arg(numbers[0]).arg(numbers[1]).arg(numbers[2]).arg(numbers[3]);
}

QString numbersTextBeyondAscii(const std::array<double, 4>& numbers)
{
    return QStringLiteral("\u2192 ") + numbersText(numbers);
}

} // namespace

// A string made of numbers is made once for the numbers, bit for bit, and gives the bytes of the string
// written as a value wherever it stands; where only the check can tell it writable, every item holding it
// is checked.
TEST(BinaryPropertyListWriterTest, StringsMadeOfNumbersGiveTheBytesOfTheirText)
{
    const std::vector<std::array<double, 4>> numbers{
        {0.0, 1.0, 0.5, 1.0}, {-0.0, 1.0, 0.5, 1.0}, {0.0, 1.0, 0.5, 1.0}, {1e300, -2.5, 0.1, 3.0}};
    for (const BinaryPropertyListWriter::NumbersText make : {numbersText, numbersTextBeyondAscii}) {
        const auto item = [&](size_t i) {
            ValueArray texts;
            for (const auto& each : numbers)
                texts.emplace_back(make(each));
            texts.emplace_back(int(i));
            return Value(std::move(texts));
        };
        std::vector<size_t> checked;
        const BinaryPropertyListWriter::ItemCheck check = [&checked](const Value&, size_t i) {
            checked.push_back(i);
            return true;
        };
        const BinaryPropertyListWriter::ItemWriter writeItem = [&](BinaryPropertyListWriter& writer,
                                                                   size_t i) {
            BinaryPropertyListWriter::Container texts = writer.beginArray(numbers.size() + 1);
            for (const auto& each : numbers)
                writer.add(texts, writer.writeStringOf(make, each));
            writer.add(texts, writer.writeInteger(int64_t(i)));
            return writer.end(texts);
        };
        const Dict top{{"items", 0}};
        const QByteArray written =
            BinaryPropertyListWriter::writeWithItems(top, "items", 3, item, check, writeItem);
        EXPECT_EQ(written, PropertyListCodec::toBinaryWithItems(top, "items", 3, item));
        const std::vector<size_t> expected =
            make == numbersText ? std::vector<size_t>() : std::vector<size_t>{0, 1, 2};
        EXPECT_EQ(checked, expected);
    }
}
