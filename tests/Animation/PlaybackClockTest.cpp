/*
 * Drives the playback clock by hand and checks the frame it moves to. The clock works on globals:
 * the current frame, the end frame, the loop flag, the playing flag and a pending jump, which the
 * fixture resets before each test. Calls to UpdateAnimation() take the place of the render loop's
 * ticks, while recording displays and stage callbacks keep what the clock reports. Ticks, seeks,
 * arrow keys, transport steps and scrubbing each have their own rule for what happens at frame 0
 * and at the end frame. The last tests cover the frame counter's text and its digit changes.
 */
#include "Animation/PlaybackClock.h"
#include "Animation/FrameCounter.h"
#include "Animation/PlaybackClockGlobals.h"
#include "DocumentTreeFixture.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Platform/Undo/UndoManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Displays that record what the clock showed.
class RecordingDisplays : public PlaybackClockDisplays
{
public:
    void SetTimeMarkerTo(float frame) override { markers.push_back(frame); }
    void ShowPlayButton(bool playing) override { playButton.push_back(playing); }
    void ActiveParameterOutlets_UpdateToCurrentTime() override { ++inspectorUpdates; }
    // The list is empty unless a test fills it, which is how the seek test gets a timeline without
    // key frames.
    std::vector<float> keyFrameMarkers() const override { return keyFrames; }
    FrameRange visibleFrameRange() const override { return visible; }
    void ScrollSpriteViewDuringAnimation() override { ++scrolls; }
    bool scrollSpriteDuringPlayback() const override { return scrollPreference; }

    std::vector<float> markers;
    std::vector<bool> playButton;
    std::vector<float> keyFrames;
    // Wide enough that the frames of the ordinary tests lie inside the visible range.
    FrameRange visible{0.0f, 1.0e9f};
    int inspectorUpdates = 0;
    int scrolls = 0;
    bool scrollPreference = false;
};

class PlaybackClockTest : public ::testing::Test
{
protected:
    // The clock's state lives in globals that outlast a test, so without this reset one test's
    // frame, loop flag or playing state would leak into the next.
    void SetUp() override
    {
        gPlayBackTime = 0;
        gIsPlaying = false;
        // -1 means no jump is waiting; 0 cannot mean that, because frame 0 is a valid target.
        gPendingPlayBackTime = -1;
        gEndTime = 100;
        gPlayInLoop = false;
        gFullScreen = false;
        gSpriteRulerUnits = 0;
        gSpritesSelectedSprite = nullptr;
        clock.setDisplays(&displays);
        // Records the frame and the playing flag as the stage would see them at the moment it is
        // asked to draw.
        clock.setStageActions([this] { renderTicks.push_back({gPlayBackTime, gIsPlaying}); }, nullptr);
    }

    // The render loop's tick source, driven by hand.
    void tick(int count)
    {
        for (int i = 0; i < count; ++i)
            clock.UpdateAnimation();
    }

    struct RenderTick
    {
        int frame;
        bool playing;
    };

    // Control moves to the next multiple of ten in the key's direction, option moves by ten
    // frames, and neither moves by one.
    struct ArrowKey
    {
        int from;
        int key;
        bool control;
        bool option;
        int expected;
    };

    // Each case sets the current frame directly, so the cases do not depend on one another or on
    // their order.
    void expectArrowKeys(std::initializer_list<ArrowKey> cases)
    {
        for (const ArrowKey& c : cases) {
            SCOPED_TRACE(testing::Message() << "from " << c.from << " key " << c.key << " control "
                                            << c.control << " option " << c.option);
            gPlayBackTime = c.from;
            clock.MovePlayBackTime(c.key, c.control, c.option);
            EXPECT_EQ(gPlayBackTime, c.expected);
        }
    }

    RecordingDisplays displays;
    PlaybackClock clock;
    std::vector<RenderTick> renderTicks;
};

TEST_F(PlaybackClockTest, TicksAdvanceOneFrameAndLoopAfterTheEndFrame)
{
    gPlayInLoop = true;
    clock.PlayStopMovie();
    // From frame 0, a hundred ticks land on frame 100, which is still shown; tick 101 wraps to 0
    // and 19 more reach 19.
    tick(100);
    EXPECT_EQ(gPlayBackTime, 100);
    tick(1);
    EXPECT_EQ(gPlayBackTime, 0) << "the end frame is shown, then the loop starts again at 0";
    tick(19);
    EXPECT_EQ(gPlayBackTime, 19);
    EXPECT_TRUE(gIsPlaying);
    EXPECT_EQ(clock.counter().counter_str(), "0000019");
}

// A tick due several frames (the stage draws slower than the clock runs) passes over the frames between,
// but never over a frame a script jumped to, the end frame or the loop's first frame: scripts staying on a
// frame, last-frame and first-frame events, and songs that restart with the loop need them drawn.
TEST_F(PlaybackClockTest, ATickDueSeveralFramesStopsOnAJumpTheEndFrameAndTheLoopStart)
{
    struct Case
    {
        int from;
        int pending;
        bool loop;
        std::vector<int> framesAfterTicks;
    };
    // With three frames due, 10 goes to 13 and then 16. A jump uses up its whole tick: 40 is
    // shown, then 43, and a jump to the current frame 10 holds it for one tick. From 98 the sum
    // 101 is cut to 100; the next tick then wraps to 0 when looping or stops. A jump to 500 lies
    // past the end, giving 0 with loop and 100 without.
    const Case cases[] = {
        {10, -1, false, {13, 16}},    {10, 40, false, {40, 43}},   {10, 10, false, {10, 13}},
        {98, -1, false, {100, 100}},  {98, -1, true, {100, 0, 3}}, {50, 500, true, {0, 3}},
        {50, 500, false, {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " jump " << c.pending << " loop " << c.loop);
        // PlayStopMovie() toggles, so the flag is cleared first to make sure the call starts
        // playback whatever the previous case left behind.
        gIsPlaying = false;
        gPlayBackTime = c.from;
        gPlayInLoop = c.loop;
        clock.PlayStopMovie();
        gPendingPlayBackTime = c.pending;
        for (int frame : c.framesAfterTicks) {
            clock.UpdateAnimation(3);
            EXPECT_EQ(gPlayBackTime, frame);
        }
        // Without loop, a case that finishes on the end frame must have stopped; the others finish
        // on 16 or 43 and go on playing.
        EXPECT_EQ(gIsPlaying, c.loop || c.framesAfterTicks.back() < gEndTime);
    }
}

TEST_F(PlaybackClockTest, StoppingAtTheEndRunsTheStopActions)
{
    gPlayBackTime = 98;
    clock.PlayStopMovie();
    // Set after the start, so a reset made on starting could not explain why it is cleared later.
    gPlaybackMouseDown = true;
    // The ticks go 99, 100, stop: the end frame gets a tick of its own before the clock stops, and
    // the stop does not move the frame.
    tick(3);
    EXPECT_EQ(gPlayBackTime, 100);
    EXPECT_FALSE(gIsPlaying);
    ASSERT_EQ(displays.playButton.size(), 2u);
    EXPECT_FALSE(displays.playButton.back()) << "the play button shows stopped";
    EXPECT_FALSE(gPlaybackMouseDown) << "the one-frame events are cleared";
    tick(5);
    EXPECT_EQ(gPlayBackTime, 100) << "a stopped clock does not move";

    clock.PlayStopMovie();
    EXPECT_EQ(gPlayBackTime, 0) << "starting at the end frame restarts at 0";
}

TEST_F(PlaybackClockTest, PendingJumpsAreTakenOnTheNextTick)
{
    struct Case
    {
        const char* name;
        int start;
        int pending;
        bool loop;
        int expectedFrame;
        bool expectedPlaying;
    };
    // The tick that takes a jump does not advance as well, so 10 with a jump to 70 gives 70 and
    // not 71. Whatever the outcome, the pending value is back at -1 afterwards, so a jump is taken
    // once.
    const Case cases[] = {
        {"jump to 0 is a jump", 50, 0, false, 0, true},
        {"jump inside", 10, 70, false, 70, true},
        {"jump past the end loops", 10, 150, true, 0, true},
        {"jump past the end stops", 10, 150, false, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gIsPlaying = false;
        gPlayBackTime = c.start;
        gPlayInLoop = c.loop;
        clock.PlayStopMovie();
        gPendingPlayBackTime = c.pending;
        tick(1);
        EXPECT_EQ(gPlayBackTime, c.expectedFrame);
        EXPECT_EQ(gIsPlaying, c.expectedPlaying);
        EXPECT_EQ(gPendingPlayBackTime, -1);
    }
}

TEST_F(PlaybackClockTest, FullScreenTicksSkipTheTimelineDisplays)
{
    gFullScreen = true;
    clock.PlayStopMovie();
    // Counted after the start, so the comparison covers only what the ten ticks add.
    const size_t markersAtStart = displays.markers.size();
    tick(10);
    EXPECT_EQ(gPlayBackTime, 10);
    EXPECT_EQ(displays.markers.size(), markersAtStart);
}

TEST_F(PlaybackClockTest, ArrowKeysMoveAndWrap)
{
    // Control from 37 goes right to 40 or left to 30, and from 40, already a multiple of ten, on
    // to 50. A step that would leave the range lands on the opposite end without carrying the
    // remainder: 95 plus 10 gives 0, not 5, and 5 minus 10 gives 100, not 95. Up is not a movement
    // key here and leaves the frame alone.
    expectArrowKeys({
        {100, Qt::Key_Right, false, false, 0},
        {0, Qt::Key_Left, false, false, 100},
        {37, Qt::Key_Right, true, false, 40},
        {40, Qt::Key_Right, true, false, 50},
        {37, Qt::Key_Left, true, false, 30},
        {30, Qt::Key_Left, true, false, 20},
        {5, Qt::Key_Left, true, false, 0},
        {0, Qt::Key_Left, true, false, 100},
        {37, Qt::Key_Right, false, true, 47},
        {95, Qt::Key_Right, false, true, 0},
        {5, Qt::Key_Left, false, true, 100},
        {37, Qt::Key_Up, false, false, 37},
    });
}

// The longest animation a document may hold: a step past its end wraps to 0 like any other.
TEST_F(PlaybackClockTest, ArrowKeysWrapAtTheEndOfTheLongestAnimation)
{
    const int end = PlaybackClock::kMaxEndTime;
    gEndTime = end;
    // The end frame sits within a few frames of the largest int, 2147483647, so a step added in
    // plain int could overflow to a negative frame. The range check must not depend on such a sum.
    // A step that still fits, such as ten frames from end - 20, moves as usual.
    expectArrowKeys({
        {end, Qt::Key_Right, false, false, 0},
        {end - 3, Qt::Key_Right, false, true, 0},
        {end, Qt::Key_Right, true, false, 0},
        {end - 10, Qt::Key_Right, true, false, 2147483640},
        {end - 20, Qt::Key_Right, false, true, end - 10},
        {0, Qt::Key_Left, false, true, end},
    });
}

TEST_F(PlaybackClockTest, KeyFrameSeeksWrapForwardButNotBackFromBeforeTheFirst)
{
    // With no key frames there is nothing to seek to, and -1 says so.
    EXPECT_EQ(clock.GetNextKeyFrameTime(), -1);
    displays.keyFrames = {10.0f, 40.5f, 80.0f};
    struct Case
    {
        int now;
        int next;
        int previous;
    };
    // The key at 40.5 counts as frame 40, so from 40 the next key is 80 and not 40 again. Going
    // forward from 80 or 90 wraps to 10. Going back from exactly the first key, 10, wraps to 80,
    // but from 0, before any key, the frame stays at 0.
    const Case cases[] = {{0, 10, 0}, {10, 40, 80}, {20, 40, 10}, {40, 80, 10}, {80, 10, 40}, {90, 10, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        gPlayBackTime = c.now;
        EXPECT_EQ(clock.GetNextKeyFrameTime(), c.next);
        EXPECT_EQ(clock.GetPreviousKeyFrameTime(), c.previous);
    }
    gPlayBackTime = 90;
    clock.GoToNextKeyFrame();
    EXPECT_EQ(gPlayBackTime, 10);
}

TEST_F(PlaybackClockTest, EndTimeIsUndoableClampedAndPullsTheCurrentFrameBack)
{
    UndoManager undo;
    clock.setUndoManager(&undo);
    gPlayBackTime = 90;
    // The fraction is dropped, so 50.7 gives 50, and the current frame 90 is pulled back because
    // it would lie past the new end.
    clock.SetEndTime(50.7f);
    undo.closeEventGroup();
    EXPECT_EQ(gEndTime, 50);
    EXPECT_EQ(gPlayBackTime, 50);
    EXPECT_EQ(undo.undoActionName(), "Modify Animation Duration");

    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(gEndTime, 100);
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(gEndTime, 50);

    clock.SetEndTime(-20.0f);
    EXPECT_EQ(gEndTime, 0);
    // This value does not fit an int, and converting such a float is undefined in C++, so it has
    // to be clamped before the conversion.
    clock.SetEndTime(1.0e20f);
    EXPECT_EQ(gEndTime, PlaybackClock::kMaxEndTime);
    // The undo manager is a local and is destroyed before the fixture's clock, so the clock gives
    // up its pointer first.
    clock.setUndoManager(nullptr);
}

TEST_F(PlaybackClockTest, SeekWhilePlayingDrawsOneFrameWithoutAdvancing)
{
    clock.PlayStopMovie();
    tick(5);
    gPlayBackTime = 60;
    clock.UpdateWithPlayBackTimer();
    // One entry after five ticks and one seek shows that ordinary ticks do not call this stage
    // action; the seek alone does.
    ASSERT_EQ(renderTicks.size(), 1u);
    EXPECT_EQ(renderTicks[0].frame, 60);
    EXPECT_FALSE(renderTicks[0].playing) << "the frame is drawn as when stopped";
    // The playing flag is lowered just for the draw and is up again when the call returns.
    EXPECT_TRUE(gIsPlaying);
    tick(1);
    EXPECT_EQ(gPlayBackTime, 61) << "playback goes on from the new frame";
}

TEST_F(PlaybackClockTest, ScrubbingStepsOncePerTickAndResumesPlayback)
{
    gPlayBackTime = 20;
    clock.PlayStopMovie();
    clock.BeginScrub();
    EXPECT_FALSE(gIsPlaying) << "the clock pauses while scrubbing";
    // Two ticks take 20 down to 10, so each tick moves by one wind step of five frames.
    clock.SetScrubSpeed(-PlaybackClock::kWindStep);
    tick(2);
    EXPECT_EQ(gPlayBackTime, 10);
    clock.SetScrubSpeed(-PlaybackClock::kWindStepWithOption);
    tick(3);
    EXPECT_EQ(gPlayBackTime, 0) << "without loop a rewind stays at 0";
    clock.EndScrub();
    EXPECT_TRUE(gIsPlaying);
    // A single frame forward shows that playback is back at normal speed and the rewind is no
    // longer applied.
    tick(1);
    EXPECT_EQ(gPlayBackTime, 1);

    gPlayInLoop = true;
    gPlayBackTime = 0;
    // Going back five from 0 lands on the end frame itself, not on 95.
    clock.GoFastRewindForward(-5);
    EXPECT_EQ(gPlayBackTime, 100) << "in a loop a rewind wraps to the end frame";
}

// Play pressed while a wind button is held or the counter is dragged: the clock stays paused for the scrub
// and the press decides whether it plays when the scrub ends, as the play button shows meanwhile.
TEST_F(PlaybackClockTest, PlayPressedWhileScrubbingDecidesWhetherPlaybackResumes)
{
    for (const bool playingBefore : {false, true}) {
        SCOPED_TRACE(playingBefore);
        // The pass that begins stopped ends playing, so the flag is cleared before the next one
        // sets up its own starting state.
        gIsPlaying = false;
        if (playingBefore)
            clock.PlayStopMovie();
        clock.BeginScrub();
        clock.PlayStopMovie();
        EXPECT_FALSE(gIsPlaying) << "the scrub holds the clock";
        EXPECT_EQ(displays.playButton.back(), !playingBefore);
        clock.SetScrubSpeed(PlaybackClock::kWindStep);
        // The frame carries over from one pass to the next, so the step is measured from where the
        // clock stands now.
        const int before = gPlayBackTime;
        tick(1);
        EXPECT_EQ(gPlayBackTime, before + PlaybackClock::kWindStep);
        clock.EndScrub();
        // A press during the scrub reverses what would have happened: stopped before means playing
        // after, and playing before means stopped after.
        EXPECT_EQ(gIsPlaying, !playingBefore);
        EXPECT_EQ(displays.playButton.back(), gIsPlaying);
    }
}

// The transport's steps: clamped without loop, wrapping with it, the end frame itself being frame 0 again.
TEST_F(PlaybackClockTest, TransportStepsClampOrWrapAtTheEnds)
{
    struct Case
    {
        bool loop;
        int from;
        int step;
        int expected;
    };
    gEndTime = 800;
    // With loop, 790 plus 10 lands on 800 and becomes 0, unlike a tick, which shows the end frame
    // before wrapping; 790 plus 9 stays at 799. Going back from 3 by 5 gives 800 with loop and 0
    // without. The largest int step from 0 is simply cut to 800.
    for (const Case& c : {Case{true, 790, 10, 0}, Case{false, 790, 10, 800}, Case{true, 790, 9, 799},
                          Case{true, 3, -5, 800}, Case{false, 3, -5, 0}, Case{false, 0, 2147483647, 800}}) {
        gPlayInLoop = c.loop;
        gPlayBackTime = c.from;
        clock.GoFastRewindForward(c.step);
        EXPECT_EQ(gPlayBackTime, c.expected)
            << c.from << (c.step < 0 ? "" : "+") << c.step << " loop " << c.loop;
        // The time marker must get the corrected frame, not the raw sum.
        EXPECT_EQ(displays.markers.back(), float(c.expected));
    }
    clock.GoToFrame(5000);
    EXPECT_EQ(gPlayBackTime, 800);
    clock.GoToFrame(-3);
    EXPECT_EQ(gPlayBackTime, 0);
    clock.GoToTheEnd();
    EXPECT_EQ(gPlayBackTime, 800);
}

TEST_F(PlaybackClockTest, StartClearsSelectionAndGoesFullScreenWithOption)
{
    int fullScreenRequests = 0;
    clock.setStageActions(nullptr, [&] { ++fullScreenRequests; });
    clock.PlayStopMovie(true);
    EXPECT_EQ(fullScreenRequests, 1);
    // This call stops playback, so that the next one is a start again, this time without option,
    // and the request count must stay at 1.
    clock.PlayStopMovie();
    clock.PlayStopMovie(false);
    EXPECT_EQ(fullScreenRequests, 1);
}

// The stage readies its playing frames when playing starts, before the first tick, and only then.
TEST_F(PlaybackClockTest, PlayingIsPreparedWhenItStartsBeforeAnyTick)
{
    std::vector<int> preparedAtFrame;
    clock.setPlayingPreparation([&] {
        // The playing flag is already up when the preparation runs, and the recorded frame is 40,
        // the one playback starts from.
        EXPECT_TRUE(gIsPlaying);
        preparedAtFrame.push_back(gPlayBackTime);
    });
    gPlayBackTime = 40;
    clock.PlayStopMovie();
    EXPECT_EQ(preparedAtFrame, std::vector<int>{40});
    tick(3);
    clock.PlayStopMovie();
    EXPECT_EQ(preparedAtFrame.size(), 1u) << "neither ticks nor stopping prepare";
    // The callback refers to a local vector, so the clock drops it before the vector goes out of
    // scope.
    clock.setPlayingPreparation(nullptr);
}

using PlaybackClockMediaTest = DocumentTreeFixture;

// Sprites stop their sound and movies as soon as playback stops, by the stop button or at the end: the
// next frame drawn would stop them too, but no frame is drawn while the stage cannot be seen (its window
// minimized), and a song would play on, repeating, with the animation stopped.
TEST_F(PlaybackClockMediaTest, StoppingStopsTheMediaOfEverySpriteWithoutAFrameDrawn)
{
    load({leaf("sound", 0, 50), folder("folder", {leaf("movie", 10, 20)})});
    // This clock has no displays and no stage callbacks, so stopping the media cannot depend on
    // either.
    PlaybackClock clock;
    gEndTime = 100;
    gPlayInLoop = false;
    const auto startMedia = [this] {
        for (ZTSprite* each : {sprite({0}), sprite({1}), sprite({1, 0})})
            each->gCastOfSprite()->StartMedia(0);
    };
    // True as soon as one of the three casts is animating, so a false result means that all of
    // them have stopped, the folder's child included.
    const auto anyAnimating = [this] {
        for (ZTSprite* each : {sprite({0}), sprite({1}), sprite({1, 0})})
            if (each->gCastOfSprite()->castMediaIsAnimating())
                return true;
        return false;
    };

    gPlayBackTime = 0;
    clock.PlayStopMovie();
    // Media is started by hand because no frame is drawn in this test.
    startMedia();
    ASSERT_TRUE(anyAnimating());
    clock.PlayStopMovie();
    EXPECT_FALSE(anyAnimating()) << "stopped by the play button";

    gPlayBackTime = 99;
    clock.PlayStopMovie();
    startMedia();
    // The first tick goes from 99 to 100 and keeps playing; the second finds the end frame already
    // shown and stops.
    clock.UpdateAnimation();
    EXPECT_TRUE(anyAnimating()) << "still playing on the end frame";
    clock.UpdateAnimation();
    ASSERT_FALSE(gIsPlaying);
    EXPECT_FALSE(anyAnimating()) << "stopped at the end without loop";
}

TEST(FrameCounterTest, FormatsFramesAndSeconds)
{
    EXPECT_EQ(FrameCounter::CounterText(123, 0), "0000123");
    EXPECT_EQ(FrameCounter::CounterText(12345678, 0), "9999999");
    // Unit 1 shows seconds at 60 frames each: 750 / 60 is 12.5. In the last case 600330 frames
    // make 10005.5 seconds, so the whole part is held at 9999 and .50 remains.
    EXPECT_EQ(FrameCounter::CounterText(750, 1), "0012.50");
    EXPECT_EQ(FrameCounter::CounterText(60 * 10005 + 30, 1), "9999.50")
        << "past 9999 s only the fraction stays";
}

TEST(FrameCounterTest, ReimagesOnlyTheDigitsThatChange)
{
    FrameCounter counter;
    std::vector<std::pair<int, int>> changes;
    counter.setDigitChangedHandler([&](int position, int index) { changes.push_back({position, index}); });
    counter.Reset(0);
    counter.SetCounter(123);
    // The text goes from 0000000 to 0000123, so positions 4, 5 and 6 change, counted from the
    // left; going on to 124 touches position 6 alone.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{4, 1}, {5, 2}, {6, 3}}));
    changes.clear();
    counter.SetCounter(124);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{6, 4}}));

    counter.Reset(1);
    // Cleared after the reset, so digit changes caused by switching units are not counted.
    changes.clear();
    counter.SetCounter(750);
    EXPECT_EQ(counter.counter_indexes()[FrameCounter::kPointPosition], FrameCounter::kPointIndex);
    // 750 frames read 0012.50: positions 2, 3 and 5 change, while the point at position 4 and the
    // final 0 were already in place.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{2, 1}, {3, 2}, {5, 5}}));
}

} // namespace
