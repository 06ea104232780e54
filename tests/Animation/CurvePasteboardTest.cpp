/*
 * Copies curves from one sprite, archives them, reads them back and pastes them into another
 * sprite of a small document. Reading back is all or nothing: one bad item makes unarchive refuse
 * the whole list and report an error. Pasting changes the target as an undoable step, and a locked
 * target refuses it. The tests share the document that SetUp loads, with the source sprite at
 * position 0 and the target at position 1.
 */
#include "Animation/CurvePasteboard.h"

#include "DocumentTreeFixture.h"
#include "Platform/PropertyList/Archive.h"

#include <gtest/gtest.h>

using namespace SpriteFixtures;

namespace {

class CurvePasteboardTest : public DocumentTreeFixture
{
protected:
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        // Only axes 0 and 1 of the source get curves. The target gets no parameter values here, so
        // its axis 0 starts as a constant.
        Dict timeDict{
            {AnimatableParameterTable::TimeKeyFromIndex(0), curveThrough({{0, 10}, {50, 90}}).toValue()},
            {AnimatableParameterTable::TimeKeyFromIndex(1), curveThrough({{0, 1}, {9, 2}}).toValue()}};
        load({leaf("Source", 0, 100, timeDict), leaf("Target", 20, 100)});
    }

    // Takes plain values instead of a curve and a number, so that a case can also build an item
    // with a wrong type, such as the text "3" as its index.
    static Value item(const Value& path, const Value& index)
    {
        return Dict{{"bezierPath", path}, {"pathIndex", index}};
    }
};

TEST_F(CurvePasteboardTest, CopiedCurveReplacesAConstantOfAnotherSpriteAndUndoRestoresIt)
{
    ZTSprite& source = *sprite({0});
    ZTSprite& target = *sprite({1});
    ASSERT_TRUE(target.axisEntry(0).isConstant());
    // Axis 2 of the source has no curve and is left out, which is why two requested axes give one
    // item below.
    const QByteArray data = CurvePasteboard::archive(CurvePasteboard::itemsOfAxes(source, {0, 2}));

    const auto items = CurvePasteboard::unarchive(data, nullptr);
    ASSERT_TRUE(items);
    ASSERT_EQ(1u, items->size());
    ASSERT_TRUE(CurvePasteboard::paste(target, *items));
    endEvent();
    ASSERT_TRUE(target.axisEntry(0).isAnimated());
    EXPECT_EQ(*source.axisEntry(0).curve(), *target.axisEntry(0).curve());
    // The pasted curve has a key at (50, 90), so this shows that the target's sampled values were
    // refreshed along with its curve.
    EXPECT_FLOAT_EQ(target.mParametersCode()[0][50], 90.0f);
    EXPECT_EQ(QString("Undo Paste Curve"), undoManager.undoMenuItemTitle());

    undoManager.undo();
    EXPECT_TRUE(sprite({1})->axisEntry(0).isConstant());
}

TEST_F(CurvePasteboardTest, MalformedDataOrAnyMalformedItemPastesNothing)
{
    // This valid item comes first in the lists with a bad item, so a refusal shows that the good
    // part is not kept either.
    const Value good = item(curveThrough({{0, 1}, {10, 5}}).toValue(), 0);
    BezierPath backwards = curveThrough({{10, 1}, {0, 5}});
    BezierPath closed = curveThrough({{0, 1}, {10, 5}});
    closed.closePath();
    const struct
    {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"not_an_archive", QByteArray("<plist>nonsense</plist>")},
        {"empty_list", Archive::archive(ValueArray{})},
        {"not_a_list", Archive::archive(Dict{{"bezierPath", 1}})},
        {"index_too_high", Archive::archive(ValueArray{good, item(curveThrough({{0, 1}}).toValue(), 76)})},
        {"index_negative", Archive::archive(ValueArray{good, item(curveThrough({{0, 1}}).toValue(), -1)})},
        {"index_not_a_number",
         Archive::archive(ValueArray{good, item(curveThrough({{0, 1}}).toValue(), "3")})},
        {"no_curve", Archive::archive(ValueArray{good, Dict{{"pathIndex", 1}}})},
        {"keys_out_of_order", Archive::archive(ValueArray{good, item(backwards.toValue(), 1)})},
        {"closed_outline", Archive::archive(ValueArray{good, item(closed.toValue(), 1)})},
        {"empty_curve", Archive::archive(ValueArray{good, item(BezierPath().toValue(), 1)})},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(CurvePasteboard::unarchive(c.data, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
    // The valid item passes on its own, so the refusals above come from what was put beside it. A
    // null error pointer is accepted.
    EXPECT_TRUE(CurvePasteboard::unarchive(Archive::archive(ValueArray{good}), nullptr));
}

TEST_F(CurvePasteboardTest, ALockedSpriteTakesNoPaste)
{
    ZTSprite& target = *sprite({1});
    target.SetLocked(true);
    const auto items = CurvePasteboard::itemsOfAxes(*sprite({0}), {0});
    EXPECT_FALSE(CurvePasteboard::paste(target, items));
    EXPECT_TRUE(target.axisEntry(0).isConstant());
    // Neither the locking nor the refused paste leaves a step to undo.
    EXPECT_FALSE(undoManager.canUndo());
}

} // namespace
