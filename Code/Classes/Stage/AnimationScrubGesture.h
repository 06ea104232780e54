#pragma once

class PlaybackClock;

// Scrubbing the animation by dragging on the stage: one frame per pixel of horizontal movement, kept
// within 0 .. gEndTime, with the timeline, the curve window and the inspector following through the clock.
// Playback pauses for the gesture and resumes at its end only when the gesture paused it.
class AnimationScrubGesture
{
public:
    // `clock` may be null (no timeline to follow the frame).
    AnimationScrubGesture(PlaybackClock* clock, float startX);
    ~AnimationScrubGesture();
    AnimationScrubGesture(const AnimationScrubGesture&) = delete;
    AnimationScrubGesture& operator=(const AnimationScrubGesture&) = delete;

    void mouseMoved(float x);

private:
    PlaybackClock* mClock;
    float mLastX;
    bool mPausedPlayback;
};
