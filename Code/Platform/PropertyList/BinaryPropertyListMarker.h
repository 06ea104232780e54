#pragma once

#include <cstdint>

// The high four bits of an object's first byte in a binary property list: the object's type.
enum BinaryPropertyListMarker : uint8_t
{
    SimpleMarker = 0x0,
    IntegerMarker = 0x1,
    RealMarker = 0x2,
    DateMarker = 0x3,
    DataMarker = 0x4,
    AsciiStringMarker = 0x5,
    Utf16StringMarker = 0x6,
    ArrayMarker = 0xA,
    DictMarker = 0xD,
};
