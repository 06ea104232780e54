// Key-frame curves and outlines from their tagged form, then flattened as drawing and sampling do.
#include "FuzzEnvironment.h"
#include "Platform/Geometry/BezierPath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    const std::optional<Value> value = FuzzEnvironment::propertyList(data, size);
    QString error;
    if (!value)
        return 0;
    if (const std::optional<BezierPath> path = BezierPath::fromValue(*value, &error)) {
        path->toValue();
        path->flattened();
        std::vector<QPointF> points;
        path->flattenedEndPoints(0.1, points);
    }
    return 0;
}
