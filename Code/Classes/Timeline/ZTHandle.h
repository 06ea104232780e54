#pragma once

#include "Animation/CurveSpotEdit.h"

#include <QColor>
#include <QPointF>
#include <QRectF>

// A handle of a key point on the curve canvas: a control point of the key's curve shown as a small square
// (green incoming, orange outgoing) while its key point is selected. It keeps a position only; the curve is
// the data.
class ZTHandle
{
public:
    // Side of a square handle on screen, in points.
    static constexpr double kScreenSide = 8.0;

    explicit ZTHandle(CurveSpotEdit::Side side) : mSide(side) {}

    CurveSpotEdit::Side side() const { return mSide; }
    int mHandleIndex() const { return mSide == CurveSpotEdit::Side::Incoming ? 1 : 2; }
    QPointF mHandleOrigin() const { return mOrigin; }
    bool isCollapsed() const { return mCollapsed; }
    QColor mHandleColor() const;
    // The square in canvas units at a zoom scale.
    QRectF frame(double scale) const;

    void UpdatePosition(const BezierPath& curve, int element);

private:
    CurveSpotEdit::Side mSide;
    QPointF mOrigin;
    bool mCollapsed = false;
};
