#include "ExportMovie/ExportRun.h"

#include "Animation/PlaybackClockGlobals.h"
#include "Animation/ZTSprites.h"
#include "Export/BlurWeights.h"
#include "Export/ExportFrameSink.h"
#include "Export/ExportGlobals.h"
#include "Export/ImageSequenceSink.h"
#include "ExportMovie/ExportFrameRenderer.h"
#include "Objects/AnimationGlobals.h"
#include "Stage/OVBackground.h"

#include <algorithm>

namespace {

// The stretched frame drawn before the run, past every stretched span, so that media of sprites that are not
// drawn at the first frames stop.
constexpr int kFramesPastTheEnd = 100;

} // namespace

ExportRun::ExportRun(const ExportFramePlan& plan, ZTSprites& sprites,
                     std::unique_ptr<ExportFrameRenderer> renderer, std::unique_ptr<ExportFrameSink> sink)
    : mPlan(plan), mSprites(sprites), mRenderer(std::move(renderer)), mSink(std::move(sink)),
      mAccumulator(BlurWeights::CreateBlurWeight(plan.subFrames),
                   size_t(mRenderer->renderSize().width()) * size_t(mRenderer->renderSize().height()) * 4),
      mProgress(plan)
{
}

ExportRun::~ExportRun()
{
    if (!mFinished && mSnapshot)
        finish();
}

void ExportRun::switchMovies(bool highResolution)
{
    for (ZTSprite* sprite : mSprites.SpritesDescendentOfItem(mSprites.rootNode())) {
        if (ZTGLObject* object = sprite->gCastOfSprite()) {
            if (highResolution)
                object->ChangeLRMoviesToHRMovies();
            else
                object->ChangeHRMoviesToLRMovies();
        }
    }
    if (gBackgroundObj) {
        if (highResolution)
            gBackgroundObj->ChangeLRMoviesToHRMovies();
        else
            gBackgroundObj->ChangeHRMoviesToLRMovies();
    }
}

void ExportRun::start()
{
    mSnapshot.emplace(mSprites);
    gIsExporting = true;
    gFramesPerSecond = float(mPlan.framesPerSecond);
    gExportFirstFrame = mPlan.firstFrame;
    gExportLastFrame = mPlan.lastFrame;
    switchMovies(true);
    if (mPlan.resampleFactor != 1.0f) {
        gPlayBackTime = gExportFrameCounter = int(gEndTime * mPlan.resampleFactor) + kFramesPastTheEnd;
        mRenderer->renderFrame();
        mRenderer->takeOldestFrame(mPixels);
    }
    mSnapshot->stretch(mPlan.resampleFactor);
    gExportResampleFactor = mPlan.resampleFactor;
    mClock.start();
}

bool ExportRun::step()
{
    if (mNextStep >= mPlan.stepCount())
        return false;
    gPlayBackTime = gExportFrameCounter = mPlan.stretchedFrameOfStep(mNextStep);
    mRenderer->renderFrame();
    mStepsInFlight.push_back(mNextStep++);
    if (mRenderer->pendingFrames() > 1)
        takeOldestFrame();
    return true;
}

void ExportRun::takeOldestFrame()
{
    const int step = mStepsInFlight.front();
    mStepsInFlight.pop_front();
    if (!mRenderer->takeOldestFrame(mPixels))
        return;
    if (!mAccumulator.add(mPlan.subFrameOfStep(step), mPixels))
        return;
    const int frame = step / mPlan.subFrames;
    mSink->takeFrame(frame, mPixels, mRenderer->renderSize());
    mFramesDone = frame + 1;
    mProgress.frameFinished(frame, mClock.elapsed() / 1000.0);
    mLastFrame.swap(mPixels);
}

QString ExportRun::finish()
{
    if (mFinished)
        return {};
    mFinished = true;
    while (!mStepsInFlight.empty())
        takeOldestFrame();
    mSnapshot->restore();
    gExportResampleFactor = 1.0;
    gExportFrameCounter = mPlan.animationFrameOfOutput(std::max(0, mFramesDone - 1));
    switchMovies(false);
    const QString problems = mSink->finish(mFramesDone);
    gIsExporting = false;
    return problems;
}

QImage ExportRun::lastFrame(QSize size) const
{
    if (mLastFrame.empty())
        return {};
    return ImageSequenceSink::OutputImage(mLastFrame, mRenderer->renderSize(), size, false);
}
