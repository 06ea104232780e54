#pragma once

#include "Objects/CameraRecord.h"
#include "Stage/OVIconOnStage.h"
#include "Stage/StageDropTarget.h"
#include "Stage/StageGrid.h"
#include "Stage/ViewCameras.h"
#include "Stage/ViewPictureState.h"

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QSurfaceFormat>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QMouseEvent;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class StageGLSurface;
class QWheelEvent;
class StageMouseHandler;
class ViewNavigationGestures;
class ZTSprite;

// The OpenGL stage view. The main view (glView) lives for the whole run; the four-view layout adds three
// more that share its OpenGL objects through the application's context group. Each tick of the render timer
// draws every visible view: the view publishes its viewport and view camera in the drawing globals, clears,
// lets StageFrameDrawing draw the frame, then draws its overlays (selection and static-light icons, drop
// highlight, TV-safe frame, camera icon, working-view frame) or, while frozen, only the frozen image.
//
// The view draws into a native OpenGL window (StageGLSurface) that a window container holds over the whole
// widget: at each tick, at once, for editing and playing alike. The widget keeps the view's place in the
// layouts, the keyboard focus, the cursor and drops; the window hands it its input.
//
// Coordinates follow the stage's convention: pixels with y up from the bottom-left, in device pixels.
class ZTGLView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCameraCount = 9;
    static constexpr int kTVSafeWidth = 514;
    static constexpr int kTVSafeHeight = 386;
    // The face pick of SelectSubObject.
    static constexpr int kFacePick = 2;

    explicit ZTGLView(QWidget* parent = nullptr);
    ~ZTGLView() override;

    // ---- Context and viewport ----

    // Makes the view's context current and publishes the view (gCurrentGLView); in the four-view layout
    // the viewport globals take this view's size. Answers false while the view has no context yet.
    bool SetSelfContextAndViewport();
    // The view's context, made when the view is first shown (null before, or when none could be made).
    QOpenGLContext* context() const;
    bool isValid() const { return context() != nullptr; }
    void makeCurrent();
    void doneCurrent();
    // The format of every stage context (the full-screen and export contexts take it too).
    QSurfaceFormat format() const;
    // The frame with its overlays, read back at the view's size (multisampled as the view is); the view's
    // window is left as it is. Drawn now, unless the frame the view drew last is current
    // (drawnFrameIsCurrent): then that frame is read again.
    QImage grabFramebuffer();
    // The frame in the view's multisampled framebuffer is the one a frame drawn now would be: drawn with its
    // overlays at the view's size, samples and context, at the clock's frame, with nothing drawn, edited or
    // asked for since (see ViewPictureState). Never while playing or scrubbing.
    bool drawnFrameIsCurrent() const;
    // The fixed OpenGL state of a stage context, into the current context.
    bool SetGLParameters();
    // Viewport globals from the view's size (fitted into the parent in the one-window layout), then the
    // projection. Needs the view's context current.
    void resetView();
    void ResetProjection();
    // The view's size or layout changed: viewport and projection again, and a redraw.
    void reshape();
    // Samples per pixel of the view's drawing, 0 for none. A new count makes the view's multisampled
    // framebuffer again, applies the stage's GL state again and sends the static lights again before the
    // next frame. When the renderer cannot multisample, the view draws without and gAntialiasRefused is
    // told.
    void SetSamples(int samples);
    int samples() const { return mSamples; }
    // The samples the antialias settings ask for: 0 when off.
    static int wantedSamples();
    // Every view of the layout (gGLViews) takes the count.
    static void SetSamplesOfAllViews(int samples);
    // The pen cursor over the whole view while the pen tool is chosen, the ordinary cursor otherwise.
    void resetCursorRects();
    int pixelWidth() const;
    int pixelHeight() const;

    // ---- Drawing ----

    // Draws one complete frame (a render tick), with its overlays, at once into the view's window and shows
    // it; a view not on the screen draws when its window is exposed.
    void drawRect();
    // drawRect in two steps, for the views of one tick: each view's frame is drawn and flushed, then all
    // are shown, so that the views of a tick change together. False when the view's window is not on the screen (nothing drawn).
    bool drawFrameToShow();
    // Makes the view's context current on its window, as drawFrameToShow will, when the window is on the
    // screen. After a frame was shown, the renderer asks the window system for the window's size the next
    // time the context is made current: done for every view of a tick before any is drawn, the answers come
    // while the renderer is idle, not while its threads are busy with the views drawn before.
    void prepareToDrawFrame();
    // Shows the frame drawFrameToShow left in the window's back buffer, or resolves it there first from the
    // multisampled buffer.
    void showDrawnFrame();
    // Something the view shows changed: a frame soon, and the frame drawn is no longer current. Hides
    // QWidget::update so that every caller holding the view is heard at once, not at the paint event.
    void update();
    // Something the view shows changed: the render loop's next tick draws it, with every other change made
    // before that tick, when the loop draws this view; otherwise the view is updated. What follows the mouse
    // asks this way, so that a frame drawn at a tick is not followed by a paint asking for the same change.
    void redrawSoon();
    // A frame drawn now would be seen (the view's window is on the screen).
    bool canShowFrame() const;
    // A frame drawn as drawRect draws it, to the end, without showing it: the window keeps its picture.
    void drawUnseen();
    // The native window the view draws into.
    StageGLSurface& surface() const { return *mSurface; }
    // The frame without overlays into the view's framebuffer (picking).
    void DrawGLView();
    // The frame with its overlays into whatever context is current; used by the view's own frames and by
    // full screen, which draws the main view into its own context.
    void renderFrame(bool withOverlays);
    // The frame without overlays at a given pixel size into the framebuffer bound in the current context,
    // which must share the view's OpenGL objects and have had SetGLParameters (the export).
    void renderFrameAtSize(QSize pixels);

    void ShowStageTVSafeArea(bool show) { mShowStageTVSafeArea = show; }
    bool showsStageTVSafeArea() const { return mShowStageTVSafeArea; }
    void ShowExternalStageArea(bool show) { mShowExternalStageArea = show; }
    // A drag with acceptable data is over the view.
    void SetHighlightView(bool highlight) { mHighlightView = highlight; }
    // The face of the selected object under a drag (its answer, -1 for none): the stage's face pick.
    void setDropFacePick(StageDropTarget::FacePick facePick) { mDropTarget.setFacePick(std::move(facePick)); }

    // ---- Rubber band ----

    // A Command-press starts the rubber band that selects the sprites drawn inside it (StageRubberBand);
    // the gesture then takes the view's mouse events until a release. Nothing while one runs.
    void ZoomByArea(const QMouseEvent* event);

    // Freezes the stage on the frame shown now; every frame shows it until RemoveTemporaryImage.
    void PutTemporaryImage();
    void RemoveTemporaryImage();
    bool isFrozen() const { return mDrawTemporaryImage; }
    // The stage as drawn now, upright.
    QImage GetCurrentImageFrame();

    // ---- Stage colour ----

    void SetBackColor(float red, float green, float blue, float alpha);
    void SetBackColorString(const QString& colorString);
    QString GetBackColorString() const;
    void GetBackColor(float* rgba) const;
    // The exporter keeps an alpha channel when the clear colour is not fully opaque.
    bool RequiresAlpha() const;

    // ---- View cameras and navigation ----

    void InitCameras();
    void InitCamera(int index);
    // An index outside 0..8 is ignored.
    void CameraSetView(int index);
    // The current camera back to its defaults; on the sprite-camera slot its fallback camera 7 is reset.
    void ResetCurrentCamera();
    int mCurrentCamera() const { return mViewCameras.mCurrentCamera(); }
    CameraRecord& camera(int index) { return mViewCameras.record(index); }
    std::array<CameraRecord, kCameraCount>& mCameras() { return mViewCameras.records(); }
    ViewCameras& viewCameras() { return mViewCameras; }
    float CameraGetZoom() const { return mViewCameras.CameraGetZoom(); }
    bool CameraGetHorto() const { return mViewCameras.CameraGetHorto(); }
    float CameraGetDistance() const { return mViewCameras.CameraGetDistance(); }
    CameraRecord CurrentZTCamera() const { return mViewCameras.current(); }
    void GetViewCameras(CameraRecord* out) const { mViewCameras.GetViewCameras(out); }
    void SetViewCameras(const CameraRecord* in) { mViewCameras.SetViewCameras(in); }
    // Only the work camera (6) switches between perspective and orthographic.
    void CameraToggleOrthogonal() { mViewCameras.CameraToggleOrthogonal(); }
    // 17-19 eye, 20-22 target of the current view camera; 0 for any other id.
    float GetTimeParameter(int id) const { return mViewCameras.GetTimeParameter(id); }
    // The selected sprite's scene object is a camera.
    static bool SelectedSpriteIsCamera();

    // Moves of the current view camera (angles in degrees, pans in device pixels).
    void CameraAddDistanceMoveTarget(float d, bool moveTarget);
    void CameraTranslateXYZ(float x, float y, float z);
    void CameraRotateEyeXY(float x, float y);
    void CameraRotateEyeZ(float degrees);
    void CameraRotateTargetXY(float x, float y);
    // One wheel step (25 units per unit of delta, one notch being 1; Shift moves the target along). On the
    // sprite-camera slot it moves the selected or only camera sprite with one undo step, or, without a camera
    // sprite, switches the view to camera 7 and moves that. Answers the camera sprite whose step it recorded.
    ZTSprite* CameraIncreaseZoom(float wheelDelta);
    // A turn of the wheel on the view, in notches: the view camera zooms, and the turn is one gesture (see
    // StageMouseHandler).
    void turnWheel(float notches);
    // Starts the camera drag: the held key (gPressedKey) chooses orbit, distance or pan; the view's mouse
    // and key events go to the drag until a release ends it (see ViewNavigationGestures).
    void CameraDragged(const QMouseEvent* event);
    // Starts scrubbing the animation, one frame per pixel, until the mouse goes up.
    void DragAnimationForwardBack(const QMouseEvent* event);
    // A camera drag or a scrub is running.
    bool isNavigating() const;
    // A sprite was made or went away: a drag of the selection or of a camera sprite ends without reading
    // the sprites it held.
    void abandonSpriteGestures();
    // Stage coordinates (device pixels, y up from the bottom-left) of a point in widget coordinates.
    QPointF stagePointOf(QPointF widgetPoint) const;

    // The view's settings as the four-view layout keeps them ("mGridOn", "mPolygonMode",
    // "mCurrentCamera", "cameras"), and back; the caller redraws.
    Dict GetCamerasDict() const;
    void SetCamerasDict(const Dict& dict);
    // The document's "mCameras" (view cameras 0 to 7), and back.
    ValueArray CameraGetArray() const { return mViewCameras.CameraGetArray(); }
    void CameraSetArray(const ValueArray& cameras) { mViewCameras.CameraSetArray(cameras); }

    // ---- Grid and polygon mode ----

    // (Re)builds the nine grid lists in the view's context from the preference "gridDict" (nothing without).
    void MakeGrid(const Dict* gridDict);
    void DrawGrid();
    bool mGridOn() const { return mGridShown; }
    void SetGrid(bool on) { mGridShown = on; }
    void ToggleGrid() { mGridShown = !mGridShown; }
    unsigned mGridList() const { return mGridFirstList; }
    unsigned mPolygonMode() const { return mPolygonModeOfView; }
    void SetPolygonMode(unsigned mode) { mPolygonModeOfView = mode; }
    void TogglePolygonMode();

    // ---- Pen tool ----

    // gStageMousePoint from gMouseLocation, in the projection and camera loaded now.
    void CalculateMouseCoordinatesOnPerspectiveProjection();
    void DrawCrossCursor();
    // The pen's 3D cross where a click would add a node: with the pen tool and a path sprite selected at a
    // frame of its span, while the mouse is over the working view and that view is a perspective one.
    static bool showsPenCrossCursor();

    OVIconOnStage& mIconOnStage() { return mIcon; }
    // Clicks, drags and the wheel on the view (StageMouseHandler).
    StageMouseHandler& mouseHandler() { return *mMouse; }
    // The static lights changed in another context: send them again before the next frame.
    void NeedLightsAgain() { mLightsStale = true; }

Q_SIGNALS:
    // The first time the view's context exists (the scene manager probes the renderer then).
    void contextReady();
    // A frame the view drew reached the screen.
    void frameShown();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Asked to update (by the program or the window system): the view's window gets a frame soon.
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Makes the context when the view can have one, and sets it up the first time.
    bool ensureContext();
    void prepareContext();
    // Draws a frame into the window and shows it; false when the window is not on the screen.
    bool drawIntoWindow();
    void drawBetweenTicks();
    // The frame, multisampled when the view is, into `target` (the window's framebuffer when null).
    void paintFrame(QOpenGLFramebufferObject* target);
    bool windowBufferMatchesFrame() const;
    QImage grabThroughWindowBuffer();
    ViewPictureState pictureState() const;
    // The frame just drawn into the multisampled framebuffer is current until something changes.
    void noteDrawnFrame();
    void dragEventFromSurface(QEvent* event);
    void startFrame();
    void publishDrawingState();
    // The viewport globals for a drawing of the size.
    static void publishViewport(int width, int height);
    void refreshLightsIfStale();
    void setDrawingForPlayback(bool playing);
    void drawFrozenImage();
    void drawOverlays();
    void followPenCursor(QPointF widgetPoint);
    void drawPenCrossCursor();
    void DrawStrokeLines();
    void DrawStageTVSafeArea();
    void DrawWorkingViewLines();
    void deleteGridLists();
    static void markOtherViewsLightsStale();
    // Binds the multisampled framebuffer of the view's size (made when missing); false to draw straight
    // into the target.
    bool bindMultisampleTarget();
    void resolveMultisampleTarget(QOpenGLFramebufferObject* target);

    ViewCameras mViewCameras;
    ViewNavigationGestures* mNavigation = nullptr;
    std::unique_ptr<StageMouseHandler> mMouse;
    bool mGridShown = true;
    unsigned mGridFirstList = 0;
    std::optional<StageGrid::Settings> mGridSettings;
    bool mShowStageTVSafeArea = false;
    bool mShowExternalStageArea = false;
    bool mHighlightView = false;
    StageDropTarget mDropTarget;
    unsigned mPolygonModeOfView = 0x1B02; // GL_FILL
    unsigned mClearMask = 0x4500;         // colour, depth and stencil
    // The viewport is set by the caller (full screen letterbox or an export's size), not the view's size.
    bool mViewportGiven = false;
    // An export frame is being drawn: it shows the animation without the editor's grid.
    bool mDrawingExportFrame = false;
    OVIconOnStage mIcon;
    std::vector<unsigned char> mTemporaryImage;
    QSize mTemporaryImageSize;
    bool mDrawTemporaryImage = false;
    bool mLightsStale = true;
    // A child of the window container, which deletes it.
    StageGLSurface* mSurface = nullptr;
    QWidget* mContainer = nullptr;
    // The drag that came through the window was taken at its entry.
    bool mSurfaceDragTaken = false;
    // A draw asked for by update() is on its way to the window.
    bool mUpdateAsked = false;
    // The frame drawn to be shown is still in the multisampled buffer.
    bool mResolveWhenShown = false;
    bool mContextMade = false;
    int mSamples = 0;
    // The frame is drawn here and resolved into the window's framebuffer: a window's own sample count is
    // fixed once its native window exists, and this one must follow the settings.
    std::unique_ptr<QOpenGLFramebufferObject> mMultisampleTarget;
    // What the frame kept in mMultisampleTarget was drawn from; none when it holds no finished frame.
    std::optional<ViewPictureState> mDrawnFrame;
};
