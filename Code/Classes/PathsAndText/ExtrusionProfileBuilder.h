#pragma once

#include "PathsAndText/ExtrusionProfiles.h"

#include <span>

// Walks one prepared outline (a move followed by lines and curves) into a side-wall profile. A corner
// between two straight edges is doubled, each copy carrying its own edge's direction (a hard edge);
// where a curve meets another element the corner is doubled only for a turn of more than 45 degrees,
// so shading runs on smoothly along curves. The seam is averaged when it is smooth too.
//
// Curves are flattened from the outline's own points, exactly as its cap polygon is, so the wall runs
// through the cap's points and no others (up to the curve in which a flattened path's element budget runs
// out, which the wall still flattens whole). Flattened from the profile's float copy of the point before, a
// curve whose control points lie on its chord, one segment in the cap, could be cut into the most pieces a
// curve may get once its coordinates are too large for a float to hold them: 2^16 wall points for each such
// curve, none of them counted by the flattening budget.
class ExtrusionProfileBuilder
{
public:
    explicit ExtrusionProfileBuilder(double flatness) : mFlatness(flatness) {}
    ExtrusionProfiles::Profile build(const BezierPath& outline);
    // The same profile from the outline's points as its cap polygon has them (BezierPath::flattenedEndPoints
    // at this flatness) and where each element's points end among them, so its curves are not flattened
    // again. For outlines that flatten to fewer points than a flattened path's element budget, where the
    // wall's curves and the cap's are one.
    ExtrusionProfiles::Profile build(const BezierPath& outline, std::span<const QPointF> flattened,
                                     std::span<const size_t> elementEnds);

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
    void curveTo(const QPointF& start, const BezierPath::Element& curve);
    // Follows a curve through its flattened points after its start.
    void followCurve(std::span<const QPointF> points);
    void averageSmoothSeam();
    void append(float x, float y, float angle);

    double mFlatness;
    ExtrusionProfiles::Profile mProfile;
    // Whether the last point has a direction yet (only the move's point may lack one).
    bool mLastHasCode = false;
    Previous mPrevious = Previous::None;
    // The points the outline's cap polygon has so far, counted towards a flattened path's element budget.
    size_t mFlattenedCount = 0;
    std::vector<QPointF> mFlattened;
};
