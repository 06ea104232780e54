#include "Animation/AxisEntry.h"

#include <utility>

AxisEntry::AxisEntry(const AxisEntry& other)
    : mConstant(other.mConstant), mCurve(other.mCurve ? std::make_unique<BezierPath>(*other.mCurve) : nullptr)
{
}

// A curve given to a curve is assigned in place, so that a pointer to it held by an editor stays valid.
AxisEntry& AxisEntry::operator=(const AxisEntry& other)
{
    if (this == &other)
        return *this;
    mConstant = other.mConstant;
    if (mCurve && other.mCurve)
        *mCurve = *other.mCurve;
    else
        mCurve = other.mCurve ? std::make_unique<BezierPath>(*other.mCurve) : nullptr;
    return *this;
}

AxisEntry& AxisEntry::operator=(AxisEntry&& other) noexcept
{
    if (this == &other)
        return *this;
    mConstant = other.mConstant;
    if (mCurve && other.mCurve)
        *mCurve = std::move(*other.mCurve);
    else
        mCurve = std::move(other.mCurve);
    return *this;
}

bool AxisEntry::operator==(const AxisEntry& other) const
{
    if (isConstant() || other.isConstant())
        return isConstant() == other.isConstant() && mConstant == other.mConstant;
    return *mCurve == *other.mCurve;
}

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
