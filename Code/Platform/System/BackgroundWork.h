#pragma once

#include <functional>

// Work that must not hold up the user interface (decoding images from outside files) runs on a small pool
// of threads of its own. Two threads at most: a document naming many large files decodes them a few at a
// time, so their buffers never all exist at once.
class BackgroundWork
{
public:
    static constexpr int kMaxThreads = 2;

    // Queues the work; it runs on one of the pool's threads. Work must catch what it throws.
    static void run(std::function<void()> work);
    // Returns once every queued piece of work has run (at the program's end, and where a test needs the
    // results before it looks).
    static void waitUntilIdle();
};
