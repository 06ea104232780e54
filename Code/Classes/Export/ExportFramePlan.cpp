#include "Export/ExportFramePlan.h"

#include <cmath>

namespace {

// Frame times are compared with a little room so that a rate such as 29.97 reaches a frame that its
// decimal form lands on.
constexpr double kFrameTimeTolerance = 1e-9;

// A stretched frame as a whole frame. One beyond the longest stretched timeline, on either side, stands for
// every frame beyond it (fitsTimeline then refuses the plan), so that no product of a rate and a blur count
// kept from anywhere is made an integer it does not fit.
int stretchedFrame(int frame, float factor)
{
    const double beyond = ExportFramePlan::kMaxStretchedFrames + 1.0;
    // In single precision, as the sprites' spans are stretched.
    const float stretched = float(frame) * factor;
    if (!(std::fabs(double(stretched)) < beyond))
        return static_cast<int>(stretched < 0.0f ? -beyond : beyond);
    return static_cast<int>(stretched);
}

} // namespace

ExportFramePlan::ExportFramePlan(int first, int last, double rate, int blur)
    : firstFrame(first), lastFrame(last), framesPerSecond(rate),
      subFrames(rate == kTicksPerSecond || blur < 1 ? 1 : blur),
      resampleFactor(rate == kTicksPerSecond ? 1.0f
                                             : static_cast<float>(rate / kTicksPerSecond) * float(subFrames)),
      stretchedFirst(stretchedFrame(first, resampleFactor)), outputFrames(FilesToExport(first, last, rate))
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
