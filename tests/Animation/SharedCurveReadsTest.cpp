#include "Animation/SharedCurveReads.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace {

Value curveValue(double from, double to)
{
    BezierPath path;
    path.appendMoveTo({0, from});
    path.appendLineTo({10, to});
    return path.toValue();
}

// A curve dictionary whose elements break the reader's rules in the given way.
Value damagedCurve(const char* key, const Value& replacement)
{
    Value value = curveValue(1, 2);
    value.dict().set(key, replacement);
    return value;
}

struct Read
{
    std::optional<AxisEntry> entry;
    QString error;
};

Read readShared(const Value& value, bool inSharedContainer)
{
    Read read;
    read.entry = SharedCurveReads::read(value, inSharedContainer, &read.error);
    return read;
}

Read readAlone(const Value& value)
{
    Read read;
    read.entry = AxisEntry::fromValue(value, &read.error);
    return read;
}

void expectSameRead(const Read& got, const Read& expected)
{
    ASSERT_EQ(got.entry.has_value(), expected.entry.has_value());
    EXPECT_EQ(got.error, expected.error);
    if (got.entry)
        EXPECT_EQ(*got.entry, *expected.entry);
}

} // namespace

// Read again from a shared container, a curve and a refusal come back as reading them alone gives them,
// and every sprite gets a curve of its own to edit, which shares the elements read until it is edited.
TEST(SharedCurveReadsTest, RepeatedReadsAnswerWhatReadingAloneAnswers)
{
    const struct
    {
        const char* name;
        Value value;
    } cases[] = {
        {"a curve", curveValue(1, 2)},
        {"a constant", Value(3.5)},
        {"elements that are not an array", damagedCurve("elements", Value(4))},
        {"a line width that is no number", damagedCurve("lineWidth", Value("wide"))},
        {"an element of unknown kind", damagedCurve("elements", ValueArray{ValueArray{Value(9)}})},
    };
    SharedCurveReads scope;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Value copy = c.value;
        const Read expected = readAlone(c.value);
        for (bool inSharedContainer : {false, true}) {
            const Read first = readShared(c.value, inSharedContainer);
            Read again = readShared(copy, inSharedContainer);
            expectSameRead(first, expected);
            expectSameRead(again, expected);
            if (first.entry && first.entry->isCurve()) {
                EXPECT_NE(first.entry->curve(), again.entry->curve());
                // One list of elements between them until one is edited.
                const AxisEntry& firstRead = *first.entry;
                EXPECT_EQ(&firstRead.curve()->elementAt(0),
                          &std::as_const(*again.entry).curve()->elementAt(0));
                again.entry->curve()->appendLineTo({20, 5});
                EXPECT_EQ(*first.entry, *expected.entry);
            }
        }
    }
}

// Once every sprite holding a curve is gone, a new curve may be made where it stood: it must be read as
// itself, not answered with the curve read before.
TEST(SharedCurveReadsTest, ACurveMadeAfterAnotherIsGoneIsReadAsItself)
{
    for (bool inSharedContainer : {false, true}) {
        SCOPED_TRACE(inSharedContainer ? "held by a shared dictionary" : "shared itself");
        SharedCurveReads scope;
        // Enough rounds for the scope to forget curves no one holds, several times over.
        for (int round = 0; round < int(3 * SharedCurveReads::kFirstForgetting); ++round) {
            const Value curve = curveValue(round, 2 * round);
            // A curve of its own is remembered only while its dictionary is shared.
            const std::optional<Value> otherHolder = inSharedContainer ? std::nullopt : std::optional(curve);
            const Read read = readShared(curve, inSharedContainer);
            expectSameRead(read, readAlone(curve));
        }
    }
}

// Outside a scope, and in a scope within another once the inner one ends, curves are still read.
TEST(SharedCurveReadsTest, ReadsOutsideAndAfterNestedScopes)
{
    const Value curve = curveValue(1, 2);
    const Value copy = curve;
    expectSameRead(readShared(curve, true), readAlone(curve));
    SharedCurveReads outer;
    {
        SharedCurveReads inner;
        expectSameRead(readShared(curve, false), readAlone(curve));
    }
    expectSameRead(readShared(copy, false), readAlone(curve));
}
