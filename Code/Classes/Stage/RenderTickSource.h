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
};

// Ticks at gTicksPerSecond from a precise single-shot timer re-armed after each tick (no busy wait, no
// vertical retrace: the stage widgets are composed by Qt).
class PreciseRenderTicks : public RenderTickSource
{
public:
    explicit PreciseRenderTicks(double ticksPerSecond);

    void start(Tick tick) override;
    void stop() override;
    bool isRunning() const override { return mRunning; }

private:
    void fire();

    QTimer mTimer;
    QElapsedTimer mElapsed;
    RenderTickPacer mPacer;
    Tick mTick;
    bool mRunning = false;
};
