#include "Animation/FramesEdit.h"

#include "Animation/AxisEntry.h"
#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "DocumentTreeFixture.h"

#include <gtest/gtest.h>

using namespace SpriteFixtures;

namespace {

// Three root sprites: "Span" 0-100 with keys on axis 0 at frames 10, 60 and 90, "Inside" 50-80 and
// "Later" 120-140; the animation ends at 200.
class FramesEditTest : public DocumentTreeFixture
{
protected:
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        gEndTime = 200;
        Dict keys{{AnimatableParameterTable::TimeKeyFromIndex(0),
                   AxisEntry(curveThrough({{10, 0}, {60, 1}, {90, 2}})).toValue()}};
        load({leaf("Span", 0, 100, keys), leaf("Inside", 50, 30), leaf("Later", 120, 20)});
        clock.setUndoManager(&undoManager);
    }

    FramesEditRequest everySprite(int frame, bool changeDuration) const
    {
        FramesEditRequest request;
        for (int i = 0; i < 3; ++i)
            request.spritesIndexes.push_back(HierarchicalIndex({i}));
        request.atFrame = frame;
        request.changeDuration = changeDuration;
        return request;
    }

    // "start+duration" of the three sprites.
    QString timings() const
    {
        QStringList parts;
        for (int i = 0; i < 3; ++i)
            parts << QString("%1+%2").arg(sprite({i})->startFrame()).arg(sprite({i})->durationFrames());
        return parts.join(' ');
    }

    std::vector<int> keyFrames() const { return sprite({0})->CollectKeyFrameMarkerLocations(); }

    PlaybackClock clock;
};

TEST_F(FramesEditTest, InsertingMovesLaterSpritesAndStretchesTheSpanningOne)
{
    FramesEdit(*tree, clock, &undoManager).InsertFrames(10, everySprite(40, true));

    EXPECT_EQ(timings(), "0+110 60+30 130+20");
    EXPECT_EQ(keyFrames(), (std::vector<int>{10, 70, 100}));
    EXPECT_EQ(gEndTime, 210);
    EXPECT_EQ(gPlayBackTime, 40);
}

TEST_F(FramesEditTest, DeletingRemovesTheKeysInsideAndNeverCutsBeforeTheFrame)
{
    FramesEdit(*tree, clock, &undoManager).DeleteFrames(30, everySprite(40, false));

    // "Inside" started within the deleted frames: it now starts at the frame.
    EXPECT_EQ(timings(), "0+70 40+30 90+20");
    EXPECT_EQ(keyFrames(), (std::vector<int>{10, 60}));
    EXPECT_EQ(gEndTime, 200);

    // A sprite ending inside the deleted frames keeps what it has before the frame.
    FramesEdit(*tree, clock, &undoManager).DeleteFrames(50, everySprite(60, false));
    EXPECT_EQ(sprite({0})->durationFrames(), 60);
}

// Deleting across the whole of a short sprite leaves it the shortest bar, its keys inside the span gone.
TEST_F(FramesEditTest, ADeletionNeverMakesASpanningSpriteShorterThanFourFrames)
{
    FramesEdit(*tree, clock, &undoManager).DeleteFrames(150, everySprite(1, false));

    EXPECT_EQ(timings(), "0+4 1+30 1+20");
    EXPECT_TRUE(keyFrames().empty());
    FramesEdit(*tree, clock, &undoManager).DeleteFrames(10, everySprite(2, false));
    EXPECT_EQ(sprite({0})->durationFrames(), 4);
}

// Keys "frame:value" of an axis, in the curve's order.
QString keysOfAxis(const ZTSprite& sprite, int axis)
{
    QStringList keys;
    const BezierPath* curve = sprite.axisEntry(axis).curve();
    for (int i = 0; curve && i < curve->elementCount(); ++i) {
        const QPointF key = KeyFrameCurve::keyPoint(*curve, i);
        keys << QString("%1:%2").arg(key.x() + sprite.start()).arg(key.y());
    }
    return keys.join(' ');
}

// Keys were visited from the last frame back, so a key pulled back landed on a frame still to be visited:
// there it was collected with the keys of the other axes, and moved a second time or removed with the deleted
// ones.
TEST_F(FramesEditTest, EveryAxisKeepsItsOwnKeysAcrossADeletion)
{
    ZTSprite& span = *sprite({0});
    span.setAxisEntry(1, AxisEntry(curveThrough({{10, 0}, {50, 1}, {80, 2}})));
    span.setAxisEntry(2, AxisEntry(curveThrough({{10, 0}, {30, 1}, {70, 2}, {95, 3}})));
    FramesEdit(*tree, clock, &undoManager).DeleteFrames(20, everySprite(40, false));

    EXPECT_EQ(keysOfAxis(span, 0), "10:0 40:1 70:2");
    EXPECT_EQ(keysOfAxis(span, 1), "10:0 60:2");
    EXPECT_EQ(keysOfAxis(span, 2), "10:0 30:1 50:2 75:3");
}

// The key at the far edge of the deleted frames lands on the edit frame, where its axis may have a key
// already: it takes that key's place rather than making a second key on the frame.
TEST_F(FramesEditTest, AKeyPulledOntoTheFrameReplacesTheKeyThere)
{
    ZTSprite& span = *sprite({0});
    span.setAxisEntry(1, AxisEntry(curveThrough({{40, 5}, {60, 6}})));
    FramesEdit(*tree, clock, &undoManager).DeleteFrames(20, everySprite(40, false));

    EXPECT_EQ(keysOfAxis(span, 0), "10:0 40:1 70:2");
    EXPECT_EQ(keysOfAxis(span, 1), "40:6");
}

TEST_F(FramesEditTest, OnlyTheRequestedSpritesChange)
{
    FramesEditRequest request = everySprite(40, false);
    request.spritesIndexes.erase(request.spritesIndexes.begin());
    FramesEdit(*tree, clock, &undoManager).InsertFrames(10, request);

    EXPECT_EQ(timings(), "0+100 60+30 130+20");
}

TEST_F(FramesEditTest, OneUndoStepRestoresEverythingAndRedoEditsAgain)
{
    const QByteArray before = xml();
    FramesEdit(*tree, clock, &undoManager).DeleteFrames(30, everySprite(40, true));
    endEvent();
    const QByteArray after = xml();
    EXPECT_EQ(undoManager.undoActionName(), "Delete Frames");

    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(xml(), before);
    EXPECT_EQ(gEndTime, 200);
    EXPECT_EQ(keyFrames(), (std::vector<int>{10, 60, 90}));

    ASSERT_TRUE(undoManager.redo());
    EXPECT_EQ(xml(), after);
    EXPECT_EQ(gEndTime, 170);
    EXPECT_FALSE(undoManager.canRedo());
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(xml(), before);
}

// The end frame of a document may be the largest one a frame number holds: frames inserted there leave it
// at that frame (the sum wrapped round) and the sprites take the insertion as anywhere else.
TEST_F(FramesEditTest, AnEndFrameAtTheLargestStaysThereWhenFramesGoIn)
{
    clock.SetEndTime(float(PlaybackClock::kMaxEndTime));
    endEvent();
    FramesEdit(*tree, clock, &undoManager).InsertFrames(10, everySprite(40, true));
    endEvent();

    EXPECT_EQ(gEndTime, PlaybackClock::kMaxEndTime);
    EXPECT_EQ(timings(), "0+110 60+30 130+20");
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(gEndTime, PlaybackClock::kMaxEndTime);
    EXPECT_EQ(timings(), "0+100 50+30 120+20");
}

// End frames past the whole numbers a float holds move by exactly the frames inserted, and undo gives back
// the very frame the document had.
TEST_F(FramesEditTest, AHugeEndFrameMovesByExactlyTheFramesInserted)
{
    clock.SetEndTime(1000000001.0);
    endEvent();
    ASSERT_EQ(gEndTime, 1000000001);
    FramesEdit(*tree, clock, &undoManager).InsertFrames(10, everySprite(40, true));
    endEvent();
    EXPECT_EQ(gEndTime, 1000000011);
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(gEndTime, 1000000001);
}

// A sprite near the longest span or the latest start takes no more frames than fit: the insertion shrinks to
// what every sprite can take, so all of them move alike and no key leaves its span. None fit: no change.
TEST_F(FramesEditTest, AnInsertionTakesNoMoreFramesThanEverySpriteCanHold)
{
    const int longest = ZTSprite::kMaxDuration;
    Dict keys{{AnimatableParameterTable::TimeKeyFromIndex(0),
               AxisEntry(curveThrough({{10, 0}, {double(longest - 10), 1}})).toValue()}};
    load({leaf("Span", 0, longest - 5, keys), leaf("Late", ZTSprite::kMaxStart - 8, 20)});
    gEndTime = 2 * ZTSprite::kMaxStart;
    FramesEditRequest request;
    request.spritesIndexes = {HierarchicalIndex({0}), HierarchicalIndex({1})};
    request.atFrame = 40;
    FramesEdit edit(*tree, clock, &undoManager);
    EXPECT_EQ(edit.InsertableFrames(request), 5);

    edit.InsertFrames(10, request);
    endEvent();
    EXPECT_EQ(sprite({0})->durationFrames(), longest);
    EXPECT_EQ(keyFrames(), (std::vector<int>{10, longest - 5}));
    EXPECT_EQ(sprite({1})->startFrame(), ZTSprite::kMaxStart - 3);

    EXPECT_EQ(edit.InsertableFrames(request), 0);
    const QByteArray full = xml();
    edit.InsertFrames(10, request);
    endEvent();
    EXPECT_EQ(xml(), full);
    EXPECT_EQ(undoManager.undoActionName(), "Insert Frames");
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(sprite({1})->startFrame(), ZTSprite::kMaxStart - 8);
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(FramesEditTest, TheSelectedSpriteIsSelectedAgain)
{
    tree->SelectSprite(sprite({1}));
    FramesEditRequest request = everySprite(40, false);
    request.selSpriteIndexes = HierarchicalIndex({1});
    FramesEdit(*tree, clock, &undoManager).InsertFrames(5, request);

    EXPECT_EQ(gSpritesSelectedSprite, sprite({1}));
}

// Frames put into or taken from a sprite inside a folder, the folder not chosen, leave the sprite within its
// folder: the folder grows to hold where the sprite now ends, and a sprite drawn back stops at the folder's
// start. One undo step gives both back.
TEST_F(FramesEditTest, ASpriteEditedAloneStaysWithinItsFolder)
{
    struct Case
    {
        int childStart, childDuration, frame, count;
        QString after;
    };
    const Case cases[] = {
        {40, 60, 50, 30, "20+110 40+90"}, // lengthened past the folder's end
        {60, 40, 30, 30, "20+110 90+40"}, // moved past it
        {40, 20, 50, 10, "20+80 40+30"},  // still inside
        {30, 40, 10, -20, "20+80 20+40"}, // drawn back to the folder's start, not before it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after.toStdString());
        load({SpriteFixtures::groupItem("F", SpriteFixtures::groupSpriteDict(20, 80),
                                        {leaf("C", c.childStart, c.childDuration)}, true)});
        const QByteArray before = xml();
        FramesEditRequest request;
        request.spritesIndexes = {HierarchicalIndex({0, 0})};
        request.atFrame = c.frame;
        FramesEdit edit(*tree, clock, &undoManager);
        if (c.count > 0)
            edit.InsertFrames(c.count, request);
        else
            edit.DeleteFrames(-c.count, request);
        endEvent();
        const auto timing = [](const ZTSprite* s) {
            return QString("%1+%2").arg(s->startFrame()).arg(s->durationFrames());
        };
        EXPECT_EQ(timing(sprite({0})) + " " + timing(sprite({0, 0})), c.after);
        ASSERT_TRUE(undoManager.undo());
        EXPECT_EQ(xml(), before);
    }
}

} // namespace
