#include "Platform/PropertyList/BinaryPropertyListReader.h"

#include "Platform/PropertyList/BinaryPropertyListMarker.h"
#include "Platform/PropertyList/PropertyListDate.h"
#include "Platform/PropertyList/PropertyListLimits.h"
#include "Platform/PropertyList/PropertyListWriteCheck.h"

#include <cstring>

namespace {

constexpr uint64_t kTrailerSize = 32;
constexpr uint64_t kHeaderSize = 8;

// As the libplist path does, characters that an XML property list cannot carry are replaced on reading.
void makeXmlWritable(QString* text)
{
    for (QChar& c : *text) {
        if (PropertyListWriteCheck::isCharacterXmlCannotCarry(c.unicode()))
            c = QChar::ReplacementCharacter;
    }
}

// Counts stop at the most a count holds, which stands above every bound.
uint32_t expansionSum(uint32_t a, uint32_t b)
{
    return a > UINT32_MAX - b ? UINT32_MAX : a + b;
}

static_assert(PropertyListLimits::maxElements < UINT32_MAX &&
                  PropertyListLimits::maxPayloadBytes < UINT32_MAX,
              "a saturated expansion must stand above the bounds");

// Compared in place: containers hold a few items, fewer than a call to compare memory costs.
bool sameItems(const uint32_t* items, const uint32_t* others, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        if (items[i] != others[i])
            return false;
    }
    return true;
}

} // namespace

// The trailer is taken only when its widths, its counts and its table lie within the list, so that every
// offset and reference read later does.
BinaryPropertyListReader::BinaryPropertyListReader(const QByteArray& data)
    : mBytes(reinterpret_cast<const unsigned char*>(data.constData()))
{
    const auto size = static_cast<uint64_t>(data.size());
    if (size < kHeaderSize + 1 + kTrailerSize)
        return;
    const uint64_t at = size - kTrailerSize;
    mOffsetSize = byteAt(at + 6);
    mRefSize = byteAt(at + 7);
    mObjectCount = readBigEndian(at + 8, 8);
    mTopObject = readBigEndian(at + 16, 8);
    mOffsetTable = readBigEndian(at + 24, 8);
    const bool widthsHold = mOffsetSize >= 1 && mOffsetSize <= 8 && mRefSize >= 1 && mRefSize <= 8;
    const bool tableHolds = mOffsetTable >= kHeaderSize + 1 && mOffsetTable <= at;
    mTrailerHolds = widthsHold && tableHolds && mObjectCount > 0 && mTopObject < mObjectCount &&
                    mObjectCount <= (at - mOffsetTable) / static_cast<uint64_t>(mOffsetSize) &&
                    mObjectCount <= static_cast<uint64_t>(PropertyListLimits::maxElements);
    if (!mTrailerHolds)
        return;
    mEqualTo.assign(mObjectCount, kUnread);
    mDistinct.resize(1024);
}

std::optional<Value> BinaryPropertyListReader::read(const QByteArray& data)
{
    bool accepted = false;
    return read(data, &accepted);
}

std::optional<Value> BinaryPropertyListReader::read(const QByteArray& data, bool* accepted)
{
    *accepted = false;
    if (data.size() > PropertyListLimits::maxInputBytes)
        return std::nullopt;
    BinaryPropertyListReader reader(data);
    if (!reader.mTrailerHolds)
        return std::nullopt;
    const uint32_t top = reader.readObject(reader.mTopObject);
    if (top == kFailed)
        return std::nullopt;
    *accepted =
        reader.mWithinValidatorBounds && reader.withinBounds(top, data.size()) && reader.offsetsHold();
    return reader.mValues[top];
}

// Every object expands to no more than the top one does, so the top within the bounds is every object
// within them.
bool BinaryPropertyListReader::withinBounds(uint32_t top, qsizetype listBytes) const
{
    const Expansion& expansion = mExpansions[top];
    return expansion.elements <= PropertyListLimits::maxElementsOfBinary(listBytes) &&
           expansion.payload <= PropertyListLimits::maxPayloadBytes;
}

// The validator refuses a list with any object outside it, also one that nothing refers to.
bool BinaryPropertyListReader::offsetsHold() const
{
    for (uint64_t index = 0; index < mObjectCount; ++index) {
        const uint64_t offset = objectOffset(index);
        if (offset < kHeaderSize || offset >= mOffsetTable)
            return false;
    }
    return true;
}

uint32_t BinaryPropertyListReader::addValue(Value value, uint32_t payload)
{
    mValues.push_back(std::move(value));
    mExpansions.push_back(Expansion{1, payload});
    return static_cast<uint32_t>(mValues.size() - 1);
}

bool BinaryPropertyListReader::readCount(uint64_t* pos, uint8_t marker, uint64_t* count) const
{
    const int info = marker & 0x0F;
    if (info != 0xF) {
        *count = static_cast<uint64_t>(info);
        return true;
    }
    if (!holds(*pos, 1))
        return false;
    const uint8_t countMarker = byteAt(*pos);
    const int width = 1 << (countMarker & 0x0F);
    if (countMarker >> 4 != IntegerMarker || width > 8 || !holds(*pos + 1, static_cast<uint64_t>(width)))
        return false;
    *count = readBigEndian(*pos + 1, width);
    *pos += 1 + static_cast<uint64_t>(width);
    return true;
}

// The nesting is bounded, so the recursion is too, and an object is read once however many places refer
// to it.
uint32_t BinaryPropertyListReader::readObject(uint64_t index)
{
    if (index >= mObjectCount)
        return kFailed;
    if (mEqualTo[index] != kUnread)
        return mEqualTo[index];
    uint64_t pos = objectOffset(index);
    if (pos < kHeaderSize || pos >= mOffsetTable)
        return kFailed;
    const uint8_t marker = byteAt(pos++);
    const int type = marker >> 4;
    if (type == ArrayMarker || type == DictMarker)
        return readContainer(index, pos, marker);
    Value value;
    uint32_t payload = 0;
    if (type == AsciiStringMarker || type == Utf16StringMarker) {
        QString string;
        if (!decodeString(pos, marker, &string, &payload))
            return kFailed;
        value = Value(std::move(string));
    } else if (!readScalar(pos, marker, &value, &payload)) {
        return kFailed;
    }
    return mEqualTo[index] = addValue(std::move(value), payload);
}

// The items are read first: two containers are equal when their items are the same objects, or equal
// containers, in the same order, which is when they have the same places in mValues. Scalars are compared
// by object only, as writers store each once.
uint32_t BinaryPropertyListReader::readContainer(uint64_t index, uint64_t pos, uint8_t marker)
{
    uint64_t count = 0;
    if (!readCount(&pos, marker, &count) || count > UINT64_MAX / 2)
        return kFailed;
    const bool isDict = marker >> 4 == DictMarker;
    const uint64_t refs = isDict ? 2 * count : count;
    // The limits keep a list's references far below 2^31, and its distinct containers' items below 2^32.
    if (refs > (mOffsetTable - pos) / static_cast<uint64_t>(mRefSize) || refs >= kDictShape ||
        refs > UINT32_MAX - mDistinctItems.size() || mOpenContainers > PropertyListLimits::maxDepth)
        return kFailed;
    if (mOpenContainers >= PropertyListLimits::maxDepth)
        mWithinValidatorBounds = false;
    const size_t firstChild = mChildren.size();
    uint64_t hash = marker >> 4;
    ++mOpenContainers;
    for (uint64_t i = 0; i < refs; ++i) {
        // Most items are keys and numbers read before: their values are taken without a call.
        const uint64_t ref = refAt(pos, i);
        uint32_t child = ref < mObjectCount ? mEqualTo[ref] : kFailed;
        if (child == kUnread)
            child = readObject(ref);
        if (child == kFailed) {
            --mOpenContainers;
            return kFailed;
        }
        mChildren.push_back(child);
        hash = (hash ^ child) * 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 32;
    }
    --mOpenContainers;
    const auto shortHash = static_cast<uint32_t>(hash);
    const uint32_t shape = static_cast<uint32_t>(refs) | (isDict ? kDictShape : 0);
    uint32_t equal = findEqualContainer(shape, firstChild, shortHash);
    if (equal == kUnread) {
        Value container = buildContainer(marker, count, firstChild);
        equal = addValue(std::move(container), 0);
        addItemsExpansion(equal, isDict ? count : 0, firstChild);
        rememberDistinct(equal, shortHash, shape, firstChild);
    }
    mChildren.resize(firstChild);
    return mEqualTo[index] = equal;
}

uint32_t BinaryPropertyListReader::findEqualContainer(uint32_t shape, size_t firstChild, uint32_t hash) const
{
    const size_t mask = mDistinct.size() - 1;
    for (size_t slot = hash & mask; mDistinct[slot].value != kUnread; slot = (slot + 1) & mask) {
        const Slot& candidate = mDistinct[slot];
        if (candidate.hash == hash && candidate.shape == shape &&
            sameItems(mDistinctItems.data() + candidate.firstItem, mChildren.data() + firstChild,
                      shape & ~kDictShape))
            return candidate.value;
    }
    return kUnread;
}

void BinaryPropertyListReader::rememberDistinct(uint32_t value, uint32_t hash, uint32_t shape,
                                                size_t firstChild)
{
    if (2 * (mDistinctCount + 1) > mDistinct.size()) {
        std::vector<Slot> grown(2 * mDistinct.size());
        const size_t mask = grown.size() - 1;
        for (const Slot& old : mDistinct) {
            if (old.value == kUnread)
                continue;
            size_t slot = old.hash & mask;
            while (grown[slot].value != kUnread)
                slot = (slot + 1) & mask;
            grown[slot] = old;
        }
        mDistinct.swap(grown);
    }
    const size_t mask = mDistinct.size() - 1;
    size_t slot = hash & mask;
    while (mDistinct[slot].value != kUnread)
        slot = (slot + 1) & mask;
    mDistinct[slot] = Slot{value, hash, shape, static_cast<uint32_t>(mDistinctItems.size())};
    mDistinctItems.insert(mDistinctItems.end(), mChildren.begin() + static_cast<std::ptrdiff_t>(firstChild),
                          mChildren.end());
    ++mDistinctCount;
}

// A container equal to one read before expands as it does: only distinct ones are counted. The validator
// takes only strings for the keys, which are the first `keys` items.
void BinaryPropertyListReader::addItemsExpansion(uint32_t container, uint64_t keys, size_t firstChild)
{
    Expansion& expansion = mExpansions[container];
    for (size_t i = firstChild; i < mChildren.size(); ++i) {
        const Expansion& item = mExpansions[mChildren[i]];
        expansion.elements = expansionSum(expansion.elements, item.elements);
        expansion.payload = expansionSum(expansion.payload, item.payload);
    }
    for (uint64_t i = 0; i < keys; ++i) {
        if (!mValues[mChildren[firstChild + i]].isString())
            mWithinValidatorBounds = false;
    }
}

Value BinaryPropertyListReader::buildContainer(uint8_t marker, uint64_t count, size_t firstChild) const
{
    const uint32_t* children = mChildren.data() + firstChild;
    if (marker >> 4 == ArrayMarker) {
        ValueArray items;
        items.reserve(count);
        for (uint64_t i = 0; i < count; ++i)
            items.push_back(mValues[children[i]]);
        return Value(std::move(items));
    }
    Dict::Entries entries;
    entries.reserve(count);
    for (uint64_t i = 0; i < count; ++i)
        entries.emplace_back(mValues[children[i]].toString(), mValues[children[count + i]]);
    // A repeated key keeps its last value, as the libplist path does.
    return Value(Dict(std::move(entries)));
}

bool BinaryPropertyListReader::readScalar(uint64_t pos, uint8_t marker, Value* out, uint32_t* payload) const
{
    const int info = marker & 0x0F;
    switch (marker >> 4) {
    case SimpleMarker:
        if (info != 0x8 && info != 0x9)
            return false;
        *out = Value(info == 0x9);
        return true;
    case IntegerMarker:
        if (info > 3 || !holds(pos, uint64_t{1} << info))
            return false;
        *out = Value(static_cast<long long>(static_cast<int64_t>(readBigEndian(pos, 1 << info))));
        return true;
    case RealMarker: {
        if ((info != 2 && info != 3) || !holds(pos, uint64_t{1} << info))
            return false;
        const uint64_t bits = readBigEndian(pos, 1 << info);
        if (info == 2) {
            float f = 0;
            const auto narrow = static_cast<uint32_t>(bits);
            std::memcpy(&f, &narrow, sizeof f);
            *out = Value(static_cast<double>(f));
        } else {
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            *out = Value(d);
        }
        return true;
    }
    case DateMarker: {
        if (info != 3 || !holds(pos, 8))
            return false;
        // libplist keeps the whole seconds toward zero; beyond 32 bits its reading is left to it.
        double seconds = 0;
        const uint64_t bits = readBigEndian(pos, 8);
        std::memcpy(&seconds, &bits, sizeof seconds);
        if (!(seconds > -2147483648.0 && seconds < 2147483648.0))
            return false;
        *out = Value(PropertyListDate::fromSeconds(static_cast<int32_t>(seconds)));
        return true;
    }
    case DataMarker: {
        uint64_t size = 0;
        if (!readCount(&pos, marker, &size) || !holds(pos, size))
            return false;
        *out = Value(QByteArray(reinterpret_cast<const char*>(mBytes + pos), static_cast<qsizetype>(size)));
        *payload = static_cast<uint32_t>(size);
        return true;
    }
    default:
        return false;
    }
}

bool BinaryPropertyListReader::decodeString(uint64_t pos, uint8_t marker, QString* out,
                                            uint32_t* payload) const
{
    uint64_t count = 0;
    if (!readCount(&pos, marker, &count))
        return false;
    const uint64_t unit = marker >> 4 == Utf16StringMarker ? 2 : 1;
    if (count > (mOffsetTable - pos) / unit)
        return false;
    QString string(static_cast<qsizetype>(count), Qt::Uninitialized);
    QChar* chars = string.data();
    if (marker >> 4 == AsciiStringMarker) {
        for (uint64_t i = 0; i < count; ++i) {
            const uint8_t byte = byteAt(pos + i);
            if (byte == 0 || byte > 0x7F)
                return false;
            chars[i] = QChar(byte);
        }
    } else if (marker >> 4 == Utf16StringMarker) {
        for (uint64_t i = 0; i < count; ++i) {
            const auto unit = static_cast<char16_t>(readBigEndian(pos + 2 * i, 2));
            if (unit == 0 || QChar::isSurrogate(unit))
                return false;
            chars[i] = QChar(unit);
        }
    } else {
        return false;
    }
    makeXmlWritable(&string);
    *out = std::move(string);
    *payload = static_cast<uint32_t>(count * unit);
    return true;
}
