/*
 * Keeps the callback given to start() and calls it with 1 for each tick of fire(), ending early
 * once stop() clears it.
 */
#pragma once

#include "Stage/RenderTickSource.h"

// The render loop's ticks, given by the test.
class ManualRenderTicks : public RenderTickSource
{
public:
    void start(Tick tick) override { mTick = std::move(tick); }
    void stop() override { mTick = nullptr; }
    bool isRunning() const override { return bool(mTick); }
    void fire(int count)
    {
        for (int i = 0; i < count && mTick; ++i)
            mTick(1);
    }

private:
    Tick mTick;
};
