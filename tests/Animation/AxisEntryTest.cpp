#include "Animation/AxisEntry.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

BezierPath line(double from, double to)
{
    BezierPath path;
    path.appendMoveTo({0, from});
    path.appendLineTo({10, to});
    return path;
}

} // namespace

// Constants and curves compare, copy and assign as values; a copy's curve is its own.
TEST(AxisEntryTest, EntriesCompareAndCopyAsValues)
{
    const struct
    {
        const char* name;
        AxisEntry a;
        AxisEntry b;
        bool equal;
    } cases[] = {
        {"equal constants", AxisEntry(2.0f), AxisEntry(2.0f), true},
        {"different constants", AxisEntry(2.0f), AxisEntry(3.0f), false},
        {"a constant and a curve", AxisEntry(0.0f), AxisEntry(BezierPath()), false},
        {"equal curves", AxisEntry(line(1, 2)), AxisEntry(line(1, 2)), true},
        {"different curves", AxisEntry(line(1, 2)), AxisEntry(line(1, 3)), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        const AxisEntry copy = c.a;
        EXPECT_EQ(copy, c.a) << c.name;
        EXPECT_EQ(copy.isCurve(), c.a.isCurve()) << c.name;
        EXPECT_EQ(copy.constant(), c.a.constant()) << c.name;
    }

    AxisEntry original(line(1, 2));
    AxisEntry copy = original;
    copy.curve()->appendLineTo({20, 5});
    EXPECT_EQ(original.curve()->elementCount(), 2);
    EXPECT_EQ(copy.curve()->elementCount(), 3);
}

// An editor holds the curve by pointer while the entry is given another curve (an undo, a paste): the
// pointer then reads the new curve, and an entry turned constant has no curve.
TEST(AxisEntryTest, ACurveGivenToACurveIsAssignedInPlace)
{
    AxisEntry entry(line(1, 2));
    const BezierPath* held = entry.curve();
    entry = AxisEntry(line(4, 8));
    EXPECT_EQ(entry.curve(), held);
    EXPECT_EQ(*held, line(4, 8));
    const AxisEntry other(line(6, 7));
    entry = other;
    EXPECT_EQ(entry.curve(), held);
    EXPECT_EQ(*held, line(6, 7));
    entry = AxisEntry(5.0f);
    EXPECT_TRUE(entry.isConstant());
    EXPECT_EQ(entry.curve(), nullptr);
    EXPECT_EQ(entry.constant(), 5.0f);
}

// An entry is one word holding either a constant's bits or its curve: every float a constant may be comes
// back bit for bit, through copies and moves, and an entry going from one kind to the other by assignment
// keeps the value it was given (the sanitizers see a curve leaked or freed twice).
TEST(AxisEntryTest, ConstantsKeepTheirBitsAndEntriesChangeKindCleanly)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const float constants[] = {0.0f, -0.0f, 1.0f, -123.456f, 1e-40f, -3.4e38f, kInfinity, std::nanf("")};
    for (const float value : constants) {
        SCOPED_TRACE(value);
        AxisEntry entry(value);
        const AxisEntry copy = entry;
        AxisEntry moved = std::move(entry);
        for (const AxisEntry* each : {&copy, static_cast<const AxisEntry*>(&moved)}) {
            EXPECT_TRUE(each->isConstant());
            EXPECT_EQ(std::bit_cast<std::uint32_t>(each->constant()), std::bit_cast<std::uint32_t>(value));
        }
        moved = AxisEntry(line(value, 1));
        ASSERT_TRUE(moved.isCurve());
        EXPECT_EQ(moved.constant(), 0.0f);
        moved = copy;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(moved.constant()), std::bit_cast<std::uint32_t>(value));
        AxisEntry curve(line(2, 3));
        curve = std::move(moved);
        EXPECT_TRUE(curve.isConstant());
        EXPECT_EQ(std::bit_cast<std::uint32_t>(curve.constant()), std::bit_cast<std::uint32_t>(value));
    }
    AxisEntry from(line(1, 2));
    AxisEntry to(4.0f);
    to = std::move(from);
    EXPECT_EQ(*to.curve(), line(1, 2));
    EXPECT_TRUE(from.isConstant());
    EXPECT_TRUE(AxisEntry().isConstant());
    EXPECT_EQ(AxisEntry().constant(), 0.0f);
}
