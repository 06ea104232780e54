#include "Platform/System/ProcessHeap.h"

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

void ProcessHeap::prepare()
{
#if defined(__GLIBC__)
    // Fixed limits: by default they move with the blocks the heap sees freed, and a large block freed
    // early would send every later one to be mapped, and faulted in, afresh.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargestHeapBlock));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kReservedBytes));
    // A block taken with the reservation as padding grows the heap by all of it at once; freed, it stays.
    const auto start = reinterpret_cast<uintptr_t>(sbrk(0));
    mallopt(M_TOP_PAD, static_cast<int>(kReservedBytes));
    // Through a volatile pointer: a compiler may drop a block freed unused, and the growth with it.
    void* volatile block = std::malloc(size_t(1) << 20);
    std::free(block);
    mallopt(M_TOP_PAD, 128 * 1024);
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (start + page - 1) & ~(page - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#endif
}
