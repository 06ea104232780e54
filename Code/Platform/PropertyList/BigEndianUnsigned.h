#pragma once

#include <cstdint>

// An unsigned number of `width` bytes (1 to 8), most significant first, as binary property lists store
// counts, offsets and references. Offsets and references are read for every object checked, and are one to
// four bytes wide in any list of a document's size: those widths are read whole.
inline uint64_t readBigEndianUnsigned(const unsigned char* bytes, int width)
{
    switch (width) {
    case 1:
        return bytes[0];
    case 2:
        return (uint64_t(bytes[0]) << 8) | bytes[1];
    case 3:
        return (uint64_t(bytes[0]) << 16) | (uint64_t(bytes[1]) << 8) | bytes[2];
    case 4:
        return (uint64_t(bytes[0]) << 24) | (uint64_t(bytes[1]) << 16) | (uint64_t(bytes[2]) << 8) | bytes[3];
    default:
        break;
    }
    uint64_t value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | bytes[i];
    return value;
}
