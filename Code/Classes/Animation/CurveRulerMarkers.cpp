/*
 * Turns positions on the curve window's ruler into whole frames. A click is held within the canvas
 * width and shifted to an absolute frame, while a dragged marker is cut to a whole frame first and
 * then snapped or clamped. A key-frame drag needs its range worked out before its location,
 * because the location is clamped to that range.
 */
#include "Animation/CurveRulerMarkers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

int wholeFrames(double location, bool command)
{
    // The cast drops the fraction and the integer division drops the units, so 47.8 gives 47, or
    // 40 with Command.
    const int frame = static_cast<int>(location);
    return command ? frame / 10 * 10 : frame;
}

} // namespace

int CurveRulerMarkers::frameOfClick(double x, double width, double originOffset)
{
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    const double frame = std::clamp(std::trunc(x), 0.0, std::max(0.0, width));
    // The offset is minus the sprite's start, so subtracting it adds the start: x 12.7 with offset
    // -30 gives frame 42.
    return static_cast<int>(frame - originOffset);
}

int CurveRulerMarkers::timeMarkerLocation(double location, const CurveModifiers& modifiers,
                                          const std::vector<int>& keyFrameMarkers, bool spriteSelected)
{
    int frame = wholeFrames(location, modifiers.command);
    if (modifiers.control && spriteSelected) {
        // The first marker in list order within the distance wins, not the nearest. Snapping
        // follows the rounding to tens, so with Command and Control 47.8 becomes 40 and then lands
        // on a marker at 45.
        const auto near = std::find_if(keyFrameMarkers.begin(), keyFrameMarkers.end(), [frame](int marker) {
            return std::abs(marker - frame) < kSnapDistance;
        });
        if (near != keyFrameMarkers.end())
            frame = *near;
    }
    return std::max(0, frame);
}

CurveRulerMarkers::KeyFrameRange CurveRulerMarkers::keyFrameMarkerRange(int frame, double duration,
                                                                        const std::vector<int>& keyFrames)
{
    // Both bounds are widened to take in the marker's own frame, so the range is never inverted.
    // Frame 50 with duration 100 and key frames 20, 50 and 80 starts as 0..100 and narrows to
    // 21..79.
    KeyFrameRange range{std::min(0, frame), std::max(static_cast<int>(std::max(0.0, duration)), frame)};
    narrowToNeighbours(range, frame, keyFrames);
    return range;
}

void CurveRulerMarkers::narrowToNeighbours(KeyFrameRange& range, int frame, const std::vector<int>& keyFrames,
                                           int offset)
{
    // A key frame equal to `frame` is the marker itself and sets no bound. The list needs no
    // order, since each bound only ever tightens.
    for (const int location : keyFrames) {
        const int keyFrame = offset + location;
        if (keyFrame < frame)
            range.first = std::max(range.first, keyFrame + 1);
        else if (keyFrame > frame)
            range.last = std::min(range.last, keyFrame - 1);
    }
}

int CurveRulerMarkers::keyFrameMarkerLocation(double location, bool command, const KeyFrameRange& range)
{
    // The clamp comes last, so a bound wins over the tens: 27 with Command becomes 20, and a range
    // of 21..79 makes it 21.
    return std::clamp(wholeFrames(location, command), range.first, range.last);
}
