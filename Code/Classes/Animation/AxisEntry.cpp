#include "Animation/AxisEntry.h"

Value AxisEntry::toValue() const
{
    if (const BezierPath* path = curve())
        return path->toValue();
    return Value(constant());
}

std::optional<AxisEntry> AxisEntry::fromValue(const Value& value, QString* error)
{
    if (value.isNumber() || value.isBool())
        return AxisEntry(value.toFloat());
    if (value.isDict()) {
        std::optional<BezierPath> path = BezierPath::fromValue(value, error);
        if (path)
            return AxisEntry(std::move(*path));
        return std::nullopt;
    }
    if (error)
        *error = QStringLiteral("neither a number nor a curve");
    return std::nullopt;
}
