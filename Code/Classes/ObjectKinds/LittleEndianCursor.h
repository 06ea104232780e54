#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Reads little-endian numbers from a span of bytes, never past its end: a read that does not fit answers
// false and leaves the position where it was.
class LittleEndianCursor
{
public:
    explicit LittleEndianCursor(std::span<const uint8_t> bytes, size_t position = 0)
        : mBytes(bytes), mPosition(position)
    {
    }

    size_t position() const { return mPosition; }
    size_t remaining() const { return mPosition < mBytes.size() ? mBytes.size() - mPosition : 0; }
    bool skip(size_t count);
    bool readU8(uint8_t& value);
    bool readU16(uint16_t& value);
    bool readU32(uint32_t& value);
    bool readFloat(float& value);

private:
    std::span<const uint8_t> mBytes;
    size_t mPosition;
};
