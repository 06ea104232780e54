/*
 * Moves the current frame, gPlayBackTime, and keeps the displays in step with it. A render tick
 * enters through UpdateAnimation, which either makes a scrub step or, while playing, takes a
 * pending jump or the next frame and then handles the end. Seeks write gPlayBackTime first and
 * then call UpdateWithPlayBackTimer, which brings the marker, counter and inspector to it.
 * BeginScrub and EndScrub bracket a scrub, with gIsPlaying false in between and the earlier state
 * put back at the end. The visible range is cached in globals, so it is read again after each
 * scroll.
 */
#include "Animation/PlaybackClock.h"

#include "Animation/PlaybackClockGlobals.h"
#include "Animation/ScriptKeyRelease.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Platform/Undo/UndoManager.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

PlaybackClock* gPlaybackClock = nullptr;

namespace {

// Stands in when no displays are installed, so mDisplays is never null and its calls need no test.
PlaybackClockDisplays gNoDisplays;

// Targets are worked out past the int range: a step beyond the longest animation's end still wraps to 0.
int wrapIntoAnimation(long long frame)
{
    // Stepping back from frame 0 gives -1 and lands on the end frame; one past the end lands on 0.
    if (frame < 0)
        return gEndTime;
    if (frame > gEndTime)
        return 0;
    return int(frame);
}

// Control moves to the next multiple of ten in the direction; a frame on a multiple moves a full ten.
long long nextMultipleOfTen(long long frame, int direction)
{
    // Going right, 23 and 20 both give 30.
    if (direction > 0)
        return (frame / 10 + 1) * 10;
    // The negative result makes wrapIntoAnimation go to the end frame. Above 0, the division of
    // frame - 1 takes 23 to 20, 20 to 10 and 5 to 0.
    if (frame <= 0)
        return -10;
    return ((frame - 1) / 10) * 10;
}

int truncatedFrame(double frame)
{
    // Converting NaN or an out-of-range double to int is undefined, so non-finite values become 0
    // and the others are clamped first.
    if (!std::isfinite(frame))
        return 0;
    return int(std::clamp(std::trunc(frame), -2147483647.0, 2147483647.0));
}

} // namespace

PlaybackClock::PlaybackClock() : mDisplays(&gNoDisplays)
{
    InitCounterDisplay();
}

void PlaybackClock::setDisplays(PlaybackClockDisplays* displays)
{
    mDisplays = displays ? displays : &gNoDisplays;
}

void PlaybackClock::setStageActions(std::function<void()> renderOneTick, std::function<void()> goFullScreen)
{
    mRenderOneTick = std::move(renderOneTick);
    mGoFullScreen = std::move(goFullScreen);
}

void PlaybackClock::InitCounterDisplay()
{
    // Until the timeline sets its units (-1) the counter counts frames.
    mCounter.Reset(gSpriteRulerUnits == -1 ? 0 : gSpriteRulerUnits);
}

// ---- Ticks ----

void PlaybackClock::UpdateAnimation()
{
    // Scrubbing comes first because BeginScrub clears gIsPlaying, and the next test would drop the
    // scrub steps.
    if (mScrubbing) {
        stepScrub();
        return;
    }
    if (!gIsPlaying)
        return;
    advanceOneFrame();
    // The end frame itself is still shown; only the tick after it loops or stops.
    if (gPlayBackTime > gEndTime)
        takeEndOfAnimation();
    if (!gFullScreen)
        updateTimelineDisplays();
}

void PlaybackClock::UpdateAnimation(int framesDue)
{
    for (int frame = 0; frame < framesDue; ++frame) {
        // Noted before the tick, because advanceOneFrame clears the pending jump.
        const bool jumps = gPendingPlayBackTime >= 0;
        const int before = gPlayBackTime;
        UpdateAnimation();
        // Each due frame makes a scrub step: speed 5 with 3 frames due moves by 15 frames.
        if (mScrubbing)
            continue;
        // With the end at 100 and a loop, a tick at 99 with 3 frames due stops on 100. The next
        // one wraps to 0, which is less than 100, and stops there.
        if (!gIsPlaying || jumps || gPlayBackTime == gEndTime || gPlayBackTime < before)
            return;
    }
}

void PlaybackClock::advanceOneFrame()
{
    // A value of -1 means no jump is pending; 0 is a valid target. A target past the end goes
    // through the caller's end test like an ordinary step.
    if (gPendingPlayBackTime >= 0) {
        gPlayBackTime = gPendingPlayBackTime;
        gPendingPlayBackTime = -1;
    } else {
        ++gPlayBackTime;
    }
}

void PlaybackClock::takeEndOfAnimation()
{
    if (gPlayInLoop) {
        gPlayBackTime = 0;
        // Scrolls only when frame 0 lies outside the range last noted.
        if (!gFullScreen && scrollSpriteDuringPlayback &&
            (gPlaybackVisibleMinX > 0.0f || gPlaybackVisibleMaxX < 0.0f)) {
            mDisplays->ScrollSpriteViewDuringAnimation();
            noteVisibleRange();
        }
        return;
    }
    // Stopping by itself runs the stop actions too, so the play button and the stage agree.
    gPlayBackTime = gEndTime;
    // stopPlaying does not change gIsPlaying, so it is cleared here. The frame is already back on
    // the end, which is what the marker and counter then show.
    gIsPlaying = false;
    stopPlaying();
}

void PlaybackClock::updateTimelineDisplays()
{
    SetTimeMarkerTo(float(gPlayBackTime));
    if (scrollSpriteDuringPlayback && float(gPlayBackTime) > gPlaybackVisibleMaxX) {
        mDisplays->ScrollSpriteViewDuringAnimation();
        noteVisibleRange();
    }
    mDisplays->SyncTimeMarkerInBeziersWindow();
}

// ---- Play and stop ----

void PlaybackClock::StopIfPlaying()
{
    // PlayStopMovie toggles, so it is called only while playing; otherwise it would start
    // playback.
    if (gIsPlaying && gPlaybackClock)
        gPlaybackClock->PlayStopMovie();
    gIsPlaying = false;
}

void PlaybackClock::PlayStopMovie(bool optionKeyDown)
{
    // A scrub holds the clock until it ends; a press meanwhile decides whether it plays then.
    if (mScrubbing) {
        mPlayAfterScrub = !mPlayAfterScrub;
        mDisplays->ShowPlayButton(mPlayAfterScrub);
        return;
    }
    gIsPlaying = !gIsPlaying;
    if (gIsPlaying)
        startPlaying(optionKeyDown);
    else
        stopPlaying();
}

void PlaybackClock::startPlaying(bool optionKeyDown)
{
    mDisplays->GiveKeysToTimeline();
    mDisplays->ShowPlayButton(true);
    if (gPlayBackTime >= gEndTime)
        gPlayBackTime = 0;
    // A jump left over from before is dropped, so the first tick steps on from the current frame.
    gPendingPlayBackTime = -1;
    clearPlaybackEvents();
    // Read once per start and kept, so a changed preference counts from the next start.
    scrollSpriteDuringPlayback = mDisplays->scrollSpriteDuringPlayback();
    noteVisibleRange();
    if (scrollSpriteDuringPlayback)
        scrollWhenOutsideVisibleRange();
    if (optionKeyDown && mGoFullScreen)
        mGoFullScreen();
    if (gAllowInteractivity)
        mDisplays->ClearStageSelection();
    if (mPreparePlaying)
        mPreparePlaying();
}

void PlaybackClock::stopPlaying()
{
    stopSpriteMedia();
    mDisplays->ShowPlayButton(false);
    SetTimeMarkerTo(float(gPlayBackTime));
    updateInspectorWhenSpriteSelected();
    clearPlaybackEvents();
    gPendingPlayBackTime = -1;
}

// The next frame drawn while stopped would stop them too, but none is drawn while the stage cannot be seen
// (its window minimized), and sound would play on with the animation stopped. A light's media is its
// switch, which stays on while stopped.
void PlaybackClock::stopSpriteMedia()
{
    if (!gRootNode)
        return;
    for (ZTSprite* sprite : gRootNode->SpritesDescendentOfItem()) {
        ZTGLObject* object = sprite->gCastOfSprite();
        if (object && sprite->spriteKind() != kCastKindLight && object->castMediaIsAnimating())
            object->StopMedia();
    }
}

void PlaybackClock::clearPlaybackEvents()
{
    gScriptKeyCharacter = 0;
    gScriptKeyCode = 0;
    gPlaybackMouseDown = false;
    gClickedSprite = nullptr;
}

// ---- End frame ----

void PlaybackClock::SetEndTime(double frames)
{
    // Undoing calls SetEndTime again, which registers the value it replaces and so provides redo.
    // The step captures this, so the clock must outlive it. A double holds the previous int
    // exactly.
    if (mUndoManager) {
        const double previous = gEndTime;
        mUndoManager->registerUndo([this, previous] { SetEndTime(previous); });
        mUndoManager->setActionName(
            QCoreApplication::translate("PlaybackClock", "Modify Animation Duration"));
    }
    gEndTime = std::clamp(truncatedFrame(frames), 0, kMaxEndTime);
    mDisplays->EndTimeChanged(gEndTime);
    // A shorter animation can leave the current frame past the new end; it is pulled back and
    // shown like a seek.
    if (gPlayBackTime > gEndTime) {
        gPlayBackTime = gEndTime;
        UpdateWithPlayBackTimer();
    }
    if (!gSpritesSelectedSprite)
        mDisplays->SetCurveCanvasWidth(float(gEndTime));
    mDisplays->SetAnimationDurationField(gEndTime);
}

// ---- Seeks ----

void PlaybackClock::MovePlayBackTime(int qtKey, bool controlKeyDown, bool optionKeyDown)
{
    int direction = 0;
    if (qtKey == Qt::Key_Left)
        direction = -1;
    else if (qtKey == Qt::Key_Right)
        direction = 1;
    else
        return;
    // The sum is made in 64 bits, so a step near the largest int cannot overflow before it is
    // wrapped.
    const long long marker = gPlayBackTime;
    long long target = marker + direction;
    // Control wins when both keys are held.
    if (controlKeyDown)
        target = nextMultipleOfTen(marker, direction);
    else if (optionKeyDown)
        target = marker + 10 * direction;
    seekTo(wrapIntoAnimation(target));
}

// Relies on ascending markers and returns -1 when there are none. With markers at 5, 10 and 25,
// frame 12 gives 25, and frame 25 or later goes round to 5.
int PlaybackClock::GetNextKeyFrameTime() const
{
    const std::vector<float> markers = mDisplays->keyFrameMarkers();
    if (markers.empty())
        return -1;
    const int now = gPlayBackTime;
    if (now >= truncatedFrame(markers.back()))
        return truncatedFrame(markers.front());
    for (float marker : markers)
        if (truncatedFrame(marker) > now)
            return truncatedFrame(marker);
    return truncatedFrame(markers.front());
}

int PlaybackClock::GetPreviousKeyFrameTime() const
{
    const std::vector<float> markers = mDisplays->keyFrameMarkers();
    if (markers.empty())
        return -1;
    const int now = gPlayBackTime;
    // Only the first marker itself goes round to the last. With markers at 5, 10 and 25, frame 5
    // gives 25, while frame 3 has none before it and stays at 3.
    if (now == truncatedFrame(markers.front()))
        return truncatedFrame(markers.back());
    int previous = now;
    // Each earlier marker overwrites the one before, so in ascending order the nearest remains: 10
    // for frame 12.
    for (float marker : markers)
        if (truncatedFrame(marker) < now)
            previous = truncatedFrame(marker);
    return previous;
}

void PlaybackClock::GoToNextKeyFrame()
{
    const int frame = GetNextKeyFrameTime();
    if (frame >= 0)
        seekTo(frame);
}

void PlaybackClock::GoToPreviousKeyFrame()
{
    const int frame = GetPreviousKeyFrameTime();
    if (frame >= 0)
        seekTo(frame);
}

void PlaybackClock::seekTo(int frame)
{
    // A marker may lie past the end frame, so the target is clamped here.
    gPlayBackTime = std::clamp(frame, 0, gEndTime);
    UpdateWithPlayBackTimer();
}

void PlaybackClock::UpdateWithPlayBackTimer()
{
    SetTimeMarkerTo(float(gPlayBackTime));
    mDisplays->SyncTimeMarkerInBeziersWindow();
    updateInspectorWhenSpriteSelected();
    if (gIsPlaying) {
        // The frame is drawn once as when stopped, so that every sprite seeks its media to it.
        gIsPlaying = false;
        if (mRenderOneTick)
            mRenderOneTick();
        gIsPlaying = true;
        if (scrollSpriteDuringPlayback)
            scrollWhenOutsideVisibleRange();
        return;
    }
    noteVisibleRange();
    scrollWhenOutsideVisibleRange();
}

void PlaybackClock::SetTimeMarkerTo(float frame)
{
    mDisplays->SetTimeMarkerTo(frame);
    // The counter takes gPlayBackTime, not the argument, so callers set the global before calling.
    mCounter.SetCounter(gPlayBackTime);
}

// ---- Transport ----

void PlaybackClock::GoFastRewindForward(int frames)
{
    // With the end at 100 and a loop, 97 + 5 and 95 + 5 both give 0, and 3 - 5 gives 100. Without
    // a loop they give 100, 100 and 0.
    const long long target = (long long)gPlayBackTime + frames;
    // In a loop the end frame is frame 0 again, so a step landing on it wraps.
    if (gPlayInLoop)
        gPlayBackTime = target < 0 ? gEndTime : (target >= gEndTime ? 0 : int(target));
    else
        gPlayBackTime = int(std::clamp<long long>(target, 0, gEndTime));
    UpdateWithPlayBackTimer();
}

void PlaybackClock::GoToTheBeginning()
{
    seekTo(0);
}

void PlaybackClock::GoToTheEnd()
{
    seekTo(gEndTime);
}

void PlaybackClock::GoToFrame(long long frame)
{
    // Clamped before narrowing, so a frame beyond the int range goes to the end frame.
    seekTo(int(std::clamp<long long>(frame, 0, gEndTime)));
}

void PlaybackClock::ChoosePlayInLoop()
{
    gPlayInLoop = !gPlayInLoop;
    mDisplays->ShowLoopButton(gPlayInLoop);
}

void PlaybackClock::BeginScrub()
{
    // A second begin would save the cleared gIsPlaying as the state before the scrub, and playback
    // would not resume.
    if (mScrubbing)
        return;
    mScrubbing = true;
    mWasPlayingBeforeScrub = gIsPlaying;
    mPlayAfterScrub = gIsPlaying;
    gIsPlaying = false;
    mScrubSpeed = 0;
    noteVisibleRange();
}

void PlaybackClock::stepScrub()
{
    if (mScrubSpeed == 0)
        return;
    GoFastRewindForward(mScrubSpeed);
}

void PlaybackClock::EndScrub()
{
    if (!mScrubbing)
        return;
    // Cleared before PlayStopMovie below, which during a scrub only flips mPlayAfterScrub.
    mScrubbing = false;
    mScrubSpeed = 0;
    mDisplays->ScrollSpriteViewDuringAnimation();
    noteVisibleRange();
    updateInspectorWhenSpriteSelected();
    // The earlier state is put back first so that the toggle goes the right way: playing before
    // and stop chosen gives true, then a real stop. When the choice is unchanged, no start or stop
    // actions run.
    gIsPlaying = mWasPlayingBeforeScrub;
    if (mPlayAfterScrub != gIsPlaying)
        PlayStopMovie();
}

// ---- Helpers ----

void PlaybackClock::noteVisibleRange()
{
    const PlaybackClockDisplays::FrameRange range = mDisplays->visibleFrameRange();
    gPlaybackVisibleMinX = range.minX;
    gPlaybackVisibleMaxX = range.maxX;
}

bool PlaybackClock::frameOutsideVisibleRange() const
{
    const float frame = float(gPlayBackTime);
    // Frames exactly on either edge count as visible.
    return frame < gPlaybackVisibleMinX || frame > gPlaybackVisibleMaxX;
}

void PlaybackClock::scrollWhenOutsideVisibleRange()
{
    if (!frameOutsideVisibleRange())
        return;
    mDisplays->ScrollSpriteViewDuringAnimation();
    // Without this the old range would stay cached and the next check would scroll again.
    noteVisibleRange();
}

void PlaybackClock::updateInspectorWhenSpriteSelected()
{
    if (gSpritesSelectedSprite)
        mDisplays->ActiveParameterOutlets_UpdateToCurrentTime();
}
