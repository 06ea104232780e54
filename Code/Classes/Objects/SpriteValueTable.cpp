/*
 * Stores a table of floats either as one entry in place or as the address of a heap block.
 * Construction from values and copying go through assign, which sizes the table with resize and
 * then copies the values in; moving hands over the two words and leaves an empty table behind. The
 * lowest tag bit decides which form is read, so an old block must be freed before the words are
 * overwritten.
 */
#include "Objects/SpriteValueTable.h"

#include <algorithm>
#include <cstring>
#include <utility>

SpriteValueTable::SpriteValueTable(std::initializer_list<float> values)
{
    assign(values.begin(), values.size());
}

SpriteValueTable::SpriteValueTable(const std::vector<float>& values)
{
    assign(values.data(), values.size());
}

SpriteValueTable::SpriteValueTable(const SpriteValueTable& other)
{
    assign(other.data(), other.size());
}

SpriteValueTable& SpriteValueTable::operator=(const SpriteValueTable& other)
{
    if (this != &other)
        assign(other.data(), other.size());
    return *this;
}

// The table moved from is left empty, never with a count of entries it no longer holds.
SpriteValueTable::SpriteValueTable(SpriteValueTable&& other) noexcept
    : mWords(std::exchange(other.mWords, kEmpty))
{
}

SpriteValueTable& SpriteValueTable::operator=(SpriteValueTable&& other) noexcept
{
    if (this != &other) {
        freeHeap();
        mWords = std::exchange(other.mWords, kEmpty);
    }
    return *this;
}

SpriteValueTable::~SpriteValueTable()
{
    freeHeap();
}

float* SpriteValueTable::heapBlock() const
{
    float* block = nullptr;
    std::memcpy(&block, &mWords, sizeof block);
    return block;
}

size_t SpriteValueTable::heapCount(const float* block)
{
    std::uint32_t count = 0;
    std::memcpy(&count, block, sizeof count);
    return count;
}

void SpriteValueTable::setInPlace(size_t count, float value)
{
    // Count 1 gives tag 3 and count 0 gives tag 1; the set lowest bit marks the in-place form.
    mWords.tag = static_cast<std::uint32_t>((count << 1) | 1u);
    mWords.one = value;
}

void SpriteValueTable::freeHeap()
{
    if (onHeap())
        delete[] heapBlock();
}

void SpriteValueTable::assign(const float* values, size_t count)
{
    // Emptying first spares resize from copying old entries, but it frees the block, so the values
    // must not point into this table.
    resize(0);
    resize(count);
    std::copy(values, values + count, data());
}

float SpriteValueTable::valueAtFrame(int frame) const
{
    const size_t count = size();
    if (count == 0)
        return 0.0f;
    // With three entries, frame -4 reads entry 0 and frame 7 reads entry 2.
    return data()[std::min(static_cast<size_t>(std::max(frame, 0)), count - 1)];
}

void SpriteValueTable::hold(float value)
{
    freeHeap();
    setInPlace(1, value);
}

void SpriteValueTable::resize(size_t count)
{
    const size_t held = size();
    if (count == held)
        return;
    const float first = held > 0 ? data()[0] : 0.0f;
    if (count <= 1) {
        freeHeap();
        setInPlace(count, count == 1 ? first : 0.0f);
        return;
    }
    // Growing from one entry to three allocates four zeroed floats: the count's bits, the old
    // entry and two zeros. If the allocation throws, the table is still unchanged.
    float* block = new float[count + 1]();
    const auto count32 = static_cast<std::uint32_t>(count);
    std::memcpy(block, &count32, sizeof count32);
    std::copy(begin(), begin() + std::min(held, count), block + 1);
    freeHeap();
    // Comes last, as the copy and freeHeap above still need the old words.
    std::memcpy(&mWords, &block, sizeof block);
}

bool SpriteValueTable::operator==(const SpriteValueTable& other) const
{
    return std::equal(begin(), end(), other.begin(), other.end());
}
