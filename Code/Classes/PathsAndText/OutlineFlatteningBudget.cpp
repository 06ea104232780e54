/*
 * Tells whether outlines, flattened at a given flatness, stay within a limit of points. Outlines
 * are handled as parallel work, each split at its moves into sub-paths that are flattened one by
 * one and added to a shared total, so counting can stop between them.
 */
#include "PathsAndText/OutlineFlatteningBudget.h"

#include "Platform/System/ParallelWork.h"

#include <atomic>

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
    // Outlines are counted apart, at once, into one count that every thread stops at once it is past.
    std::atomic<qint64> count{0};
    const auto countOutline = [&](size_t index) {
        const BezierPath& path = outlines[index].path;
        // The buffer and the sub-path belong to one outline's call; threads share only the count.
        std::vector<QPointF> points;
        BezierPath subPath;
        const auto countSubPath = [&] {
            subPath.flattenedEndPoints(flatness, points);
            subPath.removeAllPoints();
            // Tests the sum this addition made, so a total exactly at the limit still fits.
            return (count += qint64(points.size())) <= limit;
        };
        for (int i = 0; i < path.elementCount() && count <= limit; ++i) {
            const BezierPath::Element& element = path.elementAt(i);
            // A move starts the next sub-path, so the one gathered so far is counted and emptied
            // first.
            if (element.type == ElementType::MoveTo && !subPath.isEmpty() && !countSubPath())
                return;
            appendElement(subPath, element);
        }
        // The last sub-path has no move after it and is counted here.
        if (!subPath.isEmpty() && count <= limit)
            countSubPath();
    };
    ParallelWork::forEachIndex(outlines.size(), countOutline);
    // The count only grows, so stopping early cannot change a negative answer.
    return count <= limit;
}
