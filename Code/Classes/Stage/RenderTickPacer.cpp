#include "Stage/RenderTickPacer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int64_t kNanosecondsPerMillisecond = 1000000;
constexpr int64_t kNanosecondsPerSecond = 1000000000;
constexpr int64_t kFirstHoldNanoseconds = 2 * kNanosecondsPerSecond;
constexpr int64_t kLongestHoldNanoseconds = 16 * kNanosecondsPerSecond;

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
    mLastTickBehind = false;
    mFramesSinceLowering = kFramesWatched;
    mHoldNanoseconds = 0;
    mHoldUntil = 0;
    mHeldStride = 0;
    mLateTicks = 0;
    mLateTicksAfterFirstSecond = 0;
}

RenderTickPacer::Tick RenderTickPacer::tick(int64_t nowNanoseconds)
{
    const int64_t previousDeadline = mNextDeadline;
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
    // A tick more than a quarter of a period behind its deadline is on its way to coming late.
    mLastTickBehind = mEvenPace && nowNanoseconds - previousDeadline > mPeriod / 4;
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
    if (tryingShorterStride() && ++mFramesSinceLowering == kFramesWatched) {
        // The stride it came down to held: a later try needs no waiting.
        mHoldNanoseconds = 0;
    }
    const int64_t raising =
        mLastTickBehind ? std::max(median, medianFrame(std::min(mFrameCount, kFramesOfARun))) : median;
    const int longer = strideFitting(raising, mPeriod / 12);
    if (longer > mStride) {
        if (tryingShorterStride() && strideFitting(median, mPeriod / 12) <= mStride)
            holdAbove(mStride, nowNanoseconds);
        mFramesSinceLowering = kFramesWatched;
        mStride = longer;
        return;
    }
    const int64_t recent = medianFrame(std::min(mFrameCount, kRecentFrames));
    // A spare that grew with the frame itself would hold a stride that a few slow first frames raised.
    const int64_t spare = std::max(mPeriod / 8, kSpreadsToComeDown * frameSpread(median, mFrameCount));
    int shorter = strideFitting(std::max(median, recent), spare);
    if (nowNanoseconds < mHoldUntil)
        shorter = std::max(shorter, mHeldStride + 1);
    if (shorter < mStride) {
        mStride = shorter;
        mFramesSinceLowering = 0;
    }
}

// The stride came down to `stride` and had to go up again within a window of frames: frames drawn with the
// spare of the longer stride did not show what they take without it. The stride stays above it for a while,
// twice as long at each such try in a row, so that frames which fit only the longer stride keep an even pace
// and a machine that becomes faster is still noticed.
void RenderTickPacer::holdAbove(int stride, int64_t nowNanoseconds)
{
    mHoldNanoseconds = std::clamp<int64_t>(2 * mHoldNanoseconds, kFirstHoldNanoseconds, kLongestHoldNanoseconds);
    mHeldStride = stride;
    mHoldUntil = nowNanoseconds + mHoldNanoseconds;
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
