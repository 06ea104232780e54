#pragma once

#include "Animation/CurveModifiers.h"

#include <vector>

// The arithmetic of the curve window's time ruler. Marker locations are local frames (canvas x), labels read
// absolute frames: the ruler's origin offset is minus the selected sprite's start (0 without a selection).
class CurveRulerMarkers
{
public:
    // The current frame snaps to a key-frame marker nearer than this (with Control).
    static constexpr int kSnapDistance = 7;

    // The current frame for a click at canvas x: whole frames, within the canvas width.
    static int frameOfClick(double x, double width, double originOffset);
    // Where a dragged current-frame marker goes: whole frames, tens with Command, onto a key-frame marker
    // within 6 frames with Control (when a sprite is selected), never before 0.
    static int timeMarkerLocation(double location, const CurveModifiers& modifiers,
                                  const std::vector<int>& keyFrameMarkers, bool spriteSelected);
    struct KeyFrameRange
    {
        int first = 0;
        int last = 0;
    };
    // The frames a key-frame marker at `frame` may be dragged to: the span 0..duration (a key frame outside
    // it goes no further out), one frame clear of every other key frame of the sprite, those of its hidden
    // curves too, since the keys of all its curves at the marker's frame move with it.
    static KeyFrameRange keyFrameMarkerRange(int frame, double duration, const std::vector<int>& keyFrames);
    // Narrows `range` to stay one frame clear of the key frames around `frame`: `keyFrames` counted from
    // `offset` (a sprite's start, for frames of the animation).
    static void narrowToNeighbours(KeyFrameRange& range, int frame, const std::vector<int>& keyFrames,
                                   int offset = 0);
    // Where a dragged key-frame marker goes: whole frames, tens with Command, within its range.
    static int keyFrameMarkerLocation(double location, bool command, const KeyFrameRange& range);
};
