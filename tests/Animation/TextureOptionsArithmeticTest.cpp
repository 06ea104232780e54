/*
 * Checks the number handling behind the texture options: how a mouse drag changes a value, how a
 * shown percentage turns into a kept fraction and back, what a control resets to, and which
 * rectangle a fill mode yields. The control's tag decides the step, the range and whether
 * percentages apply.
 */
#include "Animation/TextureOptionsArithmetic.h"
#include "Objects/InspectorTag.h"

#include <gtest/gtest.h>

namespace Tag = InspectorTag;
namespace Arithmetic = TextureOptionsArithmetic;

namespace {

TEST(TextureOptionsArithmeticTest, DragsStepByTheTagsUnitAndStayInRange)
{
    struct Case
    {
        int tag;
        float base;
        float points;
        Qt::KeyboardModifiers modifiers;
        float expected;
    };
    // A point is worth the tag's unit, times 0.1 with Alt and times 10 with Meta, and the sum is
    // then held to the tag's range. Opacity 40 dragged 30 points gives 43 with Alt, while Meta
    // makes 340, cut to 100; shininess moves 0.01 a point, so 30 points give 10.3. Width may go
    // below zero.
    const Case cases[] = {
        {Tag::kTexOpacity, 40, 30, Qt::NoModifier, 70},       {Tag::kTexOpacity, 40, 30, Qt::AltModifier, 43},
        {Tag::kTexOpacity, 40, 30, Qt::MetaModifier, 100},    {Tag::kTexOpacity, 40, -50, Qt::NoModifier, 0},
        {Tag::kShininess, 10, 30, Qt::NoModifier, 10.3f},     {Tag::kSpecular, 0.5f, 80, Qt::NoModifier, 1},
        {Tag::kMovieStart, 1, 5, Qt::NoModifier, 1.5f},       {Tag::kMovieStart, 1, -20, Qt::NoModifier, 0},
        {Tag::kTexMapWidth, 100, -250, Qt::NoModifier, -150}, {Tag::kTexAngle, 0, 12, Qt::MetaModifier, 120},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Arithmetic::draggedValue(c.tag, c.base, c.points, c.modifiers), c.expected)
            << "tag " << c.tag << " by " << c.points;
}

TEST(TextureOptionsArithmeticTest, PercentControlsKeepFractionsAndResetToTheirDefaults)
{
    EXPECT_FLOAT_EQ(Arithmetic::keptValue(Tag::kTexMapWidth, 50), 0.5f);
    EXPECT_FLOAT_EQ(Arithmetic::keptValue(Tag::kTexOpacity, 40), 0.4f);
    EXPECT_FLOAT_EQ(Arithmetic::shownValue(Tag::kTexMapX, 0.25f), 25);
    EXPECT_FLOAT_EQ(Arithmetic::keptValue(Tag::kTexAngle, 30), 30) << "degrees stay degrees";
    EXPECT_FLOAT_EQ(Arithmetic::keptValue(Tag::kShininess, 64), 64);
    EXPECT_FLOAT_EQ(Arithmetic::defaultValue(Tag::kTexMapHeight), 100);
    EXPECT_FLOAT_EQ(Arithmetic::defaultValue(Tag::kTexMapY), 0);
    EXPECT_FLOAT_EQ(Arithmetic::defaultValue(Tag::kEmission), 0);
}

TEST(TextureOptionsArithmeticTest, FillZeroMapsTheWholeFace)
{
    const QRectF quarter(0.25, 0.25, 0.5, 0.5);
    EXPECT_EQ(Arithmetic::rectangleForFill(0, quarter), QRectF(0, 0, 1, 1));
    for (int fill : {1, 2, 3})
        EXPECT_EQ(Arithmetic::rectangleForFill(fill, quarter), quarter) << fill;
}

} // namespace
