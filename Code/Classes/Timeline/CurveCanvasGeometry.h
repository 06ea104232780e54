#pragma once

#include <QPointF>
#include <QRectF>

// Where the curve canvas's units (x: frame from the sprite's start, y: value, upwards) land in its viewport
// (points, y downwards): one scale for both axes, and the canvas point at the viewport's top-left corner.
struct CurveCanvasGeometry
{
    double scale = 1.0;
    double left = 0.0;
    double top = 0.0;

    QPointF toView(const QPointF& canvas) const
    {
        return {(canvas.x() - left) * scale, (top - canvas.y()) * scale};
    }
    QPointF toCanvas(const QPointF& view) const { return {left + view.x() / scale, top - view.y() / scale}; }
    // The canvas rectangle a viewport rectangle shows (normalised: y grows upwards).
    QRectF canvasRect(const QRectF& view) const
    {
        return QRectF(toCanvas(view.bottomLeft()), toCanvas(view.topRight())).normalized();
    }
};
