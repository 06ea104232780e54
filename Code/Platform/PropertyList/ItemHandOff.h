#pragma once

#include "Platform/PropertyList/Value.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

// Values going from the thread that makes them to the one thread that writes them, a few at a time: the
// maker waits while `capacity` of them are waiting, so that what is in flight stays small however many
// values are made.
class ItemHandOff
{
public:
    explicit ItemHandOff(size_t capacity);
    ItemHandOff(const ItemHandOff&) = delete;
    ItemHandOff& operator=(const ItemHandOff&) = delete;

    // Waits for room. False, and the value dropped, once the taker has given up.
    bool put(Value value);
    // No value will follow those put.
    void finish();
    // The next value, waiting for it; none once finished and every value taken.
    std::optional<Value> take();
    // The taker stops taking: what waits is dropped and put() answers false from then on.
    void abandon();

private:
    const size_t mCapacity;
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<Value> mWaiting;
    bool mFinished = false;
    bool mAbandoned = false;
};
