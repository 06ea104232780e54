#include "Platform/System/ParallelWork.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Set while a thread runs pieces, so that a piece asking for a run of its own runs it where it is instead
// of waiting for the run it is part of.
thread_local bool tRunningParallelPieces = false;

// One run's pieces and who is still at them; it lives on the stack of the thread that asked for the run.
struct ParallelRun
{
    const std::function<void(size_t)>& piece;
    const size_t count;
    std::atomic<size_t> next{0};
    // The kept threads that joined the run and have not left it (guarded by the pool's mutex).
    size_t helpers = 0;

    void takePieces()
    {
        tRunningParallelPieces = true;
        for (size_t i = next++; i < count; i = next++)
            piece(i);
        tRunningParallelPieces = false;
    }
};

class ParallelWorkPool
{
public:
    explicit ParallelWorkPool(size_t helpers)
    {
        for (size_t i = 0; i < helpers; ++i) {
            try {
                mThreads.emplace_back([this] { help(); });
            } catch (const std::system_error&) {
                // No more threads to be had: the run goes on with those started.
                break;
            }
        }
    }

    ~ParallelWorkPool()
    {
        {
            const std::lock_guard lock(mMutex);
            mStopping = true;
        }
        mWake.notify_all();
        for (std::thread& thread : mThreads)
            thread.join();
    }

    ParallelWorkPool(const ParallelWorkPool&) = delete;
    ParallelWorkPool& operator=(const ParallelWorkPool&) = delete;

    void run(size_t count, const std::function<void(size_t)>& piece)
    {
        ParallelRun run{piece, count};
        {
            const std::lock_guard lock(mMutex);
            mCurrent = &run;
            ++mGeneration;
        }
        mWake.notify_all();
        run.takePieces();
        // Every piece is taken; wait only for the threads still running one. A thread that had no core
        // until now finds no run and sleeps again.
        std::unique_lock lock(mMutex);
        mCurrent = nullptr;
        mDone.wait(lock, [&run] { return run.helpers == 0; });
    }

private:
    void help()
    {
        uint64_t seen = 0;
        std::unique_lock lock(mMutex);
        for (;;) {
            mWake.wait(lock, [&] { return mStopping || (mCurrent && mGeneration != seen); });
            if (mStopping)
                return;
            seen = mGeneration;
            ParallelRun& run = *mCurrent;
            ++run.helpers;
            lock.unlock();
            run.takePieces();
            lock.lock();
            if (--run.helpers == 0)
                mDone.notify_all();
        }
    }

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    ParallelRun* mCurrent = nullptr;
    uint64_t mGeneration = 0;
    bool mStopping = false;
    std::vector<std::thread> mThreads;
};

// One run at a time, and the pool is made and ended under the same lock, so no run finds it half gone.
std::mutex gParallelWorkRunMutex;
std::unique_ptr<ParallelWorkPool> gParallelWorkPool;

} // namespace

size_t ParallelWork::threadCount()
{
    const unsigned machine = std::max(2u, std::thread::hardware_concurrency());
    const int usable = QThread::idealThreadCount();
    return std::clamp<size_t>(size_t(std::max(usable, 1)), 2, machine);
}

void ParallelWork::forEachIndex(size_t count, const std::function<void(size_t)>& piece)
{
    if (count == 0)
        return;
    if (count == 1 || tRunningParallelPieces) {
        for (size_t i = 0; i < count; ++i)
            piece(i);
        return;
    }
    const std::lock_guard oneRunAtATime(gParallelWorkRunMutex);
    if (!gParallelWorkPool)
        gParallelWorkPool = std::make_unique<ParallelWorkPool>(threadCount() - 1);
    gParallelWorkPool->run(count, piece);
}

void ParallelWork::endThreads()
{
    const std::lock_guard afterTheCurrentRun(gParallelWorkRunMutex);
    gParallelWorkPool.reset();
}
