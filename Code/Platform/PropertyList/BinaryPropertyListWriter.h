#pragma once

#include "Platform/PropertyList/Value.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QtEndian>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

// Writes the binary property list ("bplist00") of a Value. libplist 2.2 has a writer, but it looks for
// repeated values in a hash table of fixed size, so its time grows with the square of the number of
// objects (seconds for a few megabytes). This one writes the same format in linear time: objects in
// depth-first order, the top object first, dictionary keys before their values, and every repeated
// string, number, date or data block stored once. A container that copies of a value share (the faces of
// an object, the slots of its faces) is stored once too and referred to from each of its places, as long
// as the tree the list expands to stays within what readers take for its size. The same Value always gives
// the same bytes. A document's list is megabytes of references made during a save, so each object goes
// into the result as it is made, with no table of objects and references beside it.
class BinaryPropertyListWriter
{
public:
    // The value must have passed PropertyListWriteCheck: it holds no null, only storable dates, and is
    // nested no deeper than the limit.
    static QByteArray write(const Value& value);

    // An object's index. Four bytes are enough: a value of four billion places would take hundreds of
    // gigabytes, and the objects never outnumber the places.
    using Ref = uint32_t;

    // Makes an item of the array written a part at a time.
    using ItemMaker = std::function<Value(size_t index)>;
    // Writes an item straight into the list, as the writing of the value ItemMaker makes for it would, with
    // no value made and let go (a document's curves are most of its objects); answers its object.
    using ItemWriter = std::function<Ref(BinaryPropertyListWriter& writer, size_t index)>;
    // Whether an item has a property-list form (PropertyListWriteCheck); false stops the writing.
    using ItemCheck = std::function<bool(const Value& item, size_t index)>;
    // The list of the dictionary `top` whose entry `itemsKey` is an array of `itemCount` items, each made
    // when its place comes and let go once written, so that a value too large to hold whole never is:
    // the same bytes as write() of the whole dictionary when no two items share a container. `top` holds the
    // key; the value there stands in for the array and is not written; it must have passed the check. An
    // item is checked only where its writing met what the writer cannot tell writable on its own (a null, a
    // date, a string other than plain ASCII, nesting at the limit): nearly every item of a document is
    // numbers, containers and plain strings. Empty when an item was refused.
    // With `writeItem`, each item is written by it, and made by `makeItem` only to be checked.
    static QByteArray writeWithItems(const Dict& top, const QString& itemsKey, size_t itemCount,
                                     const ItemMaker& makeItem, const ItemCheck& checkItem,
                                     const ItemWriter& writeItem = {});

    // What became of bytes offered to a spill: taken, or refused, which stops the writing.
    enum class SpillAnswer
    {
        Taken,
        Refused
    };
    // Offered the list's bytes from `offset` on, in order, once they are final.
    using Spill = std::function<SpillAnswer(uint64_t offset, QByteArrayView bytes)>;
    // writeWithItems() of a list handed on as it is made, so that a document's list is never held whole.
    // Once the list holds more objects than two-byte references reach, no byte written changes at the end;
    // from then on the items' bytes go to `spill` a batch at a time, and the rest of the list at its end.
    // Answers the bytes before the first that went to `spill`: the top dictionary and the array of items,
    // whose references are known last. A list that never grew so large is answered whole. Nothing when an
    // item was refused or `spill` refused bytes.
    static std::optional<QByteArray> writeWithItemsSpilling(const Dict& top, const QString& itemsKey,
                                                            size_t itemCount, const ItemMaker& makeItem,
                                                            const ItemCheck& checkItem, const Spill& spill,
                                                            const ItemWriter& writeItem = {});

    // What an ItemWriter writes with, in the order write() of the value would: a container first, then a
    // dictionary's keys, in their sorted order, then its values, each written where its place comes.
    struct Container
    {
        Ref object = 0;
        qsizetype nextRef = 0;
    };
    // A value written as write() writes it; it is held until the item is written.
    Ref writeValue(const Value& value);
    Ref writeString(const QString& string);
    // writeValue() of a number, with no value made: a document's curves are hundreds of thousands of them.
    Ref writeReal(double real) { return addNumber(Value::Type::Real, std::bit_cast<uint64_t>(real)); }
    Ref writeInteger(int64_t integer)
    {
        return addNumber(Value::Type::Integer, static_cast<uint64_t>(integer));
    }
    // Whether `levels` containers nested from here stay within the depth allowed: where they would not, the
    // part is to be written as a value, whose nesting past the limit the check refuses.
    bool nestsWithin(int levels) const;
    Container beginArray(size_t count);
    Container beginDict(size_t count);
    // The next reference of the container: a dictionary's keys, then its values.
    // Inline, as writeReal() and writeInteger(): a document's curves and surfaces call them millions of
    // times.
    void add(Container& container, Ref ref)
    {
        setRef(container.nextRef, ref);
        container.nextRef += sizeof(Ref);
    }
    Ref end(const Container& container)
    {
        --mDepth;
        return container.object;
    }
    Ref writeBool(bool value) { return addNumber(Value::Type::Bool, value ? 1 : 0); }
    // writeString() of the string `make` makes of four numbers (a rectangle's or a colour's), made only where
    // these numbers, bit for bit, are met first in the list: a document writes the same few thousands of
    // times over.
    using NumbersText = QString (*)(const std::array<double, 4>& numbers);
    Ref writeStringOf(NumbersText make, const std::array<double, 4>& numbers);
    // A dictionary whose values are written by `straight` where it answers an object, as values elsewhere.
    using StraightValue = std::function<std::optional<Ref>(const QString& key)>;
    Ref writeDict(const Dict& dict, const StraightValue& straight);

private:
    // A container written, by its object, and what its tree expands to in a reader: the references written
    // inside it, and the values added by the containers they share rather than copy.
    struct WrittenContainer
    {
        uint64_t first = 0;
        uint64_t refs = 0;
        uint64_t sharedExtra = 0;
    };

public:
    // A container written straight that stands in several places of the item, as the container that copies
    // of a value share: where its first place was written. Whoever writes the item holds one per such
    // container, for as long as the item is written.
    class SharedPlace
    {
        friend class BinaryPropertyListWriter;
        std::optional<WrittenContainer> mWritten;
    };
    // Each place of such a container, written by `write` as write() writes a place of a shared value: the
    // object of the first place, or the container again where referring to it would make the list expand
    // past what a reader allows.
    Ref writeShared(SharedPlace& place, const std::function<Ref()>& write);

private:
    // What writing a value makes at the least: its references, and an object per container.
    struct Size
    {
        size_t refs = 0;
        size_t containers = 0;
    };

    struct Items
    {
        const QString* key = nullptr;
        size_t count = 0;
        const ItemMaker* make = nullptr;
        const ItemCheck* check = nullptr;
        const ItemWriter* write = nullptr;
    };

    static Size sizeOf(const Value& value);
    void start(Size size);
    bool writeTopWithItems(const Dict& top, const Items& items);
    static void addSizeOf(const Value& value, Size& size, QSet<const void*>& counted);
    Ref flatten(const Value& value);
    Ref flattenContainer(const Value& value);
    // The object of a container met again, counting what the place adds, where referring to it keeps the
    // list readable.
    std::optional<Ref> referToWritten(const WrittenContainer& written);
    void flattenDict(const Dict& dict, qsizetype at, const Items& items);
    Ref flattenItems(const Items& items);
    bool writeItem(const Items& items, size_t index, qsizetype at);
    void reserveForItemsAhead(size_t written, size_t count, qsizetype itemsStart, size_t itemsFirstObject);
    bool spillWritten(qsizetype itemsEnd);
    // The size of the list so far, bytes handed on included.
    uint64_t size() const { return static_cast<uint64_t>(mOut.size()) + mSpilled; }
    // A new container object of `count` entries (a dictionary's are pairs) with room for its references;
    // answers where its first reference goes.
    qsizetype beginContainer(uint8_t marker, uint64_t count, uint64_t refs);
    void setRef(qsizetype at, Ref ref)
    {
        const Ref bigEndian = qToBigEndian(ref);
        std::memcpy(mOut.data() + at, &bigEndian, sizeof(Ref));
    }
    bool staysReadableSharing(const WrittenContainer& written) const;
    // A scalar's index in the table of distinct scalars, by its encoded bytes, kept from `at` in
    // mScalarBytes.
    struct ScalarSlot
    {
        uint32_t hash = 0;
        uint32_t size = 0;
        Ref ref = kNoObject;
        uint64_t at = 0;
    };
    static constexpr Ref kNoObject = ~Ref(0);
    static constexpr size_t kFirstScalarSlots = 1024;

    // A number's or a bool's index, found by its kind and 64 bits: these are most of a document's objects,
    // and their bits tell them apart exactly as their bytes would, with nothing encoded to find them.
    struct NumberSlot
    {
        uint64_t bits = 0;
        Ref ref = kNoObject;
        uint32_t kind = 0;
    };
    static constexpr size_t kFirstNumberSlots = 1024;

    Ref addNumber(Value::Type type, uint64_t bits);
    Ref findNumber(Value::Type type, uint64_t bits);
    Ref newSmallNumber(Value::Type type, uint64_t bits);
    void growNumberSlots();
    Ref addScalar(QByteArrayView encoded);
    ScalarSlot* findScalarSlot(QByteArrayView encoded, uint32_t hash);
    void growScalarSlots();
    Ref addString(const QString& string);
    Ref addOtherScalar(const Value& value);
    uint64_t objectEnd(uint64_t index) const;
    void narrowRefs(int refWidth);
    QByteArray finish();

    // The list as it is made: the header, then every object in the order of its index, the moment it is
    // made. A container's references take four bytes until the end, where they are narrowed in place to
    // the width the number of objects asks for; then the offset table and the trailer follow. Nothing
    // but the list itself and one offset per object is held, and the list is the result.
    // Handed on to a spill, the bytes from mHeld to mHeld + mSpilled have left mOut: an object written
    // after them stands mSpilled bytes further in the list than in mOut. Offsets count in the list.
    QByteArray mOut;
    std::vector<uint64_t> mOffsets;
    const Spill* mSpill = nullptr;
    static constexpr qsizetype kSpillBatchBytes = qsizetype(1) << 20;
    qsizetype mHeld = 0;
    uint64_t mSpilled = 0;
    bool mSpillRefused = false;
    // The distinct scalars, found by their bytes, which are kept apart from the list (whose bytes may have
    // been handed on): open addressing, at most half full.
    std::vector<ScalarSlot> mScalarSlots;
    QByteArray mScalarBytes;
    size_t mScalarCount = 0;
    // Numbers and bools apart from the other scalars, open addressing at most half full as well.
    std::vector<NumberSlot> mNumberSlots;
    size_t mNumberCount = 0;
    QByteArray mScratch;
    // Strings by their character buffer: the keys of every dictionary mostly share a few buffers, so they
    // are found without encoding them again. Only constant strings are kept (a key made afresh for each
    // dictionary has a buffer of its own), in open addressing at most half full. Each string is held in
    // mIndexedStringsHeld, so that its buffer is not let go with an item written a part at a time and taken
    // by another string.
    // Only plain ASCII strings are kept, which need no check.
    struct IndexedString
    {
        const QChar* data = nullptr;
        qsizetype size = 0;
        Ref ref = kNoObject;
    };
    static constexpr size_t kFirstIndexedStrings = 256;
    IndexedString* findIndexedString(const QChar* data, qsizetype size);
    void growStringIndex();
    std::vector<IndexedString> mStringIndex;
    std::vector<QString> mIndexedStringsHeld;
    // The numbers last found, one for each place their bits lead to (addNumber).
    static constexpr int kRecentNumberBits = 12;
    std::vector<NumberSlot> mRecentNumbers;
    // The objects of the integers and bools (at [1]) below kSmallNumbers, or kNoObject.
    static constexpr uint64_t kSmallNumbers = 64;
    std::array<std::array<Ref, kSmallNumbers>, 2> mSmallNumbers{};
    // The strings writeStringOf() made, by their maker and numbers, and whether the item they were first
    // written in had them checked.
    struct MadeStringKey
    {
        NumbersText make = nullptr;
        std::array<uint64_t, 4> bits{};
        bool operator==(const MadeStringKey& other) const = default;
        friend size_t qHash(const MadeStringKey& key, size_t seed)
        {
            return qHashMulti(seed, reinterpret_cast<quintptr>(key.make), key.bits[0], key.bits[1],
                              key.bits[2], key.bits[3]);
        }
    };
    struct MadeString
    {
        Ref ref = kNoObject;
        bool needsCheck = false;
    };
    QHash<MadeStringKey, MadeString> mMadeStrings;
    // Shared containers already written, by their address: copies of a value share theirs (the faces of
    // an object, the slots of a face). A place met again refers to the object of the first place; where
    // that would make the list expand past what a reader allows for its bytes, the place is written again
    // (scalars are still stored once). Forgotten with each item written a part at a time, whose containers
    // are let go.
    QHash<const void*, WrittenContainer> mWritten;
    // The values an ItemWriter had written, held while their item is: a container let go with its address
    // taken by another would be found in mWritten.
    std::vector<Value> mItemValues;
    // What the list expands to in a reader so far: one value for the top, one for each reference written,
    // and what each container shared rather than copied adds beyond its one reference.
    uint64_t mRefsWritten = 0;
    uint64_t mSharedExtra = 0;
    bool mItemMissing = false;
    // The depth of the value being written, and whether the item being written met something that only the
    // check can tell writable.
    int mDepth = 0;
    bool mItemNeedsCheck = false;
};

// Found without leaving the caller: most of a document's objects are numbers met before.
inline BinaryPropertyListWriter::Ref BinaryPropertyListWriter::addNumber(Value::Type type, uint64_t bits)
{
    // Small counts, kinds and flags are most of a document's integers: found by their value alone.
    if ((type == Value::Type::Integer || type == Value::Type::Bool) && bits < kSmallNumbers) {
        Ref& ref = mSmallNumbers[type == Value::Type::Bool][bits];
        if (ref == kNoObject)
            ref = newSmallNumber(type, bits);
        return ref;
    }
    const auto kind = static_cast<uint32_t>(type);
    // The numbers met lately stand in a small table of one place each, found without probing: a
    // document's curves use the same few hundred numbers sprite after sprite.
    NumberSlot& recent =
        mRecentNumbers[((bits ^ (uint64_t(kind) << 59)) * 0x9E3779B97F4A7C15ull) >> (64 - kRecentNumberBits)];
    if (recent.ref != kNoObject && recent.bits == bits && recent.kind == kind)
        return recent.ref;
    recent = NumberSlot{bits, findNumber(type, bits), kind};
    return recent.ref;
}
