#pragma once

#include "Platform/PropertyList/Value.h"

#include <QByteArray>
#include <QHash>
#include <QPair>

#include <cstdint>
#include <vector>

// Writes the binary property list ("bplist00") of a Value. libplist 2.2 has a writer, but it looks for
// repeated values in a hash table of fixed size, so its time grows with the square of the number of
// objects (seconds for a few megabytes). This one writes the same format in linear time: objects in
// depth-first order, the top object first, dictionary keys before their values, and every repeated
// string, number, date or data block stored once. The same Value always gives the same bytes.
class BinaryPropertyListWriter
{
public:
    // The value must have passed PropertyListWriteCheck: it holds no null, only storable dates, and is
    // nested no deeper than the limit.
    static QByteArray write(const Value& value);

private:
    struct Object
    {
        QByteArray scalar;           // the whole encoded object, for anything but a container
        uint64_t firstRef = 0;       // containers: their references in mRefs (arrays: items; dictionaries:
        uint64_t refCount = 0;       // keys, then values)
        uint8_t containerMarker = 0; // 0xA0 array, 0xD0 dictionary, 0 for a scalar
    };
    // The objects one container and everything inside it were given: [first, end).
    struct ObjectSpan
    {
        uint64_t first = 0;
        uint64_t end = 0;
    };

    // What writing a value makes at the least: its references, and an object per container.
    struct Size
    {
        size_t refs = 0;
        size_t containers = 0;
    };

    static Size sizeOf(const Value& value);
    static void addSizeOf(const Value& value, Size& size);
    uint64_t flatten(const Value& value);
    uint64_t flattenContainer(const Value& value);
    void repeatContainer(ObjectSpan span);
    uint64_t addScalar(QByteArray&& encoded);
    uint64_t addString(const QString& string);
    uint64_t addOtherScalar(const Value& value);
    QByteArray encode() const;
    static uint64_t containerCount(const Object& object);

    std::vector<Object> mObjects;
    std::vector<uint64_t> mRefs;
    // References of the containers being flattened, innermost last.
    std::vector<uint64_t> mPending;
    QHash<QByteArray, uint64_t> mScalarIndex;
    QByteArray mScratch;
    // Strings by their character buffer: the keys of every dictionary mostly share a few buffers, so they
    // are found without encoding them again. The strings all live in the value being written.
    QHash<QPair<const QChar*, qsizetype>, uint64_t> mStringIndex;
    // Containers already written, by their address: copies of a value share theirs (the faces of an
    // object, the slots of a face). Each place of a shared one still gets objects of its own for it and
    // the containers inside it, as every place always has; its scalars are stored once, so they are the
    // objects the first place refers to. The objects are copied from the first place, not walked again.
    QHash<const void*, ObjectSpan> mWritten;
    // For repeatContainer: the new index of each container of the span repeated, by its place in it.
    std::vector<uint64_t> mRenumbered;
};
