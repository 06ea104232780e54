#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <vector>

// One parameter's values by sprite-local frame. Most of a sprite's parameters keep one value over the
// whole sprite, so a table of one entry holds it in place and only a table of several entries takes heap
// memory: a sprite has 76 tables, and a vector each with one small allocation was about 6 KB per sprite.
// A table takes 8 bytes, half what a count, an entry in place and a pointer took: the entry held in place
// and a tag, or the address of a block holding the count and the entries.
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
    ~SpriteValueTable();

    bool empty() const { return size() == 0; }
    size_t size() const { return onHeap() ? heapCount(heapBlock()) : mWords.tag >> 1; }
    // The entries held without reallocating: the one in place until the table grows past it.
    size_t capacity() const { return onHeap() ? size() : 1; }

    float* data() { return onHeap() ? heapBlock() + 1 : &mWords.one; }
    const float* data() const { return onHeap() ? heapBlock() + 1 : &mWords.one; }
    float* begin() { return data(); }
    float* end() { return data() + size(); }
    const float* begin() const { return data(); }
    const float* end() const { return data() + size(); }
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
    // In place, `tag` is twice the count (0 or 1) plus one and `one` the entry. On the heap, both words
    // together hold the block's address, copied in as bytes: the block is aligned, and the tag word holds
    // the address's lowest bits on a little-endian machine, so its lowest bit is clear. The block's first
    // float holds the count's bits, the entries follow it.
    static_assert(std::endian::native == std::endian::little);
    struct Words
    {
        std::uint32_t tag;
        float one;
    };
    static_assert(sizeof(Words) == sizeof(float*) && std::is_trivial_v<Words>);
    static constexpr Words kEmpty{1, 0.0f};

    bool onHeap() const { return (mWords.tag & 1u) == 0; }
    float* heapBlock() const;
    static size_t heapCount(const float* block);
    void setInPlace(size_t count, float value);
    // Frees the heap block, if any; the words are left for the caller to set.
    void freeHeap();
    void assign(const float* values, size_t count);

    Words mWords = kEmpty;
};
