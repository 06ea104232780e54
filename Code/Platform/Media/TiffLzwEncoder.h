#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// TIFF's LZW, a strip at a time, as TIFF readers decode it: codes of 9 to 12 bits, most significant bit
// first, a clear code to start each strip and whenever the table fills, the code width growing as the
// encoder of the TIFF library grows it, an end code and the last bits padded to a whole byte. The table
// lives as long as the encoder; a strip or a clear empties it by moving a generation count, not by clearing
// every slot.
class TiffLzwEncoder
{
public:
    TiffLzwEncoder();

    // The most bytes the codes of a strip of `bytes` bytes can take.
    static size_t mostBytes(size_t bytes);

    // Starts a strip whose codes are written from `out` on, which has room for mostBytes() of the strip.
    void start(uint8_t* out);
    void add(const uint8_t* bytes, size_t count);
    // Ends the strip; answers the end of its codes.
    uint8_t* finish();

private:
    struct Slot
    {
        uint32_t key = 0;
        uint16_t code = 0;
        uint16_t generation = 0;
    };

    void putCode(uint32_t code);
    void emptyTable();
    // After a code is written and the entry it ends is added: a full table is cleared, else the width grows
    // when the next entry would not fit.
    void afterEntryAdded();

    std::vector<Slot> mSlots;
    uint16_t mGeneration = 0;
    uint8_t* mOut = nullptr;
    uint64_t mBits = 0;
    int mBitCount = 0;
    int mCodeBits = 0;
    uint32_t mNextCode = 0;
    uint32_t mPrefix = 0;
    bool mHasPrefix = false;
};
