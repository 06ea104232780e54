#pragma once

#include "Animation/CurveHandleDrag.h"
#include "Animation/CurveKeyDrag.h"
#include "Animation/OVUndoBracket.h"
#include "Platform/Geometry/BezierPath.h"
#include "Timeline/CurveCanvasGeometry.h"
#include "Timeline/CurveCanvasPainter.h"

#include <QAbstractScrollArea>
#include <QPointF>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CurveCanvasClient;
class CurveWindowState;
class ZTSpot;

// The canvas of the curve window: the selected sprite's curves over a grid, one zoom scale for time and
// value, key points and handles drawn as canvas items. It selects curves and key points, drags keys,
// handles and whole curves, inserts keys with Command-click, removes them with Delete, zooms and scrolls.
// Every edit goes into the sprite's curves at once, each gesture one undo step.
class ZTBezierView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr double kMinScale = 0.05;
    static constexpr double kMaxScale = 20.0;
    // The keyboard zooms past the slider's range, as far as the scroll bars still reach the whole canvas.
    static constexpr double kMinKeyScale = 1.0 / 1024;
    static constexpr double kMaxKeyScale = 1024.0;
    static constexpr double kCanvasHeight = 7970.0;
    // A key or handle dragged out of the view scrolls it: first after this delay, then at these periods.
    static constexpr int kAutoscrollDelayMs = 50;
    static constexpr int kKeyAutoscrollPeriodMs = 25;
    static constexpr int kHandleAutoscrollPeriodMs = 50;

    ZTBezierView(CurveWindowState& state, CurveCanvasClient& client, QWidget* parent = nullptr);
    ~ZTBezierView() override;

    double scale() const { return mScale; }
    CurveCanvasGeometry geometry() const;
    CurveCanvasPainter::Colors& colors() { return mColors; }
    const FlattenedCurveCache& curveCache() const { return mPaintMemory.curves; }

    // The slider's zoom: 0.05 and up; the point at the centre of the view stays there.
    void ChooseZoomBeziersView(double scale);
    // The keyboard's zoom: multiplies the scale, within kMinKeyScale..kMaxKeyScale.
    void ScaleView(double factor);
    // The canvas is `frames` wide.
    void SetWidth(double frames);
    // Scrolls so that the canvas point is at the viewport's top-left corner.
    void scrollToCanvas(const QPointF& topLeft);
    // Keeps the current frame (a local frame) in view.
    void ScrollView(double localFrame);
    // Shows exactly the curves first..last.
    void TurnOnBezierPathsFromIndex(int first, int last);
    void TranslateSelectedCurveXY(double dx, double dy);
    void removeSelectedSpots();
    // Ends a press and its gesture without reading the key points or curves they held, which may be gone:
    // what the gesture changed stays, unrecorded, and the mouse does nothing more until the next press.
    void abandonGesture();
    // Puts the time ruler above the canvas and the value ruler left of it.
    void setRulers(QWidget* timeRuler, QWidget* valueRuler);

Q_SIGNALS:
    void viewScrolled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // Colours dropped on the canvas: the fine grid's with Option, the coarse grid's with Command, else the
    // background's.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class Gesture
    {
        None,
        KeyDrag,
        HandleDrag,
        CurveMove,
        SelectArea,
        ZoomArea,
        ZoomDrag
    };
    struct HandleHit
    {
        ZTSpot* spot;
        CurveSpotEdit::Side side;
    };

    void updateScrollBars();
    void placeRulers();
    QPointF canvasPoint(const QPointF& viewPoint) const;
    ZTSpot* spotAt(const QPointF& canvas) const;
    std::optional<HandleHit> handleAt(const QPointF& canvas) const;
    int curveAt(const QPointF& canvas) const;

    void pressOnSpot(ZTSpot& spot, QMouseEvent* event);
    void pressOnHandle(const HandleHit& hit);
    void pressOnCurve(int axis, const QPointF& canvas, QMouseEvent* event);
    void insertKey(int axis, const QPointF& canvas);
    void SelectSpot(ZTSpot& spot, bool shift);
    void beginGesture(Qt::KeyboardModifiers modifiers);
    void beginKeyDrag(Qt::KeyboardModifiers modifiers);
    void beginHandleDrag();
    void dragTo(const QPointF& canvas, const QPoint& viewPoint, Qt::KeyboardModifiers modifiers);
    void endGesture();
    // Back to no gesture: its drags, overlays and autoscroll gone; the press and the undo bracket stay.
    void clearGesture();
    void followPointerOutside(const QPoint& viewPoint, Qt::KeyboardModifiers modifiers);
    void autoscroll();
    void SelectSpotsByArea(const QRectF& canvasRect, bool shift);
    void ZoomByArea(const QRectF& canvasRect);
    void ZoomByDrag(const QPoint& viewPoint);
    void applyScale(double scale, const QPointF& canvasAnchor, const QPointF& viewAnchor);
    // The curves of the axes before an edit: the edit then samples again only what it changed.
    using CurvesBefore = std::vector<std::pair<int, BezierPath>>;
    CurvesBefore curvesOf(const std::vector<int>& axes) const;
    void afterCurvesChanged(const std::vector<int>& axes, double value, const CurvesBefore& before = {});
    bool mouseHoldsGesture() const;
    bool moveSelection(double dx, double dy);
    bool handleTimelineKey(QKeyEvent* event);
    void handleVisibilityKey(QKeyEvent* event);
    std::vector<CurveKeyDrag::Key> selectedKeys(int* draggedIndex) const;

    CurveWindowState& mState;
    CurveCanvasClient& mClient;
    CurveCanvasPainter::Colors mColors;
    double mScale = 1.0;

    // Outcome of the last press: -1 nothing, -2 a key point or handle, else the record index of the curve.
    int mLastSelectedPathWithClick = -1;
    Gesture mGesture = Gesture::None;
    bool mGestureStarted = false;
    QPointF mPressCanvas;
    QPoint mPressView;
    QPointF mLastCanvas;
    ZTSpot* mPressedSpot = nullptr;
    std::optional<HandleHit> mPressedHandle;
    std::optional<CurveKeyDrag> mKeyDrag;
    std::optional<CurveHandleDrag> mHandleDrag;
    std::unique_ptr<OVUndoBracket> mBracket;
    double mZoomStartScale = 1.0;
    CurveCanvasPainter::Overlays mOverlays;
    CurveCanvasPainter::Memory mPaintMemory;
    QWidget* mTimeRuler = nullptr;
    QWidget* mValueRuler = nullptr;
    QTimer mAutoscroll;
    QPoint mPointer;
    Qt::KeyboardModifiers mPointerModifiers;
};
