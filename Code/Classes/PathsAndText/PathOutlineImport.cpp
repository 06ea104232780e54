/*
 * Converts the outlines of drawings into node paths centred on the origin. The sources are first
 * split into one outline per move, then a common centre is taken, and last each outline becomes a
 * path around it. Lengths and tangents are not filled in here.
 */
#include "PathsAndText/PathOutlineImport.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace {
using ElementType = BezierPath::ElementType;

// Subtracting in double before narrowing to float keeps the detail of a small outline that lies
// far from the origin.
PathVector vectorAt(const QPointF& point, const QPointF& centre)
{
    return {float(point.x() - centre.x()), float(point.y() - centre.y()), 0.0f};
}

// Takes the middle of the bounds, not the average: x values 0, 10 and 100 give 50. Curve controls
// do not count. The caller has ruled out an empty list, for which the starting bounds would mean
// nothing.
QPointF middleOfEndPoints(const std::vector<BezierPath>& outlines)
{
    double minX = 1e6, minY = 1e6, maxX = -1e6, maxY = -1e6;
    for (const BezierPath& outline : outlines)
        for (int i = 0; i < outline.elementCount(); ++i) {
            const QPointF point = outline.elementAt(i).endPoint();
            minX = std::min(minX, point.x());
            maxX = std::max(maxX, point.x());
            minY = std::min(minY, point.y());
            maxY = std::max(maxY, point.y());
        }
    return {(minX + maxX) / 2.0, (minY + maxY) / 2.0};
}
} // namespace

std::vector<PathEntry> PathOutlineImport::pathsFromOutlines(const std::vector<SVGPathDict>& sources)
{
    const std::vector<BezierPath> outlines = splitIntoOutlines(sources);
    if (outlines.empty())
        return {};
    // One centre serves all outlines, so they keep their places relative to each other.
    const QPointF centre = middleOfEndPoints(outlines);
    std::vector<PathEntry> paths;
    for (const BezierPath& outline : outlines)
        paths.push_back(pathFromOutline(outline, centre));
    return paths;
}

// Moves start outlines; a close returns to the start with a line only when it is not there already. Only
// the outline that ends a source is dropped when it holds a lone move.
std::vector<BezierPath> PathOutlineImport::splitIntoOutlines(const std::vector<SVGPathDict>& sources)
{
    std::vector<BezierPath> outlines;
    for (const SVGPathDict& source : sources) {
        const BezierPath& path = source.path;
        bool building = false;
        QPointF start;
        for (int i = 0; i < path.elementCount(); ++i) {
            const BezierPath::Element& element = path.elementAt(i);
            if (element.type == ElementType::MoveTo) {
                outlines.emplace_back().appendMoveTo(element.points[0]);
                start = element.points[0];
                // Stays set after a close, so segments that follow without a new move continue the
                // same outline.
                building = true;
            } else if (!building) {
                continue;
            } else if (element.type == ElementType::LineTo) {
                outlines.back().appendLineTo(element.points[0]);
            } else if (element.type == ElementType::CurveTo) {
                outlines.back().appendCurveTo(element.points[0], element.points[1], element.points[2]);
            } else {
                const QPointF current = outlines.back().currentPoint();
                // The tolerance avoids a tiny extra segment, and with it a needless node, where
                // the outline already ends within 0.01 of its start on both axes.
                if (std::abs(current.x() - start.x()) > 0.01 || std::abs(current.y() - start.y()) > 0.01)
                    outlines.back().appendLineTo(start);
            }
        }
        // The building flag ensures that the last outline belongs to this source and not to an
        // earlier one.
        if (building && outlines.back().elementCount() < 2)
            outlines.pop_back();
    }
    return outlines;
}

PathEntry PathOutlineImport::pathFromOutline(const BezierPath& outline, const QPointF& centre)
{
    PathEntry path;
    for (int i = 0; i < outline.elementCount(); ++i) {
        const BezierPath::Element& element = outline.elementAt(i);
        PathNode node;
        const bool curve = element.type == ElementType::CurveTo;
        node.point = vectorAt(element.endPoint(), centre);
        node.control1 = curve ? vectorAt(element.points[0], centre) : node.point;
        node.control2 = curve ? vectorAt(element.points[1], centre) : node.point;
        if (!path.nodes.empty()) {
            // A curve element carries the controls of the segment that ends at it, whereas a node
            // holds those of the segment that starts at it, so they move to the previous node. For
            // a line they rest on the two ends.
            PathNode& previous = path.nodes.back();
            previous.control1 = curve ? node.control1 : previous.point;
            previous.control2 = curve ? node.control2 : node.point;
        }
        // The last node starts no segment, so its control 1 is mirrored from its incoming control:
        // a point at x = 10 with control 2 at 7 gets control 1 at 13. After a line both stay on
        // the point.
        if (i + 1 == outline.elementCount())
            for (int axis = 0; axis < 2; ++axis)
                node.control1[axis] = 2 * node.point[axis] - node.control2[axis];
        path.nodes.push_back(node);
    }
    return path;
}
