#include "Platform/System/ParallelWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::vector<int> timesEachIndexRan(size_t count)
{
    std::vector<std::atomic<int>> runs(count);
    ParallelWork::forEachIndex(count, [&](size_t i) { ++runs[i]; });
    return std::vector<int>(runs.begin(), runs.end());
}

TEST(ParallelWorkTest, EveryPieceRunsOnceBeforeTheRunReturns)
{
    EXPECT_GE(ParallelWork::threadCount(), 2u);
    for (const size_t count : {size_t(0), size_t(1), size_t(2), size_t(5000)}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(timesEachIndexRan(count), std::vector<int>(count, 1));
    }
}

// Two pieces that each wait for the other to start can only finish on two threads at once.
TEST(ParallelWorkTest, PiecesRunOnTwoThreadsAtOnce)
{
    std::mutex mutex;
    std::condition_variable arrived;
    int started = 0;
    std::vector<bool> metTheOther(2, false);
    ParallelWork::forEachIndex(2, [&](size_t i) {
        std::unique_lock lock(mutex);
        ++started;
        arrived.notify_all();
        metTheOther[i] = arrived.wait_for(lock, std::chrono::seconds(30), [&] { return started == 2; });
    });
    EXPECT_EQ(metTheOther, std::vector<bool>(2, true));
}

// A piece that asks for a run of its own, and another thread asking for one meanwhile, are not held up by
// the run under way.
TEST(ParallelWorkTest, RunsAskedForDuringARunAllComplete)
{
    std::atomic<int> inner{0};
    std::vector<int> fromAnotherThread;
    std::future<void> other;
    ParallelWork::forEachIndex(8, [&](size_t i) {
        ParallelWork::forEachIndex(100, [&](size_t) { ++inner; });
        if (i == 0)
            other = std::async(std::launch::async, [&] { fromAnotherThread = timesEachIndexRan(300); });
    });
    other.get();
    EXPECT_EQ(inner, 800);
    EXPECT_EQ(fromAnotherThread, std::vector<int>(300, 1));
}

// Ending the threads waits for the run under way, which completes, and the next run starts them again.
TEST(ParallelWorkTest, EndingTheThreadsLetsTheRunUnderWayAndTheNextOneComplete)
{
    std::atomic<int> ran{0};
    std::future<void> ending;
    ParallelWork::forEachIndex(4, [&](size_t i) {
        if (i == 0)
            ending = std::async(std::launch::async, [] { ParallelWork::endThreads(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++ran;
    });
    ending.get();
    EXPECT_EQ(ran, 4);
    EXPECT_EQ(timesEachIndexRan(2000), std::vector<int>(2000, 1));
    ParallelWork::endThreads();
    ParallelWork::endThreads();
    EXPECT_EQ(timesEachIndexRan(3), std::vector<int>(3, 1));
}

} // namespace
