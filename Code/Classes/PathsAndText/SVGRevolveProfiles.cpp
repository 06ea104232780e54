/*
 * Reduces SVG outlines to the point lists that a revolve sweeps, and writes one such list as a
 * dictionary. fromOutlines opens each outline, flattens it, drops those without extent and gathers
 * the bounds of the rest into the frame. The points stay in drawing units throughout.
 */
#include "PathsAndText/SVGRevolveProfiles.h"

#include "Platform/Geometry/GeometryStrings.h"

#include <algorithm>

namespace {

using ElementType = BezierPath::ElementType;

constexpr RGBAColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A move that only leads to another move, a close or the end draws nothing.
bool keepsMove(const BezierPath& path, int index)
{
    // Looking one element ahead is enough: in a row of moves only the last can be followed by a
    // segment, so only that one is kept.
    if (index + 1 >= path.elementCount())
        return false;
    const ElementType next = path.elementAt(index + 1).type;
    return next != ElementType::MoveTo && next != ElementType::ClosePath;
}

} // namespace

BezierPath SVGRevolveProfiles::openOutline(const BezierPath& path)
{
    BezierPath open;
    // A segment after dropped elements starts from the point the drawing had reached.
    QPointF current;
    for (int i = 0; i < path.elementCount(); ++i) {
        const BezierPath::Element& element = path.elementAt(i);
        if (element.type == ElementType::MoveTo) {
            current = element.points[0];
            if (keepsMove(path, i))
                open.appendMoveTo(current);
            continue;
        }
        if (element.type == ElementType::ClosePath)
            continue;
        // Reached when the path begins with a segment or its move was dropped. For a move to (5,
        // 5), a close and a line to (9, 9), the close drops the move, and this puts the start back
        // at (5, 5).
        if (open.isEmpty())
            open.appendMoveTo(current);
        if (element.type == ElementType::LineTo)
            open.appendLineTo(element.points[0]);
        else
            open.appendCurveTo(element.points[0], element.points[1], element.points[2]);
        current = element.endPoint();
    }
    return open;
}

std::vector<SVGRevolveProfiles::Profile>
SVGRevolveProfiles::fromOutlines(const std::vector<SVGPathDict>& outlines, QRectF* frame)
{
    std::vector<Profile> profiles;
    double minX = 1e6, minY = 1e6, maxX = -1e6, maxY = -1e6;
    std::vector<QPointF> points;
    for (const SVGPathDict& outline : outlines) {
        const BezierPath open = openOutline(outline.path);
        // A single element is at most a start point with no segment to sweep.
        if (open.elementCount() <= 1)
            continue;
        open.flattenedEndPoints(kFlatness, points);
        // A profile that stays on one point sweeps no surface.
        if (std::all_of(points.begin(), points.end(),
                        [&](const QPointF& point) { return point == points.front(); }))
            continue;
        // Only outlines that passed both tests widen the bounds, so a dropped one cannot enlarge
        // the frame.
        for (const QPointF& point : points) {
            minX = std::min(minX, point.x());
            maxX = std::max(maxX, point.x());
            minY = std::min(minY, point.y());
            maxY = std::max(maxY, point.y());
        }
        profiles.push_back({points, outline.strokeColor.value_or(outline.fillColor.value_or(kWhite))});
    }
    // The axis lies at x = 0, so the largest x is the radius and twice that the width: x from 10
    // to 50 and y from 0 to 80 give the frame (10, 0, 100, 80). With no profile the bounds still
    // hold their starting values, so an empty rectangle is given instead.
    if (frame)
        *frame = profiles.empty() ? QRectF() : QRectF(minX, minY, 2.0 * maxX, maxY - minY);
    return profiles;
}

Dict SVGRevolveProfiles::profileDict(const Profile& profile)
{
    ValueArray points;
    points.reserve(profile.points.size());
    for (const QPointF& point : profile.points)
        points.emplace_back(Dict{{"x", float(point.x())}, {"y", float(point.y())}});
    return Dict{{"vertexOfPath", std::move(points)},
                {"strokeColorString", GeometryStrings::colorString(profile.color)}};
}
