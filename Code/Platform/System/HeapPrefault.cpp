#include "Platform/System/HeapPrefault.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// The sanitizers' allocators keep their own heap: the C library's top is none of the work's.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapPrefaultOwnAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kHeapPrefaultOwnAllocator = true;
#else
constexpr bool kHeapPrefaultOwnAllocator = false;
#endif
#else
constexpr bool kHeapPrefaultOwnAllocator = false;
#endif

} // namespace

bool HeapPrefault::makePresent(void* first, size_t bytes, size_t step, const std::atomic<bool>& stop)
{
#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    auto at = reinterpret_cast<uintptr_t>(first) & ~(page - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(first) + bytes;
    // Each step starts on a page, as the advice asks.
    step = std::max<size_t>((step + page - 1) & ~(page - 1), page);
    while (at < end && !stop.load(std::memory_order_relaxed)) {
        const size_t length = std::min<uintptr_t>(step, end - at);
        // Pages already present are left as they are: only those never touched are cleared and mapped.
        if (madvise(reinterpret_cast<void*>(at), length, MADV_POPULATE_WRITE) != 0)
            return false;
        at += length;
    }
    return true;
#else
    (void)first;
    (void)bytes;
    (void)step;
    (void)stop;
    return false;
#endif
}

HeapPrefault::HeapPrefault(size_t bytes)
{
#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
    if (kHeapPrefaultOwnAllocator || bytes == 0)
        return;
    // The top chunk, never handed out since the heap grew: it ends at the break.
    const auto breakAt = reinterpret_cast<uintptr_t>(sbrk(0));
    const size_t top = mallinfo2().keepcost;
    if (breakAt == uintptr_t(-1) || top == 0 || top > breakAt)
        return;
    const uintptr_t first = breakAt - top;
    const size_t length = std::min(bytes, top);
    try {
        mThread = std::thread(
            [this, first, length] { makePresent(reinterpret_cast<void*>(first), length, kStep, mStop); });
    } catch (const std::system_error&) {
        // No thread to be had: the work touches its pages itself, as it always could.
    }
#else
    (void)bytes;
#endif
}

HeapPrefault::~HeapPrefault()
{
    mStop.store(true, std::memory_order_relaxed);
    if (mThread.joinable())
        mThread.join();
}
