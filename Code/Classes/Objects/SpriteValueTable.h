#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

// One parameter's values by sprite-local frame. Most of a sprite's parameters keep one value over the
// whole sprite, so a table of one entry holds it in place and only a table of several entries takes heap
// memory: a sprite has 76 tables, and a vector each with one small allocation was about 6 KB per sprite.
class SpriteValueTable
{
public:
    SpriteValueTable() = default;
    SpriteValueTable(std::initializer_list<float> values);
    SpriteValueTable(const std::vector<float>& values);
    SpriteValueTable(const SpriteValueTable& other);
    SpriteValueTable(SpriteValueTable&& other) noexcept;
    SpriteValueTable& operator=(const SpriteValueTable& other);
    SpriteValueTable& operator=(SpriteValueTable&& other) noexcept;

    bool empty() const { return mCount == 0; }
    size_t size() const { return mCount; }
    // The entries held without reallocating: the one in place until the table grows past it.
    size_t capacity() const { return mCount > 1 ? mCount : 1; }

    float* data() { return mCount > 1 ? mMany.get() : &mOne; }
    const float* data() const { return mCount > 1 ? mMany.get() : &mOne; }
    float* begin() { return data(); }
    float* end() { return data() + mCount; }
    const float* begin() const { return data(); }
    const float* end() const { return data() + mCount; }
    float front() const { return data()[0]; }
    float& operator[](size_t index) { return data()[index]; }
    const float& operator[](size_t index) const { return data()[index]; }

    // The value at `frame`, held at the table's ends; 0 for an empty table.
    float valueAtFrame(int frame) const;

    // The table becomes exactly one entry, giving back any heap memory.
    void hold(float value);
    // As std::vector::resize: entries kept up to the new size, new ones 0.
    void resize(size_t count);

    bool operator==(const SpriteValueTable& other) const;

private:
    void assign(const float* values, size_t count);

    std::unique_ptr<float[]> mMany;
    std::uint32_t mCount = 0;
    float mOne = 0.0f;
};
