#pragma once

#include "Stage/RenderTickPacer.h"

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

// What drives the render loop: a source of ticks. The program uses PreciseRenderTicks; tests drive the loop
// by hand through a source of their own.
class RenderTickSource
{
public:
    // Called with the number of animation frames due since the last tick (1 when on time).
    using Tick = std::function<void(int framesDue)>;

    virtual ~RenderTickSource() = default;
    virtual void start(Tick tick) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    // The frame drawn at the last tick reached the screen: its cost may set the pace of the next ticks.
    virtual void frameShown() {}
    // Whether the clock runs, so that the ticks keep an even pace (RenderTickPacer), or stands still.
    virtual void setEvenPace(bool) {}
};

// Ticks at gTicksPerSecond, or at the even stride RenderTickPacer sets while frames are slower, from a
// precise single-shot timer re-armed after each tick (no busy wait, and no wait for the vertical retrace:
// the views swap at once, so that four views are not held to one retrace each).
class PreciseRenderTicks : public RenderTickSource
{
public:
    explicit PreciseRenderTicks(double ticksPerSecond);

    void start(Tick tick) override;
    void stop() override;
    bool isRunning() const override { return mRunning; }
    void frameShown() override;
    void setEvenPace(bool even) override { mPacer.setEvenPace(even); }
    // Ticks since the start that came after a deadline beyond their own.
    int lateTicks() const { return mPacer.lateTicks(); }
    int lateTicksAfterFirstSecond() const { return mPacer.lateTicksAfterFirstSecond(); }
    int stride() const { return mPacer.stride(); }

private:
    void fire();

    QTimer mTimer;
    QElapsedTimer mElapsed;
    RenderTickPacer mPacer;
    Tick mTick;
    bool mRunning = false;
};
