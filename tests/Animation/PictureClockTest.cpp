#include "Animation/PictureClock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr std::int64_t kMs = 1000000;
constexpr std::int64_t kPeriod = 1000000000 / 60;

// Frames shown from `first`, `step` frames apart, every `step` periods, the first at `startNs`.
void showRun(PictureClock& clock, int first, int step, int count, std::int64_t startNs)
{
    for (int i = 0; i < count; ++i)
        clock.frameShown(first + i * step, startNs + i * step * kPeriod);
}

TEST(PictureClock, TheScreenFollowsTheFramesShownAndNotTheClock)
{
    struct Case
    {
        const char* name;
        int step;
    };
    // Every frame, and every third frame as a slow renderer shows them: the line is the same.
    for (const Case& c : {Case{"every frame", 1}, Case{"every third frame", 3}}) {
        PictureClock clock;
        const std::int64_t latency = 40 * kMs;
        showRun(clock, 10, c.step, 12, 1000 * kMs + latency);
        const std::int64_t lastShown = 1000 * kMs + latency + 11 * c.step * kPeriod;
        ASSERT_TRUE(clock.knowsPictureAt(lastShown + 10 * kMs)) << c.name;
        EXPECT_NEAR(clock.frameAt(lastShown), 10 + 11 * c.step, 1e-6) << c.name;
        EXPECT_NEAR(clock.frameAt(lastShown + kPeriod / 2), 10.5 + 11 * c.step, 1e-6) << c.name;
        // The frame the clock steps to next is on the screen a period after the last, not when drawn.
        const int next = 10 + 12 * c.step;
        EXPECT_NEAR(static_cast<double>(clock.momentOfFrame(next) - lastShown), c.step * kPeriod, 1000.0)
            << c.name;
    }
}

// Late frames, up to nearly half of those kept, leave the line where the frames on time put it.
TEST(PictureClock, LateFramesDoNotMoveTheLine)
{
    constexpr int kKept = static_cast<int>(PictureClock::kFramesKept);
    constexpr int kLate = (kKept - 1) / 2;
    PictureClock clock;
    showRun(clock, 0, 1, kKept - kLate, 0);
    const std::int64_t moment = kKept * kPeriod;
    const double before = clock.frameAt(moment);
    for (int frame = kKept - kLate; frame < kKept; ++frame)
        clock.frameShown(frame, frame * kPeriod + (10 + frame) * kMs);
    EXPECT_NEAR(clock.frameAt(moment), before, 1e-6);
    EXPECT_NEAR(before, kKept, 1e-6);
}

// A stall leaves the frames behind the wall clock: the run goes on, since a song tied to one of its frames is
// still due with it, but the line starts again.
TEST(PictureClock, LoopsAndJumpsStartANewRunAndAStallANewLine)
{
    struct Case
    {
        const char* name;
        int nextFrame;
        std::int64_t nextNs;
        bool sameRun;
        bool sameLine;
    };
    const std::int64_t lastNs = 9 * kPeriod;
    const Case cases[] = {
        {"the next frame", 110, lastNs + kPeriod, true, true},
        {"a late tick's longest step", 109 + PictureClock::kLongestStep, lastNs + 15 * kPeriod, true, true},
        {"a loop to the start", 0, lastNs + kPeriod, false, false},
        {"a jump forward", 109 + PictureClock::kLongestStep + 10, lastNs + kPeriod, false, false},
        {"a stall", 110, lastNs + PictureClock::kStaleNanoseconds + 1, true, false},
    };
    for (const Case& c : cases) {
        PictureClock clock;
        showRun(clock, 100, 1, 10, 0);
        EXPECT_TRUE(clock.runHolds(100)) << c.name;
        clock.frameShown(c.nextFrame, c.nextNs);
        EXPECT_EQ(clock.runHolds(100), c.sameRun) << c.name;
        EXPECT_TRUE(clock.runHolds(c.nextFrame)) << c.name;
        EXPECT_EQ(clock.framesShown(), 11u) << c.name;
        // A new line stands on its first frame alone.
        const double expected = c.sameLine ? 100.0 + static_cast<double>(c.nextNs) / kPeriod : c.nextFrame;
        EXPECT_NEAR(clock.frameAt(c.nextNs), expected, 1e-3) << c.name;
    }
}

// Playback starts with frames drawn before the first one reaches the screen: they are of the same run.
TEST(PictureClock, TheFirstRunHoldsTheFramesDrawnBeforeItsFirstShown)
{
    PictureClock clock;
    showRun(clock, 5, 1, 3, 0);
    EXPECT_TRUE(clock.runHolds(1));
    clock.frameShown(3, 3 * kPeriod);
    EXPECT_FALSE(clock.runHolds(1)) << "after a loop";
    clock.forget();
    showRun(clock, 5, 1, 3, 10 * kPeriod);
    EXPECT_TRUE(clock.runHolds(1)) << "a new playback";
}

TEST(PictureClock, AnOldFrameOrNoneSaysNothing)
{
    PictureClock clock;
    EXPECT_FALSE(clock.knowsPictureAt(0));
    EXPECT_FALSE(clock.runHolds(0));
    showRun(clock, 0, 1, 5, 0);
    EXPECT_TRUE(clock.knowsPictureAt(4 * kPeriod + PictureClock::kStaleNanoseconds));
    EXPECT_FALSE(clock.knowsPictureAt(4 * kPeriod + PictureClock::kStaleNanoseconds + 1));
    clock.forget();
    EXPECT_FALSE(clock.knowsPictureAt(4 * kPeriod));
    EXPECT_FALSE(clock.runHolds(2));
}

// A frame drawn is awaited until the stage says it is shown, or for as long as a first frame may take.
TEST(PictureClock, AFrameDrawnIsAwaitedUntilShown)
{
    PictureClock clock;
    EXPECT_FALSE(clock.awaitsFrameDrawn(0));
    clock.frameDrawn(7, 1000 * kMs);
    EXPECT_TRUE(clock.awaitsFrameDrawn(1000 * kMs + PictureClock::kAwaitedNanoseconds));
    EXPECT_FALSE(clock.awaitsFrameDrawn(1001 * kMs + PictureClock::kAwaitedNanoseconds));
    clock.drawnFrameShown(1200 * kMs);
    EXPECT_FALSE(clock.awaitsFrameDrawn(1200 * kMs));
    EXPECT_TRUE(clock.knowsPictureAt(1200 * kMs));
    EXPECT_NEAR(clock.frameAt(1200 * kMs), 7.0, 1e-6);
    clock.frameDrawn(8, 1210 * kMs);
    clock.forget();
    EXPECT_FALSE(clock.awaitsFrameDrawn(1210 * kMs)) << "playback stopped";
}

} // namespace
