#include "PathsAndText/ExtrudeOutlines.h"

#include <cmath>

namespace {

using ElementType = BezierPath::ElementType;

bool samePointToTwoDecimals(const QPointF& a, const QPointF& b)
{
    return std::trunc(a.x() * 100.0) == std::trunc(b.x() * 100.0) &&
           std::trunc(a.y() * 100.0) == std::trunc(b.y() * 100.0);
}

} // namespace

bool ExtrudeOutlines::isEqualToPath(const SVGPathDict& first, const SVGPathDict& second)
{
    if (first.path.elementCount() != second.path.elementCount())
        return false;
    for (int i = 0; i < first.path.elementCount(); ++i) {
        const BezierPath::Element& a = first.path.elementAt(i);
        const BezierPath::Element& b = second.path.elementAt(i);
        if (a.type != b.type)
            return false;
        // A close leaves the running point where it was, so only the other elements are compared.
        if (a.type != ElementType::ClosePath && !samePointToTwoDecimals(a.endPoint(), b.endPoint()))
            return false;
    }
    return true;
}

std::vector<SVGPathDict> ExtrudeOutlines::eliminateDuplicatedPaths(const std::vector<SVGPathDict>& outlines)
{
    std::vector<SVGPathDict> result;
    for (const SVGPathDict& candidate : outlines) {
        const size_t known = result.size();
        size_t match = 0;
        while (match < known && !isEqualToPath(result[match], candidate))
            ++match;
        if (match == known) {
            result.push_back(candidate);
            continue;
        }
        SVGPathDict& kept = result[match];
        if (!kept.strokeColor)
            kept.strokeColor = candidate.strokeColor;
        if (!kept.fillColor)
            kept.fillColor = candidate.fillColor;
    }
    for (SVGPathDict& outline : result)
        if (outline.fillColor && !outline.strokeColor)
            outline.strokeColor = outline.fillColor;
    return result;
}

std::vector<SVGPathDict> ExtrudeOutlines::eliminateUnclosedPaths(const std::vector<SVGPathDict>& outlines)
{
    std::vector<SVGPathDict> result;
    for (const SVGPathDict& outline : outlines) {
        if (!outline.fillColor && !outline.strokeColor)
            continue;
        const size_t firstPiece = result.size();
        QPointF start, current;
        for (int i = 0; i < outline.path.elementCount(); ++i) {
            const BezierPath::Element& element = outline.path.elementAt(i);
            if (element.type == ElementType::MoveTo) {
                SVGPathDict piece{BezierPath(), outline.fillColor, outline.strokeColor};
                piece.path.appendMoveTo(element.points[0]);
                result.push_back(std::move(piece));
                start = current = element.points[0];
                continue;
            }
            // The path model begins every path with a move, so a piece is always open here.
            BezierPath& piece = result.back().path;
            if (element.type == ElementType::LineTo) {
                current = element.points[0];
                piece.appendLineTo(current);
            } else if (element.type == ElementType::CurveTo) {
                current = element.points[2];
                piece.appendCurveTo(element.points[0], element.points[1], current);
            } else if (current.x() != start.x() || current.y() != start.y()) {
                piece.appendLineTo(start);
                current = start;
            }
        }
        if (result.size() > firstPiece && result.back().path.elementCount() < 2)
            result.pop_back();
    }
    return result;
}
