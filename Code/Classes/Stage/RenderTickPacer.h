#pragma once

#include <cstdint>

// The pace of the render loop: tick deadlines at exact multiples of 1 / ticksPerSecond from the start, so
// that the animation advances 60 frames per second of wall time although a timer only waits whole
// milliseconds and a frame may take longer to draw than a period. A tick that comes late is due for every
// deadline it passed (the clock steps that many frames and the stage is drawn once); beyond kMaxFramesDue
// the deadlines start again from the tick, so that after a long stall the animation does not race.
class RenderTickPacer
{
public:
    static constexpr int kMaxFramesDue = 15;

    struct Tick
    {
        int framesDue;
        int delayMilliseconds; // until the next deadline
    };

    explicit RenderTickPacer(double ticksPerSecond = 60.0);

    void start(int64_t nowNanoseconds);
    Tick tick(int64_t nowNanoseconds);
    int64_t periodNanoseconds() const { return mPeriod; }

private:
    int64_t mPeriod;
    int64_t mNextDeadline = 0;
};
