/*
 * Turns finished output frames into the progress window's texts and bar position. Calls to
 * frameFinished drive it: the frame text and the bar move on each call, while the time left
 * changes only once the whole seconds elapsed have grown. Until then the texts set by the
 * constructor, or the last estimate, stay.
 */
#include "Export/ExportProgress.h"

#include <algorithm>

ExportProgress::ExportProgress(const ExportFramePlan& plan)
    : mPlan(plan), mFrameText(FrameText(plan.firstFrame, plan.firstFrame, plan.lastFrame)),
      mRemainingText(EstimatingText())
{
}

QString ExportProgress::EstimatingText()
{
    return QStringLiteral("Estimating the time left…");
}

QString ExportProgress::FrameText(int frame, int first, int last)
{
    return QStringLiteral("Exporting Frame %1 (from %2 to %3)").arg(frame).arg(first).arg(last);
}

QString ExportProgress::RemainingText(int remainingSeconds, double framesPerSecond)
{
    const QString rate = QString::number(framesPerSecond, 'f', 1);
    // 60 still reads as plain seconds, while 75 becomes "1:15".
    if (remainingSeconds > 60)
        return QStringLiteral("%1:%2 seconds (%3 frames/sec).")
            .arg(remainingSeconds / 60)
            .arg(remainingSeconds % 60)
            .arg(rate);
    return QStringLiteral("%1 seconds (%2 frames/sec).").arg(remainingSeconds).arg(rate);
}

void ExportProgress::frameFinished(int outputFrame, double elapsedSeconds)
{
    const int frame = mPlan.animationFrameOfOutput(outputFrame);
    mFrameText = FrameText(frame, mPlan.firstFrame, mPlan.lastFrame);
    // Counted in sub-frames to match stepCount: after output frame 2 with 4 sub-frames the value
    // is 12.
    mSteps = (outputFrame + 1) * mPlan.subFrames;
    const int elapsed = static_cast<int>(elapsedSeconds);
    // The last shown second starts at 0, so nothing is estimated during the first second, which
    // also keeps a zero time out of the division below.
    if (elapsed <= mLastShownSeconds)
        return;
    mLastShownSeconds = elapsed;
    // The frames finished so far, the one just finished included, tell the rate; the frames still to make
    // the time left.
    const int finished = outputFrame + 1;
    // The rate is in animation frames: 30 output frames at 30 per second, made in 2 seconds, give
    // 30 * 60 / 30 / 2 = 30.
    const double rate = finished * ExportFramePlan::kTicksPerSecond / mPlan.framesPerSecond / elapsedSeconds;
    const double secondsPerFrame = elapsedSeconds / finished;
    const int framesLeft = std::max(0, mPlan.outputFrames - finished);
    mRemainingText = RemainingText(static_cast<int>(framesLeft * secondsPerFrame), rate);
}
