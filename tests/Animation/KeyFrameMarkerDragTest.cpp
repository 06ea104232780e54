#include "Animation/KeyFrameMarkerDrag.h"

#include "Animation/AxisEntry.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/ZTSprite.h"
#include "DocumentTreeFixture.h"

#include <gtest/gtest.h>

using namespace SpriteFixtures;

namespace {

// "Bar" 100-200 with keys on axis 0 at frames 100, 150 and 200; "Twin" 0-300 with keys on axis 1 at 150 and
// 250; both selected, Bar the selected sprite.
class KeyFrameMarkerDragTest : public DocumentTreeFixture
{
protected:
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        gEndTime = 800;
        Dict barKeys{{AnimatableParameterTable::TimeKeyFromIndex(0),
                      AxisEntry(curveThrough({{0, 0}, {50, 1}, {100, 2}})).toValue()}};
        Dict twinKeys{{AnimatableParameterTable::TimeKeyFromIndex(1),
                       AxisEntry(curveThrough({{150, 0}, {250, 1}})).toValue()}};
        load({leaf("Bar", 100, 100, barKeys), leaf("Twin", 0, 300, twinKeys)});
        tree->selection().SelectNodes({node({0}), node({1})}, node({0}));
    }

    static std::vector<int> keys(ZTSprite& sprite, int axis)
    {
        const BezierPath* curve = sprite.axisEntry(axis).curve();
        std::vector<int> frames;
        for (int i = 0; curve && i < curve->elementCount(); ++i)
            frames.push_back(int(std::lround(KeyFrameCurve::keyPoint(*curve, i).x() + sprite.start())));
        return frames;
    }
};

TEST_F(KeyFrameMarkerDragTest, KeysStayBetweenTheirNeighboursAndMoveTogether)
{
    auto drag = KeyFrameMarkerDrag::begin(150);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->minFrame(), 101);
    EXPECT_EQ(drag->maxFrame(), 199);
    EXPECT_EQ(drag->moveTo(230.4, false), 199);
    EXPECT_EQ(drag->moveTo(20, false), 101);
    EXPECT_EQ(drag->moveTo(177.8, true), 170);
    EXPECT_EQ(drag->finish(), "Move KeyFrame");
    endEvent();
    EXPECT_EQ(keys(*sprite({0}), 0), (std::vector<int>{100, 170, 200}));
    EXPECT_EQ(keys(*sprite({1}), 1), (std::vector<int>{170, 250}));

    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(keys(*sprite({0}), 0), (std::vector<int>{100, 150, 200}));
    EXPECT_EQ(keys(*sprite({1}), 1), (std::vector<int>{150, 250}));
}

// The markers of a sprite starting between two frames stand at its whole start frame plus each key's frame;
// its keys go to the frame its marker shows, so none lands on the neighbour the marker stopped short of.
TEST_F(KeyFrameMarkerDragTest, ASpriteStartingBetweenFramesTakesItsKeysWhereItsMarkerIs)
{
    sprite({0})->SetBarStart(100.5f);
    const auto localKeys = [this] {
        const BezierPath& curve = *sprite({0})->axisEntry(0).curve();
        std::vector<double> frames;
        for (int i = 0; i < curve.elementCount(); ++i)
            frames.push_back(KeyFrameCurve::keyPoint(curve, i).x());
        return frames;
    };
    auto drag = KeyFrameMarkerDrag::begin(150);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->moveTo(20, false), 101);
    EXPECT_EQ(localKeys(), (std::vector<double>{0, 1, 100}));
    EXPECT_EQ(drag->moveTo(170, false), 170);
    EXPECT_EQ(drag->finish(), "Move KeyFrame");
    endEvent();
    EXPECT_EQ(localKeys(), (std::vector<double>{0, 70, 100}));
}

TEST_F(KeyFrameMarkerDragTest, TheLastKeyStaysInsideTheSpan)
{
    auto drag = KeyFrameMarkerDrag::begin(200);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->minFrame(), 151);
    EXPECT_EQ(drag->maxFrame(), 200);
}

// Only the selected sprite's key frames bounded the drag: the keys of another selected sprite passed their
// own neighbours, or met them on one frame, leaving curves out of time order.
TEST_F(KeyFrameMarkerDragTest, NoMovingKeyMeetsOrPassesANeighbourOfItsOwnCurve)
{
    sprite({1})->setAxisEntry(1, AxisEntry(curveThrough({{120, 0}, {150, 1}, {170, 2}, {250, 3}})));
    auto drag = KeyFrameMarkerDrag::begin(150);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->minFrame(), 121);
    EXPECT_EQ(drag->maxFrame(), 169);
    EXPECT_EQ(drag->moveTo(190, false), 169);
    drag->finish();
    EXPECT_EQ(keys(*sprite({0}), 0), (std::vector<int>{100, 169, 200}));
    EXPECT_EQ(keys(*sprite({1}), 1), (std::vector<int>{120, 169, 170, 250}));

    // A sprite with no key at the frame moves nothing and bounds nothing.
    sprite({1})->setAxisEntry(1, AxisEntry(curveThrough({{110, 0}, {190, 1}})));
    drag = KeyFrameMarkerDrag::begin(169);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->minFrame(), 101);
    EXPECT_EQ(drag->maxFrame(), 199);
}

// Keys may lie before or after the sprite's span (added while the time marker was outside it). The span's
// bounds were applied after the neighbours', so such a key was pulled onto the key at the span's edge.
TEST_F(KeyFrameMarkerDragTest, AKeyOutsideTheSpanIsNeverPulledOntoItsNeighbour)
{
    sprite({0})->setAxisEntry(0, AxisEntry(curveThrough({{-45, 3}, {0, 0}, {50, 1}, {100, 2}, {130, 4}})));
    auto drag = KeyFrameMarkerDrag::begin(55);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->minFrame(), 55);
    EXPECT_EQ(drag->maxFrame(), 99);
    EXPECT_EQ(drag->moveTo(120, false), 99);
    drag->finish();
    EXPECT_EQ(keys(*sprite({0}), 0), (std::vector<int>{99, 100, 150, 200, 230}));

    drag = KeyFrameMarkerDrag::begin(230);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->minFrame(), 201);
    EXPECT_EQ(drag->maxFrame(), 230);
}

TEST_F(KeyFrameMarkerDragTest, ADragBackToItsFrameLeavesNoUndoStep)
{
    auto drag = KeyFrameMarkerDrag::begin(150);
    drag->moveTo(160, false);
    drag->moveTo(150, false);
    EXPECT_TRUE(drag->finish().isNull());
    endEvent();
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(KeyFrameMarkerDragTest, RemovingTakesTheKeysAwayAndUndoPutsThemBackWhereTheyWere)
{
    auto drag = KeyFrameMarkerDrag::begin(150);
    drag->moveTo(180, false);
    drag->remove();
    endEvent();
    EXPECT_EQ(keys(*sprite({0}), 0), (std::vector<int>{100, 200}));
    EXPECT_EQ(keys(*sprite({1}), 1), (std::vector<int>{250}));
    EXPECT_EQ(undoManager.undoActionName(), "Delete KeyFrame");

    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(keys(*sprite({0}), 0), (std::vector<int>{100, 150, 200}));
    EXPECT_EQ(keys(*sprite({1}), 1), (std::vector<int>{150, 250}));
}

TEST_F(KeyFrameMarkerDragTest, ALockedSelectedSpriteKeepsItsKeys)
{
    sprite({0})->SetLocked(true);
    EXPECT_FALSE(KeyFrameMarkerDrag::begin(150));
}

} // namespace
