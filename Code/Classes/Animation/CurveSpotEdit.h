#pragma once

#include "Platform/Geometry/BezierPath.h"

#include <QPointF>

// The key points of a key-frame curve and their two handles, read and moved in place. Key i is the end
// point of element i; its incoming handle is the second control point of element i when that is a curve
// element, its outgoing handle the first control point of element i + 1 when that is one.
class CurveSpotEdit
{
public:
    enum class Side
    {
        Incoming = 1,
        Outgoing = 2
    };
    // A handle nearer than this to its key is collapsed: hidden and not dragged.
    static constexpr double kCollapsedDistance = 0.01;
    // A collapsed handle shown again lands this many frames before or after its key.
    static constexpr double kShownHandleDistance = 50.0;
    // What a missing neighbour answers, far outside any canvas.
    static constexpr double kNoPoint = 1000000.0;

    static bool isKey(const BezierPath& curve, int element);
    // The key's point; (kNoPoint, kNoPoint) for an element outside the curve.
    static QPointF spotPoint(const BezierPath& curve, int element);
    static void setSpotPoint(BezierPath& curve, int element, const QPointF& point);

    static bool hasHandle(const BezierPath& curve, int element, Side side);
    static QPointF handlePoint(const BezierPath& curve, int element, Side side);
    static void setHandlePoint(BezierPath& curve, int element, Side side, const QPointF& point);
    static bool isCollapsed(const BezierPath& curve, int element, Side side);
    static Side otherSide(Side side) { return side == Side::Incoming ? Side::Outgoing : Side::Incoming; }

    // The fraction of the way from a key back (or on) to its neighbour at which the handle of that side
    // lies in time; 0 without handle or neighbour.
    static double handleFactor(const BezierPath& curve, int element, Side side);
    // Moves the key to the point. A handle follows the key in value; in time it follows the key, or with a
    // non-zero factor keeps that fraction of the distance to its neighbouring key.
    static void DragSpotAndHandlesTo(BezierPath& curve, int element, const QPointF& point, double factor1,
                                     double factor2);
    // Mode 0 collapses both handles, 1 shows the incoming one only, 2 the outgoing one only, 3 both.
    static void ChangeSpotHandles(BezierPath& curve, int element, int mode);
    static void SetHandleVisible(BezierPath& curve, int element, Side side, bool visible);

private:
    static void setPointOfElement(BezierPath& curve, int element, int which, const QPointF& point);
};
