/*
 * Calls a tick handler from a single-shot timer that is re-armed on each timeout with the delay
 * the pacer returns, with time measured in nanoseconds since start().
 */
#include "Stage/RenderTickSource.h"

PreciseRenderTicks::PreciseRenderTicks(double ticksPerSecond) : mPacer(ticksPerSecond)
{
    mTimer.setSingleShot(true);
    mTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&mTimer, &QTimer::timeout, [this] { fire(); });
}

void PreciseRenderTicks::start(Tick tick)
{
    mTick = std::move(tick);
    mRunning = true;
    mElapsed.start();
    mPacer.start(0);
    // The period is rounded up to whole milliseconds: 16666667 ns gives 17, where plain division
    // would give 16 and a first tick ahead of time.
    mTimer.start(int((mPacer.periodNanoseconds() + 999999) / 1000000));
}

void PreciseRenderTicks::stop()
{
    mRunning = false;
    mTimer.stop();
    mTick = nullptr;
}

void PreciseRenderTicks::fire()
{
    if (!mRunning)
        return;
    // Armed before the tick, so that the time the tick takes is part of the period.
    const RenderTickPacer::Tick due = mPacer.tick(mElapsed.nsecsElapsed());
    mTimer.start(due.delayMilliseconds);
    if (mTick)
        mTick(due.framesDue);
}

void PreciseRenderTicks::frameShown()
{
    if (mRunning)
        mPacer.frameShown(mElapsed.nsecsElapsed());
}
