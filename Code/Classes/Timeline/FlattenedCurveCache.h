#pragma once

#include "Platform/Geometry/BezierPath.h"

#include <QPointF>

#include <vector>

// The key-frame curves as the canvas strokes them: each curve flattened to a polyline in canvas units,
// fine enough for the zoom, and kept until that curve or the zoom changes. A drag step edits one curve, so
// a repaint flattens that one again and reuses every other. A curve is recognised by its elements, so
// edits from anywhere (undo, paste, the timeline's markers) are seen without being announced.
class FlattenedCurveCache
{
public:
    // On screen the polyline stays this close to the curve, in points.
    static constexpr double kScreenFlatness = 0.5;

    // The polyline of the axis' curve at the scale: one point per flattened element, in order.
    const std::vector<QPointF>& polyline(int axis, const BezierPath& curve, double scale);
    // How many curves were flattened since the cache was made.
    int flattenings() const { return mFlattenings; }

private:
    struct Entry
    {
        BezierPath source;
        double flatness = 0.0;
        std::vector<QPointF> points;
    };

    std::vector<Entry> mEntries;
    int mFlattenings = 0;
};
