#include "Objects/SpriteValueTable.h"

#include <algorithm>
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
    : mMany(std::move(other.mMany)), mCount(std::exchange(other.mCount, 0)), mOne(other.mOne)
{
}

SpriteValueTable& SpriteValueTable::operator=(SpriteValueTable&& other) noexcept
{
    if (this != &other) {
        mMany = std::move(other.mMany);
        mCount = std::exchange(other.mCount, 0);
        mOne = other.mOne;
    }
    return *this;
}

void SpriteValueTable::assign(const float* values, size_t count)
{
    resize(0);
    resize(count);
    std::copy(values, values + count, data());
}

float SpriteValueTable::valueAtFrame(int frame) const
{
    if (mCount == 0)
        return 0.0f;
    return data()[std::min(static_cast<size_t>(std::max(frame, 0)), size_t(mCount) - 1)];
}

void SpriteValueTable::hold(float value)
{
    mMany.reset();
    mCount = 1;
    mOne = value;
}

void SpriteValueTable::resize(size_t count)
{
    if (count == mCount)
        return;
    const float first = mCount > 0 ? data()[0] : 0.0f;
    if (count <= 1) {
        mMany.reset();
        mOne = count == 1 ? first : 0.0f;
    } else {
        std::unique_ptr<float[]> many(new float[count]());
        std::copy(begin(), begin() + std::min(size_t(mCount), count), many.get());
        mMany = std::move(many);
    }
    mCount = static_cast<std::uint32_t>(count);
}

bool SpriteValueTable::operator==(const SpriteValueTable& other) const
{
    return std::equal(begin(), end(), other.begin(), other.end());
}
