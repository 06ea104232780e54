#pragma once

#include "PathsAndText/ExtrusionProfiles.h"

// Walks one prepared outline (a move followed by lines and curves) into a side-wall profile. A corner
// between two straight edges is doubled, each copy carrying its own edge's direction (a hard edge);
// where a curve meets another element the corner is doubled only for a turn of more than 45 degrees,
// so shading runs on smoothly along curves. The seam is averaged when it is smooth too.
class ExtrusionProfileBuilder
{
public:
    explicit ExtrusionProfileBuilder(double flatness) : mFlatness(flatness) {}
    ExtrusionProfiles::Profile build(const BezierPath& outline);

    // Between 45 and 315 degrees apart.
    static bool isSharpTurn(float angleA, float angleB);
    // The angle of a stored direction, in 0 .. 2 pi.
    static float codeAngle(const ProfilePoint& point);

private:
    enum class Previous
    {
        None,
        Move,
        Line,
        Curve
    };

    void lineTo(const QPointF& point);
    void curveTo(const BezierPath::Element& curve);
    void averageSmoothSeam();
    void append(float x, float y, float angle);

    double mFlatness;
    ExtrusionProfiles::Profile mProfile;
    // Whether the last point has a direction yet (only the move's point may lack one).
    bool mLastHasCode = false;
    Previous mPrevious = Previous::None;
    std::vector<QPointF> mFlattened;
};
