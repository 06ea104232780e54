/*
 * Follows a counter's text to its printed digits. The first bracketed field becomes a printf
 * format, print applies that format to a value, and glyphIndexOf maps the printed characters to
 * glyph numbers for drawing. Tables pair texts with expected output, and the last test pushes
 * values and widths past the buffer's limit.
 */
#include "TextKinds/CounterFieldFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(CounterFieldFormat, TheFieldSaysHowTheValueIsPrinted)
{
    struct Case
    {
        const char* text;
        const char* formatter;
        double value;
        const char* printed;
    };
    // With digits on both sides of the point the width covers the whole field: [00.00] is five
    // characters with two decimals, so %05.02f. A trailing point is not counted ([00.] gives width
    // 2).
    const Case cases[] = {
        {"The [0000] is dynamic", "%04.00f", 42, "0042"},
        {"Pi [00.00]", "%05.02f", 3.14159, "03.14"},
        {"[.00]", "%00.02f", 0.5, "0.50"},
        {"[0000000000]", "%010.00f", 42, "0000000042"},
        {"Speed [00.0] km/h", "%04.01f", 1, "01.0"},
        {"[00.]", "%02.00f", 7.4, "07"},
        {"[0]", "%01.00f", -3, "-3"},
        // Only the first brackets count.
        {"[00] and [0000]", "%02.00f", 5, "05"},
    };
    for (const Case& c : cases) {
        const CounterFieldFormat format = CounterFieldFormat::fromText(QString::fromUtf8(c.text));
        ASSERT_TRUE(format.hasField()) << c.text;
        EXPECT_EQ(format.formatter(), QByteArray(c.formatter)) << c.text;
        EXPECT_EQ(format.print(c.value), QByteArray(c.printed)) << c.text;
    }
}

TEST(CounterFieldFormat, TextsWithoutAFieldPrintNothing)
{
    // "Speed ] [0]" holds a proper pair further on, but its first ] stands before its first [, so
    // it has no field.
    for (const char* text : {"Speed", "Speed ]0[", "Speed ] [0]", "", "Speed [00"}) {
        const CounterFieldFormat format = CounterFieldFormat::fromText(QString::fromUtf8(text));
        EXPECT_FALSE(format.hasField()) << text;
        EXPECT_TRUE(format.print(12).isEmpty()) << text;
    }
    const CounterFieldFormat empty = CounterFieldFormat::fromText(QStringLiteral("The [] value"));
    ASSERT_TRUE(empty.hasField());
    EXPECT_EQ(empty.opening(), 4);
    EXPECT_EQ(empty.closing(), 5);
}

TEST(CounterFieldFormat, HugeAndUndefinedValuesStayInsideTheBufferAndTheGlyphs)
{
    const CounterFieldFormat format = CounterFieldFormat::fromText(QStringLiteral("[0000]"));
    // 1e300 has 301 digits before the point, so the output is cut at the limit.
    EXPECT_EQ(format.print(1e300).size(), CounterFieldFormat::kMaxPrintedLength);
    const CounterFieldFormat wide = CounterFieldFormat::fromText("[" + QString(400, u'0') + "]");
    EXPECT_EQ(wide.print(1).size(), CounterFieldFormat::kMaxPrintedLength);
    for (double value : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
        // Infinity and not-a-number print as letters, which have no glyph, so -1 is accepted here.
        for (char character : format.print(value)) {
            const int glyph = CounterFieldFormat::glyphIndexOf(character);
            EXPECT_TRUE(glyph >= -1 && glyph < CounterFieldFormat::kGlyphCount);
        }
    }
    // Digits are consecutive from index 3: digit d is glyph 3 + d, so 9 is 12.
    EXPECT_EQ(CounterFieldFormat::glyphIndexOf('-'), 0);
    EXPECT_EQ(CounterFieldFormat::glyphIndexOf('.'), 1);
    EXPECT_EQ(CounterFieldFormat::glyphIndexOf('0'), 3);
    EXPECT_EQ(CounterFieldFormat::glyphIndexOf('9'), 12);
    EXPECT_EQ(CounterFieldFormat::glyphIndexOf('i'), -1);
    EXPECT_EQ(CounterFieldFormat::glyphIndexOf(','), -1);
}
