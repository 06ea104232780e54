/*
 * Passes elements between two threads in batches, with mMutex guarding the waiting list and
 * mTaking the order of delivery. push wakes the other thread at 16 waiting elements and empties
 * the list itself at 1024, while finish releases the last, partial batch.
 */
#include "PathsAndText/SVGStartElementQueue.h"

#include <utility>

void SVGStartElementQueue::push(Element element)
{
    bool full = false;
    {
        const std::lock_guard lock(mMutex);
        mWaiting.push_back(std::move(element));
        full = mWaiting.size() >= kMostWaiting;
        if (mWaiting.size() == kWakeEvery)
            mArrived.notify_one();
    }
    // Called after mMutex is released, since takeWaiting locks it again and a std::mutex is not
    // recursive.
    if (full)
        takeWaiting();
}

void SVGStartElementQueue::finish()
{
    {
        const std::lock_guard lock(mMutex);
        mFinished = true;
    }
    mArrived.notify_one();
}

void SVGStartElementQueue::takeUntilFinished()
{
    std::unique_lock lock(mMutex);
    for (;;) {
        mArrived.wait(lock, [this] { return mFinished || mWaiting.size() >= kWakeEvery; });
        // Nothing is pushed after finish(), so the batch taken once it is seen is the last.
        const bool last = mFinished;
        lock.unlock();
        takeWaiting();
        if (last)
            return;
        lock.lock();
    }
}

void SVGStartElementQueue::takeWaiting()
{
    // Taken before mMutex and held through the loop; the swap below lets the taker run without
    // blocking additions to the list.
    const std::lock_guard taking(mTaking);
    std::vector<Element> batch;
    {
        const std::lock_guard lock(mMutex);
        batch.swap(mWaiting);
    }
    for (const Element& element : batch) {
        if (stopped())
            return;
        if (!mTaker(element))
            mStopped.store(true, std::memory_order_relaxed);
    }
}
