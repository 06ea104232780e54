/*
 * Reads and moves the keys and handles of a curve directly in its path elements, keeping no state
 * of its own. A key's two handles are stored in two different elements, so the reads and writes
 * first ask isKey or hasHandle which element holds the point, and the writes then all go through
 * setPointOfElement. Dragging a key and showing or hiding its handles are built from these same
 * reads and writes.
 */
#include "Animation/CurveSpotEdit.h"

#include <QLineF>

using ElementType = BezierPath::ElementType;

bool CurveSpotEdit::isKey(const BezierPath& curve, int element)
{
    // Out-of-range indices are answered with false rather than being an error, so callers can pass
    // element - 1 or element + 1 at the ends of the curve unchecked.
    return element >= 0 && element < curve.elementCount() &&
           curve.elementAt(element).type != ElementType::ClosePath;
}

QPointF CurveSpotEdit::spotPoint(const BezierPath& curve, int element)
{
    if (!isKey(curve, element))
        return {kNoPoint, kNoPoint};
    return curve.elementAt(element).endPoint();
}

void CurveSpotEdit::setSpotPoint(BezierPath& curve, int element, const QPointF& point)
{
    if (!isKey(curve, element))
        return;
    // A curve element stores its two control points before its end point, so the key is at index 2
    // there and at index 0 in the other elements.
    setPointOfElement(curve, element, curve.elementAt(element).type == ElementType::CurveTo ? 2 : 0, point);
}

bool CurveSpotEdit::hasHandle(const BezierPath& curve, int element, Side side)
{
    // The outgoing handle belongs to the next element, so the last key has none, and the first key
    // has no incoming one when its element is not a curve.
    const int holder = side == Side::Incoming ? element : element + 1;
    return isKey(curve, element) && holder < curve.elementCount() &&
           curve.elementAt(holder).type == ElementType::CurveTo;
}

QPointF CurveSpotEdit::handlePoint(const BezierPath& curve, int element, Side side)
{
    // Without a handle the key's own point is the answer, so a caller always gets a usable
    // position.
    if (!hasHandle(curve, element, side))
        return spotPoint(curve, element);
    return side == Side::Incoming ? curve.elementAt(element).points[1]
                                  : curve.elementAt(element + 1).points[0];
}

void CurveSpotEdit::setHandlePoint(BezierPath& curve, int element, Side side, const QPointF& point)
{
    if (!hasHandle(curve, element, side))
        return;
    if (side == Side::Incoming)
        setPointOfElement(curve, element, 1, point);
    else
        setPointOfElement(curve, element + 1, 0, point);
}

bool CurveSpotEdit::isCollapsed(const BezierPath& curve, int element, Side side)
{
    // A missing handle is not collapsed: the answer is false for it too.
    return hasHandle(curve, element, side) &&
           QLineF(handlePoint(curve, element, side), spotPoint(curve, element)).length() < kCollapsedDistance;
}

double CurveSpotEdit::handleFactor(const BezierPath& curve, int element, Side side)
{
    const int neighbour = side == Side::Incoming ? element - 1 : element + 1;
    if (!hasHandle(curve, element, side) || !isKey(curve, neighbour))
        return 0.0;
    const double keyX = spotPoint(curve, element).x();
    // The gap is signed, positive towards an earlier neighbour and negative towards a later one,
    // and the handle's distance has the same sign, so the quotient is positive for a handle lying
    // between the keys. Key 100, previous key 40 and handle 80 give 20 / 60, a third; next key 160
    // and handle 130 give -30 / -60, a half.
    const double gap = keyX - spotPoint(curve, neighbour).x();
    // Two keys at the same frame have no distance to take a fraction of, and the division must not
    // happen.
    if (gap == 0.0)
        return 0.0;
    return (keyX - handlePoint(curve, element, side).x()) / gap;
}

void CurveSpotEdit::DragSpotAndHandlesTo(BezierPath& curve, int element, const QPointF& point, double factor1,
                                         double factor2)
{
    if (!isKey(curve, element))
        return;
    // The shift has to be taken before the key moves, since afterwards the old position is gone.
    const QPointF delta = point - spotPoint(curve, element);
    setSpotPoint(curve, element, point);
    for (Side side : {Side::Incoming, Side::Outgoing}) {
        if (!hasHandle(curve, element, side))
            continue;
        const double factor = side == Side::Incoming ? factor1 : factor2;
        const int neighbour = side == Side::Incoming ? element - 1 : element + 1;
        QPointF handle = handlePoint(curve, element, side) + QPointF(0.0, delta.y());
        // The fraction is applied to the new distance: with factor 1/3 and the previous key at 40,
        // a key dragged to 130 gets its incoming handle at 130 - 90 / 3 = 100. A factor of 0 means
        // none is known, and the handle then shifts by as many frames as the key.
        if (factor != 0.0 && isKey(curve, neighbour))
            handle.setX(point.x() - (point.x() - spotPoint(curve, neighbour).x()) * factor);
        else
            handle.rx() += delta.x();
        setHandlePoint(curve, element, side, handle);
    }
}

void CurveSpotEdit::ChangeSpotHandles(BezierPath& curve, int element, int mode)
{
    if (mode < 0 || mode > 3)
        return;
    SetHandleVisible(curve, element, Side::Incoming, mode == 1 || mode == 3);
    SetHandleVisible(curve, element, Side::Outgoing, mode == 2 || mode == 3);
}

void CurveSpotEdit::SetHandleVisible(BezierPath& curve, int element, Side side, bool visible)
{
    // A handle already in the wanted state is left alone, so one that is visible keeps its place
    // instead of jumping to the default distance.
    if (!hasHandle(curve, element, side) || isCollapsed(curve, element, side) != visible)
        return;
    const QPointF key = spotPoint(curve, element);
    const double away = side == Side::Incoming ? -kShownHandleDistance : kShownHandleDistance;
    setHandlePoint(curve, element, side, visible ? key + QPointF(away, 0.0) : key);
}

void CurveSpotEdit::setPointOfElement(BezierPath& curve, int element, int which, const QPointF& point)
{
    // The points before `which` are written back unchanged, because the path takes them as a run
    // starting at index 0: moving the second control point passes two points and leaves the end
    // point out.
    std::array<QPointF, 3> points = curve.elementAt(element).points;
    points[which] = point;
    curve.setAssociatedPointsAtIndex(std::span<const QPointF>(points.data(), which + 1), element);
}
