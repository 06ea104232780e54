#pragma once

#include <cstddef>

// How the program's heap takes memory from the system. A first touch of a fresh page costs a fault, which
// on virtual machines runs to tens of microseconds, and opening, saving and building meshes touch tens of
// megabytes. The heap keeps what is freed for its next use instead of handing it back and mapping it anew,
// and its room is reserved ahead and asked to be backed by large pages, so that two megabytes cost one
// fault, not hundreds. The reservation is address space only: a page counts as memory once it is touched.
class ProcessHeap
{
public:
    // Once, at the start of the process, before documents are read. Does nothing where the C library
    // offers no such settings (and under sanitizers, whose allocators ignore them).
    static void prepare();

    // Address space reserved for the heap at start; the heap grows past it as it always does.
    static constexpr size_t kReservedBytes = size_t(512) << 20;
    // Blocks up to this size come from the heap, and their pages are reused; larger ones are mapped alone.
    static constexpr size_t kLargestHeapBlock = size_t(32) << 20;
};
