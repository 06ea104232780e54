#pragma once

#include <array>
#include <cstdint>

// The pace of the render loop: tick deadlines at exact multiples of 1 / ticksPerSecond from the start, so
// that the animation advances 60 frames per second of wall time although a timer only waits whole
// milliseconds and a frame may take longer to draw than a period.
//
// When frames take longer to show than a period, the ticks keep an even stride instead of coming late at
// random: every n-th deadline, n chosen from the median of the last kFramesWatched frame times, so the clock
// steps n frames at each tick, in time with the wall clock and the sound. The median follows the typical
// frame: one slow frame (the first of a new context, a page fault) does not coarsen the playback, and a run
// of faster frames lowers the stride as readily as slower ones raise it. A margin keeps the stride from
// flickering between two values: it grows when the median no longer fits it with a twelfth of a period to
// spare (the timer waits whole milliseconds, so a tick may start up to one after its deadline), and shrinks
// only when the median fits the shorter stride with an eighth of a period to spare, or three
// times the frames' typical distance from their median when that is more (frames that vary widely need the
// wider spare). The spare follows how the frames vary, not how long they are, so frames that keep their time
// settle on the stride they fit whether the first frames of playing were slow or fast.
//
// The median of many frames is slow to follow frames that all became slower at once (the machine got busy):
// every tick until it does would come late. So a tick that starts more than a quarter of a period after its
// deadline, on its way to coming late, raises the stride at once when the median of the last kFramesOfARun
// frames no longer fits it; and the stride shrinks only when the last kRecentFrames fit the shorter one as
// well as the median of all.
//
// A frame drawn with time to spare before the next tick takes less than one drawn right after the last (the
// renderer's threads finished the last frame meanwhile), so frames may fit a shorter stride only while the
// longer one is held. A shorter stride whose ticks fall behind within a window of frames is left again and
// not tried for a while, 2 s at first and twice as long at each such try in a row, up to 16 s: the pace stays
// even rather than going back and forth between two strides, and a machine that became faster is noticed.
//
// A tick that still comes late is due for every deadline it passed, and counted; beyond kMaxFramesDue the
// deadlines start again from the tick, so that after a long stall the animation does not race.
//
// The even stride is for a clock that runs (playing, scrubbing). While nothing moves on it (dragging an
// object, turning the view camera) the pace is free: each tick is due a period after the last deadline, so
// a frame slower than a period is followed by the next tick at once and the views redraw as fast as their
// frames go, not at the next multiple of the stride. Such ticks are not counted late. The stride is still
// worked out from the frames shown meanwhile, ready for the moment the clock starts.
class RenderTickPacer
{
public:
    static constexpr int kMaxFramesDue = 15;
    static constexpr int kFramesWatched = 30;
    static constexpr int kRecentFrames = 5;
    static constexpr int kFramesOfARun = 3;
    // Spreads of the frames (frameSpread) a shorter stride must leave to spare before the stride comes down.
    static constexpr int kSpreadsToComeDown = 3;

    struct Tick
    {
        int framesDue;
        int delayMilliseconds; // until the next deadline
        bool late;             // a deadline after its own had passed
    };

    explicit RenderTickPacer(double ticksPerSecond = 60.0);

    void start(int64_t nowNanoseconds);
    // Whether the ticks keep the even stride (the default) or come as soon as a period after the last
    // deadline; from the next tick on.
    void setEvenPace(bool even) { mEvenPace = even; }
    Tick tick(int64_t nowNanoseconds);
    // The frame drawn at the last tick reached the screen now. Told again before the next tick, the frame
    // counts once, as having taken until the last time told: the main thread was busy with it until then.
    void frameShown(int64_t nowNanoseconds);
    int64_t periodNanoseconds() const { return mPeriod; }
    // Periods between two ticks.
    int stride() const { return mStride; }
    // Ticks since the start that came after a deadline beyond their own; those after the first second, when
    // the frames' programs are built and the stride has settled, say the pace is wrong.
    int lateTicks() const { return mLateTicks; }
    int lateTicksAfterFirstSecond() const { return mLateTicksAfterFirstSecond; }

private:
    // The median of the last `count` frames watched.
    int64_t medianFrame(int count) const;
    int64_t frameSpread(int64_t median, int count) const;
    // The frame shown `back` frames ago, 1 being the last.
    int64_t recentFrame(int back) const;
    static int64_t lowerMiddle(std::array<int64_t, kFramesWatched>& values, int count);
    int strideFitting(int64_t frameNanoseconds, int64_t spare) const;
    void holdAbove(int stride, int64_t nowNanoseconds);
    // The stride came down less than a window of frames ago.
    bool tryingShorterStride() const { return mFramesSinceLowering < kFramesWatched; }

    int64_t mPeriod;
    int64_t mStart = 0;
    int64_t mNextDeadline = 0;
    int64_t mLastTick = 0;
    int mScheduledFrames = 1; // periods from the previous deadline to mNextDeadline
    int mStride = 1;
    bool mEvenPace = true;
    // The last frame times, oldest overwritten first.
    std::array<int64_t, kFramesWatched> mFrames{};
    int mFrameCount = 0;
    int mNextFrameSlot = 0;
    // The frame of the last tick was told shown already: a later telling replaces its time.
    bool mShownSinceTick = false;
    bool mLastTickBehind = false;
    // Frames shown since the stride last came down, counted up to a window of frames; and how long it stays
    // above a stride that it came down to and had to leave again within that window.
    int mFramesSinceLowering = kFramesWatched;
    int64_t mHoldNanoseconds = 0;
    int64_t mHoldUntil = 0;
    int mHeldStride = 0;
    int mLateTicks = 0;
    int mLateTicksAfterFirstSecond = 0;
};
