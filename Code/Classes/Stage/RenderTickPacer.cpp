#include "Stage/RenderTickPacer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int64_t kNanosecondsPerMillisecond = 1000000;
constexpr int64_t kNanosecondsPerSecond = 1000000000;

} // namespace

RenderTickPacer::RenderTickPacer(double ticksPerSecond)
    : mPeriod(int64_t(std::llround(1.0e9 / (ticksPerSecond > 0.0 ? ticksPerSecond : 60.0))))
{
}

void RenderTickPacer::start(int64_t nowNanoseconds)
{
    mStart = nowNanoseconds;
    mNextDeadline = nowNanoseconds + mPeriod;
    mLastTick = nowNanoseconds;
    mScheduledFrames = 1;
    mStride = 1;
    mFrameCount = 0;
    mNextFrameSlot = 0;
    mShownSinceTick = false;
    mLastTickLate = false;
    mLateTicks = 0;
    mLateTicksAfterFirstSecond = 0;
}

RenderTickPacer::Tick RenderTickPacer::tick(int64_t nowNanoseconds)
{
    const int64_t passed = nowNanoseconds >= mNextDeadline ? (nowNanoseconds - mNextDeadline) / mPeriod : 0;
    int64_t due = mScheduledFrames + passed;
    if (due > kMaxFramesDue) {
        due = kMaxFramesDue;
        mNextDeadline = nowNanoseconds;
    } else {
        mNextDeadline += passed * mPeriod;
    }
    const int stride = mEvenPace ? mStride : 1;
    mScheduledFrames = stride;
    mNextDeadline += stride * mPeriod;
    mLastTick = nowNanoseconds;
    mShownSinceTick = false;
    const bool late = mEvenPace && passed > 0;
    mLastTickLate = late;
    if (late) {
        ++mLateTicks;
        if (nowNanoseconds - mStart > kNanosecondsPerSecond)
            ++mLateTicksAfterFirstSecond;
    }
    const int64_t wait = std::max<int64_t>(0, mNextDeadline - nowNanoseconds);
    return {int(due), int((wait + kNanosecondsPerMillisecond - 1) / kNanosecondsPerMillisecond), late};
}

void RenderTickPacer::frameShown(int64_t nowNanoseconds)
{
    const int64_t frame = std::max<int64_t>(nowNanoseconds - mLastTick, 0);
    if (mShownSinceTick) {
        mFrames[size_t((mNextFrameSlot + kFramesWatched - 1) % kFramesWatched)] = frame;
    } else {
        mShownSinceTick = true;
        mFrames[size_t(mNextFrameSlot)] = frame;
        mNextFrameSlot = (mNextFrameSlot + 1) % kFramesWatched;
        mFrameCount = std::min(mFrameCount + 1, kFramesWatched);
    }
    const int64_t median = medianFrame(mFrameCount);
    const int64_t recent = medianFrame(std::min(mFrameCount, kRecentFrames));
    const int longer = strideFitting(mLastTickLate ? std::max(median, recent) : median, mPeriod / 12);
    if (longer > mStride) {
        mStride = longer;
        return;
    }
    // A spare that grew with the frame itself would hold a stride that a few slow first frames raised.
    const int64_t spare = std::max(mPeriod / 6, kSpreadsToComeDown * frameSpread(median, mFrameCount));
    const int shorter = strideFitting(std::max(median, recent), spare);
    if (shorter < mStride)
        mStride = shorter;
}

// The lower middle of an even count: a stride is lowered on half the frames being fast, as it is raised on
// more than half being slow.
int64_t RenderTickPacer::medianFrame(int count) const
{
    std::array<int64_t, kFramesWatched> frames{};
    for (int back = 1; back <= count; ++back)
        frames[size_t(back - 1)] = recentFrame(back);
    return lowerMiddle(frames, count);
}

// How far the frames typically lie from their median (the median of the distances): a few frames far off do
// not widen it, half of them varying does.
int64_t RenderTickPacer::frameSpread(int64_t median, int count) const
{
    std::array<int64_t, kFramesWatched> distances{};
    for (int back = 1; back <= count; ++back) {
        const int64_t frame = recentFrame(back);
        distances[size_t(back - 1)] = frame > median ? frame - median : median - frame;
    }
    return lowerMiddle(distances, count);
}

int64_t RenderTickPacer::recentFrame(int back) const
{
    return mFrames[size_t((mNextFrameSlot + kFramesWatched - back) % kFramesWatched)];
}

int64_t RenderTickPacer::lowerMiddle(std::array<int64_t, kFramesWatched>& values, int count)
{
    const auto middle = values.begin() + (count - 1) / 2;
    std::nth_element(values.begin(), middle, values.begin() + count);
    return *middle;
}

int RenderTickPacer::strideFitting(int64_t frameNanoseconds, int64_t spare) const
{
    const int64_t withSpare = frameNanoseconds + spare;
    return int(std::clamp<int64_t>((withSpare + mPeriod - 1) / mPeriod, 1, kMaxFramesDue));
}
