#pragma once

#include "Stage/RenderTickSource.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdint>
#include <vector>

// What the render timer did: every tick, those that came after a deadline beyond their own (and those of them
// after the first second), and the most frames one tick was due.
struct TickRecord
{
    int ticks = 0;
    int lateTicks = 0;
    int lateTicksAfterFirstSecond = 0;
    int largestDue = 0;
    // How long each tick took (the clock's step and the drawing of every view), in order.
    std::vector<int64_t> tickNanoseconds;
};

// The program's own precise ticks, counted on their way to the stage.
class CountedRenderTicks : public RenderTickSource
{
public:
    CountedRenderTicks(double ticksPerSecond, TickRecord& record) : mTicks(ticksPerSecond), mRecord(record) {}

    void start(Tick tick) override
    {
        mTicks.start([this, tick = std::move(tick)](int framesDue) {
            ++mRecord.ticks;
            mRecord.lateTicks = mTicks.lateTicks();
            mRecord.lateTicksAfterFirstSecond = mTicks.lateTicksAfterFirstSecond();
            mRecord.largestDue = std::max(mRecord.largestDue, framesDue);
            QElapsedTimer took;
            took.start();
            tick(framesDue);
            mRecord.tickNanoseconds.push_back(took.nsecsElapsed());
        });
    }
    void stop() override { mTicks.stop(); }
    bool isRunning() const override { return mTicks.isRunning(); }
    void frameShown() override { mTicks.frameShown(); }
    void setEvenPace(bool even) override { mTicks.setEvenPace(even); }

private:
    PreciseRenderTicks mTicks;
    TickRecord& mRecord;
};
