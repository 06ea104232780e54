/*
 * Returns an axis' polyline, flattening again only when the tolerance or the curve's elements
 * differ from the stored entry.
 */
#include "Timeline/FlattenedCurveCache.h"

#include <algorithm>

const std::vector<QPointF>& FlattenedCurveCache::polyline(int axis, const BezierPath& curve, double scale)
{
    if (axis >= static_cast<int>(mEntries.size()))
        mEntries.resize(static_cast<size_t>(axis) + 1);
    Entry& entry = mEntries[static_cast<size_t>(std::max(axis, 0))];
    // At scale 2 the tolerance is 0.25 canvas units, which is half a point on screen.
    const double flatness = kScreenFlatness / scale;
    if (entry.flatness == flatness && entry.source == curve)
        return entry.points;
    entry.source = curve;
    entry.flatness = flatness;
    curve.flattenedEndPoints(flatness, entry.points);
    ++mFlattenings;
    // The reference lasts only until a call with a higher axis grows mEntries.
    return entry.points;
}
