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
    // Size of the encoded input: a document of 10,000 textured objects writes about 125 MB.
    static constexpr int64_t maxInputBytes = 512 * 1024 * 1024;
    // Values in the decoded tree, dictionary keys included: a document writes about 900 for each object.
    static constexpr int64_t maxElements = 64 * 1024 * 1024;
    // A binary property list may reference one object from many places, and every reference counts, so a
    // small file could expand into a huge tree. Its tree may hold this many values plus one for each byte
    // of the list: what the program writes takes about ten bytes a value, and memory stays in proportion to
    // the input.
    static constexpr int64_t sharedExpansionAllowance = 8 * 1024 * 1024;
    static constexpr int64_t maxElementsOfBinary(int64_t binaryBytes)
    {
        return binaryBytes < maxElements - sharedExpansionAllowance ? sharedExpansionAllowance + binaryBytes
                                                                    : maxElements;
    }
    // Bytes of strings and data in the decoded tree, every reference counted.
    static constexpr int64_t maxPayloadBytes = 512 * 1024 * 1024;
};
