// Random runs of the key-frame edits of the timeline, the inspector and the curve window, and of bar drags,
// over a small tree, each edit one user event: undoing every step gives back the tree exactly as it began
// (timing unrounded, every curve point and handle, every sampled table bit for bit), redoing every step gives
// the tree as the edits left it, and no edit leaves a curve with keys out of time order or a point that is
// not finite.
#include "Animation/FramesEdit.h"
#include "Animation/KeyFrameEditor.h"
#include "Animation/KeyFrameMarkerDrag.h"
#include "Animation/OVUndoBracket.h"
#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/SpriteBarDrag.h"
#include "Animation/SpriteSelection.h"
#include "DocumentTreeFixture.h"
#include "Objects/AnimationGlobals.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace SpriteFixtures;

namespace {

// The axes that random edits pick from and whose sampled tables are compared; curveFault looks at
// all axes all the same.
constexpr int kUsedAxes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 75};
constexpr int kGroupTags[] = {7103, 7104, 7105, 7106, 7107};

class KeyFrameUndoPropertyTest : public DocumentTreeFixture
{
protected:
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        gEndTime = 400;
        clock.setUndoManager(&undoManager);
        const Dict aKeys{{AnimatableParameterTable::TimeKeyFromIndex(0),
                          AxisEntry(curveThrough({{0, 0}, {40, 10}, {120, -5}})).toValue()},
                         {AnimatableParameterTable::TimeKeyFromIndex(15), 80.0}};
        const Dict fKeys{{AnimatableParameterTable::TimeKeyFromIndex(1),
                          AxisEntry(curveThrough({{10, 3}, {90, 7}})).toValue()}};
        // The tree has a folder with two nested sprites, so edits that move a parent also reach
        // its children, and B with a duration of 0, where scaling by duration has no ratio.
        load(
            {leaf("A", 0, 120, aKeys),
             groupItem("F", groupSpriteDict(50, 150, fKeys), {leaf("f1", 60, 80), leaf("f2", 90, 100)}, true),
             leaf("B", 30, 0)});
    }

    std::vector<ZTSprite*> sprites() const { return tree->SpritesDescendentOfItem(tree->rootNode()); }

    // Every sprite's timing and curves as undo keeps them, and its sampled tables' bits.
    struct State
    {
        // Both vectors run in the order of sprites(), one element per sprite, so index i means the
        // same sprite in each.
        std::vector<Dict> sprites;
        std::vector<std::vector<std::uint32_t>> tables;
    };
    State state() const
    {
        State all;
        for (ZTSprite* sprite : sprites()) {
            std::vector<std::uint32_t> bits;
            for (const int axis : kUsedAxes) {
                const SpriteValueTable& table = sprite->mParametersCode()[axis];
                // Samples are kept as bits, which makes the comparison exact: 0.0 and -0.0 differ,
                // and a NaN equals one with the same bits.
                for (size_t i = 0; i < table.size(); ++i)
                    bits.push_back(std::bit_cast<std::uint32_t>(table.data()[i]));
                // Marks the end of each table, so samples that moved from one table to the next
                // are noticed: {1, 2} {3} and {1} {2, 3} would otherwise give the same list.
                bits.push_back(0xffffffffu);
            }
            all.sprites.push_back(sprite->GetUndoSpriteDict());
            all.tables.push_back(std::move(bits));
        }
        return all;
    }

    static ::testing::AssertionResult same(const State& expected, const State& actual)
    {
        // Checked first, since the loop below indexes both states by the sprites of the expected
        // one.
        if (expected.sprites.size() != actual.sprites.size())
            return ::testing::AssertionFailure() << "the tree holds another number of sprites";
        for (size_t i = 0; i < expected.sprites.size(); ++i) {
            if (expected.sprites[i] != actual.sprites[i])
                return ::testing::AssertionFailure()
                       << "sprite " << i << " expected\n"
                       << PropertyListCodec::toXml(expected.sprites[i]).toStdString() << "\nbut is\n"
                       << PropertyListCodec::toXml(actual.sprites[i]).toStdString();
            if (expected.tables[i] != actual.tables[i])
                return ::testing::AssertionFailure() << "the tables of sprite " << i << " differ";
        }
        return ::testing::AssertionSuccess();
    }

    // Keys in time order, no two on one point of time, every point finite.
    static std::string curveFault(const ZTSprite& sprite)
    {
        for (int axis = 0; axis < ZTSprite::kAxisCount; ++axis) {
            const BezierPath* curve = sprite.axisEntry(axis).curve();
            for (int i = 0; curve && i < curve->elementCount(); ++i) {
                const BezierPath::Element& element = curve->elementAt(i);
                for (int p = 0; p < element.associatedPointCount(); ++p) {
                    if (!std::isfinite(element.points[p].x()) || !std::isfinite(element.points[p].y()))
                        return "a point that is not finite on axis " + std::to_string(axis);
                }
                // Equal times fail too: keys at 50 and 50 are not in order. Both x values are
                // known to be finite by now, as each element's points are checked before it is
                // compared with the one before.
                if (i > 0 &&
                    !(KeyFrameCurve::keyPoint(*curve, i - 1).x() < KeyFrameCurve::keyPoint(*curve, i).x()))
                    return "keys out of order on axis " + std::to_string(axis) + " at element " +
                           std::to_string(i);
            }
        }
        return {};
    }

    // Both bounds are included, which is why callers picking from a list pass its size minus 1.
    int pick(int low, int high) { return std::uniform_int_distribution(low, high)(random); }
    template <typename T, size_t N> T pickOf(const T (&values)[N]) { return values[pick(0, int(N) - 1)]; }
    ZTSprite* anySprite()
    {
        const std::vector<ZTSprite*> all = sprites();
        return all[size_t(pick(0, int(all.size()) - 1))];
    }
    int anyAxis() { return pickOf(kUsedAxes); }
    int anyTag() { return pick(0, 1) ? pickOf(kGroupTags) : anyAxis(); }
    // Often an edge of the sprite's span or one of its keys, sometimes outside the span.
    int anyFrame(ZTSprite& sprite)
    {
        // Picks 3 and 4 share the default, so two in five give a frame anywhere from -10 to 330.
        // Key locations count from the sprite's start, so the start is added to them; a sprite
        // without keys falls back to its start.
        switch (pick(0, 4)) {
        case 0:
            return sprite.startFrame();
        case 1:
            return sprite.startFrame() + sprite.durationFrames();
        case 2: {
            const std::vector<int> keys = sprite.CollectKeyFrameMarkerLocations();
            if (!keys.empty())
                return sprite.startFrame() + keys[size_t(pick(0, int(keys.size()) - 1))];
            return sprite.startFrame();
        }
        default:
            return pick(-10, 330);
        }
    }
    // Values from -100 to 100 in steps of a quarter, which a float holds exactly.
    float anyValue() { return float(pick(-400, 400)) / 4.0f; }

    void select(ZTSprite& sprite, ZTSprite* other = nullptr)
    {
        std::vector<ZTTreeNode*> nodes{sprite.mItem()};
        if (other && other != &sprite)
            nodes.push_back(other->mItem());
        tree->selection().SelectNodes(nodes, sprite.mItem());
    }

    // Makes one random edit and ends its event. Edits that can't be made on the chosen sprite
    // leave the switch early and still reach endEvent, so the next edit starts a new event.
    void randomEdit()
    {
        ZTSprite& sprite = *anySprite();
        KeyFrameEditor editor(sprite);
        gPlayBackTime = anyFrame(sprite);
        // Seventeen picks: 0 and 1 both add keys, making that twice as likely as each other edit,
        // and 16 goes to the default.
        switch (pick(0, 16)) {
        case 0:
        case 1:
            editor.AddKeyFrames(anyTag());
            break;
        case 2:
            editor.RemoveKeyFrames(anyTag());
            break;
        case 3:
            editor.RemoveAllKeyFramesFromAxis(anyTag());
            break;
        case 4:
            editor.RemoveAllKeyFramesFromAllAxes();
            break;
        case 5:
            editor.ExecuteActionFromKeyFramePopUpSuperMenuTag(pick(0, 1) ? pick(7100, 7107) : anyAxis(),
                                                              pick(-103, -101));
            break;
        case 6: {
            const int axis = anyAxis();
            // The bracket is opened while the old value still stands and committed after the
            // change, under the name of the undo step.
            OVUndoBracket bracket(gUndoObj, {&sprite}, axis);
            sprite.SetTimeParameterTo(axis, anyValue());
            bracket.commit("Set Value");
            break;
        }
        case 7: {
            const int tag = pick(ZTSprite::kTagStart, ZTSprite::kTagDuration);
            // A new start or duration of a folder moves or resizes the sprites nested in it, so
            // the bracket covers the item's whole subtree and not just the sprite.
            OVUndoBracket bracket(gUndoObj, sprite.mItem()->SpritesDescendentOfItem(), tag);
            sprite.SetTimeParameterTo(tag, float(pick(0, 260)));
            bracket.commit("Set Timing");
            break;
        }
        case 8: {
            OVUndoBracket bracket(gUndoObj, {&sprite});
            const int kind = pick(0, 1) ? KeyFrameEditor::kMirrorWithinSpan : 0;
            // All axes are mirrored inside one bracket, so the whole inversion is undone in one
            // step.
            for (int axis = 0; axis < ZTSprite::kAxisCount; ++axis)
                editor.MirrorBezierOffsetKind(axis, kind);
            bracket.commit("Invert Animation");
            break;
        }
        case 9: {
            KeyFrameEditor(*anySprite()).CopyPositions();
            gPlayBackTime = anyFrame(sprite);
            editor.PastePositions();
            undoManager.setActionName("Paste Frame Values");
            break;
        }
        case 10: {
            ZTSprite& source = *anySprite();
            KeyFrameEditor(source).CopySpriteValues();
            ValueArray tags;
            for (const int axis : kUsedAxes) {
                if (pick(0, 2) == 0)
                    tags.emplace_back(axis);
            }
            gSpriteValuesClipboard->set("paramTagsToPaste", std::move(tags));
            gSpriteValuesClipboard->set("changeStart", bool(pick(0, 1)));
            gSpriteValuesClipboard->set("changeDuration", bool(pick(0, 1)));
            gSpriteValuesClipboard->set("changeResample", bool(pick(0, 1)));
            editor.PasteSpriteValues();
            undoManager.setActionName("Paste Sprite Values");
            break;
        }
        case 11: {
            FramesEditRequest request;
            for (ZTSprite* each : sprites())
                request.spritesIndexes.push_back(*tree->HierarchicalIndexOfSprite(each));
            request.atFrame = anyFrame(sprite);
            FramesEdit edit(*tree, clock, &undoManager);
            if (pick(0, 1))
                edit.InsertFrames(pick(1, 40), request);
            else
                edit.DeleteFrames(pick(1, 40), request);
            break;
        }
        case 12: {
            select(sprite, anySprite());
            const std::vector<int> keys = sprite.CollectKeyFrameMarkerLocations();
            if (keys.empty())
                break;
            // Marker locations count from the sprite's start while the drag takes a global frame:
            // location 50 on a sprite starting at 100 is frame 150.
            auto drag =
                KeyFrameMarkerDrag::begin(sprite.startFrame() + keys[size_t(pick(0, int(keys.size()) - 1))]);
            if (!drag)
                break;
            // The targets go up to 20 frames past either limit, so the drag's own clamping is
            // exercised: with limits 101 and 199 they run from 81 to 219.
            for (int step = pick(1, 3); step > 0; --step)
                drag->moveTo(pick(drag->minFrame() - 20, drag->maxFrame() + 20), pick(0, 3) == 0);
            if (pick(0, 3) == 0)
                drag->remove();
            else
                drag->finish();
            break;
        }
        case 13:
            // RemoveAllPointsFromKeyFrame works on the elements collected here, so the collecting
            // comes first.
            sprite.CollectKeyFrameElementsAtGlobalTime(gPlayBackTime);
            editor.RemoveAllPointsFromKeyFrame();
            break;
        case 14: {
            const int axis = anyAxis();
            const BezierPath* curve = sprite.axisEntry(axis).curve();
            // A segment needs a key before it, so the curve must have two elements and the pick
            // below starts at 1.
            if (!curve || curve->elementCount() < 2)
                break;
            OVUndoBracket bracket(gUndoObj, {&sprite});
            editor.ChangeKindPoint(axis, KeyFrameCurve::keyPoint(*curve, pick(1, curve->elementCount() - 1)));
            bracket.commit("Change Kind");
            break;
        }
        case 15: {
            // A bar moved, resized at either end (its curves scaled, or kept with Option) or given or cut
            // frames.
            select(sprite, anySprite());
            SpriteBarDrag::Start start;
            // The click falls anywhere on the bar, both edges included; the 10 added to the top of
            // the row puts it below the row's upper edge.
            start.clickX = sprite.startFrame() + pick(0, sprite.durationFrames());
            start.clickY = tree->rowForItem(sprite.mItem()) * int(ZTSprites::kRowHeight) + 10;
            start.insertCursor = pick(0, 2) == 0;
            start.option = pick(0, 2) == 0;
            start.shift = pick(0, 3) == 0;
            SpriteBarDrag drag(*tree, sprite, start);
            // Each step is measured from the first click and not from the step before, so the bar
            // may go back and forth within 60 frames of it.
            for (int step = pick(1, 3); step > 0; --step)
                drag.dragTo(start.clickX + pick(-60, 60), start.clickY, pick(0, 3) == 0);
            drag.finish();
            break;
        }
        default: {
            const int axis = anyAxis();
            OVUndoBracket bracket(gUndoObj, {&sprite});
            editor.SetHandlePointOfAxisAtGlobalTimeToPoint(pick(0, 1), axis, gPlayBackTime,
                                                           QPointF(pick(-30, 30), anyValue()));
            bracket.commit("Move Handle");
            break;
        }
        }
        endEvent();
    }

    PlaybackClock clock;
    // Seeded anew for each run, so a failing run can be repeated from the seed in its message.
    std::mt19937 random;
};

TEST_F(KeyFrameUndoPropertyTest, UndoingEveryEditGivesBackTheStartAndRedoingItTheEnd)
{
    // Taken once: each run ends by undoing everything, so all 120 begin from this state.
    const auto start = state();
    for (unsigned seed = 1; seed <= 120; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        random.seed(seed);
        for (int edit = 0; edit < 30; ++edit) {
            randomEdit();
            // Checked after each edit and not just at the end of the run, so a failure names the
            // edit that broke the curve.
            for (ZTSprite* sprite : sprites())
                ASSERT_EQ(curveFault(*sprite), "")
                    << "edit " << edit << " of " << sprite->name().toStdString();
        }
        const auto end = state();
        while (undoManager.undo()) {
        }
        ASSERT_TRUE(same(start, state()));
        while (undoManager.redo()) {
        }
        ASSERT_TRUE(same(end, state()));
        // Goes back to the start for the next seed; the redo steps this leaves are then dropped.
        while (undoManager.undo()) {
        }
        undoManager.removeAllActions();
        // An edit that left registration off would make the following runs record nothing.
        ASSERT_TRUE(undoManager.isUndoRegistrationEnabled());
    }
}

} // namespace
