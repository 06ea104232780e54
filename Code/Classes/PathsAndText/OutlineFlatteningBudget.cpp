#include "PathsAndText/OutlineFlatteningBudget.h"

bool OutlineFlatteningBudget::fits(const std::vector<SVGPathDict>& outlines, double flatness, qint64 limit)
{
    std::vector<QPointF> points;
    qint64 count = 0;
    for (const SVGPathDict& outline : outlines) {
        outline.path.flattenedEndPoints(flatness, points);
        count += qint64(points.size());
        if (count > limit)
            return false;
    }
    return true;
}
