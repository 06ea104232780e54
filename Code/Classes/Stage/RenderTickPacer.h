#pragma once

#include <cstdint>
#include <optional>

// The pace of the render loop: tick deadlines at exact multiples of 1 / ticksPerSecond from the start, so
// that the animation advances 60 frames per second of wall time although a timer only waits whole
// milliseconds and a frame may take longer to draw than a period.
//
// When frames take longer to show than a period, the ticks keep an even stride instead of coming late at
// random: every n-th deadline, n chosen from the time the last frames took to reach the screen, so the
// clock steps n frames at each tick, in time with the wall clock and the sound. The stride grows at once
// when a frame needs it and shrinks only after frames have fitted a shorter one for half a second, so that
// it does not flicker between two values, and one slow frame (the first of a new context, say) does not
// leave the playback coarse for long: a while is counted in periods, not in frames. A tick that still comes late is due for every deadline it passed;
// beyond kMaxFramesDue the deadlines start again from the tick, so that after a long stall the animation
// does not race.
class RenderTickPacer
{
public:
    static constexpr int kMaxFramesDue = 15;
    // Periods in which frames in a row must fit a shorter stride before the stride shrinks.
    static constexpr int kPeriodsBeforeShorterStride = 30;

    struct Tick
    {
        int framesDue;
        int delayMilliseconds; // until the next deadline
        bool late;             // a deadline after its own had passed
    };

    explicit RenderTickPacer(double ticksPerSecond = 60.0);

    void start(int64_t nowNanoseconds);
    Tick tick(int64_t nowNanoseconds);
    // The frame drawn at the last tick reached the screen now. Told again before the next tick (the window
    // composed once more around the frame), the frame counts as having taken until the last time told:
    // the main thread was busy with it until then.
    void frameShown(int64_t nowNanoseconds);
    int64_t periodNanoseconds() const { return mPeriod; }
    // Periods between two ticks.
    int stride() const { return mStride; }

private:
    int strideFor(int64_t frameNanoseconds) const;
    struct StrideState
    {
        int stride;
        int framesFittingShorter;
        int shorterStride;
    };
    StrideState strideState() const { return {mStride, mFramesFittingShorter, mShorterStride}; }

    int64_t mPeriod;
    int64_t mNextDeadline = 0;
    int64_t mLastTick = 0;
    int mScheduledFrames = 1; // periods from the previous deadline to mNextDeadline
    int mStride = 1;
    int mFramesFittingShorter = 0;
    int mShorterStride = 0; // the longest stride those frames needed
    // Before the first frameShown since the last tick, so that a later one for the same frame replaces it.
    std::optional<StrideState> mBeforeShown;
};
