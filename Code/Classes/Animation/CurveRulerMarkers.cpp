#include "Animation/CurveRulerMarkers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

int wholeFrames(double location, bool command)
{
    const int frame = static_cast<int>(location);
    return command ? frame / 10 * 10 : frame;
}

} // namespace

int CurveRulerMarkers::frameOfClick(double x, double width, double originOffset)
{
    const double frame = std::clamp(std::trunc(x), 0.0, std::max(0.0, width));
    return static_cast<int>(frame - originOffset);
}

int CurveRulerMarkers::timeMarkerLocation(double location, const CurveModifiers& modifiers,
                                          const std::vector<int>& keyFrameMarkers, bool spriteSelected)
{
    int frame = wholeFrames(location, modifiers.command);
    if (modifiers.control && spriteSelected) {
        const auto near = std::find_if(keyFrameMarkers.begin(), keyFrameMarkers.end(), [frame](int marker) {
            return std::abs(marker - frame) < kSnapDistance;
        });
        if (near != keyFrameMarkers.end())
            frame = *near;
    }
    return std::max(0, frame);
}

int CurveRulerMarkers::keyFrameMarkerLocation(double location, bool command, double duration, int previous,
                                              int next)
{
    int frame = std::clamp(wholeFrames(location, command), 0, std::max(0, static_cast<int>(duration)));
    if (previous >= 0)
        frame = std::max(frame, previous + 1);
    if (next >= 0)
        frame = std::min(frame, next - 1);
    return frame;
}
