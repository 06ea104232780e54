/*
 * Turns an export command or a direct call into one run and carries it through on the event loop.
 * The commands show a dialog and store its settings; runMovie and runImages then plan the frames,
 * refuse what cannot be run, and build the sink and the ExportRun that startRun takes over. From
 * there a timer tick does one piece of work, preparing, starting or stepping, until endRun
 * finishes the run and puts the program's state back. A non-null mRun marks a run going on: the
 * timer handlers do nothing without it, and no second run starts beside it.
 */
#include "ExportMovie/OVExportMovie.h"

#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/ZTSprites.h"
#include "Export/ExportFileNames.h"
#include "Export/ExportFramePlan.h"
#include "Export/ExportInputCheck.h"
#include "Export/FrameExportSettings.h"
#include "Export/FrameSinkThread.h"
#include "Export/ImageSequenceSink.h"
#include "Export/MovieExportSettings.h"
#include "Export/MovieSink.h"
#include "ExportMovie/ExportFrameRenderer.h"
#include "ExportMovie/ExportMovieDialog.h"
#include "ExportMovie/ExportPictureDialog.h"
#include "ExportMovie/ExportProgressWindow.h"
#include "ExportMovie/ExportRun.h"
#include "ExportMovie/ExportStageHold.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/MediaTexture.h"
#include "Objects/ObjectServices.h"
#include "Platform/System/AlertService.h"
#include "Platform/System/Log.h"
#include "Stage/OVBackground.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLManager.h"
#include "Stage/ZTGLView.h"

#include <QFileInfo>

OVExportMovie* gExportMovieObj = nullptr;

namespace {

// Movies are drawn larger than they are written and scaled down, for smoother edges.
constexpr double kMovieSupersampling = 1.5;
// Used when the plan's resample factor is not 1.
constexpr double kStretchedMovieSupersampling = 1.3;
constexpr int kBackgroundMovieVolumeTag = 2022;
// The longest wait, in milliseconds, for the progress window to report itself shown before the
// steps start anyway.
constexpr int kLatestStartMs = 500;

void alert(const QString& text, const QString& title = OVExportMovie::kErrorTitle)
{
    AlertService::instance().runAlert(title, text, {"OK"});
}

QString pipelineError(int code, const QString& cause)
{
    // The cause goes in last, so that a percent sign in it, from a file name for instance, is not
    // taken for a place marker.
    return QStringLiteral(
               "ExportMovieCreateMovie: cannot export to a movie because an error %1 occurred.\n%2")
        .arg(code)
        .arg(cause);
}

// The plan can be run: it has frames and its stretched timeline stays within bounds.
bool checkPlan(const ExportFramePlan& plan, const QString& title)
{
    if (plan.outputFrames <= 0) {
        alert(QStringLiteral("Cannot export 0 frames."), title);
        return false;
    }
    if (!plan.fitsTimeline(gEndTime)) {
        alert(
            QStringLiteral("The animation is too long to export at %1 frames per second with %2 motion-blur "
                           "frames.")
                .arg(plan.framesPerSecond)
                .arg(plan.subFrames),
            title);
        return false;
    }
    return true;
}

std::vector<ExportSoundSource> soundSources(const ExportSoundSource::SongSoundQuery& songSound)
{
    // The sprites' sounds come first and those of a background movie are appended; without such a
    // movie the sprites' list is the whole answer.
    std::vector<ExportSoundSource> sources = ExportSoundSource::FromSprites(*gSpritesObj, songSound);
    if (!gBackgroundObj || !gBackgroundObj->IsTextureMovie() || !gBackgroundObj->MovieObj())
        return sources;
    const MediaTexture* movie = gBackgroundObj->MovieObj();
    const QString path = ObjectServices::current().GetAbsolutePathName(movie->texMediaPath());
    for (ExportSoundSource& background : ExportSoundSource::Background(
             path, movie->mStartAt(), int(gBackgroundObj->GetTextureParameter(kBackgroundMovieVolumeTag))))
        sources.push_back(std::move(background));
    return sources;
}

int multisamples()
{
    return gAntialiasOn ? gAntialiasSamples : 0;
}

} // namespace

OVExportMovie::OVExportMovie(QWidget* windowParent) : mWindowParent(windowParent)
{
    gIsExporting = false;
    gExportResampleFactor = 1.0;
    // An interval of zero fires again as soon as the event loop has handled what is waiting, so
    // clicks and repaints get their turn between two ticks.
    mTimer.setInterval(0);
    connect(&mTimer, &QTimer::timeout, this, &OVExportMovie::TimerFired);
    mStartAtLatest.setSingleShot(true);
    mStartAtLatest.setInterval(kLatestStartMs);
    connect(&mStartAtLatest, &QTimer::timeout, this, &OVExportMovie::startStepping);
}

OVExportMovie::~OVExportMovie()
{
    // A run still going is ended as a stopped one, so that finish() puts the timeline back and the
    // selection is restored before this object goes.
    if (mRun)
        endRun(false);
}

namespace {

QSize stageSize()
{
    return QSize(int(gCurrDocStageSize.width()), int(gCurrDocStageSize.height()));
}

} // namespace

QString OVExportMovie::suggestedPath(const QString& lastFolder, const QString& suffix,
                                     const QString& untitled) const
{
    return ExportFileNames::SuggestedPath(lastFolder, mDocumentFile ? mDocumentFile() : QString(), suffix,
                                          untitled);
}

void OVExportMovie::ExportMovie()
{
    if (!validateMenuItem() || !gStagePreferences)
        return;
    Dict& preferences = *gStagePreferences;
    MovieExportSettings settings =
        MovieExportSettings::fromPreferences(preferences, gPlayBackTime, gEndTime, stageSize());
    ExportMovieDialog dialog(
        settings, suggestedPath(settings.lastFolder, tr(" Movie") + ".mov", tr("Untitled Movie.mov")),
        gEndTime, stageSize(), mWindowParent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog's choices are stored before the run is tried, so they are kept even when runMovie
    // refuses; a cancelled dialog has returned above and stores nothing.
    settings = dialog.settings();
    settings.lastFolder = QFileInfo(dialog.path()).absolutePath();
    settings.storeInto(preferences);
    if (gSaveStagePreferences)
        gSaveStagePreferences();
    runMovie(settings, dialog.path());
}

void OVExportMovie::ExportPicture()
{
    if (!validateMenuItem() || !gStagePreferences)
        return;
    Dict& preferences = *gStagePreferences;
    FrameExportSettings settings = FrameExportSettings::fromPreferences(preferences, gPlayBackTime, gEndTime);
    ExportPictureDialog dialog(settings, suggestedPath(settings.lastFolder, QString(), tr("Untitled")),
                               gPlayBackTime, gEndTime, stageSize(), mWindowParent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    settings = dialog.settings();
    settings.lastFolder = QFileInfo(dialog.basePath()).absolutePath();
    settings.storeInto(preferences);
    runImages(settings, dialog.basePath());
}

bool OVExportMovie::validateMenuItem() const
{
    return !gIsPlaying && !refuseToStart();
}

bool OVExportMovie::refuseToStart() const
{
    // Without a query set, a document counts as open. Playback is not looked at here: a run
    // started directly stops it in SetStatusExportMovie.
    return gIsExporting || mRun || !glView || !gSpritesObj || (mDocumentOpen && !mDocumentOpen());
}

void OVExportMovie::SetStatusExportMovie(bool exporting)
{
    if (exporting) {
        PlaybackClock::StopIfPlaying();
        // Building the hold empties the selection, so it has to exist before the run draws its
        // first frame.
        mStageHold = std::make_unique<ExportStageHold>(*gSpritesObj);
        mRenderTimerWasRunning = glManager && glManager->windowedTimerRuns();
        if (glManager)
            glManager->ReleaseRenderTimerWindowedScreen();
        // The program refuses the user from the moment the window shows, before the run takes the clock.
        gIsExporting = true;
    } else {
        gIsExporting = false;
        // Releasing the hold selects the sprites again and may set the playback time, so endRun
        // lets the run put its timeline back first.
        mStageHold.reset();
        // The render timer comes back only if it ran before the export; one that was already
        // stopped stays so.
        if (glManager && mRenderTimerWasRunning)
            glManager->InitRenderTimerWindowedScreen();
    }
    if (mExportStatusReceiver)
        mExportStatusReceiver(exporting);
}

bool OVExportMovie::runMovie(const MovieExportSettings& settings, const QString& path)
{
    // Asked again although the menu command has asked, because the dialog ran an event loop in
    // between and callers can also come here directly.
    if (refuseToStart())
        return false;
    const ExportFramePlan plan(settings.firstFrame(), settings.lastFrame(gEndTime), settings.framesPerSecond,
                               settings.usedSubFrames());
    if (!checkPlan(plan, kErrorTitle))
        return false;
    const QSize size = settings.writtenSize();
    QString error;
    std::vector<ExportSoundSource> sounds = soundSources(mSongSound);
    auto writer = std::make_unique<MovieFileWriter>();
    const MovieFileWriter::Video video{settings.codec,           size,
                                       settings.framesPerSecond, settings.quality,
                                       settings.keyFrameRate,    settings.dataRate};
    // One entry per sound, in the order of the sources; gathered now because the sources are moved
    // into the sink below.
    std::vector<int> channels;
    for (const ExportSoundSource& sound : sounds)
        channels.push_back(sound.channels);
    // The file is opened before startRun, so a failure returns with the selection, the clock and
    // the export flag untouched.
    if (!writer->open(path, video, channels, &error)) {
        alert(pipelineError(99, QStringLiteral("%1: %2").arg(path, error)));
        return false;
    }
    auto sink = std::make_unique<FrameSinkThread>(std::make_unique<MovieSink>(
        std::move(writer), path, std::move(sounds), plan));
    // A 1920 by 1080 movie is drawn at up to 2880 by 1620, or up to 2496 by 1404 when the timeline
    // is stretched.
    const ExportRun::Rendering rendering{
        size, plan.resampleFactor == 1.0f ? kMovieSupersampling : kStretchedMovieSupersampling,
        multisamples()};
    return startRun(std::make_unique<ExportRun>(plan, *gSpritesObj,
                                                std::make_unique<ExportFrameRenderer>(*glView), rendering,
                                                std::move(sink)),
                    size, kErrorTitle);
}

bool OVExportMovie::runImages(const FrameExportSettings& settings, const QString& basePath)
{
    if (refuseToStart())
        return false;
    const ExportFramePlan plan(settings.firstFrame(gPlayBackTime),
                               settings.lastFrame(gPlayBackTime, gEndTime), settings.framesPerSecond,
                               settings.usedSubFrames());
    // The plan is checked first and the destination only if it passes, so the user gets one alert
    // at most.
    if (!checkPlan(plan, kImageErrorTitle) ||
        refuseDestination(settings.request(gPlayBackTime, gEndTime, basePath)))
        return false;
    const QSize size(settings.width, settings.height);
    // The digits are worked out from the last frame's number, the largest the counter has to hold.
    const int digits = ExportFileNames::DigitsOfCounter(settings.counterDigitsTag, plan.lastFrame);
    auto sink = std::make_unique<FrameSinkThread>(std::make_unique<ImageSequenceSink>(
        basePath, settings.format, digits, plan.firstFrame, size, glView->RequiresAlpha()));
    // A factor of 1.0 draws the pictures at the size they are written, unlike movies.
    return startRun(
        std::make_unique<ExportRun>(plan, *gSpritesObj, std::make_unique<ExportFrameRenderer>(*glView),
                                    ExportRun::Rendering{size, 1.0, multisamples()}, std::move(sink)),
        size, kImageErrorTitle);
}

bool OVExportMovie::refuseDestination(const ExportInputCheck::Request& request) const
{
    const std::optional<ExportInputCheck::Problem> problem = ExportInputCheck::checkDestination(request);
    if (!problem)
        return false;
    Log::write(QStringLiteral("ExportPicture cannot export to %1: %2").arg(request.path, problem->message));
    alert(problem->message, kImageErrorTitle);
    return true;
}

bool OVExportMovie::startRun(std::unique_ptr<ExportRun> run, QSize monitorSize, const QString& errorTitle)
{
    mErrorTitle = errorTitle;
    SetStatusExportMovie(true);
    // The run is in place before the window opens, because openProgressWindow reads its progress
    // and startStepping does nothing without it.
    mRun = std::move(run);
    mUserHasStoppedExport = false;
    // A large export takes seconds to build its renderer and draw its first frames: the run starts once its
    // window, and the Stop in it, are on the screen, so that the program never looks hung.
    if (openProgressWindow(monitorSize))
        mStartAtLatest.start();
    else
        startStepping();
    // True means that the run has begun; how it went is told later by exportFinished.
    return true;
}

bool OVExportMovie::openProgressWindow(QSize monitorSize)
{
    if (!mShowsProgressWindow)
        return false;
    // The window is made once and used again by later runs, which also keeps its signals from
    // being connected twice.
    if (!mProgressWindow) {
        mProgressWindow = new ExportProgressWindow(mWindowParent);
        connect(mProgressWindow, &ExportProgressWindow::stopRequested, this, &OVExportMovie::CancelExport);
        connect(mProgressWindow, &ExportProgressWindow::shownToUser, this, &OVExportMovie::startStepping);
    }
    mProgressWindow->OpenExportSheet(mRun->progress(), monitorSize);
    return mProgressWindow->isVisible();
}

void OVExportMovie::startStepping()
{
    // The window's report, the fallback timer and a stop can all lead here, in any order. The
    // first to come starts the ticks; a later one finds the timer active, or the run gone, and
    // changes nothing.
    mStartAtLatest.stop();
    if (mRun && !mTimer.isActive())
        mTimer.start();
}

int OVExportMovie::framesExported() const
{
    return mRun ? mRun->framesDone() : mFramesOfEndedRun;
}

void OVExportMovie::CancelExport()
{
    if (!mRun)
        return;
    // The run is only marked here and ended by the next tick, so it is not destroyed in the middle
    // of a step that is handling events.
    mUserHasStoppedExport = true;
    // A stop while the window is still coming ends the run at once, not when the window shows.
    startStepping();
}

// A renderer that cannot be built is told as the run's kind tells its other failures.
QString OVExportMovie::renderFailure(const QString& cause) const
{
    // The alert title set by startRun tells which kind of run this is.
    if (mErrorTitle == kImageErrorTitle)
        return QStringLiteral("ExportPictureInitInOutBuffers err: %1").arg(cause);
    return pipelineError(98, cause);
}

void OVExportMovie::TimerFired()
{
    if (!mRun)
        return;
    // Looked at before any other work, so a stop made during prepare() ends the run before start()
    // touches the timeline.
    if (mUserHasStoppedExport) {
        endRun(false);
        return;
    }
    // Preparing has a tick to itself: the first prepares, the second starts, and the third takes
    // the first step. The return lets the event loop run in between, and after a failure it is
    // required, since endRun has destroyed the run.
    if (!mRun->prepared()) {
        QString error;
        if (!mRun->prepare(&error))
            endRun(false, renderFailure(error));
        return;
    }
    if (!mRun->started()) {
        mRun->start();
        Q_EMIT exportStarted();
        return;
    }
    if (!mRun->step()) {
        // step() answers false both at the end and on a failed frame; failed() tells them apart,
        // so only a run through all its steps counts as completed.
        endRun(!mRun->failed());
        return;
    }
    if (mProgressWindow && mProgressWindow->isVisible())
        mProgressWindow->UpdateExportSheet(*mRun);
}

void OVExportMovie::endRun(bool completed, const QString& failure)
{
    mTimer.stop();
    mStartAtLatest.stop();
    // finish() runs even when a failure was passed in, since it also cleans up; its own report is
    // then dropped for that failure.
    const QString finished = mRun->finish();
    const QString problems = failure.isEmpty() ? finished : failure;
    // Read after finish(), which may still complete frames in flight, and before the run is
    // destroyed.
    mFramesOfEndedRun = mRun->framesDone();
    mRun.reset();
    if (mProgressWindow)
        mProgressWindow->CloseExportSheet();
    SetStatusExportMovie(false);
    if (glView)
        glView->update();
    // The alert comes once the run is gone and the program's state is back, so the user reads it
    // with the stage live again.
    if (!problems.isEmpty())
        alert(problems, mErrorTitle);
    // A run that took all its steps but whose finish() reports a problem is told as not completed.
    // A receiver may start another run from here, as mRun and gIsExporting are already cleared.
    Q_EMIT exportFinished(completed && problems.isEmpty(), problems);
}
