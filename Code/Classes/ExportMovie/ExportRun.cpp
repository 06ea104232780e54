#include "ExportMovie/ExportRun.h"

#include "Animation/PlaybackClockGlobals.h"
#include "Animation/ZTSprites.h"
#include "Export/BlurWeights.h"
#include "Export/ExportFrameSink.h"
#include "Export/ExportGlobals.h"
#include "Export/ImageSequenceSink.h"
#include "ExportMovie/ExportFrameSource.h"
#include "Objects/AnimationGlobals.h"
#include "Platform/System/SystemMemory.h"
#include "Stage/OVBackground.h"

#include <algorithm>
#include <new>

namespace {

// The stretched frame drawn before the run, past every stretched span, so that media of sprites that are not
// drawn at the first frames stop.
constexpr int kFramesPastTheEnd = 100;

QString megabytes(std::uint64_t bytes)
{
    return QString::number((bytes + (1u << 20) - 1) >> 20);
}

} // namespace

ExportRun::ExportRun(const ExportFramePlan& plan, ZTSprites& sprites,
                     std::unique_ptr<ExportFrameSource> renderer, Rendering rendering,
                     std::unique_ptr<ExportFrameSink> sink)
    : mPlan(plan), mSprites(sprites), mRenderer(std::move(renderer)), mRendering(rendering),
      mSink(std::move(sink)), mProgress(plan)
{
}

bool ExportRun::prepare(QString* error)
{
    // The frames of the largest sizes take gigabytes: a system that cannot give them refuses the export
    // rather than ending the program.
    try {
        const Rendering& r = mRendering;
        return mRenderer->create(r.outputSize, r.supersampling, r.samples, error) && makeAccumulator(error);
    } catch (const std::bad_alloc&) {
        const QSize size = mRendering.outputSize;
        *error = QStringLiteral("Frames of %1 x %2 need more memory than can be had.")
                     .arg(size.width())
                     .arg(size.height());
        return false;
    }
}

// Memory the system would have to take from elsewhere is refused before it is touched: an allocation on
// promise succeeds and the program is killed as the sum is cleared.
bool ExportRun::makeAccumulator(QString* error)
{
    const QSize size = mRenderer->renderSize();
    const size_t frameBytes = size_t(size.width()) * size_t(size.height()) * 4;
    std::vector<double> weights = BlurWeights::CreateBlurWeight(mPlan.subFrames);
    const std::uint64_t needed = FrameAccumulator::BytesNeeded(weights.size(), frameBytes);
    const std::optional<std::uint64_t> available = needed > 0 ? SystemMemory::available() : std::nullopt;
    if (available && needed > *available) {
        *error = QStringLiteral("Frames of %1 x %2 with %3 motion-blur frames need %4 MB of memory to blend, "
                                "more than can be had (%5 MB).")
                     .arg(mRendering.outputSize.width())
                     .arg(mRendering.outputSize.height())
                     .arg(mPlan.subFrames)
                     .arg(megabytes(needed), megabytes(*available));
        return false;
    }
    mAccumulator.emplace(std::move(weights), frameBytes);
    return true;
}

ExportRun::~ExportRun()
{
    if (!mFinished)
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
    gFramesPerSecond = float(mPlan.framesPerSecond);
    gExportFirstFrame = mPlan.firstFrame;
    gExportLastFrame = mPlan.lastFrame;
    switchMovies(true);
    if (mPlan.resampleFactor != 1.0f) {
        gPlayBackTime = gExportFrameCounter = int(gEndTime * mPlan.resampleFactor) + kFramesPastTheEnd;
        drawUnkept();
    }
    mSnapshot->stretch(mPlan.resampleFactor);
    gExportResampleFactor = mPlan.resampleFactor;
    drawFirstFrameUnkept();
    mClock.start();
}

// A light sprite sets its light as it is drawn, so what is drawn before it takes the light as the frame
// before left it. The stage's renderer holds that light all along; the renderer of the run starts without it
// and would draw its first frame darker. Drawn once and dropped, the first frame leaves every light as the
// stage holds it at that frame.
void ExportRun::drawFirstFrameUnkept()
{
    gPlayBackTime = gExportFrameCounter = mPlan.stretchedFrameOfStep(0);
    drawUnkept();
}

// Only the drawing matters here: a frame that cannot be drawn ends the run before its first step, while one
// that cannot be read loses nothing.
void ExportRun::drawUnkept()
{
    if (failed())
        return;
    QString error;
    if (!mRenderer->renderFrame(&error)) {
        fail(0, QStringLiteral("drawn"), error);
        return;
    }
    mRenderer->takeOldestFrame([](std::span<const std::uint8_t>) {}, &error);
}

bool ExportRun::step()
{
    if (failed() || mNextStep >= mPlan.stepCount())
        return false;
    gPlayBackTime = gExportFrameCounter = mPlan.stretchedFrameOfStep(mNextStep);
    QString error;
    if (!mRenderer->renderFrame(&error)) {
        // The frames drawn before it are still good and go first.
        takeFramesInFlight();
        fail(mNextStep, QStringLiteral("drawn"), error);
        return false;
    }
    mStepsInFlight.push_back(mNextStep++);
    if (mRenderer->pendingFrames() > ExportFrameSource::kFramesInFlight)
        takeOldestFrame();
    return !failed();
}

void ExportRun::takeFramesInFlight()
{
    while (!mStepsInFlight.empty())
        takeOldestFrame();
}

void ExportRun::fail(int step, const QString& what, const QString& reason)
{
    // The first failure ends the run; the frames after it come out of the renderer unused.
    if (failed())
        return;
    const int index = step / mPlan.subFrames;
    mFailure = QStringLiteral("Frame %1 of %2, for %3, could not be %4: %5.\nThe export stopped there; the "
                              "frames before it were written.")
                   .arg(index + 1)
                   .arg(mPlan.outputFrames)
                   .arg(mSink->destination(index), what, reason);
}

void ExportRun::takeOldestFrame()
{
    const int step = mStepsInFlight.front();
    mStepsInFlight.pop_front();
    if (failed()) {
        QString ignored;
        mRenderer->takeOldestFrame([](std::span<const std::uint8_t>) {}, &ignored);
        return;
    }
    QString error;
    const bool taken = mRenderer->takeOldestFrame(
        [this, step](std::span<const std::uint8_t> pixels) { addSubFrame(step, pixels); }, &error);
    if (!taken)
        fail(step, QStringLiteral("read back"), error);
}

void ExportRun::addSubFrame(int step, std::span<const std::uint8_t> pixels)
{
    const std::uint8_t* finished = mAccumulator->add(mPlan.subFrameOfStep(step), pixels.data());
    if (!finished)
        return;
    const std::span<const std::uint8_t> frame(finished, pixels.size());
    const int index = step / mPlan.subFrames;
    mSink->takeFrame(index, frame, mRenderer->renderSize());
    mFramesDone = index + 1;
    mProgress.frameFinished(index, mClock.elapsed() / 1000.0);
    // The monitor shows a frame now and then: one is kept only when it has asked since the last.
    if (mLastFrameWanted) {
        mLastFrame.assign(frame.begin(), frame.end());
        mLastFrameWanted = false;
    }
}

QString ExportRun::finish()
{
    if (mFinished)
        return {};
    mFinished = true;
    if (!started()) {
        mSink->abandon();
        return {};
    }
    takeFramesInFlight();
    mSnapshot->restore();
    gExportResampleFactor = 1.0;
    gExportFrameCounter = mPlan.animationFrameOfOutput(std::max(0, mFramesDone - 1));
    switchMovies(false);
    const QString written = mSink->finish(mFramesDone);
    if (!failed())
        return written;
    return written.isEmpty() ? mFailure : mFailure + QStringLiteral("\n") + written;
}

QImage ExportRun::lastFrame(QSize size) const
{
    mLastFrameWanted = true;
    if (mLastFrame.empty())
        return {};
    return ImageSequenceSink::OutputImage(mLastFrame, mRenderer->renderSize(), size, false);
}
