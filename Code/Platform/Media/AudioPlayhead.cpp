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
}

std::uint64_t AudioPlayhead::heard(const AudioSampleQueue& queue, std::int64_t nowNs,
                                   double samplesPerSecond) const
{
    const std::uint64_t consumed = queue.consumedCount();
    const std::uint64_t pushed = consumed + queue.queued();
    if (mNullSink.load(std::memory_order_acquire)) {
        // Between two steps the null sink is playing what it takes at the next one.
        const std::int64_t elapsed =
            std::max<std::int64_t>(nowNs - mStepNs.load(std::memory_order_relaxed), 0);
        const auto due = static_cast<std::uint64_t>(static_cast<double>(elapsed) * 1e-9 * samplesPerSecond);
        return std::min(mConsumedAtStep.load(std::memory_order_relaxed) + due, pushed);
    }
    const auto latency = static_cast<std::uint64_t>(mDeviceLatency.load(std::memory_order_relaxed));
    return consumed > latency ? consumed - latency : 0;
}
