#pragma once

#include "Platform/Geometry/BezierPath.h"
#include "Platform/PropertyList/Value.h"

#include <QString>

#include <optional>
#include <variant>

// What one axis of a sprite holds: a constant or a key-frame curve (x = local frame, y = value).
// An empty curve is valid: its value comes from the scene object.
class AxisEntry
{
public:
    AxisEntry() : mContent(0.0f) {}
    explicit AxisEntry(float constant) : mContent(constant) {}
    explicit AxisEntry(BezierPath curve) : mContent(std::move(curve)) {}

    bool isConstant() const { return std::holds_alternative<float>(mContent); }
    bool isCurve() const { return !isConstant(); }
    // A curve with at least one key.
    bool isAnimated() const { return isCurve() && !curve()->isEmpty(); }
    // A curve of two keys or more: its value may change from frame to frame.
    bool isVarying() const { return isCurve() && curve()->elementCount() >= 2; }
    float constant() const { return isConstant() ? std::get<float>(mContent) : 0.0f; }
    // Nullptr for a constant. The curve window edits the curve in place through this pointer.
    BezierPath* curve() { return std::get_if<BezierPath>(&mContent); }
    const BezierPath* curve() const { return std::get_if<BezierPath>(&mContent); }

    // A number for a constant, the tagged BezierPath dictionary for a curve.
    Value toValue() const;
    // Reads a number or a tagged curve; nothing (with the reason in *error) for anything else.
    static std::optional<AxisEntry> fromValue(const Value& value, QString* error);

    bool operator==(const AxisEntry& other) const = default;

private:
    std::variant<float, BezierPath> mContent;
};
