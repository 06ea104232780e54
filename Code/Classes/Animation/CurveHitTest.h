#pragma once

#include <QPointF>

class BezierPath;

// Whether a click hits a key-frame curve: the curve is flattened finely and followed at whole frames, each
// sample tested against a square of 4 canvas units around the click.
class CurveHitTest
{
public:
    static constexpr double kHitFlatness = 0.1;
    static constexpr double kHalfSide = 2.0;

    static bool BezierContainsPoint(const BezierPath& curve, const QPointF& point);
};
