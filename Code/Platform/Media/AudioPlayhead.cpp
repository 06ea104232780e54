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
    mConsumedAtStep.store(consumed, std::memory_order_relaxed);
    mStepNs.store(nowNs, std::memory_order_relaxed);
    mNullSink.store(true, std::memory_order_release);
}

void AudioPlayhead::setDeviceLatency(std::int64_t samples)
{
    mDeviceLatency.store(std::max<std::int64_t>(samples, 0), std::memory_order_relaxed);
    deviceTook(0, 0, 0);
}

void AudioPlayhead::deviceTook(std::uint64_t consumed, std::int64_t buffered, std::int64_t nowNs)
{
    // The three belong together: an odd sequence number tells the reader that they are being written.
    const std::uint32_t sequence = mDeviceSequence.load(std::memory_order_relaxed);
    mDeviceSequence.store(sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    mDeviceConsumed.store(consumed, std::memory_order_relaxed);
    mDeviceBuffered.store(std::max<std::int64_t>(buffered, 0), std::memory_order_relaxed);
    mDeviceTookNs.store(nowNs, std::memory_order_relaxed);
    mDeviceSequence.store(sequence + 2, std::memory_order_release);
}

AudioPlayhead::DeviceTake AudioPlayhead::lastDeviceTake() const
{
    for (;;) {
        const std::uint32_t before = mDeviceSequence.load(std::memory_order_acquire);
        DeviceTake take{mDeviceConsumed.load(std::memory_order_relaxed),
                        mDeviceBuffered.load(std::memory_order_relaxed),
                        mDeviceTookNs.load(std::memory_order_relaxed)};
        std::atomic_thread_fence(std::memory_order_acquire);
        if (before % 2 == 0 && mDeviceSequence.load(std::memory_order_relaxed) == before)
            return take;
    }
}

std::uint64_t AudioPlayhead::heard(const AudioSampleQueue& queue, std::int64_t nowNs,
                                   double samplesPerSecond) const
{
    const std::uint64_t consumed = queue.playedCount();
    const std::uint64_t pushed = consumed + queue.queued();
    if (mNullSink.load(std::memory_order_acquire)) {
        // Between two steps the null sink is playing what it takes at the next one.
        const std::int64_t elapsed =
            std::max<std::int64_t>(nowNs - mStepNs.load(std::memory_order_relaxed), 0);
        const auto due = static_cast<std::uint64_t>(static_cast<double>(elapsed) * 1e-9 * samplesPerSecond);
        return std::min(mConsumedAtStep.load(std::memory_order_relaxed) + due, pushed);
    }
    const std::int64_t latency = mDeviceLatency.load(std::memory_order_relaxed);
    const DeviceTake take = lastDeviceTake();
    if (take.nowNs == 0)
        return consumed > static_cast<std::uint64_t>(latency) ? consumed - static_cast<std::uint64_t>(latency) : 0;
    // The device plays on from where its buffer stood at the last take, never past what it took.
    const std::int64_t elapsed = std::max<std::int64_t>(nowNs - take.nowNs, 0);
    const auto due = static_cast<std::int64_t>(static_cast<double>(elapsed) * 1e-9 * samplesPerSecond);
    const auto took = static_cast<std::int64_t>(take.consumed);
    return static_cast<std::uint64_t>(std::clamp<std::int64_t>(took - take.buffered + due, 0, took));
}
