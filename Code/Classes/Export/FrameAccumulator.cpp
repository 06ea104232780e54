/*
 * Builds one blurred frame from weighted sub-frames in a running sum of doubles. The index of the
 * last sub-frame, not a count of calls, finishes the frame and clears the sum.
 */
#include "Export/FrameAccumulator.h"

#include <algorithm>

FrameAccumulator::FrameAccumulator(std::vector<double> weights, size_t bytes) : mWeights(std::move(weights))
{
    // Clearing a lone weight is what makes add() hand frames straight through.
    if (mWeights.size() < 2) {
        mWeights.clear();
        return;
    }
    mSum.assign(bytes, 0.0);
    mFinished.resize(bytes);
}

std::uint64_t FrameAccumulator::BytesNeeded(size_t weightCount, size_t frameBytes)
{
    if (weightCount < 2)
        return 0;
    // Nine bytes per frame byte with an eight-byte double.
    return std::uint64_t(frameBytes) * (sizeof(double) + sizeof(std::uint8_t));
}

const std::uint8_t* FrameAccumulator::add(int index, const std::uint8_t* frame)
{
    if (mWeights.empty())
        return frame;
    const double weight = mWeights[static_cast<size_t>(std::clamp(index, 0, subFrames() - 1))];
    const size_t count = mSum.size();
    for (size_t i = 0; i < count; ++i)
        mSum[i] += frame[i] * weight;
    if (index < subFrames() - 1)
        return nullptr;
    // Weights of 0.5 with bytes 100 and 201 sum to 150.5, which is stored as 150.
    for (size_t i = 0; i < count; ++i)
        mFinished[i] = static_cast<std::uint8_t>(std::clamp(mSum[i], 0.0, 255.0));
    std::fill(mSum.begin(), mSum.end(), 0.0);
    return mFinished.data();
}
