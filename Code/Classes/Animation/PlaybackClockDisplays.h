#pragma once

#include "Animation/InspectorHooks.h"

#include <vector>

// What the playback clock shows and asks outside the model: the timeline's markers, bars and play button,
// the curve window, the inspector and the stage. The timeline installs its own displays; until then (and in
// tests) every notice is ignored and every question gets the answer of a program without those windows.
class PlaybackClockDisplays
{
public:
    struct FrameRange
    {
        float minX = 0.0f;
        float maxX = 0.0f;
    };

    virtual ~PlaybackClockDisplays() = default;

    // The timeline's time marker.
    virtual void SetTimeMarkerTo(float /*frame*/) {}
    // The curve window's marker follows the timeline's, shifted by its ruler's origin offset.
    virtual void SyncTimeMarkerInBeziersWindow() {}
    // The end marker moved; the bars view recomputes its width.
    virtual void EndTimeChanged(int /*endTime*/) {}
    virtual void SetCurveCanvasWidth(float /*frames*/) {}
    virtual void SetAnimationDurationField(int frames)
    {
        InspectorHooks::current().SetAnimationDurationField(frames);
    }
    // The inspector's controls of the selected sprite follow the current frame.
    virtual void ActiveParameterOutlets_UpdateToCurrentTime()
    {
        InspectorHooks::current().ActiveParameterOutlets_UpdateToCurrentTime();
    }

    // The frames visible in the bars area; everything when there is no timeline.
    virtual FrameRange visibleFrameRange() const { return {0.0f, 1.0e9f}; }
    // Scrolls the bars so that the current frame is at the left edge.
    virtual void ScrollSpriteViewDuringAnimation() {}
    // The preference "genScrollSpriteDuringPlayback".
    virtual bool scrollSpriteDuringPlayback() const { return false; }
    // The key-frame markers of the selected sprite, ascending.
    virtual std::vector<float> keyFrameMarkers() const { return {}; }

    // The play button's image: "icn_ctrl_playon_up" or "icn_ctrl_playoff_up".
    virtual void ShowPlayButton(bool /*playing*/) {}
    virtual void ShowLoopButton(bool /*looping*/) {}
    // Keys go to the timeline while the animation plays.
    virtual void GiveKeysToTimeline() {}

    virtual void ClearStageSelection() {}
};
