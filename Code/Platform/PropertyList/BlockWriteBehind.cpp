/*
 * Passes batches from the adding thread to run() through a queue, with one mutex over the queue,
 * spare buffers and flags. One condition variable signals every change both ways. Copying and
 * consuming happen with the lock released, so neither holds up the other.
 */
#include "Platform/PropertyList/BlockWriteBehind.h"

#include <cstring>
#include <new>
#include <system_error>
#include <utility>

BlockWriteBehind::BlockWriteBehind(Consumer consumer) : mConsumer(std::move(consumer)) {}

BlockWriteBehind::~BlockWriteBehind()
{
    drain();
}

bool BlockWriteBehind::add(uint64_t offset, QByteArrayView bytes)
{
    std::unique_lock<std::mutex> lock(mMutex);
    if (mRefused || mStopping)
        return false;
    if (!mNoThread && !mThread.joinable()) {
        try {
            mThread = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            mNoThread = true;
        }
    }
    if (mNoThread) {
        lock.unlock();
        const bool taken = mConsumer(offset, bytes);
        lock.lock();
        mRefused = !taken;
        return taken;
    }
    // run() takes a batch off the queue before consuming it: with batch 1 in the consumer and 2
    // and 3 waiting, adding batch 4 waits here.
    mChanged.wait(lock, [this] { return mWaiting.size() < kMostWaiting || mRefused; });
    if (mRefused)
        return false;
    QByteArray buffer;
    if (!mSpare.empty()) {
        buffer = std::move(mSpare.back());
        mSpare.pop_back();
    }
    // The buffer is in neither mSpare nor mWaiting now, so only this call reaches it. Batch order
    // relies on a single adding thread, since another could queue during the copy.
    lock.unlock();
    buffer.resize(bytes.size());
    std::memcpy(buffer.data(), bytes.data(), static_cast<size_t>(bytes.size()));
    lock.lock();
    mWaiting.push_back(Batch{offset, std::move(buffer)});
    mChanged.notify_all();
    return true;
}

bool BlockWriteBehind::drain()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
    }
    mChanged.notify_all();
    // A second call, as from the destructor, finds nothing to join and gives the same answer.
    if (mThread.joinable())
        mThread.join();
    std::lock_guard<std::mutex> lock(mMutex);
    return !mRefused;
}

// Batches after one refused are let go unconsumed: the writing has stopped.
void BlockWriteBehind::run()
{
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        mChanged.wait(lock, [this] { return !mWaiting.empty() || mStopping; });
        // Tested instead of mStopping, so that batches queued before the stop are still consumed.
        if (mWaiting.empty())
            return;
        Batch batch = std::move(mWaiting.front());
        mWaiting.pop_front();
        const bool consume = !mRefused;
        lock.unlock();
        bool taken = !consume;
        // Memory running out while a batch is encoded fails the writing, and the file stays as it was: an
        // exception leaving this thread would end the program.
        try {
            taken = taken || mConsumer(batch.offset, batch.bytes);
        } catch (const std::bad_alloc&) {
            taken = false;
        }
        lock.lock();
        mRefused = mRefused || !taken;
        mSpare.push_back(std::move(batch.bytes));
        mChanged.notify_all();
    }
}
