#pragma once

#include "Animation/FrameCounter.h"
#include "Animation/PlaybackClockDisplays.h"

#include <functional>

class UndoManager;

// The clock of the animation: play and stop, one frame per render tick with the pending jump, loop or stop
// at the end frame, seeks by keys and key frames, the undoable end frame, scrubbing, and the frame counter.
// The state is in the program globals (gPlayBackTime, gIsPlaying, gPendingPlayBackTime, gEndTime,
// gPlayInLoop); the bars view of the timeline forwards its clock operations to the one instance,
// gPlaybackClock. Everything shown outside the model goes through PlaybackClockDisplays.
class PlaybackClock
{
public:
    // gEndTime is kept within 0 .. kMaxEndTime so that a frame one past the end still fits an int.
    static constexpr int kMaxEndTime = 2147483646;
    // Frames per step of the wind buttons, without and with Option.
    static constexpr int kWindStep = 5;
    static constexpr int kWindStepWithOption = 10;

    PlaybackClock();
    PlaybackClock(const PlaybackClock&) = delete;
    PlaybackClock& operator=(const PlaybackClock&) = delete;

    // Displays that outlive their use; nullptr goes back to none.
    void setDisplays(PlaybackClockDisplays* displays);
    // What the clock asks of the stage: one render tick drawing the current frame, and full screen.
    void setStageActions(std::function<void()> renderOneTick, std::function<void()> goFullScreen);
    // Asked when playing starts, before the first tick: the stage readies what its playing frames need.
    void setPlayingPreparation(std::function<void()> prepare) { mPreparePlaying = std::move(prepare); }
    // The undo manager of SetEndTime; without one the change is not recorded.
    void setUndoManager(UndoManager* undoManager) { mUndoManager = undoManager; }

    // One tick of the render timer: the next frame while playing (a pending jump first), loop or stop at
    // the end; one scrub step while a scrub runs.
    void UpdateAnimation();
    // A tick due several frames, the stage drawing slower than the clock runs: the frames between are
    // passed over, but the tick ends on a frame a script jumped to, on the end frame and on the loop's first
    // frame, which scripts staying on a frame, first- and last-frame events and songs restarting with the
    // loop need drawn.
    void UpdateAnimation(int framesDue);
    // Play or stop; Option held in the starting event also goes full screen.
    void PlayStopMovie(bool optionKeyDown = false);
    // Stops as the play button stops, so that the button shows the clock stopped; the program not playing
    // either way, whether or not a clock exists yet.
    static void StopIfPlaying();
    // In frames, whole numbers past a float's included.
    void SetEndTime(double frames);
    // Left and right arrows: one frame; Option ten frames; Control to the next multiple of ten. Wraps.
    void MovePlayBackTime(int qtKey, bool controlKeyDown, bool optionKeyDown);
    int GetNextKeyFrameTime() const;
    int GetPreviousKeyFrameTime() const;
    void GoToNextKeyFrame();
    void GoToPreviousKeyFrame();
    // Brings every display to gPlayBackTime after a seek; while playing it draws the new frame once.
    void UpdateWithPlayBackTimer();
    void SetTimeMarkerTo(float frame);

    // Timeline commands of the transport: move by a number of frames (clamped, or wrapping in a loop), go
    // to frame 0, to the end frame or to a frame (clamped to 0 .. gEndTime), toggle the loop.
    void GoFastRewindForward(int frames);
    void GoToTheBeginning();
    void GoToTheEnd();
    void GoToFrame(long long frame);
    void ChoosePlayInLoop();

    // Scrubbing (a held wind button, a drag on the counter): the clock pauses, and each render tick moves
    // the current frame by the speed; the end resumes playback when it was playing, or as play and stop
    // pressed during the scrub last chose.
    void BeginScrub();
    void SetScrubSpeed(int framesPerTick) { mScrubSpeed = framesPerTick; }
    void EndScrub();
    bool isScrubbing() const { return mScrubbing; }
    int scrubSpeed() const { return mScrubSpeed; }

    FrameCounter& counter() { return mCounter; }
    // The counter starts over in the current ruler units (the units changed).
    void InitCounterDisplay();

private:
    void advanceOneFrame();
    void takeEndOfAnimation();
    void updateTimelineDisplays();
    void startPlaying(bool optionKeyDown);
    void stopPlaying();
    void stopSpriteMedia();
    void clearPlaybackEvents();
    void noteVisibleRange();
    bool frameOutsideVisibleRange() const;
    void scrollWhenOutsideVisibleRange();
    void updateInspectorWhenSpriteSelected();
    void seekTo(int frame);
    void stepScrub();

    PlaybackClockDisplays* mDisplays = nullptr;
    UndoManager* mUndoManager = nullptr;
    std::function<void()> mRenderOneTick;
    std::function<void()> mGoFullScreen;
    std::function<void()> mPreparePlaying;
    FrameCounter mCounter;
    bool scrollSpriteDuringPlayback = false;
    bool mScrubbing = false;
    bool mWasPlayingBeforeScrub = false;
    bool mPlayAfterScrub = false;
    int mScrubSpeed = 0;
};

// The clock of the program (set by the application at start-up), or null.
extern PlaybackClock* gPlaybackClock;
