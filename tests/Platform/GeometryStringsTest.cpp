/*
 * Fixes the exact text written for numbers, points, sizes, rectangles and colours, and what is
 * read back from such text, well formed or not. The writing tests compare whole strings, the
 * reading tests feed in text and compare values, and the last test sends colours through both
 * directions. The tests share no state, so each can run alone.
 */
#include "Platform/Geometry/GeometryStrings.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

TEST(GeometryStringsTest, NumbersAreWrittenInTheShortestFormThatKeepsTheFloat)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // Shortest counts significant digits, not characters: 100000 stays plain though 1e+05 is
    // shorter, 1000000 becomes 1e+06, and 1234567 stays plain because it needs all seven digits.
    // Values are taken at float precision, so the double 0.2 and 0.1f both give one digit. NaN,
    // infinity and 1e300, which is beyond a float's range, are written as 0.
    const Case cases[] = {
        {1, "1"},
        {0, "0"},
        {0.5, "0.5"},
        {-2.25, "-2.25"},
        {0.2, "0.2"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {173.0f / 255.0f, "0.6784314"},
        {100000, "100000"},
        {999999, "999999"},
        {-7, "-7"},
        {-0.0, "-0"},
        {-0.4, "-0.4"},
        {1000000, "1e+06"},
        {1234567, "1234567"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
        {1e300, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeometryStrings::formatNumber(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(GeometryStringsTest, WritesPointsSizesRectanglesAndColours)
{
    EXPECT_EQ(GeometryStrings::stringFromPoint(QPointF(3, -4.5)), "{3, -4.5}");
    EXPECT_EQ(GeometryStrings::stringFromSize(QSizeF(512, 320)), "{512, 320}");
    EXPECT_EQ(GeometryStrings::stringFromRect(QRectF(1, 2, 3, 4)), "{{1, 2}, {3, 4}}");
    EXPECT_EQ(GeometryStrings::colorString(RGBAColor{1, 0.5f, 0, 1}), "{{1, 0.5}, {0, 1}}");
    EXPECT_EQ(GeometryStrings::colorString(RGBAColor{0.2f, 0.2f, 0.2f, 1}), "{{0.2, 0.2}, {0.2, 1}}");
    // A float that needs nine digits, a sign and an exponent: among the longest numbers, four of them.
    const double longest = -1.16638425e-07f;
    const QString number = GeometryStrings::formatNumber(longest);
    EXPECT_EQ(number, "-1.16638425e-07");
    // The whole text is 72 characters, four numbers of 15 and 12 of punctuation, so room reckoned
    // for shorter numbers would show up here as a cut string.
    EXPECT_EQ(GeometryStrings::stringFromRect(QRectF(longest, longest, longest, longest)),
              "{{" + number + ", " + number + "}, {" + number + ", " + number + "}}");
}

TEST(GeometryStringsTest, RectanglesAreReadLeniently)
{
    struct Case
    {
        const char* text;
        QRectF expected;
    };
    // Numbers are taken in order wherever they stand, up to four, and missing ones are 0. Words
    // such as nan and inf take no place, so the 2 after them becomes x. A number too large does
    // take its place, as 0: 1e999 and 1e40 leave 5 and 6 in second and fourth position. A second
    // decimal point starts a new number, so 1.5.5 reads as 1.5 and 0.5.
    const Case cases[] = {
        {"{{1, 0.5}, {0, 1}}", QRectF(1, 0.5, 0, 1)},
        {"{{-1.5e2, .25}, {-.5, +3}}", QRectF(-150, 0.25, -0.5, 3)},
        {"{{1,2},{3,4}}", QRectF(1, 2, 3, 4)},
        {"1 2 3 4", QRectF(1, 2, 3, 4)},
        {"{{1, 2}, {3}}", QRectF(1, 2, 3, 0)},
        {"{{7}}", QRectF(7, 0, 0, 0)},
        {"", QRectF(0, 0, 0, 0)},
        {"garbage", QRectF(0, 0, 0, 0)},
        {"{{nan, inf}, {-inf, 2}}", QRectF(2, 0, 0, 0)},
        {"{{1e999, 5}, {1e40, 6}}", QRectF(0, 5, 0, 6)},
        {"{{1, 2}, {3, 4}} {{9, 9}, {9, 9}}", QRectF(1, 2, 3, 4)},
        {"x-y.z1e", QRectF(1, 0, 0, 0)},
        {"{{1.5.5, 2}}", QRectF(1.5, 0.5, 2, 0)},
        {"\xc3\xa9{{2, \xe2\x82\xac 3}}", QRectF(2, 3, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeometryStrings::rectFromString(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(GeometryStringsTest, PointsSizesAndColoursReadTheirNumbersInOrder)
{
    EXPECT_EQ(GeometryStrings::pointFromString(u"{3, -4.5}"), QPointF(3, -4.5));
    EXPECT_EQ(GeometryStrings::pointFromString(u"{3"), QPointF(3, 0));
    EXPECT_EQ(GeometryStrings::sizeFromString(u"{512, 320}"), QSizeF(512, 320));
    // The parentheses around the expected colour keep the preprocessor from splitting it into
    // several macro arguments at its commas.
    EXPECT_EQ(GeometryStrings::colorFromString(u"{{1, 0.5}, {0, 1}}"), (RGBAColor{1, 0.5f, 0, 1}));
    // Absent channels become 0, alpha included, rather than defaulting to opaque.
    EXPECT_EQ(GeometryStrings::colorFromString(u"{{0.4, 0.4}}"), (RGBAColor{0.4f, 0.4f, 0, 0}));
}

TEST(GeometryStringsTest, ColoursSurviveTheirTextForm)
{
    for (int i = 0; i <= 255; ++i) {
        const float c = static_cast<float>(i) / 255.0f;
        // The four formulas give each pass differently rounded fractions: at i = 51 the channels
        // are about 0.2, 0.8, 0.04 and 0.8333.
        const RGBAColor colour{c, 1.0f - c, c * c, 1.0f / (1.0f + c)};
        EXPECT_EQ(GeometryStrings::colorFromString(GeometryStrings::colorString(colour)), colour) << i;
    }
    // The ends of the float range must not fall under the rule that turns numbers out of range
    // into 0, and FLT_TRUE_MIN, a subnormal, must not be lost as an underflow.
    const RGBAColor extremes{FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN};
    EXPECT_EQ(GeometryStrings::colorFromString(GeometryStrings::colorString(extremes)), extremes);
}
