#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Which frame of the animation the screen shows at a moment, learnt from the frames the stage reports as
// shown. A frame reaches the screen some time after the clock stepped to it (drawing and buffer swap), and
// sounds must be heard with the picture, not with the clock. The frames of one run of playback lie on a line
// of slope framesPerSecond; the line goes through the median of the last frames shown, so that late frames
// (a slow draw, a late tick, the first frame of a new surface) do not move it. A frame that goes back, or further on than the clock can have stepped since the last one, starts
// a new run (a loop, a seek). After a stall the frames go on from where they were, behind the wall clock: the run goes on, its
// line starts again. Times are steady-clock nanoseconds given by the caller, so that the clock can be driven
// by hand.
class PictureClock
{
public:
    // The most frames one render tick can advance the clock.
    static constexpr int kLongestStep = 15;
    // Frames kept for the line: half a second at 60 frames per second.
    static constexpr std::size_t kFramesKept = 30;
    // Beyond this the last frame shown is too old to say what the screen shows (a stall, a stopped stage),
    // and the line starts again from the next frame.
    static constexpr std::int64_t kStaleNanoseconds = 250000000;
    // A frame drawn is awaited this long: the first frame of a new playback surface can take a good part of
    // a second to reach the screen.
    static constexpr std::int64_t kAwaitedNanoseconds = 1000000000;

    // The program's clock, which the stage views feed.
    static PictureClock& program();

    explicit PictureClock(double framesPerSecond = 60.0);

    // The stage showed `frame` at `nowNs`.
    void frameShown(int frame, std::int64_t nowNs);
    // The stage draws `frame` of the clock at `nowNs`; it tells when it has shown it.
    void frameDrawn(int frame, std::int64_t nowNs);
    void drawnFrameShown(std::int64_t nowNs);
    // A frame drawn lately is still to reach the screen: what is tied to it can wait for it.
    bool awaitsFrameDrawn(std::int64_t nowNs) const;
    // Playback stopped: the next frame shown starts a new run.
    void forget();

    // A run of frames whose last one is recent at `nowNs`.
    bool knowsPictureAt(std::int64_t nowNs) const;
    // The frame on the screen at a moment, in fractions, on the current run's line.
    double frameAt(std::int64_t ns) const;
    // When the line reaches a frame (a frame being drawn now is shown then).
    std::int64_t momentOfFrame(double frame) const;
    // The frame belongs to the current run: between its first frame (any frame before, for the run that
    // playback started with) and one step past its last.
    bool runHolds(int frame) const;
    // Frames shown since construction, so that a reader can act once per frame shown.
    std::uint64_t framesShown() const { return mFramesShown; }
    double framesPerSecond() const { return mFramesPerSecond; }

private:
    struct Shown
    {
        int frame;
        std::int64_t ns;
    };
    // The line's frame at time 0: the median over the frames kept.
    double lineOrigin() const;
    // The frames of the line in a ring of fixed size, so that the frames of playback allocate nothing.
    bool lineEmpty() const { return mLineCount == 0; }
    const Shown& lineBack() const;
    void clearLine() { mLineCount = 0; }
    void pushLine(Shown shown);
    // The most frames the clock can have stepped since the run's last frame shown.
    int stepsSinceLast(std::int64_t nowNs) const;

    double mFramesPerSecond;
    // The frames of the line, all of the current run: mLineCount of them, the oldest overwritten first.
    std::array<Shown, kFramesKept> mLine{};
    std::size_t mLineCount = 0;
    std::size_t mLineNext = 0;
    bool mInRun = false;
    int mRunFirstFrame = 0;
    int mRunLastFrame = 0;
    std::int64_t mRunLastNs = 0;
    int mFrameDrawn = 0;
    std::int64_t mFrameDrawnNs = 0;
    bool mDrawnFrameAwaited = false;
    std::uint64_t mFramesShown = 0;
};
