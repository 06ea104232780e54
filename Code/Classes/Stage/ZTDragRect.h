#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <memory>

class QPainter;
class ZTGLView;

// The rubber band: a marked rectangle that follows the mouse inside a target, clamped to the target's
// bounds, with width and height never negative. It draws itself with QPainter (the curve window, where
// it chooses the area to zoom to) or with OpenGL over the stage. The owner feeds it the mouse in the
// target's coordinates during its own gesture and reads the rectangle before the mouse goes up.
class ZTDragRect
{
public:
    enum TrackingMode
    {
        kIdle = 0,
        kSelectionLook = 1,
        kZoomLook = 2
    };

    // The target's bounds, asked at every move (the target may be resized meanwhile).
    explicit ZTDragRect(std::function<QRectF()> targetBounds);
    // A marker over a stage view: device pixels, y up from the bottom-left.
    static std::unique_ptr<ZTDragRect> cropMarkerForView(const ZTGLView& view);

    void mouseDown(const QPointF& location);
    void mouseDragged(const QPointF& location);
    void mouseUp();

    QRectF selectedRect() const { return mSelectedRect; }
    void setSelectedRect(const QRectF& rect) { mSelectedRect = rect.normalized(); }
    QPainterPath selectedPath() const;
    int trackingMode() const { return mTrackingMode; }

    void SetSelectionColors();
    void SetZoomColors();
    void setStrokeColor(const QColor& color) { mStrokeColor = color; }
    void setFillColor(const QColor& color) { mFillColor = color; }
    QColor strokeColor() const { return mStrokeColor; }
    QColor fillColor() const { return mFillColor; }

    // The point kept inside the target's bounds.
    QPointF setMaxSelection(QPointF point) const;

    // 2D: the zoom look tints everything outside the rectangle, the selection look the rectangle itself.
    void drawCropMarker(QPainter& painter) const;
    // OpenGL, in the current stage context over a viewport of gViewportWidth x gViewportHeight.
    void drawCropMarkerInGLView() const;

private:
    std::function<QRectF()> mTargetBounds;
    QColor mFillColor;
    QColor mStrokeColor;
    QRectF mSelectedRect;
    QPointF mLastLocation;
    int mTrackingMode = kIdle;
};

// The stage's rubber band while one is dragged, null otherwise. While it exists the working view draws
// it and a Command-click starts no other.
extern ZTDragRect* gCropMarker;
