/*
 * Keeps one key point of a curve in step with the curve: the constructor creates the handles the
 * curve gives this key and reads all positions, and later changes need only UpdatePosition, unless
 * the element kinds changed, which calls for ReallocHandle1 instead.
 */
#include "Timeline/ZTSpot.h"

#include "Platform/System/Log.h"

ZTSpot::ZTSpot(const BezierPath& curve, int pathIndex, int elemIndex) : mAxis(pathIndex), mElement(elemIndex)
{
    ReallocHandle1(curve);
}

QRectF ZTSpot::frame(double scale) const
{
    // Dividing by the scale keeps the square 9 points wide on screen: at scale 3 it is 3 canvas
    // units.
    const double side = kScreenSide / scale;
    return QRectF(mOrigin.x() - side / 2, mOrigin.y() - side / 2, side, side);
}

void ZTSpot::UpdatePosition(const BezierPath& curve)
{
    if (!CurveSpotEdit::isKey(curve, mElement)) {
        Log::write(QStringLiteral("UpdatePosition err. mElemIndex %1, eCount %2")
                       .arg(mElement)
                       .arg(curve.elementCount()));
        return;
    }
    mOrigin = CurveSpotEdit::spotPoint(curve, mElement);
    for (std::optional<ZTHandle>* handle : {&mIncoming, &mOutgoing}) {
        if (*handle)
            (*handle)->UpdatePosition(curve, mElement);
    }
}

void ZTSpot::ReallocHandle1(const BezierPath& curve)
{
    mIncoming.reset();
    mOutgoing.reset();
    if (CurveSpotEdit::hasHandle(curve, mElement, CurveSpotEdit::Side::Incoming))
        mIncoming.emplace(CurveSpotEdit::Side::Incoming);
    if (CurveSpotEdit::hasHandle(curve, mElement, CurveSpotEdit::Side::Outgoing))
        mOutgoing.emplace(CurveSpotEdit::Side::Outgoing);
    UpdatePosition(curve);
}
