#include "Export/ExportFramePlan.h"

#include <cmath>

namespace {

// Frame times are compared with a little room so that a rate such as 29.97 reaches a frame that its
// decimal form lands on.
constexpr double kFrameTimeTolerance = 1e-9;

} // namespace

ExportFramePlan::ExportFramePlan(int first, int last, double rate, int blur)
    : firstFrame(first), lastFrame(last), framesPerSecond(rate),
      subFrames(rate == kTicksPerSecond || blur < 1 ? 1 : blur),
      resampleFactor(rate == kTicksPerSecond ? 1.0f
                                             : static_cast<float>(rate / kTicksPerSecond) * float(subFrames)),
      stretchedFirst(static_cast<int>(first * resampleFactor)), outputFrames(FilesToExport(first, last, rate))
{
}

int ExportFramePlan::FilesToExport(int firstFrame, int lastFrame, double framesPerSecond)
{
    if (lastFrame < firstFrame || !(framesPerSecond > 0.0) || !std::isfinite(framesPerSecond))
        return 0;
    const double span = (lastFrame - firstFrame) * framesPerSecond / kTicksPerSecond;
    if (span > kMaxStretchedFrames)
        return 0;
    return static_cast<int>(std::floor(span + kFrameTimeTolerance)) + 1;
}

int ExportFramePlan::animationFrameOfOutput(int outputFrame) const
{
    return static_cast<int>(firstFrame + outputFrame * kTicksPerSecond / framesPerSecond);
}

bool ExportFramePlan::fitsTimeline(int endTime) const
{
    const double stretchedEnd = double(endTime) * resampleFactor;
    const double lastStep = double(stretchedFirst) + double(outputFrames) * subFrames;
    return std::isfinite(resampleFactor) && resampleFactor > 0.0f && stretchedEnd <= kMaxStretchedFrames &&
           lastStep <= kMaxStretchedFrames;
}
