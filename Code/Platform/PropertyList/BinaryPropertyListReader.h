#pragma once

#include "Platform/PropertyList/Value.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <optional>
#include <vector>

// Reads a binary property list straight into a Value, without libplist's node tree in between: a
// document's sprite tree is read several times faster and every repeated string (dictionary keys above
// all) is held once. For a list that BinaryPropertyListValidator accepts it gives exactly the Value that
// libplist's reading gives. It reads any bytes safely, within them and the validator's nesting, each
// object once, and tells whether the validator accepts what it read; what it gives for a list the
// validator refuses is thrown away. Containers of the same contents are read once and share it, as copies of
// a value do: the sprites of a document repeat the same faces, surfaces and curves, and a tree holding each
// of them apart takes many times the memory of the list, all of it in fresh pages. Dates beyond 32 bits
// of seconds, 16-byte integers, ASCII strings with a NUL or a byte above 0x7F and UTF-16 strings with a
// NUL or a surrogate are read as libplist reads them only by libplist: for a list holding any of them this
// answers none and the caller reads it with libplist.
class BinaryPropertyListReader
{
public:
    static std::optional<Value> read(const QByteArray& data);
    // As read(), and tells in `accepted` whether BinaryPropertyListValidator accepts the list: it holds the
    // same bounds while reading, so that a list read whole need not be walked again. False says only that
    // the validator must be asked: a list the reader leaves to libplist is never called accepted.
    static std::optional<Value> read(const QByteArray& data, bool* accepted);

private:
    explicit BinaryPropertyListReader(const QByteArray& data);

    // Where in mValues the value of object `index` stands (one place for a container and every equal one
    // read after it); kFailed when libplist must read the list.
    uint32_t readObject(uint64_t index);
    uint32_t readContainer(uint64_t index, uint64_t pos, uint8_t marker);
    // Adds the value read last, which expands to `payload` bytes of its own besides what its items do.
    uint32_t addValue(Value value, uint32_t payload);
    void addItemsExpansion(uint32_t container, uint64_t keys, size_t firstChild);
    bool withinBounds(uint32_t top, qsizetype listBytes) const;
    bool offsetsHold() const;
    uint32_t findEqualContainer(uint32_t shape, size_t firstChild, uint32_t hash) const;
    void rememberDistinct(uint32_t value, uint32_t hash, uint32_t shape, size_t firstChild);
    Value buildContainer(uint8_t marker, uint64_t count, size_t firstChild) const;
    bool readScalar(uint64_t pos, uint8_t marker, Value* out, uint32_t* payload) const;
    bool decodeString(uint64_t pos, uint8_t marker, QString* out, uint32_t* payload) const;
    uint64_t objectOffset(uint64_t index) const
    {
        return readBigEndian(mOffsetTable + index * static_cast<uint64_t>(mOffsetSize), mOffsetSize);
    }
    bool readCount(uint64_t* pos, uint8_t marker, uint64_t* count) const;
    bool holds(uint64_t pos, uint64_t bytes) const
    {
        return pos <= mOffsetTable && bytes <= mOffsetTable - pos;
    }
    // Every number read lies within the list before its 32-byte trailer, so the eight bytes from its start
    // do too: they are loaded whole and the number shifted out of them, with no branch on the width, which
    // is the same for every offset and every reference of a list.
    uint64_t readBigEndian(uint64_t pos, int width) const
    {
        return qFromBigEndian<quint64>(mBytes + pos) >> (64 - 8 * width);
    }
    uint64_t refAt(uint64_t pos, uint64_t i) const
    {
        return readBigEndian(pos + i * static_cast<uint64_t>(mRefSize), mRefSize);
    }
    uint8_t byteAt(uint64_t pos) const { return mBytes[pos]; }

    static constexpr uint32_t kUnread = ~uint32_t(0);
    static constexpr uint32_t kFailed = kUnread - 1;

    const unsigned char* mBytes;
    int mOffsetSize = 0;
    int mRefSize = 0;
    uint64_t mObjectCount = 0;
    uint64_t mTopObject = 0;
    uint64_t mOffsetTable = 0;
    bool mTrailerHolds = false;
    // Containers being read: as deep as the validator lets a list nest, and no deeper, so that a list
    // that holds itself ends the reading instead of the stack.
    int mOpenContainers = 0;
    // By object: the place of its value in mValues, or kUnread. Objects are fewer than the bytes of the
    // list, which the limits keep far below four billion.
    std::vector<uint32_t> mEqualTo;
    // The distinct values, in the order read: a key used in every dictionary is one shared QString, equal
    // containers one shared container. Most objects of a document's list are containers equal to one
    // before them, so this holds far fewer values than the list has objects, in memory filled as it grows.
    std::vector<Value> mValues;
    // By place in mValues, what the value expands to with every reference counted, as the validator counts
    // it: the values, and the bytes of strings and data. Saturated, far above the bounds.
    struct Expansion
    {
        uint32_t elements = 0;
        uint32_t payload = 0;
    };
    std::vector<Expansion> mExpansions;
    // Whether what was read so far keeps the validator's bounds that reading alone does not: dictionary
    // keys that are strings, and the validator's nesting, which is one level shallower than the reading's.
    bool mWithinValidatorBounds = true;
    // The distinct containers' places in mValues, by the hash of their contents (open addressing). Each
    // keeps its items' objects side by side in mDistinctItems, so that telling whether a container just read
    // equals it is one comparison of memory, not a walk through its references and what they stand for.
    struct Slot
    {
        uint32_t value = kUnread;
        uint32_t hash = 0;
        // The number of references, with kDictShape set for a dictionary.
        uint32_t shape = 0;
        uint32_t firstItem = 0;
    };
    static constexpr uint32_t kDictShape = uint32_t(1) << 31;
    std::vector<Slot> mDistinct;
    size_t mDistinctCount = 0;
    std::vector<uint32_t> mDistinctItems;
    // The containers being read, innermost last: the places in mValues of their items.
    std::vector<uint32_t> mChildren;
};
