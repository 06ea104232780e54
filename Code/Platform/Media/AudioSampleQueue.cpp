/*
 * Carries samples between two threads without a lock. The producer writes into the ring and then
 * moves mWrite; the consumer copies out and then moves mRead, so each position has one writer. A
 * discard from the producer is a request in mDiscardUpTo, which pop carries out before it copies.
 */
#include "Platform/Media/AudioSampleQueue.h"

#include <algorithm>

AudioSampleQueue::AudioSampleQueue(std::size_t capacitySamples)
    : mBuffer(std::max<std::size_t>(capacitySamples, 1))
{
}

std::size_t AudioSampleQueue::freeSpace() const
{
    const std::uint64_t write = mWrite.load(std::memory_order_relaxed);
    const std::uint64_t read = mRead.load(std::memory_order_acquire);
    // With 8 slots, write at 10 and read at 4, 6 are occupied and 2 are free.
    return mBuffer.size() - static_cast<std::size_t>(write - read);
}

std::size_t AudioSampleQueue::queued() const
{
    const std::uint64_t write = mWrite.load(std::memory_order_relaxed);
    const std::uint64_t read =
        std::max(mRead.load(std::memory_order_acquire), mDiscardUpTo.load(std::memory_order_relaxed));
    return static_cast<std::size_t>(write - std::min(read, write));
}

std::size_t AudioSampleQueue::push(const std::int16_t* samples, std::size_t count)
{
    const std::uint64_t write = mWrite.load(std::memory_order_relaxed);
    const std::size_t taken = std::min(freeSpace(), count);
    for (std::size_t i = 0; i < taken; ++i)
        mBuffer[(write + i) % mBuffer.size()] = samples[i];
    // Stored after the copy, with release, so a consumer that sees the new position also sees the
    // samples.
    mWrite.store(write + taken, std::memory_order_release);
    return taken;
}

void AudioSampleQueue::discardQueued()
{
    mDiscardUpTo.store(mWrite.load(std::memory_order_relaxed), std::memory_order_release);
}

void AudioSampleQueue::applyDiscard()
{
    const std::uint64_t discardUpTo = mDiscardUpTo.load(std::memory_order_acquire);
    // A discard point already passed is ignored, so mRead never moves back.
    if (discardUpTo > mRead.load(std::memory_order_relaxed))
        mRead.store(discardUpTo, std::memory_order_release);
}

std::size_t AudioSampleQueue::pop(std::int16_t* destination, std::size_t count)
{
    applyDiscard();
    const std::uint64_t read = mRead.load(std::memory_order_relaxed);
    const std::uint64_t write = mWrite.load(std::memory_order_acquire);
    const std::size_t copied = std::min(static_cast<std::size_t>(write - read), count);
    for (std::size_t i = 0; i < copied; ++i)
        destination[i] = mBuffer[(read + i) % mBuffer.size()];
    mPlayed.fetch_add(copied, std::memory_order_release);
    // Moving mRead gives the slots back to the producer, so it must follow the copy.
    mRead.store(read + copied, std::memory_order_release);
    return copied;
}
