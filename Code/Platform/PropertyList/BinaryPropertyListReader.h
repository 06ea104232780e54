#pragma once

#include "Platform/PropertyList/Value.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Reads a binary property list straight into a Value, without libplist's node tree in between: a
// document's sprite tree is read several times faster and every repeated string (dictionary keys above
// all) is held once. It reads what BinaryPropertyListValidator accepted and gives exactly the Value that
// libplist's reading gives. Dates beyond 32 bits of seconds, 16-byte integers, ASCII strings with a NUL or
// a byte above 0x7F and UTF-16 strings with a NUL or a surrogate are read as libplist reads them only by
// libplist: for a list holding any of them this answers none and the caller reads it with libplist.
class BinaryPropertyListReader
{
public:
    // `data` must have passed BinaryPropertyListValidator::validate.
    static std::optional<Value> read(const QByteArray& data);

private:
    explicit BinaryPropertyListReader(const QByteArray& data);

    bool readObject(uint64_t index, Value* out);
    bool readScalar(uint64_t pos, uint8_t marker, Value* out) const;
    bool readString(uint64_t index, QString* out);
    bool decodeString(uint64_t pos, uint8_t marker, QString* out) const;
    uint64_t readCount(uint64_t* pos, uint8_t marker) const;
    uint64_t readBigEndian(uint64_t pos, int width) const;
    uint64_t refAt(uint64_t pos, uint64_t i) const;
    uint8_t byteAt(uint64_t pos) const { return mBytes[pos]; }

    const unsigned char* mBytes;
    int mOffsetSize = 0;
    int mRefSize = 0;
    uint64_t mObjectCount = 0;
    uint64_t mTopObject = 0;
    uint64_t mOffsetTable = 0;
    // Strings already read, by object: a key used in every dictionary is one shared QString.
    std::vector<QString> mStrings;
    std::vector<bool> mStringRead;
};
