#pragma once

#include "Platform/Geometry/BezierPath.h"
#include "Platform/PropertyList/Value.h"

#include <QString>

#include <memory>
#include <optional>

// What one axis of a sprite holds: a constant or a key-frame curve (x = local frame, y = value).
// An empty curve is valid: its value comes from the scene object.
class AxisEntry
{
public:
    AxisEntry() = default;
    explicit AxisEntry(float constant) : mConstant(constant) {}
    explicit AxisEntry(BezierPath curve) : mCurve(std::make_unique<BezierPath>(std::move(curve))) {}
    AxisEntry(const AxisEntry& other);
    AxisEntry(AxisEntry&& other) noexcept = default;
    AxisEntry& operator=(const AxisEntry& other);
    AxisEntry& operator=(AxisEntry&& other) noexcept;

    bool isConstant() const { return !mCurve; }
    bool isCurve() const { return !isConstant(); }
    // A curve with at least one key.
    bool isAnimated() const { return isCurve() && !curve()->isEmpty(); }
    // A curve of two keys or more: its value may change from frame to frame.
    bool isVarying() const { return isCurve() && curve()->elementCount() >= 2; }
    float constant() const { return isConstant() ? mConstant : 0.0f; }
    // Nullptr for a constant. The curve window edits the curve in place through this pointer, which stays
    // valid while the entry is given other curves.
    BezierPath* curve() { return mCurve.get(); }
    const BezierPath* curve() const { return mCurve.get(); }

    // A number for a constant, the tagged BezierPath dictionary for a curve.
    Value toValue() const;
    // Reads a number or a tagged curve; nothing (with the reason in *error) for anything else.
    static std::optional<AxisEntry> fromValue(const Value& value, QString* error);

    bool operator==(const AxisEntry& other) const;

private:
    // A sprite holds 76 entries and most are constants: the curve lives apart so that a constant takes
    // 16 bytes rather than the size of a curve.
    float mConstant = 0.0f;
    std::unique_ptr<BezierPath> mCurve;
};
