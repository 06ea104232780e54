#pragma once

#include "CameraRecord.h"
#include "OVIconOnStage.h"
#include "StageGrid.h"

#include <QImage>
#include <QOpenGLWidget>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// The OpenGL stage view. The main view (glView) lives for the whole run; the four-view layout adds three
// more that share its OpenGL objects through the application's context group. Each tick of the render timer
// draws every visible view: the view publishes its viewport and view camera in the drawing globals, clears,
// lets StageFrameDrawing draw the frame, then draws its overlays (selection and static-light icons, drop
// highlight, TV-safe frame, camera icon, working-view frame) or, while frozen, only the frozen image.
//
// Coordinates follow the stage's convention: pixels with y up from the bottom-left, in device pixels.
class ZTGLView : public QOpenGLWidget
{
    Q_OBJECT

public:
    static constexpr int kCameraCount = 9;
    static constexpr int kTVSafeWidth = 514;
    static constexpr int kTVSafeHeight = 386;

    explicit ZTGLView(QWidget* parent = nullptr);
    ~ZTGLView() override;

    // ---- Context and viewport ----

    // Makes the view's context current and publishes the view (gCurrentGLView); in the four-view layout
    // the viewport globals take this view's size. Answers false while the view has no context yet.
    bool SetSelfContextAndViewport();
    // The fixed OpenGL state of a stage context, into the current context.
    bool SetGLParameters();
    // Viewport globals from the view's size (fitted into the parent in the one-window layout), then the
    // projection. Needs the view's context current.
    void resetView();
    void ResetProjection();
    // The view's size or layout changed: viewport and projection again, and a redraw.
    void reshape();
    int pixelWidth() const;
    int pixelHeight() const;

    // ---- Drawing ----

    // Draws one complete frame now (a render tick), with its overlays.
    void drawRect();
    // The frame without overlays into the view's framebuffer (picking).
    void DrawGLView();
    // The frame with its overlays into whatever context is current; used by paintGL and by full screen,
    // which draws the main view into its own context.
    void renderFrame(bool withOverlays);

    void ShowStageTVSafeArea(bool show) { mShowStageTVSafeArea = show; }
    bool showsStageTVSafeArea() const { return mShowStageTVSafeArea; }
    void ShowExternalStageArea(bool show) { mShowExternalStageArea = show; }
    // A drag with acceptable data is over the view.
    void SetHighlightView(bool highlight) { mHighlightView = highlight; }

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

    // ---- View cameras ----

    void InitCameras();
    void InitCamera(int index);
    void CameraSetView(int index);
    // The current camera back to its defaults; on the sprite-camera slot its fallback camera 7 is reset.
    void ResetCurrentCamera();
    int mCurrentCamera() const { return mCurrentCameraIndex; }
    CameraRecord& camera(int index) { return mCameraRecords[index]; }
    std::array<CameraRecord, kCameraCount>& mCameras() { return mCameraRecords; }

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

    OVIconOnStage& mIconOnStage() { return mIcon; }
    // The static lights changed in another context: send them again before the next frame.
    void NeedLightsAgain() { mLightsStale = true; }

Q_SIGNALS:
    // The first time the view's context exists (the scene manager probes the renderer then).
    void contextReady();

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

private:
    void publishDrawingState();
    void refreshLightsIfStale();
    void drawFrozenImage();
    void drawOverlays();
    void DrawStrokeLines();
    void DrawStageTVSafeArea();
    void DrawWorkingViewLines();
    void deleteGridLists();
    static void markOtherViewsLightsStale();

    std::array<CameraRecord, kCameraCount> mCameraRecords{};
    int mCurrentCameraIndex = 8;
    bool mGridShown = true;
    unsigned mGridFirstList = 0;
    std::optional<StageGrid::Settings> mGridSettings;
    bool mShowStageTVSafeArea = false;
    bool mShowExternalStageArea = false;
    bool mHighlightView = false;
    unsigned mPolygonModeOfView = 0x1B02; // GL_FILL
    unsigned mClearMask = 0x4100;         // colour and depth
    OVIconOnStage mIcon;
    std::vector<unsigned char> mTemporaryImage;
    QSize mTemporaryImageSize;
    bool mDrawTemporaryImage = false;
    bool mLightsStale = true;
    bool mContextMade = false;
};
