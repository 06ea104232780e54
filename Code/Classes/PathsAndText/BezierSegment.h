#pragma once

#include "PathsAndText/PathNode.h"

// The cubic Bezier segment between two path nodes: start, control 1, control 2, end. Single precision, as
// the tables built from it are.
struct BezierSegment
{
    PathVector start{};
    PathVector control1{};
    PathVector control2{};
    PathVector end{};

    static BezierSegment between(const PathNode& from, const PathNode& to)
    {
        return {from.point, from.control1, from.control2, to.point};
    }

    PathVector pointAt(float t) const;
    // The unit tangent, with the ends of segments whose handles lie on their nodes taken from the chord so a
    // straight segment points from its start to its end at both nodes.
    PathVector tangentAt(double t) const;
    // De Casteljau split at t.
    void subdivide(float t, BezierSegment& first, BezierSegment& second) const;
};
