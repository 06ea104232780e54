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
}

RenderTickPacer::Tick RenderTickPacer::tick(int64_t nowNanoseconds)
{
    int64_t due = 1;
    if (nowNanoseconds >= mNextDeadline)
        due += (nowNanoseconds - mNextDeadline) / mPeriod;
    if (due > kMaxFramesDue) {
        due = kMaxFramesDue;
        mNextDeadline = nowNanoseconds + mPeriod;
    } else {
        mNextDeadline += due * mPeriod;
    }
    const int64_t wait = std::max<int64_t>(0, mNextDeadline - nowNanoseconds);
    return {int(due), int((wait + kNanosecondsPerMillisecond - 1) / kNanosecondsPerMillisecond)};
}
