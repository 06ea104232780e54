#pragma once

#include <atomic>
#include <cstdint>

class AudioSampleQueue;

// Where the listener is in a sample queue: the position (counted like the queue's, in interleaved samples)
// of the sample heard at a moment. The audio thread says how its sink plays: a null sink plays in real time
// from the moment it started, a device plays what it took after its buffer's latency. The main thread reads
// it to place a sound that starts so that it is heard in time with the clock.
class AudioPlayhead
{
public:
    static std::int64_t nowNanoseconds();

    // Audio thread. The null sink, which takes at each step what was played since the last one, started or
    // stepped at `nowNs` with `consumed` samples taken.
    void nullSinkStepped(std::uint64_t consumed, std::int64_t nowNs);
    // Audio thread. A device (re)starts, keeping this many samples between taking them and playing them.
    void setDeviceLatency(std::int64_t samples);
    // Audio thread. The device took samples up to `consumed` at `nowNs` and holds `buffered` samples
    // (these included) not yet heard. A device takes a large block at a time (a tenth of a second or more)
    // but plays it in real time, so what is heard between two takes is told by the time since the last
    // one, not by the count taken, which would jump a block at every take.
    void deviceTook(std::uint64_t consumed, std::int64_t buffered, std::int64_t nowNs);

    // Main thread. The sample heard at `nowNs`, never beyond what was pushed.
    std::uint64_t heard(const AudioSampleQueue& queue, std::int64_t nowNs, double samplesPerSecond) const;

private:
    // The sink's last take (a null sink's step is a take that holds nothing back): what is heard moves on
    // in real time from it.
    struct Take
    {
        std::uint64_t consumed = 0;
        std::int64_t buffered = 0;
        // 0 until the sink's first take since it (re)started.
        std::int64_t nowNs = 0;
    };
    void recordTake(std::uint64_t consumed, std::int64_t buffered, std::int64_t nowNs);
    Take lastTake() const;

    std::atomic<bool> mNullSink{false};
    std::atomic<std::int64_t> mDeviceLatency{0};
    std::atomic<std::uint32_t> mTakeSequence{0};
    std::atomic<std::int64_t> mTakeNs{0};
    std::atomic<std::uint64_t> mTakeConsumed{0};
    std::atomic<std::int64_t> mTakeBuffered{0};
};
