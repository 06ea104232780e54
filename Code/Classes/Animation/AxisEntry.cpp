/*
 * Stores an axis value in one 64-bit word that is either a tagged float or the address of a curve
 * the entry owns. Every read goes through the tag test, and a curve is freed in replaceBits() or
 * the destructor. Copying clones the curve, while moving passes on the word or, between two
 * curves, the contents. fromValue() checks outside data before an entry is made from it, and
 * toValue() and write() give the matching output forms.
 */
#include "Animation/AxisEntry.h"

#include "Animation/KeyFrameCurve.h"

#include <cmath>
#include <cstring>
#include <utility>

std::uint64_t AxisEntry::bitsOfConstant(float constant)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &constant, sizeof bits);
    // The float's bits fill the upper half and leave the low bit free for the tag: 1.0f has the
    // bits 0x3F800000, so the word becomes 0x3F80000000000001.
    return std::uint64_t(bits) << 32 | kConstantTag;
}

std::uint64_t AxisEntry::bitsOfCurve(BezierPath* curve)
{
    return std::uint64_t(reinterpret_cast<std::uintptr_t>(curve));
}

BezierPath* AxisEntry::curvePointer() const
{
    // The null result for a constant lets callers delete or test the pointer without first asking
    // which kind is held.
    return isConstant() ? nullptr : reinterpret_cast<BezierPath*>(static_cast<std::uintptr_t>(mBits));
}

float AxisEntry::constant() const
{
    if (!isConstant())
        return 0.0f;
    const auto bits = std::uint32_t(mBits >> 32);
    float constant = 0.0f;
    std::memcpy(&constant, &bits, sizeof constant);
    return constant;
}

void AxisEntry::replaceBits(std::uint64_t bits)
{
    delete curvePointer();
    mBits = bits;
}

AxisEntry::AxisEntry(const AxisEntry& other)
    : mBits(other.isConstant() ? other.mBits : bitsOfCurve(new BezierPath(*other.curve())))
{
}

// The source is left as the bare tag, which reads as the constant 0, so its destructor has no
// curve to delete.
AxisEntry::AxisEntry(AxisEntry&& other) noexcept : mBits(std::exchange(other.mBits, kConstantTag)) {}

AxisEntry::~AxisEntry()
{
    delete curvePointer();
}

// A curve given to a curve is assigned in place, so that a pointer to it held by an editor stays valid.
AxisEntry& AxisEntry::operator=(const AxisEntry& other)
{
    if (this == &other)
        return *this;
    // In the other branch the copy is made before replaceBits() runs, so a failed allocation
    // leaves the old content in place.
    if (isCurve() && other.isCurve())
        *curve() = *other.curve();
    else
        replaceBits(other.isConstant() ? other.mBits : bitsOfCurve(new BezierPath(*other.curve())));
    return *this;
}

AxisEntry& AxisEntry::operator=(AxisEntry&& other) noexcept
{
    if (this == &other)
        return *this;
    if (isCurve() && other.isCurve())
        *curve() = std::move(*other.curve());
    else
        replaceBits(std::exchange(other.mBits, kConstantTag));
    return *this;
}

bool AxisEntry::operator==(const AxisEntry& other) const
{
    // The kinds are compared first because constant() answers 0 for a curve, which would otherwise
    // equal a constant 0. Constants compare as floats, so 0 and -0 are equal although their words
    // differ.
    if (isConstant() || other.isConstant())
        return isConstant() == other.isConstant() && constant() == other.constant();
    return *curve() == *other.curve();
}

Value AxisEntry::toValue() const
{
    if (const BezierPath* path = curve())
        return path->toValue();
    return Value(constant());
}

BinaryPropertyListWriter::Ref AxisEntry::write(BinaryPropertyListWriter& writer) const
{
    if (const BezierPath* path = curve())
        return path->write(writer);
    return writer.writeReal(static_cast<double>(constant()));
}

std::optional<AxisEntry> AxisEntry::fromValue(const Value& value, QString* error)
{
    if (value.isNumber() || value.isBool()) {
        // As a curve's points must be: a key added on the axis takes its value, and a curve holding a
        // number that is not finite is refused whole when the document is read again.
        const float constant = value.toFloat();
        if (std::isfinite(constant))
            return AxisEntry(constant);
        if (error)
            *error = QStringLiteral("a number that is not finite as a float");
        return std::nullopt;
    }
    if (value.isDict()) {
        std::optional<BezierPath> path = BezierPath::fromValue(value, error);
        if (path) {
            KeyFrameCurve::settleKeysSharingFrames(*path);
            return AxisEntry(std::move(*path));
        }
        return std::nullopt;
    }
    if (error)
        *error = QStringLiteral("neither a number nor a curve");
    return std::nullopt;
}
