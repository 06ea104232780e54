#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// TIFF's LZW, a strip at a time, as TIFF readers decode it: codes of 9 to 12 bits, most significant bit
// first, a clear code to start each strip and whenever the table fills, the code width growing as the
// encoder of the TIFF library grows it, an end code and the last bits padded to a whole byte.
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
    void putCode(uint32_t code);
    void emptyTable();
    // After a code is written and the entry it ends is added: a full table is cleared, else the width grows
    // when the next entry would not fit.
    void afterEntryAdded();

    // Each slot holds a key (a string's code and the byte after it) above the code of the longer string, in
    // 32 bits: the table stays within the processor's first cache, which every byte's lookup reads. An empty
    // slot is 0, which no entry is, its code being 258 or more.
    std::vector<uint32_t> mSlots;
    // For each code, the byte that followed its string last and the code of the longer string, as a slot
    // holds them; 0 where none did since the table was emptied.
    std::vector<uint32_t> mLastChild;
    uint8_t* mOut = nullptr;
    uint64_t mBits = 0;
    int mBitCount = 0;
    int mCodeBits = 0;
    uint32_t mNextCode = 0;
    uint32_t mPrefix = 0;
    bool mHasPrefix = false;
};
