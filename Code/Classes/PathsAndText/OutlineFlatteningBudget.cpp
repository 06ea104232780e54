#include "PathsAndText/OutlineFlatteningBudget.h"

namespace {

using ElementType = BezierPath::ElementType;

void appendElement(BezierPath& path, const BezierPath::Element& element)
{
    switch (element.type) {
    case ElementType::MoveTo:
        path.appendMoveTo(element.points[0]);
        break;
    case ElementType::LineTo:
        path.appendLineTo(element.points[0]);
        break;
    case ElementType::CurveTo:
        path.appendCurveTo(element.points[0], element.points[1], element.points[2]);
        break;
    case ElementType::ClosePath:
        path.closePath();
        break;
    }
}

} // namespace

bool OutlineFlatteningBudget::fits(const std::vector<SVGPathDict>& outlines, double flatness, qint64 limit)
{
    std::vector<QPointF> points;
    BezierPath subPath;
    qint64 count = 0;
    const auto countSubPath = [&] {
        subPath.flattenedEndPoints(flatness, points);
        subPath.removeAllPoints();
        count += qint64(points.size());
        return count <= limit;
    };
    for (const SVGPathDict& outline : outlines) {
        for (int i = 0; i < outline.path.elementCount(); ++i) {
            const BezierPath::Element& element = outline.path.elementAt(i);
            if (element.type == ElementType::MoveTo && !subPath.isEmpty() && !countSubPath())
                return false;
            appendElement(subPath, element);
        }
        if (!subPath.isEmpty() && !countSubPath())
            return false;
    }
    return true;
}
