#pragma once

#include "Export/ExportFramePlan.h"

#include <QString>

// What the progress window shows during a run: the animation frame reached, the progress bar, and the time
// left, estimated at most once per second from the rate so far.
class ExportProgress
{
public:
    explicit ExportProgress(const ExportFramePlan& plan);

    // "Exporting Frame %d (from %d to %d)".
    static QString FrameText(int frame, int first, int last);
    // "%d:%d seconds (%.1f frames/sec)." above a minute, else "%d seconds (%.1f frames/sec).".
    static QString RemainingText(int remainingSeconds, double framesPerSecond);
    // What the time left says until a rate is known.
    static QString EstimatingText();

    // Output frame `outputFrame` (from 0) is finished, `elapsedSeconds` after the run started.
    void frameFinished(int outputFrame, double elapsedSeconds);

    // The first frame of the range until a frame is finished, then the frame last finished.
    QString frameText() const { return mFrameText; }
    // The estimating text until a rate is known (no frame finished, or none after the first second).
    QString remainingText() const { return mRemainingText; }
    int progressValue() const { return mSteps; }
    int progressMaximum() const { return mPlan.stepCount(); }

private:
    ExportFramePlan mPlan;
    QString mFrameText;
    QString mRemainingText;
    int mSteps = 0;
    int mLastShownSeconds = 0;
};
