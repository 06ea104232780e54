#include "RenderTickPacer.h"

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

int RenderTickPacer::nextDelayMilliseconds(int64_t nowNanoseconds)
{
    mNextDeadline += mPeriod;
    if (nowNanoseconds > mNextDeadline)
        mNextDeadline = nowNanoseconds + mPeriod;
    const int64_t wait = mNextDeadline - nowNanoseconds;
    return int((wait + kNanosecondsPerMillisecond - 1) / kNanosecondsPerMillisecond);
}
