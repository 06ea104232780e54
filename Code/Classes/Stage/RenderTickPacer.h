#pragma once

#include <cstdint>

// The pace of the render loop: tick deadlines at exact multiples of 1 / ticksPerSecond from the start, so
// that the clock advances 60 frames per second of wall time although a timer only waits whole
// milliseconds. A tick that comes more than a whole period late starts the deadlines again from it, so a
// slow frame delays the animation rather than making it rush.
class RenderTickPacer
{
public:
    explicit RenderTickPacer(double ticksPerSecond = 60.0);

    void start(int64_t nowNanoseconds);
    // After a tick at `nowNanoseconds`: the whole milliseconds to wait for the next deadline (0 when due).
    int nextDelayMilliseconds(int64_t nowNanoseconds);
    int64_t periodNanoseconds() const { return mPeriod; }

private:
    int64_t mPeriod;
    int64_t mNextDeadline = 0;
};
