/*
 * Passes values between threads, first in first out, through a queue of bounded length. put()
 * waits for room and take() for a value; abandon() ends the first wait, finish() the second.
 */
#include "Platform/PropertyList/ItemHandOff.h"

#include <algorithm>
#include <utility>

ItemHandOff::ItemHandOff(size_t capacity) : mCapacity(std::max<size_t>(capacity, 1))
{
}

bool ItemHandOff::put(Value value)
{
    std::unique_lock lock(mMutex);
    mChanged.wait(lock, [this] { return mAbandoned || mWaiting.size() < mCapacity; });
    if (mAbandoned)
        return false;
    mWaiting.push_back(std::move(value));
    lock.unlock();
    mChanged.notify_all();
    return true;
}

void ItemHandOff::finish()
{
    {
        const std::lock_guard lock(mMutex);
        mFinished = true;
    }
    mChanged.notify_all();
}

std::optional<Value> ItemHandOff::take()
{
    std::unique_lock lock(mMutex);
    mChanged.wait(lock, [this] { return mFinished || !mWaiting.empty(); });
    // Empty here means finished: values queued before finish() are handed out first.
    if (mWaiting.empty())
        return std::nullopt;
    std::optional<Value> next(std::move(mWaiting.front()));
    mWaiting.pop_front();
    lock.unlock();
    mChanged.notify_all();
    return next;
}

void ItemHandOff::abandon()
{
    // Destroyed on return, after the lock is released, so freeing the values does not hold up
    // put().
    std::deque<Value> dropped;
    {
        const std::lock_guard lock(mMutex);
        mAbandoned = true;
        dropped.swap(mWaiting);
    }
    mChanged.notify_all();
}
