/*
 * Decides whether a binary property list is well formed and within the limits, without building
 * any values from it. The trailer is checked first, then the offset of each object, then the graph
 * reachable from the top object, and each stage relies on the bounds proved by the one before. The
 * walk reads an object's marker, size and references in place, and adds up what the object expands
 * to when shared objects are counted at each reference. The first failure ends the check and
 * leaves its reason in `error`.
 */
#include "Platform/PropertyList/BinaryPropertyListValidator.h"

#include "Platform/PropertyList/BigEndianUnsigned.h"
#include "Platform/PropertyList/BinaryPropertyListMarker.h"
#include "Platform/PropertyList/PropertyListFailure.h"
#include "Platform/PropertyList/PropertyListLimits.h"

#include <algorithm>

namespace {

// The header is the eight-byte signature isBinary() looks for; objects can start only after it.
constexpr uint64_t headerSize = 8;
constexpr uint64_t trailerSize = 32;

// More than eight bytes would not fit the uint64_t that numbers are read into, and a width of zero
// would divide by zero where the table and the references are measured.
bool isValidWidth(int width)
{
    return width >= 1 && width <= 8;
}

// Stops at the largest value instead of wrapping, since a wrapped total would look small and slip
// under a budget.
uint64_t saturatingAdd(uint64_t a, uint64_t b)
{
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

} // namespace

bool BinaryPropertyListValidator::isBinary(const QByteArray& data)
{
    return data.startsWith("bplist00");
}

bool BinaryPropertyListValidator::validate(const QByteArray& data, QString* error)
{
    if (!isBinary(data))
        return failPropertyList(error, QStringLiteral("not a binary property list"));
    BinaryPropertyListValidator validator(data);
    // The order matters: readOffsets() needs a table known to lie within the data, and walk()
    // reads markers through offsets without checking them again.
    return validator.readTrailer(error) && validator.readOffsets(error) && validator.walk(error);
}

// Checks no bounds itself: the caller must have shown that `width` bytes from `pos` lie within the
// data.
uint64_t BinaryPropertyListValidator::readBigEndian(uint64_t pos, int width) const
{
    return readBigEndianUnsigned(reinterpret_cast<const unsigned char*>(mData.constData()) + pos, width);
}

bool BinaryPropertyListValidator::readTrailer(QString* error)
{
    const auto size = static_cast<uint64_t>(mData.size());
    // The least size is 8 + 1 + 32 = 41 bytes, one of them for an object. Testing it first also
    // keeps the subtraction below from wrapping.
    if (size < headerSize + 1 + trailerSize)
        return failPropertyList(error, QStringLiteral("binary property list is truncated"));
    const uint64_t at = size - trailerSize;
    // Offsets within the trailer: one byte each for the two widths at 6 and 7, then three
    // eight-byte numbers at 8, 16 and 24, which end exactly at byte 32.
    mTrailer.offsetSize = byteAt(at + 6);
    mTrailer.refSize = byteAt(at + 7);
    mTrailer.objectCount = readBigEndian(at + 8, 8);
    mTrailer.topObject = readBigEndian(at + 16, 8);
    mTrailer.offsetTableOffset = readBigEndian(at + 24, 8);
    if (!isValidWidth(mTrailer.offsetSize) || !isValidWidth(mTrailer.refSize))
        return failPropertyList(error, QStringLiteral("binary property list has an invalid trailer"));
    if (mTrailer.objectCount == 0 || mTrailer.topObject >= mTrailer.objectCount)
        return failPropertyList(error, QStringLiteral("binary property list has no valid top object"));
    const uint64_t tableSpace = at;
    // The table's start also serves as the end of the object area in the methods below, so it must
    // leave at least one byte after the header and not pass the trailer.
    if (mTrailer.offsetTableOffset < headerSize + 1 || mTrailer.offsetTableOffset > tableSpace)
        return failPropertyList(error, QStringLiteral("binary property list has its offset table outside the file"));
    // Divided rather than multiplied, because objectCount times the width could overflow. With the
    // table at 100, the trailer at 130 and two-byte offsets, at most 15 objects fit.
    const uint64_t maxObjects =
        (tableSpace - mTrailer.offsetTableOffset) / static_cast<uint64_t>(mTrailer.offsetSize);
    if (mTrailer.objectCount > maxObjects)
        return failPropertyList(error, QStringLiteral("binary property list declares more objects than it holds"));
    // Refused before readOffsets() and walk() allocate their arrays, which have an entry for each
    // object.
    if (mTrailer.objectCount > static_cast<uint64_t>(PropertyListLimits::maxElements))
        return failPropertyList(
            error,
            QStringLiteral("property list has more than %1 elements").arg(PropertyListLimits::maxElements));
    return true;
}

bool BinaryPropertyListValidator::readOffsets(QString* error)
{
    // One flag per object, all clear, sized here because checkKeys() indexes it by object number.
    mCheckedKeys.assign(mTrailer.objectCount, 0);
    for (uint64_t i = 0; i < mTrailer.objectCount; ++i) {
        const uint64_t offset = offsetOf(i);
        // Covers objects that nothing refers to as well. From here on, the marker byte of an
        // object can be read without a bounds check.
        if (offset < headerSize || offset >= mTrailer.offsetTableOffset)
            return failPropertyList(error, QStringLiteral("binary property list has an object outside the file"));
    }
    return true;
}

// Read from the table again where it is needed: a copy of every offset took eight bytes an object.
uint64_t BinaryPropertyListValidator::offsetOf(uint64_t index) const
{
    return readBigEndian(mTrailer.offsetTableOffset + index * static_cast<uint64_t>(mTrailer.offsetSize),
                         mTrailer.offsetSize);
}

// Reads the element count that follows a marker: in the low nibble, or as an integer object after it.
bool BinaryPropertyListValidator::readCount(uint64_t* pos, int info, uint64_t* count, QString* error) const
{
    // A low nibble of 0xF says that an integer object with the count follows; a smaller one is the
    // count itself, and `pos` stays where it is.
    if (info != 0xF) {
        *count = static_cast<uint64_t>(info);
        return true;
    }
    const uint64_t end = mTrailer.offsetTableOffset;
    if (*pos >= end)
        return failPropertyList(error, QStringLiteral("binary property list is truncated"));
    const uint8_t marker = byteAt(*pos);
    // The bytes 0x5F 0x10 0x14 start a string of 20 characters: the nibble 0 of 0x10 gives a width
    // of 1, the count is 0x14, and `pos` moves on by 2 to the first character.
    const int width = 1 << (marker & 0x0F);
    // The subtraction cannot wrap, as `pos` was just shown to be below `end`.
    if ((marker >> 4) != IntegerMarker || width > 8 || end - *pos - 1 < static_cast<uint64_t>(width))
        return failPropertyList(error, QStringLiteral("binary property list has an invalid count"));
    *count = readBigEndian(*pos + 1, width);
    *pos += 1 + static_cast<uint64_t>(width);
    return true;
}

// Checks the references of a container once, so that childAt() and the walk can use them as
// indexes into the per-object arrays without testing them again. `pos` must not be past the offset
// table.
bool BinaryPropertyListValidator::readRefs(uint64_t pos, uint64_t count, Object* object, QString* error) const
{
    const auto width = static_cast<uint64_t>(mTrailer.refSize);
    if (count > (mTrailer.offsetTableOffset - pos) / width)
        return failPropertyList(error, QStringLiteral("binary property list declares more elements than it holds"));
    for (uint64_t i = 0; i < count; ++i) {
        if (readBigEndian(pos + i * width, mTrailer.refSize) >= mTrailer.objectCount)
            return failPropertyList(error, QStringLiteral("binary property list refers to a missing object"));
    }
    // Only the place and number of the references are kept; childAt() reads them from the data
    // when they are needed.
    object->refsStart = pos;
    object->refCount = count;
    return true;
}

// `i` must be below refCount. In a dictionary of n entries, 0 to n - 1 are the keys and n to 2n -
// 1 the values in the same order.
uint64_t BinaryPropertyListValidator::childAt(const Object& object, uint64_t i) const
{
    return readBigEndian(object.refsStart + i * static_cast<uint64_t>(mTrailer.refSize), mTrailer.refSize);
}

// Reads one object without following its references. Its contents must end before the offset
// table, and what the walk needs is noted in `object`: the payload of strings and data, or the
// references of a container.
bool BinaryPropertyListValidator::readObject(uint64_t index, Object* object, QString* error) const
{
    uint64_t pos = offsetOf(index);
    const uint64_t end = mTrailer.offsetTableOffset;
    const uint8_t marker = byteAt(pos++);
    const int type = marker >> 4;
    const int info = marker & 0x0F;
    // `pos` is captured by reference, so after readCount() has moved it the room is measured from
    // the payload, not from the marker.
    auto needs = [&](uint64_t bytes) {
        return bytes <= end - pos || failPropertyList(error, QStringLiteral("binary property list is truncated"));
    };
    uint64_t count = 0;
    switch (type) {
    case SimpleMarker:
        if (info == 0x8 || info == 0x9)
            return true;
        break;
    case IntegerMarker:
        // The nibble is the power of two of the size: 0x13 is followed by 8 bytes. 16-byte
        // integers (0x14) pass here, although BinaryPropertyListReader leaves them to libplist.
        if (info <= 4)
            return needs(uint64_t{1} << info);
        break;
    case RealMarker:
        if (info == 2 || info == 3)
            return needs(uint64_t{1} << info);
        break;
    case DateMarker:
        if (info == 3)
            return needs(8);
        break;
    // Both are counted in single bytes, so the count is the payload size.
    case DataMarker:
    case AsciiStringMarker:
        if (!readCount(&pos, info, &count, error) || !needs(count))
            return false;
        object->payloadStart = pos;
        object->payloadBytes = count;
        return true;
    case Utf16StringMarker:
        if (!readCount(&pos, info, &count, error))
            return false;
        // Halving the room instead of doubling the count keeps a huge count from overflowing, and
        // makes the doubling below exact.
        if (count > (end - pos) / 2)
            return failPropertyList(error, QStringLiteral("binary property list is truncated"));
        object->payloadStart = pos;
        object->payloadBytes = count * 2;
        return true;
    case ArrayMarker:
        object->isContainer = true;
        return readCount(&pos, info, &count, error) && readRefs(pos, count, object, error);
    case DictMarker:
        if (!readCount(&pos, info, &count, error))
            return false;
        // Without this, a count of 2^63 would double to 0 and pass as an empty dictionary.
        if (count > UINT64_MAX / 2)
            return failPropertyList(error, QStringLiteral("binary property list declares more elements than it holds"));
        object->isContainer = true;
        object->keyCount = count;
        return readRefs(pos, count * 2, object, error);
    default:
        break;
    }
    return failPropertyList(error, QStringLiteral("binary property list holds an unsupported object (marker 0x%1)")
                           .arg(marker, 2, 16, QLatin1Char('0')));
}

// libplist asserts that a key has no NUL character, so such a key must never reach it.
bool BinaryPropertyListValidator::checkKeys(const Object& object, QString* error)
{
    for (uint64_t i = 0; i < object.keyCount; ++i) {
        const uint64_t index = childAt(object, i);
        // Dictionaries often share their key objects, so a key that has passed is not scanned
        // again. The flag is set only after all the tests below.
        if (mCheckedKeys[index])
            continue;
        Object key;
        if (!readObject(index, &key, error))
            return false;
        const int type = byteAt(offsetOf(index)) >> 4;
        if (type != AsciiStringMarker && type != Utf16StringMarker)
            return failPropertyList(error,
                        QStringLiteral("binary property list has a dictionary key that is not a string"));
        const int unit = type == AsciiStringMarker ? 1 : 2;
        // UTF-16 is stepped through two bytes at a time and a character is NUL only when both are
        // zero: 0x00 0x41 passes, 0x00 0x00 does not. With a unit of 1 both tests look at the same
        // byte.
        for (uint64_t pos = key.payloadStart; pos < key.payloadStart + key.payloadBytes; pos += unit) {
            if (byteAt(pos) == 0 && byteAt(pos + unit - 1) == 0)
                return failPropertyList(error, QStringLiteral(
                                       "binary property list has a dictionary key holding a NUL character"));
        }
        mCheckedKeys[index] = 1;
    }
    return true;
}

// Depth-first over the object graph with an explicit stack. Each object is read once; the size of the
// tree it expands to (every reference counted) is remembered, so shared objects cost nothing extra to
// check, and an object met again while it is still open is a cycle.
bool BinaryPropertyListValidator::walk(QString* error)
{
    enum class State : uint8_t
    {
        Unvisited,
        Open,
        Done
    };
    struct Expansion
    {
        uint64_t elements = 0;
        uint64_t payload = 0;
    };
    // What a finished object expands to, kept for every object: within the budgets, which a finished object
    // never passes (the walk ends there), and both budgets are below four billion.
    struct DoneExpansion
    {
        uint32_t elements = 0;
        uint32_t payload = 0;
    };
    static_assert(PropertyListLimits::maxElements <= UINT32_MAX &&
                  PropertyListLimits::maxPayloadBytes <= UINT32_MAX);
    // One object on the path from the top to where the walk stands. It is finished once `next`
    // reaches refCount, which for an object without references is at once.
    struct Frame
    {
        uint64_t index;
        Object object;
        uint64_t next = 0;
        Expansion total;
    };
    const auto elementBudget = static_cast<uint64_t>(PropertyListLimits::maxElementsOfBinary(mData.size()));
    std::vector<State> state(mTrailer.objectCount, State::Unvisited);
    std::vector<DoneExpansion> expansion(mTrailer.objectCount);
    std::vector<Frame> stack;

    // Checks an object and puts it on the stack. The push may move the frames, so a reference to
    // one taken earlier must not be used afterwards.
    auto open = [&](uint64_t index) {
        Frame frame{index, {}, 0, {}};
        if (!readObject(index, &frame.object, error) || !checkKeys(frame.object, error))
            return false;
        // Only containers have children, so the stack size is the number of containers around this
        // object. With a limit of 3, a fourth nested container is refused, while a number inside
        // the third is still allowed.
        if (frame.object.isContainer && stack.size() >= static_cast<size_t>(PropertyListLimits::maxDepth))
            return failPropertyList(error, QStringLiteral("property list is nested deeper than %1 levels")
                                   .arg(PropertyListLimits::maxDepth));
        // An object counts as one element plus its own bytes; its children are added as they
        // finish.
        frame.total = {1, frame.object.payloadBytes};
        state[index] = State::Open;
        stack.push_back(std::move(frame));
        return true;
    };

    if (!open(mTrailer.topObject))
        return false;
    // Ends when the top object finishes, by which time each object reachable from it has been read
    // and counted.
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.object.refCount) {
            state[frame.index] = State::Done;
            // Copied out because pop_back() destroys the frame that `frame` refers to.
            const uint64_t finished = frame.index;
            const Expansion done = frame.total;
            stack.pop_back();
            if (!stack.empty()) {
                stack.back().total.elements = saturatingAdd(stack.back().total.elements, done.elements);
                stack.back().total.payload = saturatingAdd(stack.back().total.payload, done.payload);
            }
            // Budgets are tested on the expanded size. An array of ten references to one array,
            // itself ten references to one integer, is three objects but 1 + 10 * (1 + 10) = 111
            // elements.
            if (done.elements > elementBudget)
                return failPropertyList(error,
                                        QStringLiteral("property list has more than %1 elements").arg(elementBudget));
            if (done.payload > static_cast<uint64_t>(PropertyListLimits::maxPayloadBytes))
                return failPropertyList(error,
                            QStringLiteral("property list holds more than %1 bytes of strings and data")
                                .arg(PropertyListLimits::maxPayloadBytes));
            // Narrowed only after both budget tests, which keep the totals within 32 bits.
            expansion[finished] = {static_cast<uint32_t>(done.elements), static_cast<uint32_t>(done.payload)};
            continue;
        }
        // `next` moves on before the child is opened, so the walk resumes at the following
        // reference when it returns to this frame.
        const uint64_t child = childAt(frame.object, frame.next++);
        switch (state[child]) {
        case State::Open:
            return failPropertyList(error, QStringLiteral("binary property list contains itself"));
        case State::Done:
            frame.total.elements = saturatingAdd(frame.total.elements, expansion[child].elements);
            frame.total.payload = saturatingAdd(frame.total.payload, expansion[child].payload);
            break;
        case State::Unvisited:
            // Nothing is added to the total here: the child hands its own to this frame when it is
            // popped.
            if (!open(child))
                return false;
            break;
        }
    }
    return true;
}
