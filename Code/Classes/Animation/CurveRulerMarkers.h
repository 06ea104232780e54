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
    // Where a dragged key-frame marker goes: whole frames, tens with Command, within the sprite's span and
    // strictly between its neighbouring markers (-1 for none).
    static int keyFrameMarkerLocation(double location, bool command, double duration, int previous, int next);
};
