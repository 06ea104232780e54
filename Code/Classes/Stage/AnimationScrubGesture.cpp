/*
 * Turns horizontal drag movement into changes of the global playback time; playback is held from
 * construction to destruction, so the object must live exactly as long as the drag.
 */
#include "Stage/AnimationScrubGesture.h"

#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Objects/AnimationGlobals.h"

#include <algorithm>
#include <cmath>

AnimationScrubGesture::AnimationScrubGesture(PlaybackClock* clock, float startX)
    : mClock(clock), mLastX(startX), mPausedPlayback(gIsPlaying)
{
    gIsPlaying = false;
}

AnimationScrubGesture::~AnimationScrubGesture()
{
    if (mPausedPlayback)
        gIsPlaying = true;
}

void AnimationScrubGesture::mouseMoved(float x)
{
    // Truncation drops part pixels: a move of 2.7 adds 2 frames.
    const double frame = double(gPlayBackTime) + std::trunc(double(x) - double(mLastX));
    gPlayBackTime = int(std::clamp(frame, 0.0, double(gEndTime)));
    mLastX = x;
    if (mClock)
        mClock->UpdateWithPlayBackTimer();
}
