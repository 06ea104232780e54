/*
 * Tests a click by flattening the curve to short segments and sampling each at whole frames until
 * one sample falls inside the square around the click.
 */
#include "Animation/CurveHitTest.h"

#include "Platform/Geometry/BezierPath.h"

#include <QRectF>

#include <cmath>
#include <vector>

bool CurveHitTest::BezierContainsPoint(const BezierPath& curve, const QPointF& point)
{
    const QRectF square(point.x() - kHalfSide, point.y() - kHalfSide, 2 * kHalfSide, 2 * kHalfSide);
    std::vector<QPointF> points;
    curve.flattenedEndPoints(kHitFlatness, points);
    for (size_t i = 1; i < points.size(); ++i) {
        const QPointF a = points[i - 1];
        const QPointF b = points[i];
        // Segments that do not advance in x are skipped, which also keeps the slope from dividing
        // by zero.
        if (b.x() <= a.x())
            continue;
        const double slope = (b.y() - a.y()) / (b.x() - a.x());
        // Only the whole frames inside the square can hit it.
        const double first = std::max(std::trunc(a.x()), std::ceil(square.left()));
        // A click at x 10 needs only frames 8 to 12.
        for (double x = first; x < b.x() && x <= square.right(); x += 1.0) {
            if (square.contains(QPointF(x, a.y() + slope * (x - a.x()))))
                return true;
        }
    }
    return false;
}
