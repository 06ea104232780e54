#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Sums the read-back sub-frames of one output frame, each byte times its sub-frame's weight, and gives the
// blurred frame when the last sub-frame is in. With one sub-frame a frame passes through untouched and no
// sum is kept.
class FrameAccumulator
{
public:
    // `weights` empty or of one entry: no blur. `bytes`: the size of one frame. Everything the accumulator
    // needs is taken here.
    FrameAccumulator(std::vector<double> weights, size_t bytes);

    // The memory an accumulator of `weightCount` weights takes for frames of `frameBytes` bytes.
    static std::uint64_t BytesNeeded(size_t weightCount, size_t frameBytes);

    int subFrames() const { return mWeights.empty() ? 1 : static_cast<int>(mWeights.size()); }
    // Adds sub-frame `index` (0 .. subFrames - 1) of the current output frame, of `bytes` bytes. When it was
    // the last, answers the finished frame (each byte the weighted sum truncated; `frame` itself without
    // blur, else a buffer of the accumulator's valid until the next call) and the sum starts again;
    // otherwise nothing.
    const std::uint8_t* add(int index, const std::uint8_t* frame);

private:
    std::vector<double> mWeights;
    std::vector<double> mSum;
    std::vector<std::uint8_t> mFinished;
};
