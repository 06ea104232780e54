/*
 * Places a handle square on its control point, and sizes and colours it.
 */
#include "Timeline/ZTHandle.h"

QColor ZTHandle::mHandleColor() const
{
    return mSide == CurveSpotEdit::Side::Incoming ? QColor(Qt::green) : QColor(255, 128, 0);
}

QRectF ZTHandle::frame(double scale) const
{
    // Dividing by the zoom keeps the size on screen constant: 4 canvas units at scale 2.
    const double side = kScreenSide / scale;
    return QRectF(mOrigin.x() - side / 2, mOrigin.y() - side / 2, side, side);
}

void ZTHandle::UpdatePosition(const BezierPath& curve, int element)
{
    mOrigin = CurveSpotEdit::handlePoint(curve, element, mSide);
    mCollapsed = CurveSpotEdit::isCollapsed(curve, element, mSide);
}
