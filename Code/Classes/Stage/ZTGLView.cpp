#include "Stage/ZTGLView.h"

#include "Animation/PictureClock.h"
#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/ScriptKeyRelease.h"
#include "Animation/SpriteSelection.h"
#include "Animation/StageFrameDrawing.h"
#include "Animation/ZTSprite.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/StageIcon.h"
#include "Objects/VectorMath.h"
#include "Objects/ZTStaticLights.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "Platform/Media/AudioPlayhead.h"
#include "Platform/System/Log.h"
#include "Platform/Undo/UndoManager.h"
#include "Stage/SpriteCameraMoves.h"
#include "Stage/StageCommands.h"
#include "Stage/StageGLSurface.h"
#include "Stage/StageKeys.h"
#include "Stage/StageMouseHandler.h"
#include "Stage/StagePicker.h"
#include "Stage/StageRubberBand.h"
#include "Stage/StageSelectionIcons.h"
#include "Stage/StageViewFit.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ViewNavigationGestures.h"
#include "Stage/ZTDragRect.h"
#include "Stage/ZTGLManager.h"

#include <QApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPaintEvent>
#include <QSurfaceFormat>
#include <QVariant>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Frames drawn by any view into any context: each brings the objects' values to its own time.
std::uint64_t gFramesDrawn = 0;

// Playing or scrubbing: the frame shown changes by itself.
bool clockMoves()
{
    return gIsPlaying || (gPlaybackClock && gPlaybackClock->isScrubbing());
}

// While a view sends its lights again, the notice that lights changed in one context must not mark the
// other views, or four views would keep sending them to each other.
bool gRefreshingLights = false;

// The hints of playing are state of the context they were set in, and the main view draws into more than its
// own (full screen's, an export's): the note of what was last set is kept on the context itself.
constexpr const char* kPlaybackHintsProperty = "stagePlaybackHints";

void notePlaybackHintsOfCurrentContext(bool playing)
{
    if (QOpenGLContext* context = QOpenGLContext::currentContext())
        context->setProperty(kPlaybackHintsProperty, playing);
}

bool currentContextHasPlaybackHints(bool playing)
{
    const QOpenGLContext* context = QOpenGLContext::currentContext();
    const QVariant noted = context ? context->property(kPlaybackHintsProperty) : QVariant();
    return noted.isValid() && noted.toBool() == playing;
}

struct Rect2D
{
    float x0, x1, y0, y1;
};

// Pushes an orthographic projection over a viewport for 2D overlays (lighting and depth test off).
void beginOverlay(int x, int y, int width, int height)
{
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glViewport(x, y, width, height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, double(width), 0.0, double(height), -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void endOverlay()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
}

void drawQuads(std::initializer_list<Rect2D> rects)
{
    glBegin(GL_QUADS);
    for (const Rect2D& r : rects) {
        glVertex2f(r.x0, r.y0);
        glVertex2f(r.x1, r.y0);
        glVertex2f(r.x1, r.y1);
        glVertex2f(r.x0, r.y1);
    }
    glEnd();
}

void unbindTextureUnitZero()
{
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
}

QSurfaceFormat stageFormat()
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    // A multisampled frame grabbed for a preview is resolved into the window's buffer and read back with
    // its alpha (grabFramebuffer), as a framebuffer object of its own would keep it.
    format.setAlphaBufferSize(8);
    // The view multisamples into a framebuffer of its own (SetSamples).
    format.setSamples(0);
    format.setSwapInterval(0);
    return format;
}

} // namespace

ZTGLView::ZTGLView(QWidget* parent) : QWidget(parent), mIcon(this)
{
    gNearPlane = 0.1;
    gFarPlane = 500000.0;
    gLastMouseY = 0.0f;
    std::fill(std::begin(gStageMousePoint), std::end(gStageMousePoint), 0.0f);
    InitCameras();
    mNavigation = new ViewNavigationGestures(*this);
    mMouse = std::make_unique<StageMouseHandler>(*this);
    mSamples = wantedSamples();
    // The window covers the widget: nothing of the widget itself is ever seen.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    mSurface = new StageGLSurface(*this, stageFormat());
    mSurface->setDragHandler([this](QEvent* event) { dragEventFromSurface(event); });
    connect(mSurface, &StageGLSurface::exposed, this, &ZTGLView::drawBetweenTicks);
    // A frame drawn since the update was asked for (at a tick, say) was the update.
    connect(mSurface, &StageGLSurface::updateDue, this, [this] {
        if (mUpdateAsked)
            drawBetweenTicks();
    });
    mContainer = QWidget::createWindowContainer(mSurface, this);
    mContainer->setFocusPolicy(Qt::NoFocus);
    mContainer->setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // A drop onto the stage lands on the face of the selected object under the cursor.
    mDropTarget.setFacePick([this](ZTSprite& sprite, const QPointF& location) {
        const int name = StagePicker::forView(*this).SelectSubObject(kFacePick, &sprite, location);
        return name < 0 ? -1 : name / StagePicker::kFaceNameStep;
    });
    setMinimumSize(16, 16);
    // The pen's cross follows the mouse without a button down.
    setMouseTracking(true);
    resetCursorRects();
    gWorkingView = this;
    gDrawGridOfCurrentView = [] {
        if (gCurrentGLView)
            gCurrentGLView->DrawGrid();
    };
    gOtherStageViewsNeedLights = &ZTGLView::markOtherViewsLightsStale;
}

void ZTGLView::resetCursorRects()
{
    if (gSelector == StageCommands::kPenTool && glManager)
        setCursor(glManager->mCursorPen());
    else
        unsetCursor();
}

ZTGLView::~ZTGLView()
{
    if (mContextMade && mSurface->makeCurrent()) {
        deleteGridLists();
        mMultisampleTarget.reset();
        mSurface->doneCurrent();
    }
    for (ZTGLView*& view : gGLViews)
        if (view == this)
            view = nullptr;
    if (gWorkingView == this)
        gWorkingView = glView != this ? glView : nullptr;
    if (gCurrentGLView == this)
        gCurrentGLView = nullptr;
    if (glView == this)
        glView = nullptr;
}

// ---- Context and viewport ----

QSurfaceFormat ZTGLView::format() const
{
    return stageFormat();
}

QOpenGLContext* ZTGLView::context() const
{
    return mContextMade ? mSurface->context() : nullptr;
}

void ZTGLView::makeCurrent()
{
    ensureContext();
}

void ZTGLView::doneCurrent()
{
    mSurface->doneCurrent();
}

// A view gets its context when it is first shown, as its window is then created in its top-level window.
bool ZTGLView::ensureContext()
{
    if (mSurface->refused())
        return false;
    if (!mContextMade && !isVisible())
        return false;
    if (!mSurface->makeCurrent())
        return false;
    if (!mContextMade) {
        mContextMade = true;
        prepareContext();
    }
    return true;
}

void ZTGLView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ensureContext();
}

void ZTGLView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    mContainer->setGeometry(rect());
    if (SetSelfContextAndViewport())
        resetView();
}

void ZTGLView::prepareContext()
{
    SetGLParameters();
    MakeGrid(gStagePreferences && gStagePreferences->contains("gridDict")
                 ? &gStagePreferences->getDict("gridDict")
                 : nullptr);
    mLightsStale = true;
    mDrawnFrame.reset();
    resetView();
    Q_EMIT contextReady();
}

bool ZTGLView::SetSelfContextAndViewport()
{
    if (!mContextMade || !ensureContext())
        return false;
    gCurrentGLView = this;
    return true;
}

bool ZTGLView::SetGLParameters()
{
    glClearColor(gBackColor[0], gBackColor[1], gBackColor[2], gBackColor[3]);
    // The stencil is cleared with the depth though nothing draws into it: depth and stencil share one
    // buffer, and clearing only the depth part makes the software renderer read and rewrite every sample.
    mClearMask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    glClearStencil(0);
    glClear(mClearMask);
    glClearDepth(1.0);
    glClearAccum(0.0f, 0.0f, 0.0f, 0.0f);
    StageCommands::EnableTexturesWithPolygonMode(mPolygonModeOfView);
    glDisable(GL_POLYGON_SMOOTH);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_NORMALIZE);
    if (gAntialiasOn)
        glEnable(GL_MULTISAMPLE);
    else
        glDisable(GL_MULTISAMPLE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_COLOR_MATERIAL);
    glMatrixMode(GL_MODELVIEW);
    notePlaybackHintsOfCurrentContext(false);
    return true;
}

int ZTGLView::pixelWidth() const
{
    return int(std::trunc(width() * devicePixelRatioF()));
}

int ZTGLView::pixelHeight() const
{
    return int(std::trunc(height() * devicePixelRatioF()));
}

void ZTGLView::resetView()
{
    gViewportX = 0;
    gViewportY = 0;
    gViewportWidth = pixelWidth();
    gViewportHeight = pixelHeight();
    glViewport(0, 0, gViewportWidth, gViewportHeight);
    gViewportAspect = ViewportAspect(gViewportWidth, gViewportHeight);
    ResetProjection();
}

void ZTGLView::ResetProjection()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const CameraRecord& camera = mViewCameras.current();
    if (camera.ho) {
        const float zoom = std::max(camera.zo, CameraRecord::kMinimumZoom);
        const float halfWidth = float(gViewportWidth) / (2.0f * zoom);
        const float halfHeight = float(gViewportHeight) / (2.0f * zoom);
        glOrtho(-halfWidth, halfWidth, -halfHeight, halfHeight, -gFarPlane, gFarPlane);
    } else {
        gluPerspective(camera.perspectiveLens(), gViewportAspect, gNearPlane, gFarPlane);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void ZTGLView::reshape()
{
    if (SetSelfContextAndViewport())
        resetView();
    update();
}

// ---- Drawing ----

void ZTGLView::drawRect()
{
    drawIntoWindow();
}

void ZTGLView::update()
{
    mDrawnFrame.reset();
    QWidget::update();
}

void ZTGLView::redrawSoon()
{
    if (!glManager || !glManager->redrawAtNextTick(*this))
        update();
}

bool ZTGLView::canShowFrame() const
{
    return isVisible() && mSurface->canShowFrame();
}

// While playing the ticks draw; a frame drawn between them shows where the picture stands too.
void ZTGLView::drawBetweenTicks()
{
    if (gIsPlaying && canShowFrame())
        PictureClock::program().frameDrawn(gPlayBackTime, AudioPlayhead::nowNanoseconds());
    drawIntoWindow();
}

bool ZTGLView::drawIntoWindow()
{
    if (!drawFrameToShow())
        return false;
    showDrawnFrame();
    return true;
}

bool ZTGLView::drawFrameToShow()
{
    if (!mSurface->canShowFrame() || !ensureContext())
        return false;
    mUpdateAsked = false;
    // A multisampled frame is resolved when shown: the resolve waits for the renderer to finish the frame,
    // which would keep the tick's next view from being drawn meanwhile.
    mResolveWhenShown = bindMultisampleTarget();
    renderFrame(true);
    if (mResolveWhenShown) {
        mMultisampleTarget->release();
        noteDrawnFrame();
    }
    // Flushed now so that the renderer works on the frame while the tick draws its other views.
    glFlush();
    return true;
}

void ZTGLView::prepareToDrawFrame()
{
    if (mSurface->canShowFrame())
        ensureContext();
}

void ZTGLView::showDrawnFrame()
{
    if (!mSurface->makeCurrent())
        return;
    if (std::exchange(mResolveWhenShown, false))
        resolveMultisampleTarget(nullptr);
    mSurface->swapBuffers();
    Q_EMIT frameShown();
}

void ZTGLView::drawUnseen()
{
    if (!mSurface->canShowFrame() || !ensureContext())
        return;
    // Into the buffer the next frame is drawn into (the window's back buffer, or the multisampled one),
    // which that frame clears; finished here, so that none of its work is left to the next frame.
    const bool multisampled = bindMultisampleTarget();
    renderFrame(true);
    if (multisampled) {
        mMultisampleTarget->release();
        noteDrawnFrame();
    }
    glFinish();
}

void ZTGLView::paintEvent(QPaintEvent*)
{
    // A frame of its own, between the ticks, would be followed by the tick's frame for the same change (the
    // mouse move or edit that asked for the update tells the loop too): a drag would show each position twice
    // and wait twice as long for the next.
    if (glManager && glManager->redrawAtNextTick(*this))
        return;
    if (std::exchange(mUpdateAsked, true))
        return;
    mSurface->requestUpdate();
}

void ZTGLView::paintFrame(QOpenGLFramebufferObject* target)
{
    const bool multisampled = bindMultisampleTarget();
    renderFrame(true);
    if (multisampled) {
        resolveMultisampleTarget(target);
        noteDrawnFrame();
    }
}

QImage ZTGLView::grabFramebuffer()
{
    if (!ensureContext())
        return QImage();
    gCurrentGLView = this;
    if (windowBufferMatchesFrame())
        return grabThroughWindowBuffer();
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    QOpenGLFramebufferObject target(QSize(std::max(pixelWidth(), 1), std::max(pixelHeight(), 1)), format);
    target.bind();
    paintFrame(&target);
    target.bind();
    const QImage frame = target.toImage();
    target.release();
    return frame;
}

// A multisampled frame resolved into the window's back buffer is copied with what the renderer already made
// for the frames shown; resolved into a framebuffer object of its own, it makes the software renderer build
// its copying code anew, which takes many times the frame. The frame is drawn into the same multisampled
// buffer either way, so the pixels are the same where the window is on the screen, of the view's size, and
// keeps alpha as an object would. A frame drawn straight into the window is not: its buffers are not the
// object's.
bool ZTGLView::windowBufferMatchesFrame() const
{
    const QOpenGLContext* context = mSurface->context();
    if (mSamples <= 0 || !canShowFrame() || !context || context->format().alphaBufferSize() < 8)
        return false;
    const qreal ratio = mSurface->devicePixelRatio();
    return int(std::trunc(mSurface->width() * ratio)) == pixelWidth() &&
           int(std::trunc(mSurface->height() * ratio)) == pixelHeight();
}

// The frame drawn and resolved as for the window and read back without being shown: the next frame shown
// fills the whole buffer again. Read as a framebuffer object reads itself, so that the image is the same. A
// current frame is only resolved again: drawing it would give the same pixels, and the objects' values are
// already at its time, so the document saved after the preview holds what drawing would have left.
QImage ZTGLView::grabThroughWindowBuffer()
{
    QOpenGLFramebufferObject::bindDefault();
    if (drawnFrameIsCurrent())
        resolveMultisampleTarget(nullptr);
    else
        paintFrame(nullptr);
    QOpenGLFramebufferObject::bindDefault();
    QImage frame(QSize(pixelWidth(), pixelHeight()), QImage::Format_ARGB32_Premultiplied);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, frame.width(), frame.height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, frame.bits());
    // Turned upright in place: a copy is megabytes of fresh memory to fault in while the user waits.
    return std::move(frame).mirrored();
}

// Whatever the view cannot see in its own state moves a count: a frame drawn anywhere, an edit, a redraw
// asked for (a view's update() at once, redrawSoon and the events that may change the stage through the
// render loop). A change that none of these tells makes the frame stale without the view knowing, as it
// leaves the screen stale until the loop's idle frame; in any doubt the frame is drawn again.
ViewPictureState ZTGLView::pictureState() const
{
    ViewPictureState state;
    state.context = mSurface->context();
    state.pixels = QSize(pixelWidth(), pixelHeight());
    state.samples = mSamples;
    state.playBackTime = gPlayBackTime;
    state.pendingPlayBackTime = gPendingPlayBackTime;
    state.playing = clockMoves();
    state.framesDrawn = gFramesDrawn;
    state.edits = UndoManager::editsEverywhere();
    state.redrawRequests = glManager ? glManager->redrawRequests() : 0;
    std::copy(mViewCameras.records().begin(), mViewCameras.records().end(), state.cameras.begin());
    state.currentCamera = mViewCameras.mCurrentCamera();
    state.gridShown = mGridShown;
    state.polygonMode = mPolygonModeOfView;
    state.tvSafeArea = mShowStageTVSafeArea;
    state.externalArea = mShowExternalStageArea;
    state.highlighted = mHighlightView;
    state.frozen = mDrawTemporaryImage;
    state.lightsStale = mLightsStale;
    state.working = gWorkingView == this;
    state.backColor = gBackColor;
    state.antialias = gAntialiasOn;
    state.showCameraIcon = gShowCameraIcon;
    state.fullScreen = gFullScreen;
    state.fourViews = g4Views;
    state.selector = gSelector;
    state.mouseLocation = gMouseLocation;
    std::copy(std::begin(gStageMousePoint), std::end(gStageMousePoint), state.stageMousePoint.begin());
    state.cropMarker = gCropMarker;
    state.cropMarkerSelection = gCropMarkerSelection;
    state.selectedSpriteOnly = gShowSelectedSpriteOnly;
    state.exporting = gIsExporting;
    state.allowInteractivity = gAllowInteractivity;
    state.pointsShown = {gShowAnchorPoint, gShowCenterPoint, gShowPathLinkPoint, gLockPathControlPoints};
    state.wireframeLineWidth = gWireframeLineWidth;
    state.fadeFactor = gFadeFactor;
    state.globalPolygonMode = gPolygonMode;
    state.documentStageSize = gCurrDocStageSize;
    state.scriptInputPending =
        gScriptKeyCharacter != 0 || gScriptKeyCode != 0 || gPlaybackMouseDown || gClickedSprite != nullptr;
    state.selectedSprite = gSpritesSelectedSprite;
    state.selectedSprites = gMultiSelectedSprites;
    state.selectedCasts = gMultiSelectedCasts;
    return state;
}

void ZTGLView::noteDrawnFrame()
{
    // A frame drawn while playing is never current, and a playing tick takes nothing from the heap.
    if (clockMoves()) {
        mDrawnFrame.reset();
        return;
    }
    mDrawnFrame = pictureState();
}

bool ZTGLView::drawnFrameIsCurrent() const
{
    // Without the scene manager no one hears the events that may change the stage.
    if (!glManager || !mDrawnFrame || mUpdateAsked || !mMultisampleTarget)
        return false;
    return *mDrawnFrame == pictureState();
}

int ZTGLView::wantedSamples()
{
    return gAntialiasOn ? std::max(gAntialiasSamples, 2) : 0;
}

void ZTGLView::SetSamplesOfAllViews(int samples)
{
    for (ZTGLView* view : gGLViews)
        if (view)
            view->SetSamples(samples);
}

void ZTGLView::SetSamples(int samples)
{
    samples = std::max(samples, 0);
    if (samples == mSamples)
        return;
    mSamples = samples;
    if (mContextMade && ensureContext()) {
        mMultisampleTarget.reset();
        SetGLParameters();
    }
    mLightsStale = true;
    update();
}

bool ZTGLView::bindMultisampleTarget()
{
    if (mSamples <= 0)
        return false;
    const QSize size(std::max(pixelWidth(), 1), std::max(pixelHeight(), 1));
    if (!mMultisampleTarget || mMultisampleTarget->size() != size) {
        mDrawnFrame.reset();
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        format.setSamples(mSamples);
        mMultisampleTarget = std::make_unique<QOpenGLFramebufferObject>(size, format);
        if (!mMultisampleTarget->isValid() || mMultisampleTarget->format().samples() <= 0) {
            Log::write(
                QStringLiteral("ZTGLView - no framebuffer of %1 samples: drawing without multisampling")
                    .arg(mSamples));
            mMultisampleTarget.reset();
            mSamples = 0;
            gAntialiasOn = false;
            SetGLParameters();
            if (gAntialiasRefused)
                gAntialiasRefused();
            return false;
        }
    }
    return mMultisampleTarget->bind();
}

void ZTGLView::resolveMultisampleTarget(QOpenGLFramebufferObject* target)
{
    // Through the framebuffer object's own calls, so that Qt's note of the bound framebuffer stays true.
    mMultisampleTarget->release();
    const QRect area(QPoint(0, 0), mMultisampleTarget->size());
    QOpenGLFramebufferObject::blitFramebuffer(target, area, mMultisampleTarget.get(), area,
                                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void ZTGLView::DrawGLView()
{
    if (!SetSelfContextAndViewport())
        return;
    startFrame();
    if (mPolygonModeOfView != gPolygonMode)
        StageCommands::EnableTexturesWithPolygonMode(mPolygonModeOfView);
    glClearColor(gBackColor[0], gBackColor[1], gBackColor[2], gBackColor[3]);
    glClear(mClearMask);
    StageFrameDrawing::current().DrawFrame();
    glFlush();
}

// Every drawing of the view starts so. The frame is counted, as it brings the objects' values to its time.
void ZTGLView::startFrame()
{
    ++gFramesDrawn;
    publishDrawingState();
    refreshLightsIfStale();
}

void ZTGLView::publishDrawingState()
{
    gCurrentGLView = this;
    if (!gFullScreen && !mViewportGiven)
        publishViewport(pixelWidth(), pixelHeight());
    gCurrentCamera = mViewCameras.mCurrentCamera();
    gCurrentCameras = mViewCameras.records().data();
}

void ZTGLView::publishViewport(int width, int height)
{
    gViewportX = 0;
    gViewportY = 0;
    gViewportWidth = width;
    gViewportHeight = height;
    gViewportAspect = ViewportAspect(gViewportWidth, gViewportHeight);
}

void ZTGLView::renderFrameAtSize(QSize pixels)
{
    publishViewport(pixels.width(), pixels.height());
    glViewport(0, 0, pixels.width(), pixels.height());
    ResetProjection();
    mViewportGiven = true;
    mDrawingExportFrame = true;
    renderFrame(false);
    mDrawingExportFrame = false;
    mViewportGiven = false;
}

void ZTGLView::renderFrame(bool withOverlays)
{
    startFrame();
    setDrawingForPlayback(gIsPlaying);
    if (mPolygonModeOfView != gPolygonMode)
        StageCommands::EnableTexturesWithPolygonMode(mPolygonModeOfView);
    glClearColor(gBackColor[0], gBackColor[1], gBackColor[2], gBackColor[3]);
    glClear(mClearMask);
    // An export draws its frames through a frozen view: the frozen picture is the window's only.
    if (mDrawTemporaryImage && !mDrawingExportFrame) {
        drawFrozenImage();
        return;
    }
    StageFrameDrawing::current().DrawFrame();
    if (withOverlays)
        drawOverlays();
}

// Playing favours the pace: lines without smoothing and the renderer's fastest hints; a frame that stands
// still is drawn with the finest.
void ZTGLView::setDrawingForPlayback(bool playing)
{
    if (currentContextHasPlaybackHints(playing))
        return;
    notePlaybackHintsOfCurrentContext(playing);
    const GLenum hint = playing ? GL_FASTEST : GL_NICEST;
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, hint);
    glHint(GL_LINE_SMOOTH_HINT, hint);
    if (playing)
        glDisable(GL_LINE_SMOOTH);
    else
        glEnable(GL_LINE_SMOOTH);
}

void ZTGLView::refreshLightsIfStale()
{
    if (!mLightsStale || !gStaticLightsObj)
        return;
    mLightsStale = false;
    gRefreshingLights = true;
    gStaticLightsObj->SetColorGlobalAmbient(gStaticLightsObj->GetColorGlobalAmbient());
    gStaticLightsObj->SetAllStaticLightsToOpenGL();
    gRefreshingLights = false;
}

void ZTGLView::markOtherViewsLightsStale()
{
    if (gRefreshingLights)
        return;
    for (ZTGLView* view : gGLViews)
        if (view && view != gCurrentGLView)
            view->mLightsStale = true;
}

void ZTGLView::drawOverlays()
{
    StageFrameDrawing::current().DrawIcons();
    StageSelectionIcons::DrawIcons();
    drawPenCrossCursor();
    if (gCropMarker && gWorkingView == this)
        gCropMarker->drawCropMarkerInGLView();
    if (mHighlightView)
        DrawStrokeLines();
    if (mShowStageTVSafeArea)
        DrawStageTVSafeArea();
    if (gShowCameraIcon)
        mIcon.DrawSelectorIcon(mViewCameras.mCurrentCamera());
    if (gWorkingView == this && g4Views)
        DrawWorkingViewLines();
}

void ZTGLView::DrawStrokeLines()
{
    const float w = float(gViewportWidth);
    const float h = float(gViewportHeight);
    beginOverlay(gViewportX, gViewportY, gViewportWidth, gViewportHeight);
    glShadeModel(GL_SMOOTH);
    glLineWidth(3.0f);
    glColor4f(1.0f, 0.5f, 0.0f, 1.0f);
    drawQuads({{0, w, h - 3, h}, {0, w, 0, 3}, {0, 3, 0, h}, {w - 3, w, 0, h}});
    endOverlay();
}

void ZTGLView::DrawWorkingViewLines()
{
    const float w = float(gViewportWidth);
    const float h = float(gViewportHeight);
    beginOverlay(gViewportX, gViewportY, gViewportWidth, gViewportHeight);
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    drawQuads({{1, w - 1, h - 3, h - 1}, {1, w - 1, 1, 3}, {1, 3, 1, h - 1}, {w - 3, w - 1, 1, h - 1}});
    glPolygonMode(GL_FRONT_AND_BACK, gPolygonMode);
    endOverlay();
}

void ZTGLView::DrawStageTVSafeArea()
{
    const float w = float(kTVSafeWidth);
    const float h = float(kTVSafeHeight);
    const int x = gViewportX + int(std::trunc((gViewportWidth - kTVSafeWidth) / 2.0));
    const int y = gViewportY + int(std::trunc((gViewportHeight - kTVSafeHeight) / 2.0));
    beginOverlay(x, y, kTVSafeWidth, kTVSafeHeight);
    glShadeModel(GL_FLAT);
    unbindTextureUnitZero();
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    drawQuads({{0, w, h - 1, h}, {0, w, 0, 1}, {0, 1, 0, h}, {w - 1, w, 0, h}});
    endOverlay();
}

// ---- Frozen stage and read-back ----

void ZTGLView::PutTemporaryImage()
{
    if (mDrawTemporaryImage || !mContextMade)
        return;
    // The frame shown now, drawn again unseen.
    const QImage frame = grabFramebuffer().convertToFormat(QImage::Format_ARGB32).mirrored();
    mTemporaryImageSize = frame.size();
    mTemporaryImage.assign(frame.constBits(), frame.constBits() + frame.sizeInBytes());
    mDrawTemporaryImage = true;
    update();
}

void ZTGLView::RemoveTemporaryImage()
{
    if (!mDrawTemporaryImage)
        return;
    mDrawTemporaryImage = false;
    mTemporaryImage.clear();
    mTemporaryImage.shrink_to_fit();
    update();
}

void ZTGLView::drawFrozenImage()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glRasterPos2f(-1.0f, -1.0f);
    glDrawPixels(mTemporaryImageSize.width(), mTemporaryImageSize.height(), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, mTemporaryImage.data());
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

QImage ZTGLView::GetCurrentImageFrame()
{
    if (!mContextMade)
        return QImage();
    return grabFramebuffer();
}

// ---- Stage colour ----

void ZTGLView::SetBackColor(float red, float green, float blue, float alpha)
{
    // Every frame clears with gBackColor, in whichever context draws it.
    gBackColor = {red, green, blue, alpha};
    update();
}

void ZTGLView::SetBackColorString(const QString& colorString)
{
    const RGBAColor color = GeometryStrings::colorFromString(colorString);
    SetBackColor(color.r, color.g, color.b, color.a);
}

QString ZTGLView::GetBackColorString() const
{
    return GeometryStrings::colorString(
        RGBAColor{gBackColor[0], gBackColor[1], gBackColor[2], gBackColor[3]});
}

void ZTGLView::GetBackColor(float* rgba) const
{
    std::copy(gBackColor.begin(), gBackColor.end(), rgba);
}

bool ZTGLView::RequiresAlpha() const
{
    return gBackColor[3] != 1.0f;
}

// ---- View cameras and navigation ----

void ZTGLView::InitCameras()
{
    mViewCameras.InitCameras(pixelWidth(), pixelHeight());
}

void ZTGLView::InitCamera(int index)
{
    mViewCameras.InitCamera(index, pixelWidth(), pixelHeight());
}

void ZTGLView::CameraSetView(int index)
{
    mViewCameras.CameraSetView(index);
}

void ZTGLView::ResetCurrentCamera()
{
    mViewCameras.ResetCurrentCamera(pixelWidth(), pixelHeight());
}

bool ZTGLView::SelectedSpriteIsCamera()
{
    return SpriteCameraMoves::SelectedSpriteIsCamera();
}

void ZTGLView::CameraAddDistanceMoveTarget(float d, bool moveTarget)
{
    mViewCameras.CameraAddDistanceMoveTarget(d, moveTarget);
}

void ZTGLView::CameraTranslateXYZ(float x, float y, float z)
{
    mViewCameras.CameraTranslateXYZ(x, y, z, pixelHeight());
}

void ZTGLView::CameraRotateEyeXY(float x, float y)
{
    mViewCameras.CameraRotateEyeXY(x, y);
}

void ZTGLView::CameraRotateEyeZ(float degrees)
{
    mViewCameras.CameraRotateEyeZ(degrees);
}

void ZTGLView::CameraRotateTargetXY(float x, float y)
{
    mViewCameras.CameraRotateTargetXY(x, y);
}

ZTSprite* ZTGLView::CameraIncreaseZoom(float wheelDelta)
{
    const float step = 25.0f * wheelDelta;
    const bool moveTarget = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    if (mViewCameras.mCurrentCamera() != ViewCameras::kSpriteCamera) {
        CameraAddDistanceMoveTarget(step, moveTarget);
        return nullptr;
    }
    const SpriteCameraMoves::Choice choice = SpriteCameraMoves::chooseCameraSprite();
    switch (choice.kind) {
    case SpriteCameraMoves::Choice::Kind::Stop:
        return nullptr;
    case SpriteCameraMoves::Choice::Kind::NoCameraSprite:
        mViewCameras.CameraSetView(ViewCameras::kDefaultCamera);
        CameraAddDistanceMoveTarget(step, moveTarget);
        return nullptr;
    case SpriteCameraMoves::Choice::Kind::Camera: {
        SpriteCameraMoves moves(*choice.sprite, *choice.camera);
        moves.begin();
        moves.CameraAddDistanceMoveTarget(step, moveTarget);
        const bool recorded = moves.end();
        moves.showMovedValues();
        return recorded ? choice.sprite : nullptr;
    }
    }
    return nullptr;
}

void ZTGLView::turnWheel(float notches)
{
    mMouse->turnWheel(notches);
}

void ZTGLView::CameraDragged(const QMouseEvent* event)
{
    if (event)
        mNavigation->beginCameraDrag(stagePointOf(event->position()));
}

void ZTGLView::DragAnimationForwardBack(const QMouseEvent* event)
{
    if (event)
        mNavigation->beginScrub(stagePointOf(event->position()));
}

bool ZTGLView::isNavigating() const
{
    return mNavigation->isActive();
}

void ZTGLView::abandonSpriteGestures()
{
    mMouse->abandonSpriteDrag();
    mNavigation->abandonSpriteCameraDrag();
}

QPointF ZTGLView::stagePointOf(QPointF widgetPoint) const
{
    const qreal ratio = devicePixelRatioF();
    return {widgetPoint.x() * ratio, (height() - widgetPoint.y()) * ratio};
}

Dict ZTGLView::GetCamerasDict() const
{
    Dict dict;
    dict.set("mGridOn", mGridShown ? 1 : 0);
    dict.set("mPolygonMode", mPolygonModeOfView == GL_FILL ? 1 : 0);
    mViewCameras.writeViewSettings(dict);
    return dict;
}

void ZTGLView::SetCamerasDict(const Dict& dict)
{
    if (dict.contains("mGridOn"))
        mGridShown = dict.getBool("mGridOn");
    if (dict.contains("mPolygonMode"))
        mPolygonModeOfView = dict.getBool("mPolygonMode") ? GL_FILL : GL_LINE;
    mViewCameras.readViewSettings(dict);
}

// ---- Grid and polygon mode ----

void ZTGLView::MakeGrid(const Dict* gridDict)
{
    mGridSettings = StageGrid::Settings::fromDict(gridDict);
    if (!mGridSettings)
        return;
    deleteGridLists();
    mGridFirstList = glGenLists(kCameraCount);
    if (mGridFirstList != 0)
        StageGrid::compileLists(mGridFirstList, *mGridSettings);
}

void ZTGLView::deleteGridLists()
{
    if (mGridFirstList != 0)
        glDeleteLists(mGridFirstList, kCameraCount);
    mGridFirstList = 0;
}

void ZTGLView::DrawGrid()
{
    // The grid helps editing; an exported frame shows the animation alone, while the stage keeps it.
    if (!mGridShown || mGridFirstList == 0 || mDrawingExportFrame)
        return;
    glCallList(mGridFirstList + unsigned(std::clamp(gDrawCameraIndex, 0, kCameraCount - 1)));
    glPolygonMode(GL_FRONT_AND_BACK, gPolygonMode);
}

void ZTGLView::TogglePolygonMode()
{
    mPolygonModeOfView = mPolygonModeOfView != GL_LINE ? GL_LINE : GL_FILL;
}

// ---- Pen tool ----

void ZTGLView::CalculateMouseCoordinatesOnPerspectiveProjection()
{
    const QPointF mouse = gMouseLocation;
    if (mouse.x() < 0 || mouse.x() > gViewportWidth || mouse.y() < 0 || mouse.y() > gViewportHeight)
        return;
    const bool perspective = !mViewCameras.current().ho;
    glEnable(GL_DEPTH_TEST);
    glPushMatrix();
    if (perspective)
        glTranslatef(0.0f, 0.0f, gStageMousePoint[2]);
    GLint viewport[4];
    GLdouble modelview[16];
    GLdouble projection[16];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    GLdouble nx, ny, nz, fx, fy, fz;
    gluUnProject(mouse.x(), mouse.y(), 0.0, modelview, projection, viewport, &nx, &ny, &nz);
    gluUnProject(mouse.x(), mouse.y(), 1.0, modelview, projection, viewport, &fx, &fy, &fz);
    glPopMatrix();
    const float nearPoint[3] = {float(nx), float(ny), float(nz)};
    const float farPoint[3] = {float(fx), float(fy), float(fz)};
    float d[3];
    Vec3Sub(d, nearPoint, farPoint);
    if (perspective) {
        if (d[2] == 0.0f)
            return;
        gStageMousePoint[0] = std::trunc(nearPoint[0] - d[0] / d[2] * nearPoint[2]);
        gStageMousePoint[1] = std::trunc(nearPoint[1] - d[1] / d[2] * nearPoint[2]);
        return;
    }
    Vec3Normalize(d);
    for (float& component : d)
        component = 1.0f - component;
    switch (mViewCameras.mCurrentCamera()) {
    case 0:
    case 1:
        gStageMousePoint[0] = std::trunc(d[0]) * farPoint[0];
        gStageMousePoint[1] = std::trunc(d[1]) * farPoint[1];
        break;
    case 2:
    case 3:
        gStageMousePoint[1] = std::trunc(d[1]) * farPoint[1];
        gStageMousePoint[2] = std::trunc(d[2]) * farPoint[2];
        break;
    case 4:
    case 5:
        gStageMousePoint[0] = std::trunc(d[0]) * farPoint[0];
        gStageMousePoint[2] = std::trunc(d[2]) * farPoint[2];
        break;
    default:
        break;
    }
}

bool ZTGLView::showsPenCrossCursor()
{
    const ZTGLView* working = gWorkingView;
    const ZTSprite* sprite = gSpritesSelectedSprite;
    if (gSelector != StageCommands::kPenTool || !working || working->CameraGetHorto() || !sprite ||
        sprite->mSpriteKind() != kCastKindPath)
        return false;
    const qreal ratio = working->devicePixelRatioF();
    const QPointF mouse = gMouseLocation;
    if (mouse.x() < 0 || mouse.y() < 0 || mouse.x() > working->width() * ratio ||
        mouse.y() > working->height() * ratio)
        return false;
    const float local = float(gPlayBackTime) - sprite->start();
    return local >= 0.0f && local <= sprite->duration();
}

// The mouse in the working view's coordinates (device pixels, y up); a point over another view is outside
// it. Every view draws the cross, so all follow.
void ZTGLView::followPenCursor(QPointF widgetPoint)
{
    const bool shownBefore = showsPenCrossCursor();
    const qreal ratio = devicePixelRatioF();
    gMouseLocation = gWorkingView == this && widgetPoint.x() >= 0
                         ? QPointF(widgetPoint.x() * ratio, (height() - widgetPoint.y()) * ratio)
                         : QPointF(-1, -1);
    if (!shownBefore && !showsPenCrossCursor())
        return;
    for (ZTGLView* view : gGLViews)
        if (view)
            view->redrawSoon();
}

void ZTGLView::drawPenCrossCursor()
{
    if (!showsPenCrossCursor() || mDrawingExportFrame)
        return;
    if (gWorkingView == this)
        CalculateMouseCoordinatesOnPerspectiveProjection();
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT | GL_TEXTURE_BIT);
    DrawCrossCursor();
    glPopAttrib();
}

void ZTGLView::DrawCrossCursor()
{
    const float x = gStageMousePoint[0];
    const float y = gStageMousePoint[1];
    const float z = gStageMousePoint[2];
    glDisable(GL_LIGHTING);
    glShadeModel(GL_FLAT);
    glLineWidth(1.5f);
    glBegin(GL_LINES);
    glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
    const float guides[9][6] = {
        {x, y, 0, 0, y, 0}, {x, 0, 0, 0, 0, 0}, {x, 0, z, 0, 0, z}, {x, y, 0, x, 0, 0}, {0, y, 0, 0, 0, 0},
        {0, y, z, 0, 0, z}, {0, y, z, 0, y, 0}, {0, 0, z, 0, 0, 0}, {x, 0, z, x, 0, 0},
    };
    for (const auto& g : guides) {
        glVertex3f(g[0], g[1], g[2]);
        glVertex3f(g[3], g[4], g[5]);
    }
    glColor4f(1, 0, 0, 0.8f);
    glVertex3f(x, y, z);
    glVertex3f(0, y, z);
    glColor4f(0, 1, 0, 0.8f);
    glVertex3f(x, y, z);
    glVertex3f(x, 0, z);
    glColor4f(0, 0, 1, 0.8f);
    glVertex3f(x, y, z);
    glVertex3f(x, y, 0);
    glEnd();

    const StageIcon& pen = gCameraStageIcons[3];
    if (pen.texture == 0)
        return;
    const float w = 0.6f * float(pen.width);
    const float h = 0.6f * float(pen.height);
    const float ox = std::trunc(x - w / 2);
    const float oy = std::trunc(y - h / 2);
    const float oz = std::trunc(z - h / 2);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_RECTANGLE);
    glBindTexture(GL_TEXTURE_RECTANGLE, pen.texture);
    auto quad = [&](float r, float g, float b, float tx, float ty, float tz, int plane) {
        glPushMatrix();
        glTranslatef(tx, ty, tz);
        glColor4f(r, g, b, 0.5f);
        glBegin(GL_QUADS);
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const auto& c : corners) {
            glTexCoord2f(c[0] * pen.s, c[1] * pen.t);
            if (plane == 0)
                glVertex3f(c[0] * w, c[1] * h, 0);
            else if (plane == 1)
                glVertex3f(c[0] * w, 0, c[1] * h);
            else
                glVertex3f(0, c[1] * h, c[0] * w);
        }
        glEnd();
        glPopMatrix();
    };
    quad(0, 0, 0.5f, ox, oy, 0, 0);
    quad(0, 0.5f, 0, ox, 0, oz, 1);
    quad(0.5f, 0, 0, 0, oy, oz, 2);
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    glDisable(GL_TEXTURE_RECTANGLE);
}

// ---- Keys, drops and the rubber band ----

namespace {

// Stage coordinates of a drag location: device pixels, y up from the bottom-left.
QPointF stageLocationOf(const QWidget& view, QPointF position)
{
    const qreal ratio = view.devicePixelRatioF();
    return QPointF(position.x() * ratio, (view.height() - position.y()) * ratio);
}

bool dropsRefused()
{
    return QApplication::activeModalWidget() != nullptr;
}

} // namespace

bool ZTGLView::event(QEvent* event)
{
    // The cursor is seen over the view's window, not over the widget under it.
    if (event->type() == QEvent::CursorChange)
        mSurface->setCursor(cursor());
    return QWidget::event(event);
}

void ZTGLView::dragEventFromSurface(QEvent* event)
{
    // The container takes every drag that enters; what the view refused goes no further.
    switch (event->type()) {
    case QEvent::DragEnter:
        event->ignore();
        dragEnterEvent(static_cast<QDragEnterEvent*>(event));
        mSurfaceDragTaken = event->isAccepted();
        break;
    case QEvent::DragMove:
        if (mSurfaceDragTaken)
            dragMoveEvent(static_cast<QDragMoveEvent*>(event));
        else
            event->ignore();
        break;
    case QEvent::DragLeave:
        if (std::exchange(mSurfaceDragTaken, false))
            dragLeaveEvent(static_cast<QDragLeaveEvent*>(event));
        break;
    case QEvent::Drop:
        if (std::exchange(mSurfaceDragTaken, false))
            dropEvent(static_cast<QDropEvent*>(event));
        else
            event->ignore();
        break;
    default:
        break;
    }
}

void ZTGLView::keyPressEvent(QKeyEvent* event)
{
    StageKeys::keyDown(StageKeyEvent::fromQKeyEvent(*event));
}

void ZTGLView::keyReleaseEvent(QKeyEvent* event)
{
    StageKeys::keyUp(StageKeyEvent::fromQKeyEvent(*event));
}

void ZTGLView::ZoomByArea(const QMouseEvent* event)
{
    StageRubberBand::ZoomByArea(*this, stageLocationOf(*this, event->position()),
                                event->modifiers().testFlag(Qt::ShiftModifier));
}

void ZTGLView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!mDropTarget.draggingEntered(dropsRefused())) {
        event->ignore();
        return;
    }
    SetHighlightView(true);
    event->acceptProposedAction();
    update();
}

void ZTGLView::dragMoveEvent(QDragMoveEvent* event)
{
    mDropTarget.draggingUpdated(stageLocationOf(*this, event->position()));
    // A drop refused where the cursor is shows as refused there, not as taken.
    if (event->mimeData() &&
        !mDropTarget.acceptsDrop(*event->mimeData(), StageDropTarget::dropModeOf(event->modifiers()))) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void ZTGLView::dragLeaveEvent(QDragLeaveEvent* event)
{
    mDropTarget.draggingExited();
    SetHighlightView(false);
    update();
    event->accept();
}

void ZTGLView::dropEvent(QDropEvent* event)
{
    SetHighlightView(false);
    update();
    if (!mDropTarget.prepareForDragOperation(dropsRefused()) || !event->mimeData()) {
        event->ignore();
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool taken = mDropTarget.performDragOperation(
        *event->mimeData(), stageLocationOf(*this, event->position()), StageDropTarget::dropModeOf(modifiers),
        modifiers.testFlag(Qt::ShiftModifier));
    if (!taken) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setFocus(Qt::OtherFocusReason);
}

// ---- Mouse ----

void ZTGLView::mousePressEvent(QMouseEvent* event)
{
    mMouse->mousePressEvent(event);
}

void ZTGLView::mouseMoveEvent(QMouseEvent* event)
{
    if (gSelector == StageCommands::kPenTool)
        followPenCursor(event->position());
    mMouse->mouseMoveEvent(event);
}

void ZTGLView::leaveEvent(QEvent* event)
{
    if (gSelector == StageCommands::kPenTool)
        followPenCursor(QPointF(-1, -1));
    QWidget::leaveEvent(event);
}

void ZTGLView::mouseReleaseEvent(QMouseEvent* event)
{
    mMouse->mouseReleaseEvent(event);
}

void ZTGLView::wheelEvent(QWheelEvent* event)
{
    mMouse->wheelEvent(event);
}
