/*
 * Works out the sample being heard by taking the sink's last take and moving on from it in real
 * time. The audio thread publishes each take as three atomics guarded by a sequence number, and
 * the reader retries until it gets a matching set, so neither side locks. Until a device's first
 * take, the estimate falls back on the queue's played count less the latency.
 */
#include "Platform/Media/AudioPlayhead.h"

#include "Platform/Media/AudioSampleQueue.h"

#include <algorithm>
#include <chrono>

std::int64_t AudioPlayhead::nowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void AudioPlayhead::nullSinkStepped(std::uint64_t consumed, std::int64_t nowNs)
{
    // The take goes first: a reader that sees the flag set then also sees this take or a later
    // one.
    recordTake(consumed, 0, nowNs);
    mNullSink.store(true, std::memory_order_release);
}

void AudioPlayhead::setDeviceLatency(std::int64_t samples)
{
    mDeviceLatency.store(std::max<std::int64_t>(samples, 0), std::memory_order_relaxed);
    // A take time of 0 marks that nothing was taken yet, which sends heard() to its latency
    // estimate.
    recordTake(0, 0, 0);
}

void AudioPlayhead::deviceTook(std::uint64_t consumed, std::int64_t buffered, std::int64_t nowNs)
{
    recordTake(consumed, buffered, nowNs);
}

void AudioPlayhead::recordTake(std::uint64_t consumed, std::int64_t buffered, std::int64_t nowNs)
{
    // The three belong together: an odd sequence number tells the reader that they are being written.
    const std::uint32_t sequence = mTakeSequence.load(std::memory_order_relaxed);
    // A plain load and store suffice because one thread writes; a second writer could break the
    // odd and even pattern.
    mTakeSequence.store(sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    mTakeConsumed.store(consumed, std::memory_order_relaxed);
    mTakeBuffered.store(std::max<std::int64_t>(buffered, 0), std::memory_order_relaxed);
    mTakeNs.store(nowNs, std::memory_order_relaxed);
    mTakeSequence.store(sequence + 2, std::memory_order_release);
}

AudioPlayhead::Take AudioPlayhead::lastTake() const
{
    for (;;) {
        const std::uint32_t before = mTakeSequence.load(std::memory_order_acquire);
        Take take{mTakeConsumed.load(std::memory_order_relaxed), mTakeBuffered.load(std::memory_order_relaxed),
                  mTakeNs.load(std::memory_order_relaxed)};
        std::atomic_thread_fence(std::memory_order_acquire);
        // An odd number, or a change such as 4 to 6, means the three values may be mixed, so they
        // are read again.
        if (before % 2 == 0 && mTakeSequence.load(std::memory_order_relaxed) == before)
            return take;
    }
}

std::uint64_t AudioPlayhead::heard(const AudioSampleQueue& queue, std::int64_t nowNs,
                                   double samplesPerSecond) const
{
    const std::uint64_t consumed = queue.playedCount();
    const bool nullSink = mNullSink.load(std::memory_order_acquire);
    const Take take = lastTake();
    if (!nullSink && take.nowNs == 0) {
        const auto latency = static_cast<std::uint64_t>(mDeviceLatency.load(std::memory_order_relaxed));
        return consumed > latency ? consumed - latency : 0;
    }
    const std::int64_t elapsed = std::max<std::int64_t>(nowNs - take.nowNs, 0);
    // The rate counts interleaved samples, all channels together. At 96000 per second, 20 ms gives
    // about 1920; with 9600 taken and 4800 buffered, the position is about 6720, and it stops at
    // 9600 until the next take.
    const auto due = static_cast<std::int64_t>(static_cast<double>(elapsed) * 1e-9 * samplesPerSecond);
    // A device never plays past what it took; between two steps the null sink is playing what it takes at
    // the next one, as far as was pushed.
    const auto took = static_cast<std::int64_t>(take.consumed);
    const auto last = static_cast<std::int64_t>(nullSink ? consumed + queue.queued() : take.consumed);
    // Signed arithmetic lets a buffer larger than the count taken come out negative and be clamped
    // to 0.
    return static_cast<std::uint64_t>(std::clamp<std::int64_t>(took - take.buffered + due, 0, last));
}
