#include "Stage/RenderTickPacer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int64_t kNanosecondsPerMillisecond = 1000000;

} // namespace

RenderTickPacer::RenderTickPacer(double ticksPerSecond)
    : mPeriod(int64_t(std::llround(1.0e9 / (ticksPerSecond > 0.0 ? ticksPerSecond : 60.0))))
{
}

void RenderTickPacer::start(int64_t nowNanoseconds)
{
    mNextDeadline = nowNanoseconds + mPeriod;
    mLastTick = nowNanoseconds;
    mScheduledFrames = 1;
    mStride = 1;
    mFramesFittingShorter = 0;
    mShorterStride = 0;
    mBeforeShown.reset();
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
    mScheduledFrames = mStride;
    mNextDeadline += mStride * mPeriod;
    mLastTick = nowNanoseconds;
    mBeforeShown.reset();
    const int64_t wait = std::max<int64_t>(0, mNextDeadline - nowNanoseconds);
    return {int(due), int((wait + kNanosecondsPerMillisecond - 1) / kNanosecondsPerMillisecond), passed > 0};
}

void RenderTickPacer::frameShown(int64_t nowNanoseconds)
{
    if (mBeforeShown) {
        mStride = mBeforeShown->stride;
        mFramesFittingShorter = mBeforeShown->framesFittingShorter;
        mShorterStride = mBeforeShown->shorterStride;
    } else {
        mBeforeShown = strideState();
    }
    const int needed = strideFor(nowNanoseconds - mLastTick);
    if (needed >= mStride) {
        mStride = needed;
        mFramesFittingShorter = 0;
        mShorterStride = 0;
        return;
    }
    mShorterStride = std::max(mShorterStride, needed);
    if (++mFramesFittingShorter * mStride < kPeriodsBeforeShorterStride)
        return;
    mStride = mShorterStride;
    mFramesFittingShorter = 0;
    mShorterStride = 0;
}

// A sixth of a period to spare covers the timer's lateness and a frame a little slower than the last.
int RenderTickPacer::strideFor(int64_t frameNanoseconds) const
{
    const int64_t withSpare = std::max<int64_t>(frameNanoseconds, 0) + mPeriod / 6;
    return int(std::clamp<int64_t>((withSpare + mPeriod - 1) / mPeriod, 1, kMaxFramesDue));
}
