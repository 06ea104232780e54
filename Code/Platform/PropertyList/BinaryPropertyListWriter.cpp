#include "Platform/PropertyList/BinaryPropertyListWriter.h"

#include "Platform/PropertyList/PropertyListDate.h"

#include <algorithm>

#include <cstring>

namespace {

// Bytes needed for an unsigned count or offset, in the widths readers everywhere accept.
int widthFor(uint64_t value)
{
    if (value <= 0xFF)
        return 1;
    if (value <= 0xFFFF)
        return 2;
    if (value <= 0xFFFFFFFFu)
        return 4;
    return 8;
}

// Writes `value` in `width` bytes at `p` and moves past them.
void putBigEndian(char*& p, uint64_t value, int width)
{
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
        *p++ = static_cast<char>((value >> shift) & 0xFF);
}

// In one append: every number of a document is encoded so to be looked up.
void appendBigEndian(QByteArray* out, uint64_t value, int width)
{
    char bytes[8];
    char* end = bytes;
    putBigEndian(end, value, width);
    out->append(bytes, width);
}

int exponentOf(int width)
{
    return width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3;
}

// Non-negative integers take the fewest of 1, 2, 4 or 8 bytes; negative ones always 8, as signed.
void appendInteger(QByteArray* out, int64_t value)
{
    const int width = value < 0 ? 8 : widthFor(static_cast<uint64_t>(value));
    out->append(static_cast<char>(0x10 | exponentOf(width)));
    appendBigEndian(out, static_cast<uint64_t>(value), width);
}

// A marker whose low nibble holds the count, or 0xF followed by the count as an integer object.
void appendMarker(QByteArray* out, uint8_t type, uint64_t count)
{
    if (count < 15) {
        out->append(static_cast<char>(type | count));
        return;
    }
    out->append(static_cast<char>(type | 0x0F));
    appendInteger(out, static_cast<int64_t>(count));
}

// The bytes appendMarker writes for a count.
uint64_t markerSize(uint64_t count)
{
    return count < 15 ? 1 : 2 + static_cast<uint64_t>(widthFor(count));
}

// appendMarker into a buffer sized for it.
void putMarker(char*& p, uint8_t type, uint64_t count)
{
    if (count < 15) {
        *p++ = static_cast<char>(type | count);
        return;
    }
    const int width = widthFor(count);
    *p++ = static_cast<char>(type | 0x0F);
    *p++ = static_cast<char>(0x10 | exponentOf(width));
    putBigEndian(p, count, width);
}

void appendDouble(QByteArray* out, uint8_t marker, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    out->append(static_cast<char>(marker));
    appendBigEndian(out, bits, 8);
}

QByteArray encodeString(const QString& string)
{
    QByteArray out;
    // libplist cuts an ASCII string at a NUL character but keeps it in UTF-16, so only NUL-free ASCII is
    // written in the one-byte form.
    const bool ascii = std::all_of(string.cbegin(), string.cend(),
                                   [](QChar c) { return c.unicode() > 0 && c.unicode() < 0x80; });
    if (ascii) {
        appendMarker(&out, 0x50, static_cast<uint64_t>(string.size()));
        out.append(string.toLatin1());
        return out;
    }
    appendMarker(&out, 0x60, static_cast<uint64_t>(string.size()));
    for (QChar c : string)
        appendBigEndian(&out, c.unicode(), 2);
    return out;
}

// Appends the encoding of a value that is no string, array or dictionary.
void encodeScalar(const Value& value, QByteArray* out)
{
    switch (value.type()) {
    case Value::Type::Bool:
        out->append(value.toBool() ? '\x09' : '\x08');
        break;
    case Value::Type::Integer:
        appendInteger(out, value.toInt64());
        break;
    case Value::Type::Real:
        appendDouble(out, 0x23, value.toReal());
        break;
    case Value::Type::Date:
        appendDouble(out, 0x33,
                     static_cast<double>(PropertyListDate::secondsFor(value.toDate()).value_or(0)));
        break;
    case Value::Type::Data: {
        const QByteArray data = value.toData();
        appendMarker(out, 0x40, static_cast<uint64_t>(data.size()));
        out->append(data);
        break;
    }
    default:
        break;
    }
}

// Values that copy one another share their container: the same address is the same contents while the
// value being written stays unchanged.
const void* containerAddress(const Value& value)
{
    if (value.isArray())
        return &value.array();
    return &value.dict();
}

} // namespace

QByteArray BinaryPropertyListWriter::write(const Value& value)
{
    BinaryPropertyListWriter writer;
    writer.growScalarSlots();
    // A document's list runs to millions of references: grown step by step, the tables would be copied
    // and their fresh memory faulted in several times over.
    const Size size = sizeOf(value);
    writer.mRefs.reserve(size.refs);
    // Scalars are mostly found again, so only the containers are sure to be objects.
    writer.mObjects.reserve(size.containers);
    writer.flatten(value);
    return writer.encode();
}

// Every place of a container is written with objects of its own, so each place counts.
BinaryPropertyListWriter::Size BinaryPropertyListWriter::sizeOf(const Value& value)
{
    Size size;
    addSizeOf(value, size);
    return size;
}

void BinaryPropertyListWriter::addSizeOf(const Value& value, Size& size)
{
    if (value.isArray()) {
        ++size.containers;
        size.refs += value.array().size();
        for (const Value& item : value.array())
            addSizeOf(item, size);
    } else if (value.isDict()) {
        ++size.containers;
        size.refs += 2 * value.dict().size();
        for (const auto& entry : value.dict())
            addSizeOf(entry.second, size);
    }
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::addScalar(QByteArrayView encoded)
{
    const auto hash = static_cast<uint32_t>(qHash(encoded));
    ScalarSlot* slot = findScalarSlot(encoded, hash);
    if (slot->ref != kNoObject)
        return slot->ref;
    const auto index = static_cast<Ref>(mObjects.size());
    *slot = ScalarSlot{hash, index};
    mObjects.push_back(
        Object{static_cast<uint64_t>(mScalarBytes.size()), static_cast<uint64_t>(encoded.size()), 0});
    mScalarBytes.append(encoded);
    if (++mScalarCount * 2 > mScalarSlots.size())
        growScalarSlots();
    return index;
}

// The slot of the scalar with these bytes, or the empty slot where it goes.
BinaryPropertyListWriter::ScalarSlot* BinaryPropertyListWriter::findScalarSlot(QByteArrayView encoded,
                                                                               uint32_t hash)
{
    const size_t mask = mScalarSlots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        ScalarSlot& slot = mScalarSlots[at];
        if (slot.ref == kNoObject)
            return &slot;
        const Object& object = mObjects[slot.ref];
        if (slot.hash == hash && object.size == static_cast<uint64_t>(encoded.size()) &&
            std::memcmp(mScalarBytes.constData() + object.first, encoded.data(), encoded.size()) == 0)
            return &slot;
    }
}

void BinaryPropertyListWriter::growScalarSlots()
{
    std::vector<ScalarSlot> old(std::max<size_t>(mScalarSlots.size() * 2, kFirstScalarSlots));
    old.swap(mScalarSlots);
    const size_t mask = mScalarSlots.size() - 1;
    for (const ScalarSlot& slot : old) {
        if (slot.ref == kNoObject)
            continue;
        size_t at = slot.hash & mask;
        while (mScalarSlots[at].ref != kNoObject)
            at = (at + 1) & mask;
        mScalarSlots[at] = slot;
    }
}

// Numbers are the most frequent objects: each is encoded into one scratch buffer and looked up there, and
// only a new one is copied out.
BinaryPropertyListWriter::Ref BinaryPropertyListWriter::addOtherScalar(const Value& value)
{
    mScratch.resize(0);
    encodeScalar(value, &mScratch);
    return addScalar(mScratch);
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::addString(const QString& string)
{
    const QPair<const QChar*, qsizetype> buffer(string.constData(), string.size());
    const auto found = mStringIndex.constFind(buffer);
    if (found != mStringIndex.cend())
        return found.value();
    const Ref index = addScalar(encodeString(string));
    mStringIndex.insert(buffer, index);
    return index;
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::flatten(const Value& value)
{
    if (value.isString())
        return addString(value.toString());
    if (!value.isArray() && !value.isDict())
        return addOtherScalar(value);
    return flattenContainer(value);
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::flattenContainer(const Value& value)
{
    // The container takes its index before its children, so the top object is object 0.
    const auto index = static_cast<Ref>(mObjects.size());
    // Only a shared container can stand in more than one place; the others need no looking up.
    const void* container = value.sharesContainer() ? containerAddress(value) : nullptr;
    if (container) {
        const auto found = mWritten.constFind(container);
        if (found != mWritten.cend()) {
            repeatContainer(found.value());
            return index;
        }
    }
    mObjects.push_back(Object{0, 0, static_cast<uint8_t>(value.isArray() ? 0xA0 : 0xD0)});
    const size_t pending = mPending.size();
    if (value.isArray()) {
        for (const Value& item : value.array())
            mPending.push_back(flatten(item));
    } else {
        const Dict& dict = value.dict();
        for (const auto& entry : dict)
            mPending.push_back(addString(entry.first));
        for (const auto& entry : dict)
            mPending.push_back(flatten(entry.second));
    }
    mObjects[index].first = mRefs.size();
    mObjects[index].size = mPending.size() - pending;
    mRefs.insert(mRefs.end(), mPending.begin() + static_cast<std::ptrdiff_t>(pending), mPending.end());
    mPending.resize(pending);
    if (container)
        mWritten.insert(container, ObjectSpan{index, mObjects.size()});
    return index;
}

// What walking the container again would make: a new object for each container of the span, in the
// order they were made, referring to the new ones among them and to the same scalars.
void BinaryPropertyListWriter::repeatContainer(ObjectSpan span)
{
    constexpr Ref kScalar = ~Ref(0);
    mRenumbered.assign(span.end - span.first, kScalar);
    const uint64_t firstNew = mObjects.size();
    for (uint64_t k = span.first; k < span.end; ++k) {
        if (!mObjects[k].containerMarker)
            continue;
        mRenumbered[k - span.first] = static_cast<Ref>(mObjects.size());
        mObjects.push_back(Object{0, 0, mObjects[k].containerMarker});
    }
    for (uint64_t k = span.first, made = firstNew; k < span.end; ++k) {
        if (!mObjects[k].containerMarker)
            continue;
        Object& copy = mObjects[made++];
        copy.first = mRefs.size();
        copy.size = mObjects[k].size;
        for (uint64_t i = mObjects[k].first; i < mObjects[k].first + mObjects[k].size; ++i) {
            const Ref ref = mRefs[i];
            const bool inside = ref >= span.first && ref < span.end;
            mRefs.push_back(inside && mRenumbered[ref - span.first] != kScalar ? mRenumbered[ref - span.first]
                                                                               : ref);
        }
    }
}

QByteArray BinaryPropertyListWriter::encode() const
{
    // Sized first and filled in place: a document's list runs to megabytes of references written a few
    // bytes at a time.
    const int refWidth = widthFor(mObjects.size());
    uint64_t offsetTable = 8;
    for (const Object& object : mObjects) {
        offsetTable += object.containerMarker ? markerSize(containerCount(object)) +
                                                    object.size * static_cast<uint64_t>(refWidth)
                                              : object.size;
    }
    const int offsetWidth = widthFor(offsetTable);
    QByteArray out(
        static_cast<qsizetype>(offsetTable + mObjects.size() * static_cast<uint64_t>(offsetWidth) + 32),
        Qt::Uninitialized);
    char* const start = out.data();
    char* p = start;
    std::memcpy(p, "bplist00", 8);
    p += 8;
    // Each object's offset goes straight into the table after the objects.
    char* offset = start + offsetTable;
    for (const Object& object : mObjects) {
        putBigEndian(offset, static_cast<uint64_t>(p - start), offsetWidth);
        if (!object.containerMarker) {
            std::memcpy(p, mScalarBytes.constData() + object.first, static_cast<size_t>(object.size));
            p += object.size;
            continue;
        }
        putMarker(p, object.containerMarker, containerCount(object));
        for (uint64_t i = object.first; i < object.first + object.size; ++i)
            putBigEndian(p, mRefs[i], refWidth);
    }
    Q_ASSERT(p == start + offsetTable);
    p = offset;
    std::memset(p, 0, 6);
    p += 6;
    *p++ = static_cast<char>(offsetWidth);
    *p++ = static_cast<char>(refWidth);
    putBigEndian(p, mObjects.size(), 8);
    putBigEndian(p, 0, 8);
    putBigEndian(p, offsetTable, 8);
    Q_ASSERT(p == start + out.size());
    return out;
}

uint64_t BinaryPropertyListWriter::containerCount(const Object& object)
{
    return object.containerMarker == 0xD0 ? object.size / 2 : object.size;
}
