/*
 * Owns the live objects that hold, play and draw a document, and answers questions about the
 * document by forwarding to them. Construction publishes the sprite tree, background and services
 * through globals and install calls. The scene manager and the timeline come later, from hooks run
 * at ZTMain's launch points: createSceneManager has to run before attachToWindow, which
 * dereferences the manager. release takes both steps back and can be reached from its hook and
 * from the destructor.
 */
#include "Application/StageDocumentParts.h"

#include "Animation/PlaybackClockGlobals.h"
#include "Animation/StageFrameDrawing.h"
#include "Application/ApplicationGlobals.h"
#include "Application/DocumentParts.h"
#include "Application/HeldDocumentParts.h"
#include "Application/RendererWarmUpScene.h"
#include "Application/StageWindow.h"
#include "Application/ZTMain.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/MovieTextureMaker.h"
#include "Objects/ZTGLTexture.h"
#include "Platform/System/Log.h"
#include "Platform/Undo/UndoManager.h"
#include "Stage/OpenGLCapabilityReport.h"
#include "Stage/TransportBar.h"
#include "Stage/ZTGLManager.h"
#include "Timeline/TimelineViews.h"
#include "Timeline/ZTSpritesWindow.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <utility>

// The document file is looked up each time the lambda runs, because mMain stays null until
// registerHooks; before that the answer is an empty string.
StageDocumentParts::StageDocumentParts(StageWindow& window)
    : mWindow(window),
      mUndecodableMedia([this] { return mMain ? mMain->documents().DocumentFile() : QString(); })
{
    gSpritesObj = &mSprites;
    gBackgroundObj = &mBackground;
    mMediaCache.setMovieTextureMaker(&MovieTextureMaker::make);
    mMediaCache.setUndecodableMediaHandler(
        [this](const QString& path, const QString& reason) { mUndecodableMedia.note(path, reason); });
    mMediaCache.setReflectionTexturePath(ZTGLManager::ReflectionTexturePath());
    // Installed after the movie maker, the failure handler and the reflection path are set, so
    // whoever finds the cache through MediaCache finds it configured.
    MediaCache::install(&mMediaCache);
    ObjectServices::install(&mObjectServices);
    CameraLightServices::install(&mCameraLightServices);
    StageDropServices::install(&mDropServices);
    StageKeyTargets::install(&mKeyTargets);
    mFrameDrawing.setBackgroundPlacement([this](int frame) { mBackground.PlaceObjectAtTime(frame); });
}

StageDocumentParts::~StageDocumentParts()
{
    // The stage goes down first, while the services and globals that its views may still reach are
    // in place.
    release();
    StageKeyTargets::install(nullptr);
    StageDropServices::install(nullptr);
    CameraLightServices::install(nullptr);
    ObjectServices::install(nullptr);
    MediaCache::install(nullptr);
    // Cleared only while it still points at this object's member, so a pointer set by another
    // owner survives.
    if (gBackgroundObj == &mBackground)
        gBackgroundObj = nullptr;
    if (gSpritesObj == &mSprites)
        gSpritesObj = nullptr;
}

// Hands out borrowed pointers to this object and its members, so it has to outlive every use of
// `parts`.
void StageDocumentParts::installInto(DocumentParts& parts)
{
    parts.spriteTree = this;
    parts.background = &mBackground;
    parts.viewCameras = &mViewCameras;
    parts.timeline = this;
    parts.mediaUsage = this;
}

void StageDocumentParts::registerHooks(ZTMain& main)
{
    // The hooks below capture this object, and the delete command and document lookups go through
    // mMain, so both objects must stay alive while hooks can run.
    mMain = &main;
    main.addHook(ZTMain::LaunchPoint::SceneManager,
                 [this](Dict& preferences) { createSceneManager(preferences); });
    main.addHook(ZTMain::LaunchPoint::OpenGLInfo, [this](Dict&) { probeRenderer(); });
    main.addHook(ZTMain::LaunchPoint::Layout, [this](Dict&) { attachToWindow(); });
    // The timeline exists only between attachToWindow and release; outside that span the
    // preference is not applied.
    main.addHook(ZTMain::LaunchPoint::TimelineRulers, [this](Dict& preferences) {
        if (mTimeline)
            mTimeline->views().SetSpriteRulerUnits(preferences.getInt("genSpritesRulerUnits", 0));
    });
    main.addHook(ZTMain::LaunchPoint::ReleaseManagers, [this](Dict&) { release(); });
    main.addHook(ZTMain::LaunchPoint::InitNavigator,
                 [this](Dict&) { mNavigator.InitNavigator(&SpaceNavigatorClient::moveWorkingView); });
    main.addHook(ZTMain::LaunchPoint::ReleaseNavigator, [this](Dict&) { mNavigator.ReleaseNavigator(); });
}

void StageDocumentParts::createSceneManager(Dict& preferences)
{
    // The window parents the stage from the start, so the window, not the manager, deletes it.
    mManager = std::make_unique<ZTGLManager>(&preferences, &mWindow);
    gPlaybackClock = &mClock;
    // These lambdas use mManager without a null test, which is why release empties them before it
    // destroys the manager.
    mClock.setStageActions([this] { mManager->UpdateWindowedScreen(); },
                           [this] { mManager->GoFullScreen(); });
    mClock.setPlayingPreparation([this] { mManager->prepareViewsForPlaying(); });
    StageFrameDrawing::install(&mFrameDrawing);
    mManager->warmUpAfterFirstFrame(RendererWarmUpScene::tree());
}

// Every stage view, preview and export context shares with the application's global share context, so
// its limits hold for all of them; it exists from start-up, long before any view is shown, and documents
// opened then size their textures by it.
void StageDocumentParts::probeRenderer()
{
    QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    QOffscreenSurface surface;
    // Without a shared context the default format merely lets the surface be created; the test
    // below then returns before any limit is applied.
    surface.setFormat(shared ? shared->format() : QSurfaceFormat::defaultFormat());
    surface.create();
    if (!shared || !shared->makeCurrent(&surface)) {
        Log::write("StageDocumentParts: no shared OpenGL context for the capability probe; antialiasing "
                   "stays off");
        return;
    }
    OpenGLCapabilityReport::applyLimits(OpenGLCapabilityReport::probeCurrentContext());
    // The context is left current on no thread, since the local surface it was bound to dies at
    // the end of this function.
    shared->doneCurrent();
}

void StageDocumentParts::attachToWindow()
{
    mClock.setUndoManager(gUndoManager);
    // Held as a raw pointer and deleted in release. The transport bar and the clock's displays
    // taken from it below are parts of it and become invalid with it.
    mTimeline = new ZTSpritesWindow(mSprites, mClock);
    mTimeline->views().setDeleteCommand([this] {
        if (mMain)
            mMain->del();
    });
    mTransport = mTimeline->transport();
    mClock.setDisplays(&mTimeline->views());
    mWindow.attachStage(*mManager, *mTimeline);
}

void StageDocumentParts::release()
{
    // The manager doubles as the sign that a stage exists: a second call, such as the destructor's
    // after the hook, ends here.
    if (!mManager)
        return;
    // The order matters: the render timer stops before the window lets go of the views, and the
    // clock drops its displays before the timeline that contains them is deleted. The manager goes
    // last, once no clock action refers to it.
    mManager->ReleaseRenderTimerWindowedScreen();
    mWindow.detachStage();
    StageFrameDrawing::install(nullptr);
    mClock.setDisplays(nullptr);
    delete mTimeline;
    mTimeline = nullptr;
    mTransport = nullptr;
    mClock.setStageActions({}, {});
    mClock.setPlayingPreparation({});
    mClock.setUndoManager(nullptr);
    if (gPlaybackClock == &mClock)
        gPlaybackClock = nullptr;
    mManager.reset();
}

bool StageDocumentParts::LoadSpritesDict(Dict spritesDict)
{
    // The cache is prepared before the tree reads the dictionary, since media names are resolved
    // during or after that read. Without mMain the previous folder stays in force.
    mMediaCache.forgetMissingMedia();
    if (mMain)
        mMediaCache.setDocumentFolder(mMain->documents().DocumentFolder());
    return mSprites.LoadSpritesDict(std::move(spritesDict));
}

int StageDocumentParts::defaultSpriteDuration() const
{
    return HeldDocumentParts::kDefaultSpriteDuration;
}

int StageDocumentParts::endTime() const
{
    return gEndTime;
}

void StageDocumentParts::SetEndTime(int frame)
{
    // With no undo manager the clock has nowhere to record the change. Afterwards it gets the
    // global manager, not whatever it held before the call.
    mClock.setUndoManager(nullptr);
    mClock.SetEndTime(frame);
    mClock.setUndoManager(gUndoManager);
}

bool StageDocumentParts::playInLoop() const
{
    return gPlayInLoop;
}

void StageDocumentParts::SetPlayInLoop(bool loop)
{
    // The global keeps the value even when there is no transport bar yet to show it.
    gPlayInLoop = loop;
    if (mTransport)
        mTransport->ShowLoopButton(loop);
}

void StageDocumentParts::StopPlaying()
{
    // The command is shared by play and stop, so it is sent only while playing.
    if (gIsPlaying)
        mClock.PlayStopMovie();
}

bool StageDocumentParts::documentNamesFile(const QString& fileName) const
{
    // Loads the current sprites and background into a scratch holder and asks that, so names count
    // even when nothing has been drawn. This serializes the whole tree on each call, which is why
    // callers ask the cache first.
    HeldDocumentParts named;
    named.LoadSpritesDict(mSprites.GetSpritesDict());
    const Dict background = mBackground.GetCastDict();
    named.SetBackgroundWithDict(&background);
    return named.IsMediaFileInUse(fileName);
}

bool StageDocumentParts::IsMediaFileInUse(const QString& fileName) const
{
    return mMediaCache.IsMediaFileInUse(fileName) || documentNamesFile(fileName);
}

bool StageDocumentParts::IsImageFileInUse(const QString& fileName) const
{
    // The document half is the same test as for media in general: it does not distinguish images
    // from other files.
    return mMediaCache.IsImageFileInUse(fileName) || documentNamesFile(fileName);
}
