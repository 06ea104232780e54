#include "Platform/PropertyList/BinaryPropertyListWriter.h"

#include "Platform/PropertyList/PropertyListDate.h"
#include "Platform/PropertyList/PropertyListLimits.h"

#include <algorithm>
#include <bit>
#include <optional>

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

// A marker whose low nibble holds the count, or 0xF followed by the count as an integer object, written at
// `p`, which moves past it (ten bytes at most).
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

void appendMarker(QByteArray* out, uint8_t type, uint64_t count)
{
    char bytes[10];
    char* end = bytes;
    putMarker(end, type, count);
    out->append(bytes, end - bytes);
}

void appendDouble(QByteArray* out, uint8_t marker, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    out->append(static_cast<char>(marker));
    appendBigEndian(out, bits, 8);
}

// Answers whether the string was plain ASCII.
bool appendString(QByteArray* out, const QString& string)
{
    // libplist cuts an ASCII string at a NUL character but keeps it in UTF-16, so only NUL-free ASCII is
    // written in the one-byte form.
    const bool ascii = std::all_of(string.cbegin(), string.cend(),
                                   [](QChar c) { return c.unicode() > 0 && c.unicode() < 0x80; });
    if (ascii) {
        appendMarker(out, 0x50, static_cast<uint64_t>(string.size()));
        const qsizetype at = out->size();
        out->resize(at + string.size());
        std::transform(string.cbegin(), string.cend(), out->data() + at,
                       [](QChar c) { return static_cast<char>(c.unicode()); });
        return true;
    }
    appendMarker(out, 0x60, static_cast<uint64_t>(string.size()));
    for (QChar c : string)
        appendBigEndian(out, c.unicode(), 2);
    return false;
}

// Appends the encoding of a number or bool of the type, from the bits binaryWriterNumberBits() answers.
void encodeNumber(Value::Type type, uint64_t bits, QByteArray* out)
{
    if (type == Value::Type::Bool) {
        out->append(bits ? '\x09' : '\x08');
    } else if (type == Value::Type::Integer) {
        appendInteger(out, static_cast<int64_t>(bits));
    } else {
        out->append('\x23');
        appendBigEndian(out, bits, 8);
    }
}

// Appends the encoding of a value that is no number, bool, string, array or dictionary (numbers and bools are
// encoded by encodeNumber()).
void encodeScalar(const Value& value, QByteArray* out)
{
    switch (value.type()) {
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

bool isContainerMarker(char marker)
{
    const auto type = static_cast<uint8_t>(marker) & 0xF0;
    return type == 0xA0 || type == 0xD0;
}

// The bytes of the marker (with its count) at `p`, as appendMarker wrote it.
uint64_t writtenMarkerSize(const char* p)
{
    if ((static_cast<uint8_t>(p[0]) & 0x0F) != 0x0F)
        return 1;
    return 2 + (uint64_t(1) << (static_cast<uint8_t>(p[1]) & 0x0F));
}

uint64_t readBigEndian(const char* p, int width)
{
    uint64_t value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | static_cast<uint8_t>(p[i]);
    return value;
}

// Values that copy one another share their container: the same address is the same contents while the
// value being written stays unchanged.
const void* containerAddress(const Value& value)
{
    if (value.isArray())
        return &value.array();
    return &value.dict();
}

// The bits of a number or bool that its encoding depends on, or nothing for another scalar.
std::optional<uint64_t> binaryWriterNumberBits(const Value& value)
{
    switch (value.type()) {
    case Value::Type::Bool:
        return value.toBool() ? 1 : 0;
    case Value::Type::Integer:
        return static_cast<uint64_t>(value.toInt64());
    case Value::Type::Real: {
        const double real = value.toReal();
        uint64_t bits = 0;
        std::memcpy(&bits, &real, sizeof bits);
        return bits;
    }
    default:
        return std::nullopt;
    }
}

// Where a number's search starts in a table of `mask` + 1 slots. Every bit must reach the low ones: reals
// such as 0.5, 1 and 2 differ only in their top bits, and would otherwise all start at one slot.
size_t binaryWriterNumberSlot(uint64_t bits, uint32_t kind, size_t mask)
{
    uint64_t mixed = bits ^ (uint64_t(kind) << 56);
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
    return static_cast<size_t>(mixed ^ (mixed >> 31)) & mask;
}

// Doubles an open-addressed table (to `first` slots at the least) and puts each slot back, probing from the
// place `home` gives it for the new mask. A slot made by default is an empty one.
template <typename Slot, typename Home>
void growBinaryWriterSlots(std::vector<Slot>& slots, size_t first, Home home)
{
    std::vector<Slot> old(std::max<size_t>(slots.size() * 2, first));
    old.swap(slots);
    const auto empty = Slot{}.ref;
    const size_t mask = slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.ref == empty)
            continue;
        size_t at = home(slot, mask);
        while (slots[at].ref != empty)
            at = (at + 1) & mask;
        slots[at] = slot;
    }
}

} // namespace

QByteArray BinaryPropertyListWriter::write(const Value& value)
{
    BinaryPropertyListWriter writer;
    writer.start(sizeOf(value));
    writer.flatten(value);
    return writer.finish();
}

QByteArray BinaryPropertyListWriter::writeWithItems(const Dict& top, const QString& itemsKey,
                                                    size_t itemCount, const ItemMaker& makeItem,
                                                    const ItemCheck& checkItem, const ItemWriter& writeItem)
{
    BinaryPropertyListWriter writer;
    const Items items{&itemsKey, itemCount, &makeItem, &checkItem, writeItem ? &writeItem : nullptr};
    return writer.writeTopWithItems(top, items) ? writer.finish() : QByteArray();
}

std::optional<QByteArray>
BinaryPropertyListWriter::writeWithItemsSpilling(const Dict& top, const QString& itemsKey, size_t itemCount,
                                                 const ItemMaker& makeItem, const ItemCheck& checkItem,
                                                 const Spill& spill, const ItemWriter& writeItem)
{
    BinaryPropertyListWriter writer;
    writer.mSpill = &spill;
    const Items items{&itemsKey, itemCount, &makeItem, &checkItem, writeItem ? &writeItem : nullptr};
    if (!writer.writeTopWithItems(top, items))
        return std::nullopt;
    QByteArray list = writer.finish();
    if (writer.mSpilled == 0)
        return list;
    const qsizetype held = writer.mHeld;
    if (spill(static_cast<uint64_t>(held) + writer.mSpilled, QByteArrayView(list).sliced(held)) !=
        SpillAnswer::Taken)
        return std::nullopt;
    list.truncate(held);
    return list;
}

bool BinaryPropertyListWriter::writeTopWithItems(const Dict& top, const Items& items)
{
    start(sizeOf(Value(top)));
    const qsizetype at = beginContainer(0xD0, top.size(), 2 * top.size());
    mDepth = 1;
    flattenDict(top, at, items);
    return !mItemMissing && !mSpillRefused;
}

// A document's list runs to megabytes made a few bytes at a time: room for its references and containers is
// made once, so that it is not copied and faulted in several times over while it grows.
void BinaryPropertyListWriter::start(Size size)
{
    growScalarSlots();
    growNumberSlots();
    growStringIndex();
    mRecentNumbers.assign(size_t(1) << kRecentNumberBits, NumberSlot{});
    for (auto& refs : mSmallNumbers)
        refs.fill(kNoObject);
    // Scalars are mostly found again, so only the containers are sure to be objects.
    mOffsets.reserve(size.containers);
    mOut.reserve(static_cast<qsizetype>(8 + size.refs * sizeof(Ref) + size.containers * 2));
    mOut.append("bplist00", 8);
}

// A shared container is mostly written once, so it counts once.
BinaryPropertyListWriter::Size BinaryPropertyListWriter::sizeOf(const Value& value)
{
    Size size;
    QSet<const void*> counted;
    addSizeOf(value, size, counted);
    return size;
}

void BinaryPropertyListWriter::addSizeOf(const Value& value, Size& size, QSet<const void*>& counted)
{
    if (!value.isArray() && !value.isDict())
        return;
    if (value.sharesContainer()) {
        const void* container = containerAddress(value);
        if (counted.contains(container))
            return;
        counted.insert(container);
    }
    ++size.containers;
    if (value.isArray()) {
        size.refs += value.array().size();
        for (const Value& item : value.array())
            addSizeOf(item, size, counted);
    } else {
        size.refs += 2 * value.dict().size();
        for (const auto& entry : value.dict())
            addSizeOf(entry.second, size, counted);
    }
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::addScalar(QByteArrayView encoded)
{
    const auto hash = static_cast<uint32_t>(qHash(encoded));
    ScalarSlot* slot = findScalarSlot(encoded, hash);
    if (slot->ref != kNoObject)
        return slot->ref;
    const auto index = static_cast<Ref>(mOffsets.size());
    *slot = ScalarSlot{hash, static_cast<uint32_t>(encoded.size()), index,
                       static_cast<uint64_t>(mScalarBytes.size())};
    mScalarBytes.append(encoded);
    mOffsets.push_back(size());
    mOut.append(encoded);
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
        if (slot.hash == hash && slot.size == static_cast<uint64_t>(encoded.size()) &&
            std::memcmp(mScalarBytes.constData() + slot.at, encoded.data(), encoded.size()) == 0)
            return &slot;
    }
}

void BinaryPropertyListWriter::growScalarSlots()
{
    growBinaryWriterSlots(mScalarSlots, kFirstScalarSlots,
                          [](const ScalarSlot& slot, size_t mask) { return slot.hash & mask; });
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::newSmallNumber(Value::Type type, uint64_t bits)
{
    const auto index = static_cast<Ref>(mOffsets.size());
    mOffsets.push_back(size());
    encodeNumber(type, bits, &mOut);
    return index;
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::findNumber(Value::Type type, uint64_t bits)
{
    const auto kind = static_cast<uint32_t>(type);
    const size_t mask = mNumberSlots.size() - 1;
    size_t at = binaryWriterNumberSlot(bits, kind, mask);
    for (;; at = (at + 1) & mask) {
        const NumberSlot& slot = mNumberSlots[at];
        if (slot.ref == kNoObject)
            break;
        if (slot.bits == bits && slot.kind == kind)
            return slot.ref;
    }
    const auto index = static_cast<Ref>(mOffsets.size());
    mNumberSlots[at] = NumberSlot{bits, index, kind};
    mOffsets.push_back(size());
    encodeNumber(type, bits, &mOut);
    if (++mNumberCount * 2 > mNumberSlots.size())
        growNumberSlots();
    return index;
}

void BinaryPropertyListWriter::growNumberSlots()
{
    growBinaryWriterSlots(mNumberSlots, kFirstNumberSlots, [](const NumberSlot& slot, size_t mask) {
        return binaryWriterNumberSlot(slot.bits, slot.kind, mask);
    });
}

// Dates and data blocks are encoded into one scratch buffer and looked up there, and only a new one is
// copied out.
BinaryPropertyListWriter::Ref BinaryPropertyListWriter::addOtherScalar(const Value& value)
{
    if (const std::optional<uint64_t> bits = binaryWriterNumberBits(value))
        return addNumber(value.type(), *bits);
    if (value.type() != Value::Type::Data)
        mItemNeedsCheck = true;
    mScratch.resize(0);
    encodeScalar(value, &mScratch);
    return addScalar(mScratch);
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::addString(const QString& string)
{
    // Only the program's own constant strings are sure to come again by the same buffer, and only they are
    // looked up so; any other string is found by its bytes as quickly as a place here is made for it.
    const bool constant = !string.data_ptr().isMutable();
    IndexedString* slot = nullptr;
    if (constant) {
        slot = findIndexedString(string.constData(), string.size());
        if (slot->ref != kNoObject)
            return slot->ref;
    }
    mScratch.resize(0);
    const bool plain = appendString(&mScratch, string);
    mItemNeedsCheck = mItemNeedsCheck || !plain;
    const Ref index = addScalar(mScratch);
    if (plain && constant) {
        *slot = IndexedString{string.constData(), string.size(), index};
        mIndexedStringsHeld.push_back(string);
        if (mIndexedStringsHeld.size() * 2 > mStringIndex.size())
            growStringIndex();
    }
    return index;
}

// The slot of the constant string with this buffer, or the empty slot where it goes.
BinaryPropertyListWriter::IndexedString* BinaryPropertyListWriter::findIndexedString(const QChar* data,
                                                                                     qsizetype size)
{
    const size_t mask = mStringIndex.size() - 1;
    size_t at = binaryWriterNumberSlot(reinterpret_cast<quintptr>(data), static_cast<uint32_t>(size), mask);
    for (;; at = (at + 1) & mask) {
        IndexedString& slot = mStringIndex[at];
        if (slot.ref == kNoObject || (slot.data == data && slot.size == size))
            return &slot;
    }
}

void BinaryPropertyListWriter::growStringIndex()
{
    growBinaryWriterSlots(mStringIndex, kFirstIndexedStrings, [](const IndexedString& slot, size_t mask) {
        return binaryWriterNumberSlot(reinterpret_cast<quintptr>(slot.data), static_cast<uint32_t>(slot.size),
                                      mask);
    });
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
    const auto index = static_cast<Ref>(mOffsets.size());
    // Nesting the check refuses, at any place, is not walked into; the item is checked, and refused.
    if (mDepth >= PropertyListLimits::maxDepth) {
        mItemNeedsCheck = true;
        beginContainer(value.isArray() ? 0xA0 : 0xD0, 0, 0);
        return index;
    }
    // Only a shared container can stand in more than one place; the others need no looking up.
    const void* container = value.sharesContainer() ? containerAddress(value) : nullptr;
    bool metBefore = false;
    if (container) {
        const auto found = mWritten.constFind(container);
        metBefore = found != mWritten.cend();
        if (metBefore) {
            if (const std::optional<Ref> shared = referToWritten(found.value()))
                return *shared;
        }
    }
    // A place that may not share is walked again, so that each container inside it is shared or not on
    // its own account.
    const uint64_t refsBefore = mRefsWritten;
    const uint64_t sharedBefore = mSharedExtra;
    ++mDepth;
    if (value.isArray()) {
        const ValueArray& items = value.array();
        qsizetype at = beginContainer(0xA0, items.size(), items.size());
        for (const Value& item : items) {
            setRef(at, flatten(item));
            at += sizeof(Ref);
        }
    } else {
        const Dict& dict = value.dict();
        flattenDict(dict, beginContainer(0xD0, dict.size(), 2 * dict.size()), Items());
    }
    --mDepth;
    if (container && !metBefore)
        mWritten.insert(container,
                        WrittenContainer{index, mRefsWritten - refsBefore, mSharedExtra - sharedBefore});
    return index;
}

std::optional<BinaryPropertyListWriter::Ref>
BinaryPropertyListWriter::referToWritten(const WrittenContainer& written)
{
    if (!staysReadableSharing(written))
        return std::nullopt;
    mSharedExtra += written.refs + written.sharedExtra;
    return static_cast<Ref>(written.first);
}

// As flattenContainer() writes each place of a shared container.
BinaryPropertyListWriter::Ref BinaryPropertyListWriter::writeShared(SharedPlace& place,
                                                                    const std::function<Ref()>& write)
{
    if (place.mWritten) {
        if (const std::optional<Ref> shared = referToWritten(*place.mWritten))
            return *shared;
    }
    const uint64_t refsBefore = mRefsWritten;
    const uint64_t sharedBefore = mSharedExtra;
    const Ref first = write();
    if (!place.mWritten)
        place.mWritten = WrittenContainer{first, mRefsWritten - refsBefore, mSharedExtra - sharedBefore};
    return first;
}

// Readers refuse a list whose tree, every reference followed, holds more values than its bytes allow
// (PropertyListLimits::maxElementsOfBinary). The tree is the same however the list is written, but sharing
// makes fewer bytes for it: a place shares the container only while the list, however it ends, stays
// within the allowance. Its bytes are counted at the least they can come to: every reference at the width
// the objects so far already need, and one byte of offset for each object.
bool BinaryPropertyListWriter::staysReadableSharing(const WrittenContainer& written) const
{
    const uint64_t values = 1 + mRefsWritten + mSharedExtra + written.refs + written.sharedExtra;
    const uint64_t narrowing = sizeof(Ref) - static_cast<uint64_t>(widthFor(mOffsets.size()));
    const uint64_t leastBytes = size() - narrowing * mRefsWritten + mOffsets.size() + 32;
    return values <=
           static_cast<uint64_t>(PropertyListLimits::maxElementsOfBinary(static_cast<int64_t>(leastBytes)));
}

// The dictionary's references from `at`: keys, then values, the array of `items` made where its key stands.
void BinaryPropertyListWriter::flattenDict(const Dict& dict, qsizetype at, const Items& items)
{
    for (const auto& entry : dict) {
        setRef(at, addString(entry.first));
        at += sizeof(Ref);
    }
    for (const auto& entry : dict) {
        setRef(at, items.key && entry.first == *items.key ? flattenItems(items) : flatten(entry.second));
        at += sizeof(Ref);
    }
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::flattenItems(const Items& items)
{
    const auto index = static_cast<Ref>(mOffsets.size());
    qsizetype at = beginContainer(0xA0, items.count, items.count);
    const qsizetype itemsStart = mOut.size();
    const size_t itemsFirstObject = mOffsets.size();
    ++mDepth;
    for (size_t i = 0; i < items.count; ++i) {
        mItemNeedsCheck = false;
        if (!writeItem(items, i, at)) {
            mItemMissing = true;
            break;
        }
        at += sizeof(Ref);
        mWritten.clear();
        mItemValues.clear();
        reserveForItemsAhead(i + 1, items.count, itemsStart, itemsFirstObject);
        if (mSpill && !spillWritten(itemsStart))
            break;
    }
    --mDepth;
    return index;
}

// Written, then checked where the writing met what only the check can tell writable: a written item is made
// as a value only then.
bool BinaryPropertyListWriter::writeItem(const Items& items, size_t index, qsizetype at)
{
    if (items.write) {
        setRef(at, (*items.write)(*this, index));
        return !mItemNeedsCheck || (*items.check)((*items.make)(index), index);
    }
    const Value item = (*items.make)(index);
    setRef(at, flatten(item));
    return !mItemNeedsCheck || (*items.check)(item, index);
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::writeValue(const Value& value)
{
    const Ref ref = flatten(value);
    // Held until the item is written: the addresses of its containers stand for them in mWritten.
    if (value.isArray() || value.isDict())
        mItemValues.push_back(value);
    return ref;
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::writeString(const QString& string)
{
    return addString(string);
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::writeStringOf(NumbersText make,
                                                                      const std::array<double, 4>& numbers)
{
    MadeStringKey key{make, {}};
    std::transform(numbers.begin(), numbers.end(), key.bits.begin(),
                   [](double number) { return std::bit_cast<uint64_t>(number); });
    const auto found = mMadeStrings.constFind(key);
    if (found != mMadeStrings.cend()) {
        // An item holding a string only the check can tell writable is checked wherever it stands.
        mItemNeedsCheck = mItemNeedsCheck || found.value().needsCheck;
        return found.value().ref;
    }
    const bool checkedBefore = mItemNeedsCheck;
    mItemNeedsCheck = false;
    const Ref ref = addString(make(numbers));
    mMadeStrings.insert(key, MadeString{ref, mItemNeedsCheck});
    mItemNeedsCheck = mItemNeedsCheck || checkedBefore;
    return ref;
}

bool BinaryPropertyListWriter::nestsWithin(int levels) const
{
    return mDepth + levels <= PropertyListLimits::maxDepth;
}

// As flattenContainer() writes a container no other place shares.
BinaryPropertyListWriter::Container BinaryPropertyListWriter::beginArray(size_t count)
{
    const auto object = static_cast<Ref>(mOffsets.size());
    const qsizetype at = beginContainer(0xA0, count, count);
    ++mDepth;
    return Container{object, at};
}

BinaryPropertyListWriter::Container BinaryPropertyListWriter::beginDict(size_t count)
{
    const auto object = static_cast<Ref>(mOffsets.size());
    const qsizetype at = beginContainer(0xD0, count, 2 * count);
    ++mDepth;
    return Container{object, at};
}

BinaryPropertyListWriter::Ref BinaryPropertyListWriter::writeDict(const Dict& dict,
                                                                  const StraightValue& straight)
{
    Container container = beginDict(dict.size());
    for (const auto& entry : dict)
        add(container, addString(entry.first));
    for (const auto& entry : dict) {
        const std::optional<Ref> written = straight(entry.first);
        add(container, written ? *written : writeValue(entry.second));
    }
    return end(container);
}

// Room for the items ahead at the size of those written so far: grown a piece at a time, the list and its
// offsets would be copied over and over, into fresh memory each time. A list handed on holds the items only
// until it holds more objects than two-byte references reach, then a batch at a time.
void BinaryPropertyListWriter::reserveForItemsAhead(size_t written, size_t count, qsizetype itemsStart,
                                                    size_t itemsFirstObject)
{
    const size_t objectsPerItem = (mOffsets.size() - itemsFirstObject) / written;
    if (mSpilled == 0) {
        const qsizetype perItem = (mOut.size() - itemsStart) / static_cast<qsizetype>(written);
        size_t itemsHeld = count - written;
        if (mSpill && objectsPerItem > 0) {
            const size_t objectsBeforeSpilling = 0x10000 - std::min<size_t>(mOffsets.size(), 0x10000);
            itemsHeld = std::min(
                itemsHeld, objectsBeforeSpilling / objectsPerItem + 1 +
                               static_cast<size_t>(2 * kSpillBatchBytes / std::max<qsizetype>(perItem, 1)));
        }
        const qsizetype ahead = mOut.size() + perItem * static_cast<qsizetype>(itemsHeld);
        if (ahead > mOut.capacity())
            mOut.reserve(ahead + ahead / 4);
    }
    const size_t objectsAhead = mOffsets.size() + objectsPerItem * (count - written);
    if (objectsAhead > mOffsets.capacity())
        mOffsets.reserve(objectsAhead + objectsAhead / 4);
}

// The items written are final once the list holds more objects than two-byte references reach: nothing
// narrows at the end. They go on a batch at a time; the bytes up to `itemsEnd` (the top dictionary and the
// array's references) stay, as they refer to items still to come.
bool BinaryPropertyListWriter::spillWritten(qsizetype itemsEnd)
{
    if (mOffsets.size() <= 0xFFFF || mOut.size() - itemsEnd < kSpillBatchBytes)
        return true;
    const SpillAnswer answer =
        (*mSpill)(static_cast<uint64_t>(itemsEnd) + mSpilled, QByteArrayView(mOut).sliced(itemsEnd));
    if (answer != SpillAnswer::Taken) {
        mSpillRefused = true;
        return false;
    }
    mHeld = itemsEnd;
    mSpilled += static_cast<uint64_t>(mOut.size() - mHeld);
    mOut.truncate(mHeld);
    return true;
}

// The marker and the room for the references in one step: a document's list is mostly small containers.
qsizetype BinaryPropertyListWriter::beginContainer(uint8_t marker, uint64_t count, uint64_t refs)
{
    mOffsets.push_back(size());
    mRefsWritten += refs;
    char head[10];
    char* end = head;
    putMarker(end, marker, count);
    const auto headSize = static_cast<qsizetype>(end - head);
    const qsizetype start = mOut.size();
    mOut.resize(start + headSize + static_cast<qsizetype>(refs * sizeof(Ref)));
    std::memcpy(mOut.data() + start, head, static_cast<size_t>(headSize));
    return start + headSize;
}

uint64_t BinaryPropertyListWriter::objectEnd(uint64_t index) const
{
    return index + 1 < mOffsets.size() ? mOffsets[index + 1] : static_cast<uint64_t>(mOut.size());
}

// Lists of fewer objects refer to them in fewer bytes: every container's references are rewritten in
// that width, each object moving down to its new place, and its offset with it.
void BinaryPropertyListWriter::narrowRefs(int refWidth)
{
    char* const data = mOut.data();
    uint64_t to = 8;
    for (uint64_t k = 0; k < mOffsets.size(); ++k) {
        const uint64_t from = mOffsets[k];
        const uint64_t end = objectEnd(k);
        mOffsets[k] = to;
        if (!isContainerMarker(data[from])) {
            std::memmove(data + to, data + from, static_cast<size_t>(end - from));
            to += end - from;
            continue;
        }
        const uint64_t marker = writtenMarkerSize(data + from);
        std::memmove(data + to, data + from, static_cast<size_t>(marker));
        char* p = data + to + marker;
        for (uint64_t at = from + marker; at < end; at += sizeof(Ref))
            putBigEndian(p, readBigEndian(data + at, sizeof(Ref)), refWidth);
        to = static_cast<uint64_t>(p - data);
    }
    mOut.resize(static_cast<qsizetype>(to));
}

QByteArray BinaryPropertyListWriter::finish()
{
    const uint64_t objects = mOffsets.size();
    const int refWidth = widthFor(objects);
    if (refWidth < static_cast<int>(sizeof(Ref)))
        narrowRefs(refWidth);
    // Only a list never handed on is narrowed: one that was holds too many objects.
    const uint64_t offsetTable = size();
    const int offsetWidth = widthFor(offsetTable);
    const qsizetype tableAt = mOut.size();
    mOut.resize(tableAt + static_cast<qsizetype>(objects * static_cast<uint64_t>(offsetWidth) + 32));
    char* p = mOut.data() + tableAt;
    for (const uint64_t offset : mOffsets)
        putBigEndian(p, offset, offsetWidth);
    std::memset(p, 0, 6);
    p += 6;
    *p++ = static_cast<char>(offsetWidth);
    *p++ = static_cast<char>(refWidth);
    putBigEndian(p, objects, 8);
    putBigEndian(p, 0, 8);
    putBigEndian(p, offsetTable, 8);
    Q_ASSERT(p == mOut.constData() + mOut.size());
    return std::move(mOut);
}
