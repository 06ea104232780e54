#include "Platform/Media/TiffLzwEncoder.h"

#include <algorithm>

namespace {

constexpr uint32_t kClearCode = 256;
constexpr uint32_t kEndCode = 257;
constexpr uint32_t kFirstCode = 258;
constexpr int kFewestBits = 9;
constexpr int kMostBits = 12;
// The TIFF library clears the table once its next entry would be 4094, one before the last 12-bit code.
constexpr uint32_t kClearAt = (1u << kMostBits) - 2;
// Twice the entries a table can hold, so that a probe mostly finds its slot at once.
constexpr size_t kSlotBits = 13;
constexpr size_t kSlots = size_t(1) << kSlotBits;
constexpr int kCodeBitsInSlot = 12;
constexpr uint32_t kCodeInSlot = (1u << kCodeBitsInSlot) - 1;

uint32_t slotOf(uint32_t key)
{
    return (key * 0x9E3779B1u) >> (32 - kSlotBits);
}

} // namespace

TiffLzwEncoder::TiffLzwEncoder() : mSlots(kSlots), mLastChild(size_t(1) << kMostBits) {}

size_t TiffLzwEncoder::mostBytes(size_t bytes)
{
    // A code for every byte at most, a clear code for every table's worth, the first and last clears, the
    // last code and the end code, each of at most 12 bits, and a byte of padding.
    const size_t codes = bytes + bytes / (kClearAt - kFirstCode) + 4;
    return (codes * kMostBits + 7) / 8 + 1;
}

void TiffLzwEncoder::start(uint8_t* out)
{
    mOut = out;
    mBits = 0;
    mBitCount = 0;
    mHasPrefix = false;
    emptyTable();
}

// A table fills after about four thousand codes, which take kilobytes of input: clearing its 32 KB costs
// little beside them.
void TiffLzwEncoder::emptyTable()
{
    std::fill(mSlots.begin(), mSlots.end(), 0);
    std::fill(mLastChild.begin(), mLastChild.end(), 0);
    mCodeBits = kFewestBits;
    mNextCode = kFirstCode;
}

// A byte that extends the string found so far costs one probe, most often of one slot, with the string's
// code kept in a register; only a new entry goes through the members. A picture's even areas repeat the same
// strings, whose next byte is most often the one that followed them last time: that step is taken from the
// string's own slot of `mLastChild`, without a probe.
void TiffLzwEncoder::add(const uint8_t* bytes, size_t count)
{
    if (count == 0)
        return;
    if (!mHasPrefix) {
        putCode(kClearCode);
        mPrefix = *bytes++;
        --count;
        mHasPrefix = true;
    }
    uint32_t* const slots = mSlots.data();
    uint32_t* const lastChild = mLastChild.data();
    uint32_t prefix = mPrefix;
    for (const uint8_t* const end = bytes + count; bytes != end; ++bytes) {
        const uint32_t byte = *bytes;
        const uint32_t last = lastChild[prefix];
        if (last != 0 && (last >> kCodeBitsInSlot) == byte) {
            prefix = last & kCodeInSlot;
            continue;
        }
        const uint32_t key = (prefix << 8) | byte;
        uint32_t at = slotOf(key);
        while (slots[at] != 0 && (slots[at] >> kCodeBitsInSlot) != key)
            at = (at + 1) & (kSlots - 1);
        if (slots[at] != 0) {
            lastChild[prefix] = (byte << kCodeBitsInSlot) | (slots[at] & kCodeInSlot);
            prefix = slots[at] & kCodeInSlot;
            continue;
        }
        putCode(prefix);
        lastChild[prefix] = (byte << kCodeBitsInSlot) | mNextCode;
        slots[at] = (key << kCodeBitsInSlot) | mNextCode++;
        prefix = byte;
        afterEntryAdded();
    }
    mPrefix = prefix;
}

void TiffLzwEncoder::afterEntryAdded()
{
    if (mNextCode == kClearAt) {
        putCode(kClearCode);
        emptyTable();
    } else if (mNextCode > (1u << mCodeBits) - 1) {
        ++mCodeBits;
    }
}

uint8_t* TiffLzwEncoder::finish()
{
    if (mHasPrefix) {
        putCode(mPrefix);
        // The reader adds an entry for the last code too, and reads the end code at the width that leaves:
        // the table is cleared or widened as for any entry.
        ++mNextCode;
        afterEntryAdded();
        mHasPrefix = false;
    }
    putCode(kEndCode);
    while (mBitCount >= 8) {
        mBitCount -= 8;
        *mOut++ = static_cast<uint8_t>(mBits >> mBitCount);
    }
    if (mBitCount > 0)
        *mOut++ = static_cast<uint8_t>(mBits << (8 - mBitCount));
    mBitCount = 0;
    return mOut;
}

void TiffLzwEncoder::putCode(uint32_t code)
{
    mBits = (mBits << mCodeBits) | code;
    mBitCount += mCodeBits;
    if (mBitCount >= 32) {
        mBitCount -= 32;
        const auto word = static_cast<uint32_t>(mBits >> mBitCount);
        mOut[0] = static_cast<uint8_t>(word >> 24);
        mOut[1] = static_cast<uint8_t>(word >> 16);
        mOut[2] = static_cast<uint8_t>(word >> 8);
        mOut[3] = static_cast<uint8_t>(word);
        mOut += 4;
    }
}
