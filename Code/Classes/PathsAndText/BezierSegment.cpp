/*
 * Evaluates and splits one cubic segment in three dimensions. Positions and tangents come from
 * polynomial weights on the four control points, while splitting uses repeated interpolation
 * between them. Nothing here changes the segment itself, so the calls can come in any order.
 */
#include "PathsAndText/BezierSegment.h"

#include <cmath>

namespace {
// Serves both as a distance between points and, in tangentAt, as a margin of t at either end.
constexpr float kCoincidence = 0.01f;

float distance(const PathVector& a, const PathVector& b)
{
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool coincide(const PathVector& a, const PathVector& b)
{
    return distance(a, b) < kCoincidence;
}

// The unit vector from a to b; a zero distance divides by 1.
PathVector unitFromTo(const PathVector& a, const PathVector& b)
{
    float d = distance(a, b);
    if (d == 0.0f)
        d = 1.0f;
    return {(b[0] - a[0]) / d, (b[1] - a[1]) / d, (b[2] - a[2]) / d};
}

PathVector lerp(const PathVector& a, const PathVector& b, float t)
{
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}
} // namespace

PathVector BezierSegment::pointAt(float t) const
{
    const float u = 1.0f - t;
    const float a = u * u * u, b = 3.0f * t * u * u, c = 3.0f * t * t * u, d = t * t * t;
    PathVector point;
    for (int i = 0; i < 3; ++i)
        point[i] = a * start[i] + b * control1[i] + c * control2[i] + d * end[i];
    return point;
}

PathVector BezierSegment::tangentAt(double t) const
{
    // With three points in one place the curve is a straight line, and its derivative vanishes at
    // that end, so the chord gives the direction for every t.
    if ((coincide(start, control1) && coincide(control1, control2)) ||
        (coincide(control1, control2) && coincide(control2, end)))
        return unitFromTo(start, end);
    // Near t = 1 the derivative tends to 3 * (end - control2), which is nothing when that handle
    // lies on the end; the direction from control1 is the limit instead.
    if (1.0 - t < kCoincidence) {
        if (coincide(control2, end))
            return unitFromTo(control1, end);
    } else if (t <= kCoincidence && coincide(start, control1)) {
        return unitFromTo(start, control2);
    }
    // Derivative weights, which sum to 0: t = 0 gives -3, 3, 0, 0, and t = 0.5 gives -0.75, -0.75,
    // 0.75, 0.75.
    const double a = -3 + 6 * t - 3 * t * t, b = 3 - 12 * t + 9 * t * t, c = 6 * t - 9 * t * t, d = 3 * t * t;
    PathVector tangent;
    double length = 0.0;
    for (int i = 0; i < 3; ++i) {
        tangent[i] = float(a * start[i] + b * control1[i] + c * control2[i] + d * end[i]);
        length += double(tangent[i]) * tangent[i];
    }
    length = std::sqrt(length);
    // A vanishing derivative is returned as the zero vector rather than divided by 0.
    if (length > 0.0)
        for (float& component : tangent)
            component = float(component / length);
    return tangent;
}

void BezierSegment::subdivide(float t, BezierSegment& first, BezierSegment& second) const
{
    const PathVector p01 = lerp(start, control1, t), p12 = lerp(control1, control2, t),
                     p23 = lerp(control2, end, t);
    const PathVector p012 = lerp(p01, p12, t), p123 = lerp(p12, p23, t);
    const PathVector p0123 = lerp(p012, p123, t);
    // Both halves hold the same p0123, so they meet exactly. The first result must not be this
    // segment, since end is still read after it is written.
    first = {start, p01, p012, p0123};
    second = {p0123, p123, p23, end};
}
