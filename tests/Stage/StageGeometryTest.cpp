#include "Stage/FullScreenLetterbox.h"
#include "Stage/RenderTickPacer.h"
#include "Stage/StageViewFit.h"
#include "Stage/ViewCameraDefaults.h"
#include "Stage/ZTGLManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {

TEST(StageGeometryTest, FullScreenLetterboxKeepsTheStageAspect)
{
    EXPECT_EQ(FullScreenLetterbox(QSize(1440, 900), QSizeF(1024, 640)), QRect(0, 0, 1440, 900));
    EXPECT_EQ(FullScreenLetterbox(QSize(1280, 1024), QSizeF(1024, 640)), QRect(0, 112, 1280, 800));
    EXPECT_EQ(FullScreenLetterbox(QSize(800, 600), QSizeF(0, 0)), QRect(0, 0, 800, 600));
}

TEST(StageGeometryTest, OneWindowLayoutShrinksTheStageButNeverEnlargesIt)
{
    EXPECT_EQ(FitStageIntoParent(QSizeF(1024, 640), QSizeF(800, 600)), QRect(0, 50, 800, 500));
    EXPECT_EQ(FitStageIntoParent(QSizeF(1024, 640), QSizeF(1200, 800)), QRect(88, 80, 1024, 640));
}

TEST(StageGeometryTest, ViewportWithoutHeightHasAFiniteAspect)
{
    EXPECT_DOUBLE_EQ(ViewportAspect(800, 0), 1.0);
    EXPECT_DOUBLE_EQ(ViewportAspect(800, 400), 2.0);
}

TEST(StageGeometryTest, ViewCameraDefaults)
{
    const CameraRecord front = ViewCameraDefaults::camera(0, 640, 480);
    EXPECT_EQ(front.ho, 1);
    EXPECT_FLOAT_EQ(front.zo, 0.12f);
    EXPECT_NEAR(front.ez, 928.0f, 0.01f) << "front looks from +z";
    EXPECT_NEAR(front.ex, 0.0f, 0.01f);

    const CameraRecord top = ViewCameraDefaults::camera(4, 640, 480);
    EXPECT_NEAR(top.ey, 928.0f, 0.01f);
    EXPECT_FLOAT_EQ(top.uz, -1.0f);

    const CameraRecord standard = ViewCameraDefaults::camera(7, 640, 480);
    EXPECT_EQ(standard.ho, 0);
    EXPECT_FLOAT_EQ(standard.fo, 45.0f);
    EXPECT_EQ(standard.wi, 640);
    EXPECT_EQ(standard.he, 480);
    EXPECT_EQ(standard.sp, 0);

    CameraRecord previous;
    previous.wi = 33;
    previous.cd = 1;
    const CameraRecord sprite = ViewCameraDefaults::camera(8, 640, 480, previous);
    EXPECT_EQ(sprite.sp, 1);
    EXPECT_EQ(sprite.wi, 33) << "only camera 7 takes the view's size";
    EXPECT_EQ(sprite.cd, 1);
}

TEST(StageGeometryTest, ExtensionsMatchOnlyWholeNames)
{
    const char* extensions = "GL_ARB_multitexture GL_APPLE_texture_range GL_EXT_bgra";
    struct Case
    {
        const char* name;
        bool supported;
    };
    const Case cases[] = {
        {"GL_ARB_multitexture", true},
        {"GL_APPLE_texture_range", true},
        {"GL_EXT_bgra", true},
        {"GL_APPLE_texture", false},
        {"texture_range", false},
        {"GL_EXT_bgra GL_ARB", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZTGLManager::OpenGLExtensionIsSupported(c.name, extensions), c.supported) << c.name;
    EXPECT_FALSE(ZTGLManager::OpenGLExtensionIsSupported("GL_X", nullptr));
}

TEST(StageGeometryTest, TickPacerKeepsSixtyFramesPerSecondOfWallTime)
{
    const int64_t millisecond = 1000000;
    RenderTickPacer pacer(60.0);
    pacer.start(0);
    // A timer that fires exactly when asked: 600 frames take 10 s of wall time, one per tick.
    int64_t now = pacer.periodNanoseconds();
    int frames = 0;
    while (frames < 600) {
        const RenderTickPacer::Tick tick = pacer.tick(now);
        EXPECT_EQ(tick.framesDue, 1);
        frames += tick.framesDue;
        now += int64_t(tick.delayMilliseconds) * millisecond;
    }
    EXPECT_NEAR(double(now) / 1.0e9, 10.0 + 1.0 / 60.0, 0.002);

    // Frames that take 40 ms to draw: the ticks come late and carry the frames due, so the clock still
    // advances 60 frames per second.
    pacer.start(0);
    now = pacer.periodNanoseconds();
    frames = 0;
    while (now < int64_t(10000) * millisecond) {
        const RenderTickPacer::Tick tick = pacer.tick(now);
        frames += tick.framesDue;
        now += std::max<int64_t>(int64_t(tick.delayMilliseconds) * millisecond, 40 * millisecond);
    }
    EXPECT_NEAR(frames, 600, 6);

    // After a stall the clock does not race: at most kMaxFramesDue, and the deadlines start again.
    pacer.start(0);
    const RenderTickPacer::Tick stalled = pacer.tick(int64_t(2000) * millisecond);
    EXPECT_EQ(stalled.framesDue, RenderTickPacer::kMaxFramesDue);
    EXPECT_EQ(stalled.delayMilliseconds, 17);
}

// Frames slower than a period: after the first frame the ticks come every n-th period, n the fewest that
// fit a frame, each stepping the clock n frames, none late; the clock keeps wall time.
TEST(StageGeometryTest, TickPacerKeepsAnEvenStrideForSlowFrames)
{
    const int64_t millisecond = 1000000;
    struct Case
    {
        int frameMilliseconds;
        int stride;
    };
    for (const Case c : {Case{5, 1}, Case{16, 2}, Case{40, 3}, Case{70, 5}, Case{240, 15}}) {
        RenderTickPacer pacer(60.0);
        pacer.start(0);
        int64_t now = pacer.periodNanoseconds();
        int frames = 0;
        std::set<int> dueAfterTheFirst;
        int late = 0;
        for (int tick = 0; now < int64_t(10000) * millisecond; ++tick) {
            const RenderTickPacer::Tick due = pacer.tick(now);
            frames += due.framesDue;
            if (tick > 1) {
                dueAfterTheFirst.insert(due.framesDue);
                late += due.late ? 1 : 0;
            }
            // The frame is shown after it was drawn; the timer cannot fire before.
            const int64_t shown = now + c.frameMilliseconds * millisecond;
            pacer.frameShown(shown);
            now = std::max(now + int64_t(due.delayMilliseconds) * millisecond, shown);
        }
        EXPECT_EQ(pacer.stride(), c.stride) << c.frameMilliseconds << " ms";
        EXPECT_EQ(dueAfterTheFirst, std::set<int>{c.stride}) << c.frameMilliseconds << " ms";
        EXPECT_EQ(late, 0) << c.frameMilliseconds << " ms";
        EXPECT_NEAR(frames, 600, 2 * c.stride) << c.frameMilliseconds << " ms";
    }
}

// The stride follows the typical frame, the median of the last ones: a slow frame now and then leaves it
// alone, a run of faster frames lowers it as readily as slower ones raise it, and between the margins it
// holds whichever value it has, so that it does not flicker between two.
TEST(StageGeometryTest, TickPacerStrideFollowsTheMedianFrameWithAMargin)
{
    const int64_t millisecond = 1000000;
    RenderTickPacer pacer(60.0);
    pacer.start(0);
    int64_t now = pacer.periodNanoseconds();
    const auto frameTaking = [&](double milliseconds) {
        const RenderTickPacer::Tick due = pacer.tick(now);
        const int64_t shown = now + int64_t(milliseconds * double(millisecond));
        pacer.frameShown(shown);
        now = std::max(now + int64_t(due.delayMilliseconds) * millisecond, shown);
        return due;
    };
    frameTaking(240);
    EXPECT_EQ(pacer.stride(), 15) << "the first frame is all there is to go by";
    frameTaking(5);
    EXPECT_EQ(pacer.stride(), 1) << "one slow frame is not the typical one";

    std::set<int> strides;
    for (int i = 0; i < 4 * RenderTickPacer::kFramesWatched; ++i) {
        frameTaking(i % 5 == 4 ? 70 : 20);
        if (i >= RenderTickPacer::kFramesWatched)
            strides.insert(pacer.stride());
    }
    EXPECT_EQ(strides, std::set<int>{2}) << "every fifth frame slow";

    int framesToShorter = 0;
    while (pacer.stride() == 2 && framesToShorter < RenderTickPacer::kFramesWatched)
        frameTaking(5), ++framesToShorter;
    EXPECT_EQ(pacer.stride(), 1);
    // Frames of 16 ms do not fit a period with a twelfth to spare, but they fit it: no tick comes late, so
    // the median alone moves the stride (a run of late ticks raises it sooner, as the test below shows).
    int framesToLonger = 0;
    while (pacer.stride() == 1 && framesToLonger < RenderTickPacer::kFramesWatched)
        frameTaking(16), ++framesToLonger;
    EXPECT_EQ(pacer.stride(), 2);
    EXPECT_LE(std::abs(framesToShorter - framesToLonger), 1) << "as readily down as up";

    // 15 ms fits one period with a twelfth to spare but not with an eighth of one: each stride holds.
    for (int i = 0; i < 2 * RenderTickPacer::kFramesWatched; ++i)
        frameTaking(15.0);
    EXPECT_EQ(pacer.stride(), 2);
    for (int i = 0; i < RenderTickPacer::kFramesWatched; ++i)
        frameTaking(5);
    ASSERT_EQ(pacer.stride(), 1);
    for (int i = 0; i < 2 * RenderTickPacer::kFramesWatched; ++i)
        frameTaking(15.0);
    EXPECT_EQ(pacer.stride(), 1);

    pacer.start(0);
    EXPECT_EQ(pacer.stride(), 1) << "a new start forgets the frames";
}

// Frames that all become slower at once (the machine got busy) make the next ticks late until the stride
// fits them: the stride follows a run of slow frames within a few ticks, not once the median of all the
// frames watched has moved; and it comes down again only once the recent frames fit the shorter stride too.
TEST(StageGeometryTest, TickPacerFollowsARunOfSlowerFramesAtOnce)
{
    const int64_t millisecond = 1000000;
    struct Case
    {
        int before; // milliseconds a frame takes, then
        int after;
        int stride; // the stride the slower frames come to
    };
    for (const Case c : {Case{20, 45, 3}, Case{30, 70, 5}, Case{70, 110, 7}}) {
        RenderTickPacer pacer(60.0);
        pacer.start(0);
        int64_t now = pacer.periodNanoseconds();
        int late = 0;
        const auto frameTaking = [&](int milliseconds) {
            const RenderTickPacer::Tick due = pacer.tick(now);
            late += due.late ? 1 : 0;
            const int64_t shown = now + milliseconds * millisecond;
            pacer.frameShown(shown);
            now = std::max(now + int64_t(due.delayMilliseconds) * millisecond, shown);
        };
        for (int i = 0; i < 2 * RenderTickPacer::kFramesWatched; ++i)
            frameTaking(c.before);
        late = 0;
        int ticksToFit = 0;
        for (int i = 0; i < RenderTickPacer::kFramesWatched; ++i) {
            frameTaking(c.after);
            if (pacer.stride() < c.stride)
                ++ticksToFit;
        }
        EXPECT_EQ(pacer.stride(), c.stride) << c.before << " -> " << c.after << " ms";
        EXPECT_LE(ticksToFit, RenderTickPacer::kRecentFrames) << c.before << " -> " << c.after << " ms";
        EXPECT_LE(late, 3) << c.before << " -> " << c.after << " ms";

        // Back to the faster frames: the stride holds while the recent frames are slow, then comes down.
        frameTaking(c.before);
        EXPECT_EQ(pacer.stride(), c.stride) << "one fast frame is not a run";
        for (int i = 0; i < RenderTickPacer::kFramesWatched; ++i)
            frameTaking(c.before);
        EXPECT_LT(pacer.stride(), c.stride) << c.before << " -> " << c.after << " ms";
    }
}

// The strides a pacer held and its late ticks, counted after its first two windows of frames, over `ticks`
// ticks whose frames take frameMilliseconds(tick, stride) each and are shown as soon as they are drawn.
struct SettledPace
{
    std::set<int> strides;
    int late = 0;
    int lastStride = 0;
    std::map<int, int> ticksSteppingBy; // frames due -> ticks
    int mostCommonStep() const
    {
        const auto most = std::max_element(ticksSteppingBy.begin(), ticksSteppingBy.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        return most == ticksSteppingBy.end() ? 0 : most->first;
    }
    // The share of the ticks stepping the clock by the most common step.
    double evenShare() const
    {
        int ticks = 0;
        for (const auto& [step, count] : ticksSteppingBy)
            ticks += count;
        return ticks > 0 ? double(ticksSteppingBy.at(mostCommonStep())) / ticks : 0.0;
    }
};

template <typename FrameTime> SettledPace settledPace(int ticks, FrameTime frameMilliseconds)
{
    const int64_t millisecond = 1000000;
    RenderTickPacer pacer(60.0);
    pacer.start(0);
    int64_t now = pacer.periodNanoseconds();
    SettledPace pace;
    for (int tick = 0; tick < ticks; ++tick) {
        const RenderTickPacer::Tick due = pacer.tick(now);
        const int64_t shown = now + int64_t(frameMilliseconds(tick, pacer.stride())) * millisecond;
        pacer.frameShown(shown);
        now = std::max(now + int64_t(due.delayMilliseconds) * millisecond, shown);
        if (tick >= 2 * RenderTickPacer::kFramesWatched) {
            pace.strides.insert(pacer.stride());
            pace.late += due.late ? 1 : 0;
            ++pace.ticksSteppingBy[due.framesDue];
        }
    }
    pace.lastStride = pacer.stride();
    return pace;
}

// Long frames vary by more than half a period from one to the next: the stride settles on one value that
// fits them all and holds it, rather than coming down whenever a few shorter frames fit the shorter stride
// and going up again on the next late tick.
TEST(StageGeometryTest, TickPacerHoldsOneStrideForLongFramesThatVary)
{
    struct Case
    {
        std::vector<int> frames; // milliseconds, over and over
        int stride;
    };
    const Case cases[] = {{{60, 75, 90}, 5}, {{55, 75, 95, 105}, 6}, {{100, 120, 140}, 8}};
    for (const Case& c : cases) {
        const SettledPace pace = settledPace(20 * RenderTickPacer::kFramesWatched, [&c](int tick, int) {
            return c.frames[size_t(tick) % c.frames.size()];
        });
        EXPECT_EQ(pace.strides, std::set<int>{c.stride}) << c.frames.front() << " ms first";
        EXPECT_EQ(pace.late, 0) << c.frames.front() << " ms first";
    }
}

// A frame drawn with time to spare before the next tick takes less than one drawn right after the last: the
// renderer's threads finished the last frame meanwhile. Frames that fit the shorter stride only while the
// longer one is held must not make the pacer go back and forth between the two, coming late each time the
// shorter one is tried. Each row: a frame's time at the shorter stride and at the longer one, and the longer.
TEST(StageGeometryTest, TickPacerHoldsTheLongerStrideWhenTheShorterOneSlowsTheFrames)
{
    struct Row
    {
        int atShorter;
        int atLonger;
        int longer;
    };
    for (const Row row : {Row{38, 30, 3}, Row{40, 31, 3}, Row{72, 64, 5}, Row{90, 80, 6}}) {
        SCOPED_TRACE(testing::Message() << row.atShorter << " / " << row.atLonger << " ms");
        const SettledPace pace = settledPace(40 * RenderTickPacer::kFramesWatched, [&](int tick, int stride) {
            return (stride < row.longer ? row.atShorter : row.atLonger) + tick % 3 - 1;
        });
        EXPECT_EQ(pace.late, 0);
        EXPECT_GE(pace.evenShare(), 0.95);
        EXPECT_EQ(pace.mostCommonStep(), row.longer);
    }
    // Frames that then become faster for good are noticed once the longest wait is over.
    const int ticksHolding = 40 * RenderTickPacer::kFramesWatched;
    const SettledPace faster = settledPace(ticksHolding + 600, [&](int tick, int stride) {
        return tick >= ticksHolding ? 20 : stride < 3 ? 38 : 30;
    });
    EXPECT_EQ(faster.lastStride, 2);
}

// Frames that keep their time settle on the stride they fit whether playing started with slow frames (the
// first frames of a new scene) or fast ones: a stride a few slow first frames raised comes down once the
// frames fit the shorter one. Each row: a frame's typical time, which varies by a millisecond or two, and its
// stride.
TEST(StageGeometryTest, TickPacerSettlesOnOneStrideFromSlowOrFastFirstFrames)
{
    const int jitter[] = {-2, 1, 0, 2, -1};
    struct Row
    {
        int frameMilliseconds;
        int stride;
    };
    for (const Row row : {Row{13, 1}, Row{20, 2}, Row{42, 3}, Row{44, 3}, Row{60, 4}, Row{76, 5}}) {
        for (const bool slowFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << row.frameMilliseconds << " ms, slow first " << slowFirst);
            const int first = slowFirst ? 150 : row.frameMilliseconds / 2;
            const SettledPace pace = settledPace(10 * RenderTickPacer::kFramesWatched, [&](int tick, int) {
                return tick < 4 ? first : row.frameMilliseconds + jitter[tick % 5];
            });
            EXPECT_EQ(pace.strides, std::set<int>{row.stride});
            EXPECT_EQ(pace.late, 0);
        }
    }
}

// While the clock stands still (a drag, a turn of the camera) ticks keep no even stride: a frame slower than
// a period is followed by the next tick at once, so the views redraw at the rate their frames allow rather
// than at the next multiple of the stride, and none of these ticks is late. The stride is still worked out,
// so that playing starts at the right one. Each row: a frame's time, the pace, the ticks in 10 s.
TEST(StageGeometryTest, TickPacerKeepsNoStrideWhileTheClockStandsStill)
{
    const int64_t millisecond = 1000000;
    struct Row
    {
        int frameMilliseconds;
        bool even;
        int ticks;
        int stride;
    };
    const Row rows[] = {{10, true, 600, 1},  {10, false, 600, 1}, {40, true, 200, 3},
                        {40, false, 250, 3}, {70, true, 120, 5},  {70, false, 143, 5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.frameMilliseconds << " ms, even " << row.even);
        RenderTickPacer pacer(60.0);
        pacer.setEvenPace(row.even);
        pacer.start(0);
        int64_t now = pacer.periodNanoseconds();
        int ticks = 0;
        int late = 0;
        for (; now < int64_t(10000) * millisecond; ++ticks) {
            const RenderTickPacer::Tick due = pacer.tick(now);
            late += due.late && ticks > 1 ? 1 : 0;
            const int64_t shown = now + row.frameMilliseconds * millisecond;
            pacer.frameShown(shown);
            now = std::max(now + int64_t(due.delayMilliseconds) * millisecond, shown);
        }
        EXPECT_NEAR(ticks, row.ticks, 2);
        EXPECT_EQ(late, 0);
        EXPECT_EQ(pacer.stride(), row.stride);
    }
}

// A tick that comes after a deadline beyond its own is counted, and apart once the first second is over.
TEST(StageGeometryTest, TickPacerCountsLateTicks)
{
    const int64_t millisecond = 1000000;
    RenderTickPacer pacer(60.0);
    pacer.start(0);
    EXPECT_TRUE(pacer.tick(500 * millisecond).late);
    EXPECT_FALSE(pacer.tick(500 * millisecond + pacer.periodNanoseconds()).late);
    EXPECT_TRUE(pacer.tick(1500 * millisecond).late);
    EXPECT_EQ(pacer.lateTicks(), 2);
    EXPECT_EQ(pacer.lateTicksAfterFirstSecond(), 1);
    pacer.start(0);
    EXPECT_EQ(pacer.lateTicks(), 0);
    EXPECT_EQ(pacer.lateTicksAfterFirstSecond(), 0);
}

// The window shown again around a frame keeps the main thread from the next frame: the frame counts until
// the last time it is told shown, and it counts once, however often it is told.
TEST(StageGeometryTest, TickPacerCountsAFrameUntilTheLastTimeItIsToldShown)
{
    const int64_t millisecond = 1000000;
    RenderTickPacer pacer(60.0);
    pacer.start(0);
    int64_t now = pacer.periodNanoseconds();
    const auto frameShownAndComposed = [&](int shownMilliseconds, int composedMilliseconds) {
        const RenderTickPacer::Tick due = pacer.tick(now);
        pacer.frameShown(now + shownMilliseconds * millisecond);
        const int64_t composed = now + composedMilliseconds * millisecond;
        pacer.frameShown(composed);
        now = std::max(now + int64_t(due.delayMilliseconds) * millisecond, composed);
    };
    for (int i = 0; i < 3; ++i)
        frameShownAndComposed(10, 40);
    EXPECT_EQ(pacer.stride(), 3) << "the composition is part of the frame";
    frameShownAndComposed(5, 8);
    frameShownAndComposed(5, 8);
    EXPECT_EQ(pacer.stride(), 3) << "each frame counts once: two fast frames against three slow ones";
    frameShownAndComposed(5, 8);
    EXPECT_EQ(pacer.stride(), 1);
}

} // namespace
