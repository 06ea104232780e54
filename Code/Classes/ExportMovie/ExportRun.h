#pragma once

#include "Export/ExportFramePlan.h"
#include "Export/ExportProgress.h"
#include "Export/ExportTimingSnapshot.h"
#include "Export/FrameAccumulator.h"

#include <QElapsedTimer>
#include <QImage>
#include <QSize>
#include <QString>

#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class ExportFrameSink;
class ExportFrameSource;
class ZTSprites;

// One export from start to end, inside the program's export state that its controller keeps: it builds its
// renderer, stretches the timeline, renders one stretched frame per step, blends the sub-frames of each
// output frame and hands the finished frames to the sink; at the end it takes the frames still in flight,
// puts the timeline back exactly and lets the sink complete its files. A frame that cannot be drawn or read
// back ends the run there: the frames before it stay written, and none after it is, so that no file holds a
// frame out of its place. Main thread only.
class ExportRun
{
public:
    // How the frames are drawn: `outputSize` frames drawn up to `supersampling` times larger, with `samples`
    // per pixel (ExportFrameSource::create).
    struct Rendering
    {
        QSize outputSize;
        double supersampling;
        int samples;
    };

    ExportRun(const ExportFramePlan& plan, ZTSprites& sprites, std::unique_ptr<ExportFrameSource> renderer,
              Rendering rendering, std::unique_ptr<ExportFrameSink> sink);
    ~ExportRun();
    ExportRun(const ExportRun&) = delete;
    ExportRun& operator=(const ExportRun&) = delete;

    // Builds the renderer and the sum of the motion blur, which for large frames takes seconds: the caller
    // has its window on the screen first. False, with the reason, when they cannot be made, the memory they
    // need included; the run then ends as one stopped before start().
    bool prepare(QString* error);
    bool prepared() const { return mAccumulator.has_value(); }
    // Timeline stretched and the first frame drawn (after prepare()).
    void start();
    // Renders the next step; false when every step was rendered or a frame failed.
    bool step();
    // A frame could not be drawn or read back: the run ends there, and finish() tells which and why.
    bool failed() const { return !mFailure.isEmpty(); }
    // Ends the run (complete, stopped or failed); answers what went wrong for the user, empty when all went
    // well.
    // A run stopped before start() took no snapshot and drew nothing: it changes nothing and leaves nothing
    // written.
    QString finish();
    bool started() const { return mSnapshot.has_value(); }

    const ExportFramePlan& plan() const { return mPlan; }
    const ExportProgress& progress() const { return mProgress; }
    int framesDone() const { return mFramesDone; }
    // A recent finished frame, upright at `size`, the one finished after the previous call; null before the
    // first.
    QImage lastFrame(QSize size) const;

private:
    bool makeAccumulator(QString* error);
    void takeOldestFrame();
    void addSubFrame(int step, std::span<const std::uint8_t> pixels);
    void takeFramesInFlight();
    // Draws the frame at the current time and drops it.
    void drawUnkept();
    void drawFirstFrameUnkept();
    // Frame of step `step` could not be `what` ("drawn", "read back"), for `reason`.
    void fail(int step, const QString& what, const QString& reason);
    void switchMovies(bool highResolution);

    ExportFramePlan mPlan;
    ZTSprites& mSprites;
    std::unique_ptr<ExportFrameSource> mRenderer;
    Rendering mRendering;
    std::unique_ptr<ExportFrameSink> mSink;
    std::optional<ExportTimingSnapshot> mSnapshot;
    std::optional<FrameAccumulator> mAccumulator;
    ExportProgress mProgress;
    QElapsedTimer mClock;
    // The steps of the frames the renderer has pending, oldest first: one entry per frame drawn.
    std::deque<int> mStepsInFlight;
    QString mFailure;
    std::vector<std::uint8_t> mLastFrame;
    mutable bool mLastFrameWanted = true;
    int mNextStep = 0;
    int mFramesDone = 0;
    bool mFinished = false;
};
