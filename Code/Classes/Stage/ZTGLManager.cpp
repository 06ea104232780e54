/*
 * Sets up the stage and the OpenGL objects its views share, and drives their drawing from render
 * ticks. Once the main view has a context, setUpRenderer loads the icons and compiles the display
 * lists. A windowed tick moves the playback clock, asks whether a redraw is due, then draws the
 * views and shows them; their frameShown signals return to viewFrameShown, which keeps sound and
 * tick pace in step with the screen. Full screen swaps the windowed tick source for one that draws
 * the big window's surface, and the way back restores the layout.
 */
#include "Stage/ZTGLManager.h"

#include "Animation/PictureClock.h"
#include "Animation/PlaybackClock.h"
#include "Animation/ZTSprites.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/MediaCache.h"
#include "Objects/MediaTexture.h"
#include "Objects/SelectionColors.h"
#include "Objects/StageIcon.h"
#include "Objects/TextureSlot.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "Platform/Media/AudioPlayhead.h"
#include "Platform/Media/SongMixer.h"
#include "Platform/PropertyList/Value.h"
#include "Platform/System/Log.h"
#include "Stage/FullScreenStageSurface.h"
#include "Stage/GridSettingsDialog.h"
#include "Stage/RendererWarmUp.h"
#include "Stage/StageCommands.h"
#include "Stage/StageGestureNotices.h"
#include "Stage/StageKeys.h"
#include "Stage/StageSpriteSelection.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTBigWindow.h"
#include "Stage/ZTGLView.h"
#include "Stage/ZTStageArea.h"

#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

const char* const kCameraStageIconFiles[4] = {"icn_CameraStage_Eye.png", "icn_CameraStage_Target.png",
                                              "icnKeyFrameInspectorOn.png", "icn_draw_on_3d.png"};
const char* const kLightStageIconFiles[4] = {"icn_light_sun.png", "icn_light_bulb_big.png",
                                             "icn_light_spot.png", "icnKeyFrameInspectorOn.png"};
// The order is the slot order in gSelectorIcons, and the length has to match the loop in
// LoadSelectorIcons; the two tables above are tied to their arrays in the same way.
const char* const kSelectorIconFiles[9] = {
    "icn_CameraFrontOn.png", "icn_CameraBackOn.png",    "icn_CameraLeftOn.png",
    "icn_CameraRightOn.png", "icn_CameraTopOn.png",     "icn_CameraBottomOn.png",
    "icn_CameraWorkOn.png",  "icn_CameraDefaultOn.png", "icn_CameraSpriteOn.png",
};

QString stageResource(const char* file)
{
    return QStringLiteral(":/Stage/") + QLatin1String(file);
}

// A rectangle texture of the image, top row first, sized in pixels (texture coordinates are pixels).
StageIcon loadIcon(const char* file)
{
    StageIcon icon;
    const QImage image = QImage(stageResource(file)).convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull()) {
        Log::write(QStringLiteral("Cannot load the stage icon %1").arg(QLatin1String(file)));
        return icon;
    }
    glGenTextures(1, &icon.texture);
    glBindTexture(GL_TEXTURE_RECTANGLE, icon.texture);
    // Pixel-store settings are context state that another upload may have changed, so both are set
    // here. At four bytes a pixel each row is a multiple of four, so rows follow one another
    // without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGBA, image.width(), image.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.constBits());
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    icon.width = image.width();
    icon.height = image.height();
    icon.s = float(image.width());
    icon.t = float(image.height());
    return icon;
}

void releaseIcon(StageIcon& icon)
{
    if (icon.texture != 0)
        glDeleteTextures(1, &icon.texture);
    icon = StageIcon();
}

void drawSquareStrip(float z)
{
    glBegin(GL_LINE_STRIP);
    glVertex3f(-1, 1, z);
    glVertex3f(-1, -1, z);
    glVertex3f(1, -1, z);
    glVertex3f(1, 1, z);
    // The first corner again: a line strip does not close itself.
    glVertex3f(-1, 1, z);
    glEnd();
}

} // namespace

ZTGLManager::ZTGLManager(Dict* preferences, QWidget* stageParent) : mPreferences(preferences)
{
    // Set before the stage area is built, so that code running during its construction already
    // finds the manager through the global.
    glManager = this;
    gStagePreferences = preferences;
    setProgramDefaults();
    makePenCursor();
    gPickSprites.clear();
    mStageArea = new ZTStageArea(stageParent);
    // A parented stage area is deleted by its parent; without a parent the destructor has to do
    // it.
    mOwnsStageArea = stageParent == nullptr;
    mGestureNotices = std::make_unique<StageGestureNotices>();
    QObject::connect(mStageArea->mainView(), &ZTGLView::contextReady, [this] { setUpRenderer(); });
    // In full screen the stage keys come from the full-screen window.
    mStageKeys = [](QKeyEvent* event, bool pressed) {
        const StageKeyEvent key = StageKeyEvent::fromQKeyEvent(*event);
        if (pressed)
            StageKeys::keyDown(key);
        else
            StageKeys::keyUp(key);
    };
}

ZTGLManager::~ZTGLManager()
{
    // The window that parents the stage may outlive the manager.
    for (const WatchedView& watched : mWatchedViews)
        QObject::disconnect(watched.shown);
    // Both tick sources stop first, so no tick can draw into a window or view that is being taken
    // down.
    ReleaseRenderTimerFullScreen();
    ReleaseRenderTimerWindowedScreen();
    mBigWindow.reset();
    // GoBackToWindowedScreen leaves its window to a deferred deletion that may not have run yet.
    // Deleting null does nothing.
    delete mLeftBigWindow.data();
    ::gFullScreen = false;
    // Needs the main view's context, so it comes before the stage area is deleted.
    releaseRendererObjects();
    if (mOwnsStageArea)
        delete mStageArea;
    // The globals are cleared only while they still refer to this manager, so those of a later one
    // stay untouched.
    if (glManager == this)
        glManager = nullptr;
    if (gStagePreferences == mPreferences)
        gStagePreferences = nullptr;
}

ZTGLView* ZTGLManager::mainView() const
{
    return mStageArea ? mStageArea->mainView() : nullptr;
}

void ZTGLManager::setProgramDefaults()
{
    gIsPlaying = false;
    gPlayBackTime = 0;
    const float orange[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    std::memcpy(gSelectionColor, orange, sizeof orange);
    if (mPreferences && mPreferences->contains("genSelectionColorStr")) {
        const RGBAColor color =
            GeometryStrings::colorFromString(mPreferences->getString("genSelectionColorStr"));
        const float chosen[4] = {color.r, color.g, color.b, color.a};
        std::memcpy(gSelectionColor, chosen, sizeof chosen);
    }
    const float multi[4] = {0.0f, 1.0f, 0.2f, 1.0f};
    const float group[4] = {0.0f, 0.2f, 1.0f, 1.0f};
    std::memcpy(gMultiSelectionColor, multi, sizeof multi);
    std::memcpy(gGroupSelectionColor, group, sizeof group);
    gSelector = 0;
}

void ZTGLManager::makePenCursor()
{
    const QPixmap pen(QStringLiteral(":/Stage/icn_pen_cursor.png"));
    // The pen's hot spot lies 8 pixels right of and 4 below the image's top-left corner. If the
    // image cannot be loaded, the crosshair stands in.
    mPenCursor = pen.isNull() ? QCursor(Qt::CrossCursor) : QCursor(pen, 8, 4);
}

// ---- Renderer ----

void ZTGLManager::setUpRenderer()
{
    ZTGLView* view = mainView();
    if (!view || !view->SetSelfContextAndViewport())
        return;
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    // At least one unit is assumed: if the query yields nothing, units is still 0 and becomes 1.
    // The upper limit is the number of units the texture slots provide for.
    gMaxTextureUnits = std::clamp<int>(units, 1, TextureSlot::kMaxTextureUnits);
    // The texture-range and client-storage extensions are looked for by name; no renderer here offers them,
    // so movie uploads copy their pixels and no enum of those extensions is ever issued.
    gHasTextureRange = OpenGLExtensionIsSupported("GL_APPLE_texture_range");
    gHasClientStorage = OpenGLExtensionIsSupported("GL_APPLE_client_storage");
    BuildReflectionMap();
    CreateBoundingBoxObjectLists();
    CreateBoundingBoxObjectLists2D();
    LoadCameraStageIcons();
    LoadLightStageIcons();
    LoadSelectorIcons();
    // Set last, because warmUpNow and releaseRendererObjects take it to mean that everything above
    // was made.
    mRendererReady = true;
}

void ZTGLManager::warmUpAfterFirstFrame(Dict sceneTree)
{
    ZTGLView* view = mainView();
    if (!view)
        return;
    mWarmUpScene = std::move(sceneTree);
    // A timer of the manager's own: nothing is left to run once the manager is gone.
    mWarmUpTimer = std::make_unique<QTimer>();
    mWarmUpTimer->setSingleShot(true);
    QObject::connect(mWarmUpTimer.get(), &QTimer::timeout, [this] { warmUpNow(); });
    // The first frame shown starts a zero-delay timer, so the warm-up runs from the event loop and
    // not inside the call that shows the frame. The timer is also the connection's context object:
    // destroying or replacing it drops the connection.
    QObject::connect(
        view, &ZTGLView::frameShown, mWarmUpTimer.get(), [this] { mWarmUpTimer->start(0); },
        Qt::SingleShotConnection);
}

void ZTGLManager::warmUpNow()
{
    // Taken out before the tests below, so the scene is let go and the warm-up is not tried again
    // even when one of them turns it down.
    const std::optional<Dict> scene = std::exchange(mWarmUpScene, std::nullopt);
    ZTGLView* view = mainView();
    if (!scene || !view || !mRendererReady || gIsPlaying || ::gFullScreen ||
        QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    RendererWarmUp::drawUnseen(*view, *scene);
}

// Looks for the name as a whole word in a space-separated list: a hit counts only if it begins the
// list or follows a space, and ends at a space or the list's end. Searching for GL_EXT_texture in
// "GL_EXT_texture3D GL_EXT_texture" passes over the first hit, which is followed by a 3, and
// accepts the second.
bool ZTGLManager::OpenGLExtensionIsSupported(const char* name, const char* extensions)
{
    // An empty name would match at the same place again and again without moving the search on,
    // and a name with a space could span two entries.
    if (!name || !extensions || *name == '\0' || std::strchr(name, ' '))
        return false;
    const size_t length = std::strlen(name);
    const char* start = extensions;
    while (const char* found = std::strstr(start, name)) {
        const bool startsWord = found == extensions || found[-1] == ' ';
        const char* after = found + length;
        if (startsWord && (*after == ' ' || *after == '\0'))
            return true;
        start = after;
    }
    return false;
}

bool ZTGLManager::OpenGLExtensionIsSupported(const char* name)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return false;
    // A core-profile string list is not used: the stage contexts are compatibility contexts.
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return OpenGLExtensionIsSupported(name, extensions);
}

QString ZTGLManager::ReflectionTexturePath()
{
    return stageResource("reflection_map_default.jpg");
}

bool ZTGLManager::BuildReflectionMap()
{
    // A map once found is kept. A failed lookup leaves the pointer null, so a later call tries
    // again.
    if (mReflectionMap)
        return true;
    mReflectionMap =
        MediaCache::current().AllImagesArrayGetImageObjectForPath(GL_TEXTURE_2D, ReflectionTexturePath());
    if (!mReflectionMap) {
        Log::write(QStringLiteral("Cannot get default reflection texture"));
        return false;
    }
    // The map decodes in the background and uploads, clamped and mipmapped, when a face first draws it.
    mReflectionMap->prepareForDrawing();
    return true;
}

// Without a map the result is 0, the name OpenGL uses for no texture.
unsigned ZTGLManager::mReflectionMapBind() const
{
    return mReflectionMap ? mReflectionMap->texBind() : 0;
}

void ZTGLManager::LoadCameraStageIcons()
{
    // The first slot stands for the whole set: once it holds a texture, another call changes
    // nothing. The two loaders below work alike.
    if (gCameraStageIcons[0].texture != 0)
        return;
    for (int index = 0; index < 4; ++index)
        gCameraStageIcons[index] = loadIcon(kCameraStageIconFiles[index]);
}

void ZTGLManager::LoadLightStageIcons()
{
    if (gLightStageIcons[0].texture != 0)
        return;
    for (int index = 0; index < 4; ++index)
        gLightStageIcons[index] = loadIcon(kLightStageIconFiles[index]);
}

void ZTGLManager::LoadSelectorIcons()
{
    if (gSelectorIcons[0].texture != 0)
        return;
    for (int index = 0; index < 9; ++index)
        gSelectorIcons[index] = loadIcon(kSelectorIconFiles[index]);
}

// Compiles the wireframe of a cube from -1 to 1 on each axis: the two squares give four edges
// each, and the line pairs add the four that join them, twelve in all. The line width is recorded
// too, so calling the list changes the current width.
void ZTGLManager::CreateBoundingBoxObjectLists()
{
    gBoundingBoxList = glGenLists(1);
    glNewList(gBoundingBoxList, GL_COMPILE);
    glLineWidth(1.5f);
    drawSquareStrip(1.0f);
    drawSquareStrip(-1.0f);
    glBegin(GL_LINES);
    const float corners[4][2] = {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    for (const auto& corner : corners) {
        glVertex3f(corner[0], corner[1], 1.0f);
        glVertex3f(corner[0], corner[1], -1.0f);
    }
    glEnd();
    glEndList();
}

void ZTGLManager::CreateBoundingBoxObjectLists2D()
{
    gBoundingBoxList2D = glGenLists(1);
    glNewList(gBoundingBoxList2D, GL_COMPILE);
    glLineWidth(1.5f);
    drawSquareStrip(0.0f);
    glEndList();
}

void ZTGLManager::releaseRendererObjects()
{
    ZTGLView* view = mainView();
    // Texture and list names mean something only in a context that holds them, so nothing is
    // deleted unless the main view's context can be made current.
    if (!mRendererReady || !view || !view->SetSelfContextAndViewport())
        return;
    for (StageIcon& icon : gSelectorIcons)
        releaseIcon(icon);
    for (StageIcon& icon : gCameraStageIcons)
        releaseIcon(icon);
    for (StageIcon& icon : gLightStageIcons)
        releaseIcon(icon);
    // The map came from the media cache, so it is given back there and not deleted here.
    if (mReflectionMap)
        MediaCache::current().AllImagesArrayDeleteImage(mReflectionMap);
    mReflectionMap = nullptr;
    if (gBoundingBoxList)
        glDeleteLists(gBoundingBoxList, 1);
    if (gBoundingBoxList2D)
        glDeleteLists(gBoundingBoxList2D, 1);
    gBoundingBoxList = gBoundingBoxList2D = 0;
    view->doneCurrent();
    mRendererReady = false;
}

// ---- Render loop ----

std::unique_ptr<RenderTickSource> ZTGLManager::makeTickSource() const
{
    // An installed factory takes the place of the default source.
    if (mTickSources)
        return mTickSources();
    return std::make_unique<PreciseRenderTicks>(gTicksPerSecond);
}

void ZTGLManager::InitRenderTimerWindowedScreen()
{
    if (renderTimer)
        return;
    renderTimer = makeTickSource();
    renderTimer->start([this](int framesDue) { windowedTick(framesDue); });
}

void ZTGLManager::ReleaseRenderTimerWindowedScreen()
{
    if (!renderTimer)
        return;
    renderTimer->stop();
    renderTimer.reset();
}

bool ZTGLManager::windowedTimerRuns() const
{
    return renderTimer && renderTimer->isRunning();
}

void ZTGLManager::stepClock(int framesDue)
{
    // Without a clock the time stands still, but the tick that called this goes on to its drawing.
    if (!gPlaybackClock)
        return;
    gPlaybackClock->UpdateAnimation(framesDue);
}

void ZTGLManager::UpdateWindowedScreen(int framesDue)
{
    if (!mainView())
        return;
    stepClock(framesDue);
    mRedrawNeed.request();
    // Draws at once, whatever mRedrawNeed would answer; GoFullScreen uses this for a last windowed
    // frame before it stops the timer.
    drawWindowedViews();
}

void ZTGLManager::prepareViewsForPlaying()
{
    if (::gFullScreen || !mainView())
        return;
    for (ZTGLView* view : windowedViews())
        view->drawUnseen();
}

void ZTGLManager::windowedTick(int framesDue)
{
    if (!mainView())
        return;
    // Watched before playback draws: the widget may show its first frame before any tick draws one.
    for (ZTGLView* view : windowedViews())
        watchFramesShown(view);
    // The clock moves first, so the redraw test and the drawing below both use this tick's time.
    stepClock(framesDue);
    // Scrubbing counts as movement, because the time changes under the mouse although nothing
    // plays.
    const bool moving = gIsPlaying || (gPlaybackClock && gPlaybackClock->isScrubbing());
    if (renderTimer)
        renderTimer->setEvenPace(moving);
    if (mRedrawNeed.shouldDraw(moving, gPlayBackTime))
        drawWindowedViews();
}

// Returns true only if a windowed tick will draw this view: the timer runs, full screen is off and
// the view belongs to the current layout. On false no redraw is recorded, so the caller must get
// the view drawn another way.
bool ZTGLManager::redrawAtNextTick(const ZTGLView& view)
{
    if (!windowedTimerRuns() || ::gFullScreen)
        return false;
    const std::span<ZTGLView* const> views = windowedViews();
    const bool drawnAtTicks = std::find(views.begin(), views.end(), &view) != views.end();
    if (drawnAtTicks)
        mRedrawNeed.request();
    return drawnAtTicks;
}

// Packs the views to draw at the front of mViewsOfTick and returns a span over that member, so
// nothing is allocated at a tick. With four views on but only slots 0 and 2 filled, count ends at
// 2 and the span holds those two. Each call rewrites the array, so a span from an earlier call
// shows the new contents and should not be kept across a layout change.
std::span<ZTGLView* const> ZTGLManager::windowedViews()
{
    size_t count = 0;
    if (g4Views) {
        for (ZTGLView* view : gGLViews)
            if (view)
                mViewsOfTick[count++] = view;
    } else if (ZTGLView* view = mainView()) {
        mViewsOfTick[count++] = view;
    }
    return std::span<ZTGLView* const>(mViewsOfTick.data(), count);
}

void ZTGLManager::drawWindowedViews()
{
    const std::span<ZTGLView* const> views = windowedViews();
    // Counted before any is drawn: a view shows its frame during the call.
    mFramesAwaited = 0;
    for (ZTGLView* view : views) {
        if (view->canShowFrame()) {
            watchFramesShown(view);
            ++mFramesAwaited;
        }
    }
    // The picture clock hears of a drawing only when some view can show it; otherwise no
    // frameShown would be expected to answer it.
    if (mFramesAwaited > 0)
        PictureClock::program().frameDrawn(gPlayBackTime, AudioPlayhead::nowNanoseconds());
    // Each view's context made current before any view is drawn: the size of its window, which the
    // renderer asks the window system for once a frame was shown, is then answered while the renderer is
    // idle; asked between the views, each answer waited behind the renderer's threads busy with the views
    // drawn before (2-5 ms of a four-view tick).
    for (ZTGLView* view : views)
        view->prepareToDrawFrame();
    // Every view drawn before any is shown: a swap waits for its view's frame to be finished, which would
    // keep the next view from being drawn meanwhile.
    std::array<bool, std::tuple_size_v<decltype(mViewsOfTick)>> drawn{};
    for (size_t index = 0; index < views.size(); ++index)
        drawn[index] = views[index]->drawFrameToShow();
    // The index ties each result to its view, since both loops run over the same span. A view
    // whose drawing reported false is not shown.
    for (size_t index = 0; index < views.size(); ++index)
        if (drawn[index])
            views[index]->showDrawnFrame();
}

void ZTGLManager::watchFramesShown(ZTGLView* view)
{
    // A destroyed view leaves a null entry. The extra views are made anew after full screen, so
    // without this the list would grow with every round trip.
    std::erase_if(mWatchedViews, [](const WatchedView& watched) { return watched.view.isNull(); });
    // One connection per view: a second would call viewFrameShown twice for one frame and count
    // mFramesAwaited down too early.
    if (std::any_of(mWatchedViews.begin(), mWatchedViews.end(),
                    [view](const WatchedView& watched) { return watched.view == view; }))
        return;
    mWatchedViews.push_back(
        {view, QObject::connect(view, &ZTGLView::frameShown, view, [this] { viewFrameShown(); })});
}

void ZTGLManager::viewFrameShown()
{
    // A frame a view drew by itself (its window exposed, not at a tick) tells where the picture stands too,
    // but says nothing of the tick's pace.
    const bool drawnAtTick = mFramesAwaited > 0;
    // Only the last view of a tick goes on. With four views awaited, the first three signals bring
    // the count to 3, 2 and 1 and return; the fourth brings it to 0. When the count is already 0
    // the decrement is skipped, so it cannot turn negative.
    if (drawnAtTick && --mFramesAwaited > 0)
        return;
    // Sounds keep time with what the screen shows, which comes after the clock by the drawing.
    if (gIsPlaying) {
        PictureClock::program().drawnFrameShown(AudioPlayhead::nowNanoseconds());
        // Songs that waited for this frame to reach the screen are heard from now, not from the next tick.
        SongMixer::shared().pump();
    } else {
        PictureClock::program().forget();
    }
    // Told once per tick, after the last awaited view, and not for frames that views drew by
    // themselves.
    if (drawnAtTick && renderTimer)
        renderTimer->frameShown();
}

void ZTGLManager::InitRenderTimerFullScreen()
{
    if (renderTimeFulScreen)
        return;
    renderTimeFulScreen = makeTickSource();
    renderTimeFulScreen->start([this](int framesDue) { UpdateFullScreen(framesDue); });
}

void ZTGLManager::ReleaseRenderTimerFullScreen()
{
    if (!renderTimeFulScreen)
        return;
    renderTimeFulScreen->stop();
    renderTimeFulScreen.reset();
}

bool ZTGLManager::fullScreenTimerRuns() const
{
    return renderTimeFulScreen && renderTimeFulScreen->isRunning();
}

void ZTGLManager::UpdateFullScreen(int framesDue)
{
    // There is no redraw test here: each full-screen tick draws as long as the window exists.
    stepClock(framesDue);
    if (mBigWindow)
        mBigWindow->surface()->drawFrame();
}

// ---- Full screen ----

bool ZTGLManager::gFullScreen() const
{
    return ::gFullScreen;
}

void ZTGLManager::setStageKeyHandler(std::function<void(QKeyEvent*, bool)> handler)
{
    // Replaces the handler set in the constructor. The full-screen window looks up mStageKeys at
    // each key, so a change takes effect even while that window is open.
    mStageKeys = std::move(handler);
}

// Returns whether full screen is on afterwards, so a call while it is already on returns true. The
// layout is noted and reduced to one view, a last windowed frame is drawn and the windowed timer
// stops, all before the new window is made; the full-screen timer starts only once the surface has
// proved valid.
bool ZTGLManager::GoFullScreen()
{
    ZTGLView* view = mainView();
    if (::gFullScreen || !view)
        return ::gFullScreen;
    QScreen* screen = view->window()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();

    // Noted before anything changes: both rollBackFullScreen and GoBackToWindowedScreen read these
    // to rebuild the layout.
    mWas4Views = g4Views;
    mWasStageWindowGrouped = gStageWindowOneWindow;
    if (mWas4Views)
        leaveFourViewsForFullScreen();
    // The callback is a toggle, so it may run only if the windows were grouped; the same call on
    // the way back groups them again.
    if (mWasStageWindowGrouped && mToggleOneWindow)
        mToggleOneWindow();
    UpdateWindowedScreen();
    ReleaseRenderTimerWindowedScreen();

    ::gFullScreen = true;
    gWorkingView = view;
    mBigWindow = std::make_unique<ZTBigWindow>(*view, screen);
    mBigWindow->setEscapeHandler([this] { GoBackToWindowedScreen(); });
    mBigWindow->setKeyHandler([this](QKeyEvent* event, bool pressed) {
        if (mStageKeys)
            mStageKeys(event, pressed);
    });
    mBigWindow->showFullScreen();
    // Tested before the full-screen timer starts, so a failure leaves only the window, the flag,
    // the layout and the windowed timer to put back.
    if (!screen || !mBigWindow->surface()->isValid()) {
        Log::write(QStringLiteral("Failed to create mFullScreenContext"));
        rollBackFullScreen();
        return false;
    }
    mBigWindow->activateWindow();
    mBigWindow->setFocus();
    InitRenderTimerFullScreen();
    return true;
}

void ZTGLManager::rollBackFullScreen()
{
    // Destroyed at once, unlike in GoBackToWindowedScreen: this is called from GoFullScreen and
    // not from one of the window's own key events.
    mBigWindow.reset();
    ::gFullScreen = false;
    if (mWas4Views)
        restoreFourViewsAfterFullScreen();
    if (mWasStageWindowGrouped && mToggleOneWindow)
        mToggleOneWindow();
    if (ZTGLView* view = mainView())
        view->reshape();
    InitRenderTimerWindowedScreen();
}

void ZTGLManager::GoBackToWindowedScreen()
{
    if (!::gFullScreen)
        return;
    // Its ticks draw the surface of mBigWindow, so it stops before that window is given up.
    ReleaseRenderTimerFullScreen();
    // Destroyed later: this may run from the full-screen window's own key event.
    delete mLeftBigWindow.data();
    // Ownership passes from the unique_ptr to Qt's deferred deletion. The pointer kept here lets
    // the next return or the destructor delete the window sooner.
    mLeftBigWindow = mBigWindow.release();
    mLeftBigWindow->hide();
    mLeftBigWindow->deleteLater();
    ::gFullScreen = false;
    if (mWas4Views)
        restoreFourViewsAfterFullScreen();
    if (mWasStageWindowGrouped && mToggleOneWindow)
        mToggleOneWindow();
    if (ZTGLView* view = mainView()) {
        view->NeedLightsAgain();
        if (!gIsPlaying && gPlaybackClock)
            gPlaybackClock->UpdateWithPlayBackTimer();
        view->reshape();
        view->window()->activateWindow();
    }
    InitRenderTimerWindowedScreen();
}

void ZTGLManager::leaveFourViewsForFullScreen()
{
    // Slot 0 is the answer when none of the extra views is the working one. The main view stays
    // through the change, so only slots 1 to 3 are saved.
    mFourViewsWorkingSlot = 0;
    for (int slot = 1; slot < 4; ++slot) {
        ZTGLView* view = mStageArea->view(slot);
        // Slot 1 is stored at index 0 and slot 3 at index 2. A missing view leaves an empty Dict,
        // which the restore skips.
        mFourViewsSettings[size_t(slot - 1)] = view ? view->GetCamerasDict() : Dict();
        if (view && view == gWorkingView)
            mFourViewsWorkingSlot = slot;
    }
    // Comes last, because the settings have to be read while the extra views still exist.
    Set4Views(false);
}

// The extra views are made anew, each on the camera, grid and polygon mode it showed.
void ZTGLManager::restoreFourViewsAfterFullScreen()
{
    // The views have to exist before their settings can be applied.
    Set4Views(true);
    for (int slot = 1; slot < 4; ++slot) {
        const Dict& settings = mFourViewsSettings[size_t(slot - 1)];
        if (!settings.empty())
            mStageArea->view(slot)->SetCamerasDict(settings);
    }
    // GoFullScreen made the main view the working one. The slot number was saved instead of a
    // pointer, because the former extra views are gone by now.
    gWorkingView = mStageArea->view(mFourViewsWorkingSlot);
    for (ZTGLView* view : gGLViews)
        if (view)
            view->update();
}

// ---- Layout ----

void ZTGLManager::Set4Views(bool fourViews)
{
    if (mStageArea)
        mStageArea->Set4Views(fourViews);
}

void ZTGLManager::RunGridWindow(StageCommands& commands)
{
    // Without stored grid values there is nothing to fill the dialog with, so it is not opened.
    if (!mPreferences || !mPreferences->contains("gridDict"))
        return;
    GridSettingsDialog dialog(mPreferences->getDict("gridDict"), mStageArea ? mStageArea->window() : nullptr);
    // ApplyGrid is called after a cancel as well, with tag 0 and the dialog's values, so it is the
    // tag that tells the two cases apart.
    const int tag = dialog.exec() == QDialog::Accepted ? StageCommands::kGridOkTag : 0;
    commands.ApplyGrid(tag, dialog.values());
}

// ---- Selection from the stage ----

void ZTGLManager::SelectSprite(ZTSprite* sprite)
{
    // Shift is read from the keyboard state at the time of the call, since no event is passed in.
    if (gSpritesObj)
        StageSpriteSelection(*gSpritesObj)
            .SelectSprite(sprite, QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
}

void ZTGLManager::SelectSprites(const std::vector<ZTSprite*>& sprites)
{
    // Unlike SelectSprite, this passes no Shift state on.
    if (gSpritesObj)
        StageSpriteSelection(*gSpritesObj).SelectSprites(sprites);
}
