#pragma once

#include <cstdint>

// Bounds every property-list reader applies, because documents, sprite files and pasteboard data come
// from outside. They are far above what the program writes and low enough that a damaged or hostile
// input can neither exhaust memory nor overflow the stack of the recursive parts of libplist.
struct PropertyListLimits
{
    // Containers nested deeper than this are refused by readers and writers alike, so whatever is
    // written can be read back.
    static constexpr int maxDepth = 512;
    // Size of the encoded input.
    static constexpr int64_t maxInputBytes = 128 * 1024 * 1024;
    // Values in the decoded tree, dictionary keys included. A binary property list may reference one
    // object from many places; this counts every reference, so a small file cannot expand into a huge tree.
    static constexpr int64_t maxElements = 8 * 1024 * 1024;
    // Bytes of strings and data in the decoded tree, every reference counted.
    static constexpr int64_t maxPayloadBytes = 256 * 1024 * 1024;
};
