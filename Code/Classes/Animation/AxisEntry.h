#pragma once

#include "Platform/Geometry/BezierPath.h"
#include "Platform/PropertyList/BinaryPropertyListWriter.h"
#include "Platform/PropertyList/Value.h"

#include <QString>

#include <cstdint>
#include <optional>

// What one axis of a sprite holds: a constant or a key-frame curve (x = local frame, y = value).
// An empty curve is valid: its value comes from the scene object.
class AxisEntry
{
public:
    AxisEntry() = default;
    explicit AxisEntry(float constant) : mBits(bitsOfConstant(constant)) {}
    explicit AxisEntry(BezierPath curve) : mBits(bitsOfCurve(new BezierPath(std::move(curve)))) {}
    AxisEntry(const AxisEntry& other);
    AxisEntry(AxisEntry&& other) noexcept;
    AxisEntry& operator=(const AxisEntry& other);
    AxisEntry& operator=(AxisEntry&& other) noexcept;
    ~AxisEntry();

    bool isConstant() const { return (mBits & kConstantTag) != 0; }
    bool isCurve() const { return !isConstant(); }
    // A curve with at least one key.
    bool isAnimated() const { return isCurve() && !curve()->isEmpty(); }
    // A curve of two keys or more: its value may change from frame to frame.
    bool isVarying() const { return isCurve() && curve()->elementCount() >= 2; }
    float constant() const;
    // Nullptr for a constant. The curve window edits the curve in place through this pointer, which stays
    // valid while the entry is given other curves.
    BezierPath* curve() { return curvePointer(); }
    const BezierPath* curve() const { return curvePointer(); }

    // A number for a constant, the tagged BezierPath dictionary for a curve.
    Value toValue() const;
    // Writes toValue() straight into the list being written, at most kWrittenLevels containers deep;
    // answers its object.
    BinaryPropertyListWriter::Ref write(BinaryPropertyListWriter& writer) const;
    static constexpr int kWrittenLevels = BezierPath::kWrittenLevels;
    // Reads a number finite as a float or a tagged curve; nothing (with the reason in *error) for anything
    // else.
    static std::optional<AxisEntry> fromValue(const Value& value, QString* error);

    bool operator==(const AxisEntry& other) const;

private:
    // A sprite holds 76 entries and most are constants, so an entry is one word: the curve's address
    // (aligned, so its lowest bit is clear), or a constant's bits above the lowest bit set as a tag. The
    // curve lives apart, owned by the entry.
    static constexpr std::uint64_t kConstantTag = 1;
    static std::uint64_t bitsOfConstant(float constant);
    static std::uint64_t bitsOfCurve(BezierPath* curve);
    BezierPath* curvePointer() const;
    // Deletes the curve, if any, and holds `bits` instead.
    void replaceBits(std::uint64_t bits);

    std::uint64_t mBits = kConstantTag;
};
