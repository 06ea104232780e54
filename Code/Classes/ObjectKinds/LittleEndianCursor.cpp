/*
 * Assembles numbers byte by byte, so the result depends neither on the host's byte order nor on
 * alignment, and checks the remaining length before touching the output or the position.
 */
#include "ObjectKinds/LittleEndianCursor.h"

#include <bit>
#include <cstring>

bool LittleEndianCursor::skip(size_t count)
{
    if (count > remaining())
        return false;
    mPosition += count;
    return true;
}

bool LittleEndianCursor::readU8(uint8_t& value)
{
    if (remaining() < 1)
        return false;
    value = mBytes[mPosition++];
    return true;
}

bool LittleEndianCursor::readU16(uint16_t& value)
{
    if (remaining() < 2)
        return false;
    value = static_cast<uint16_t>(mBytes[mPosition] | (mBytes[mPosition + 1] << 8));
    mPosition += 2;
    return true;
}

bool LittleEndianCursor::readU32(uint32_t& value)
{
    if (remaining() < 4)
        return false;
    value = 0;
    // The bytes 78 56 34 12 give 0x12345678. The cast comes before the shift because a byte
    // promoted to int could overflow when shifted by 24.
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(mBytes[mPosition + i]) << (8 * i);
    mPosition += 4;
    return true;
}

bool LittleEndianCursor::readFloat(float& value)
{
    uint32_t bits = 0;
    if (!readU32(bits))
        return false;
    value = std::bit_cast<float>(bits);
    return true;
}
