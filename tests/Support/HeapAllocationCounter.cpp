/*
 * Counts a thread's allocations by having the allocator report each one to noteAllocation, which
 * adds to per-thread totals while a counter lives. A counter stores the totals at its start and
 * reports the difference, so the totals are never reset and counters can be nested. Each counted
 * allocation is also sorted by its call stack, into those with a graphics library on it and those
 * without.
 */
#include "HeapAllocationCounter.h"

#include "AddressSanitizerBuild.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <cstddef>
#include <cstring>

namespace {

// The number of live counters on this thread, not a flag: the end of an inner one leaves the outer
// one counting.
thread_local int tCounting = 0;
thread_local bool tInHook = false;
thread_local long tAllocations = 0;
thread_local long tAllocationsOutside = 0;

// A driver frame deeper than this is not seen, and the allocation then counts as outside the
// driver.
constexpr int kFramesLookedAt = 32;

// Matches any part of the library's path, so "/dri/" covers whatever is loaded from such a
// directory.
bool isGraphicsDriver(const char* file)
{
    static const char* const kLibraries[] = {"/dri/",    "libgallium", "libGLX", "libGL.so", "libGLdispatch",
                                             "libglapi", "libLLVM",    "libX11", "libxcb"};
    for (const char* library : kLibraries)
        if (std::strstr(file, library))
            return true;
    return false;
}

bool calledFromGraphicsDriver()
{
    void* frames[kFramesLookedAt];
    const int depth = backtrace(frames, kFramesLookedAt);
    for (int index = 0; index < depth; ++index) {
        Dl_info info{};
        if (dladdr(frames[index], &info) && info.dli_fname && isGraphicsDriver(info.dli_fname))
            return true;
    }
    return false;
}

void noteAllocation()
{
    if (tCounting == 0 || tInHook)
        return;
    // The unwinder may allocate on its first use, which comes back here.
    tInHook = true;
    ++tAllocations;
    if (!calledFromGraphicsDriver())
        ++tAllocationsOutside;
    tInHook = false;
}

} // namespace

// Under AddressSanitizer the allocator is the sanitizer's: it is watched through its hooks, never replaced.
#ifdef ORVANTI_ADDRESS_SANITIZER

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                         void (*freeHook)(const volatile void*));

namespace {

void allocated(const volatile void*, size_t)
{
    noteAllocation();
}

void freed(const volatile void*) {}

void installHooks()
{
    // A static local, so the hooks are installed once, however many counters are made.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&allocated, &freed) != 0;
    (void)installed;
}

} // namespace

#else

extern "C" {
// The C library's own entry points. The functions below replace the public names and must forward
// to these, as calling malloc here would recurse.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

void* malloc(size_t size)
{
    noteAllocation();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size)
{
    noteAllocation();
    return __libc_calloc(count, size);
}

// Each call counts as one allocation, even when the block shrinks or stays in place.
void* realloc(void* pointer, size_t size)
{
    noteAllocation();
    return __libc_realloc(pointer, size);
}

void* memalign(size_t alignment, size_t size)
{
    noteAllocation();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size)
{
    noteAllocation();
    return __libc_memalign(alignment, size);
}
}

namespace {
// Nothing to install: the functions above are in place from the moment the program is linked.
void installHooks() {}
} // namespace

#endif

HeapAllocationCounter::HeapAllocationCounter() : mStart(tAllocations), mStartOutside(tAllocationsOutside)
{
    installHooks();
    // The unwinder loads and sets itself up on its first use: before counting starts.
    calledFromGraphicsDriver();
    ++tCounting;
}

HeapAllocationCounter::~HeapAllocationCounter()
{
    --tCounting;
}

long HeapAllocationCounter::count() const
{
    // If the total was 10 at the start and is 13 now, the result is 3.
    return tAllocations - mStart;
}

long HeapAllocationCounter::outsideGraphicsDriver() const
{
    return tAllocationsOutside - mStartOutside;
}
