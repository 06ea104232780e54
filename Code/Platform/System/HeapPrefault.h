#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

// Makes the fresh pages a long piece of work is about to take from the heap present on a thread of its
// own, while the work goes on. The kernel clears a fresh page when it is first touched, and the thread
// that opened a document of thousands of sprites spent nearly half of its time so. The pages are the top
// of the heap, which the heap carves blocks from in order, made present from the bottom up; they are
// never written, so what the work stores there meanwhile stays as it stored it. The thread stops early
// when the scope ends, and does nothing where the system cannot make pages present without writing them.
class HeapPrefault
{
public:
    explicit HeapPrefault(size_t bytes);
    ~HeapPrefault();
    HeapPrefault(const HeapPrefault&) = delete;
    HeapPrefault& operator=(const HeapPrefault&) = delete;

    // Makes the pages of [first, first + bytes) present without changing a byte of them, a step of
    // `step` bytes at a time until `stop` is set. False where the system cannot.
    static bool makePresent(void* first, size_t bytes, size_t step, const std::atomic<bool>& stop);

    // Large pages: one step is one fault of the heap's advised pages.
    static constexpr size_t kStep = size_t(2) << 20;

private:
    std::atomic<bool> mStop{false};
    std::thread mThread;
};
