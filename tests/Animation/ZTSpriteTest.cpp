/*
 * Exercises a sprite from the dictionary it is read from, through its timing and axis entries, to
 * the value tables sampled for its frames and the dictionary written back. An axis holds either a
 * constant or a curve, and only a curve of several keys gets a value for each frame of the span.
 * Edits to values, keys or timing have to leave entries and tables in agreement, and timing edits
 * on a folder carry over to the sprites nested in it. Curve keys count frames from the sprite's
 * start, while the global gPlayBackTime, which decides what is read and where an edit lands,
 * counts frames of the document.
 */
#include "Animation/ZTSprite.h"

#include "Animation/FrameTableBudget.h"
#include "Animation/TimelineHooks.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/ObjectVersionScope.h"
#include "Platform/System/LogCapture.h"
#include "SpriteFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <utility>

using namespace SpriteFixtures;

namespace {

class ZTSpriteTest : public ::testing::Test
{
protected:
    // Playback time and selection are globals, so each test starts from a reset state and not from
    // what the test before it left.
    void SetUp() override { resetAnimationState(); }

    // A tree whose first top-level node holds the sprite of the dictionary.
    ZTSprite* load(const Dict& spriteDict, std::initializer_list<Dict> children = {})
    {
        // Assigning mRoot destroys the tree of an earlier load, so sprite pointers from that load
        // must not be used again. Tests that load twice keep copies of dictionaries or tables.
        mRoot = ZTTreeNode::TreeFromDictionary(rootItem({groupItem("S", spriteDict, children)}));
        // Null when no tree could be built or it has no first node, which is why callers assert
        // the result before using it.
        return mRoot && mRoot->childAtIndex(0) ? mRoot->childAtIndex(0)->sprite() : nullptr;
    }

    // Takes a document frame, not one counted from the sprite's start: with a start of 10, frame
    // 30 reads the curve at 20. The playback time stays at that frame afterwards, so a test that
    // then sets a value must first choose its own frame.
    static float valueAt(ZTSprite& sprite, int axis, int frame)
    {
        gPlayBackTime = frame;
        return sprite.GetTimeParameter(axis);
    }

    // Owns the nodes behind the raw sprite pointers the tests hold.
    std::unique_ptr<ZTTreeNode> mRoot;
};

TEST_F(ZTSpriteTest, SpriteDictRoundTripsEqual)
{
    const Dict original = groupSpriteDict(
        20, 40, Dict{{"kTimeGenPosX", curveThrough({{0, 1}, {10, 5}}).toValue()}, {"kTimeGenFade", 55.0}});
    ZTSprite* sprite = load(original);
    ASSERT_TRUE(sprite);
    // Only the timing and the time dictionary are compared with the source. The second load
    // compares everything, so what is written must read back and be written again without change.
    const Dict written = sprite->GetDict();
    EXPECT_EQ(written.getInt("start"), 20);
    EXPECT_EQ(written.getInt("duration"), 40);
    EXPECT_EQ(written.getDict("gTimeDict"), original.getDict("gTimeDict"));
    ZTSprite* again = load(written);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetDict(), written);
}

TEST_F(ZTSpriteTest, ZeroConstantsAreLeftOutAndEmptyCurvesKept)
{
    const Dict original = groupSpriteDict(
        0, 10, Dict{{"kTimeGenPosY", 0.0}, {"kTimeGenPosZ", KeyFrameCurve::DefaultBezierPath().toValue()}});
    ZTSprite* sprite = load(original);
    ASSERT_TRUE(sprite);
    // A missing key reads as the constant 0, so leaving out a zero loses nothing. An empty curve
    // is not the same as 0, since it can be sampled as the object's own value, and must stay in
    // the dictionary.
    const Dict timeDict = sprite->GetDict().getDict("gTimeDict");
    EXPECT_FALSE(timeDict.contains("kTimeGenPosY"));
    EXPECT_TRUE(timeDict.contains("kTimeGenPosZ"));
}

// A sprite dictionary as it might arrive from outside, with the start and duration it must be read
// as.
struct TimingCase
{
    const char* name;
    Dict spriteDict;
    float start;
    float duration;
};

TEST_F(ZTSpriteTest, TimingOfOutsideDataIsDefaultedAndClamped)
{
    const Dict cast{{"className", "ZTGLGroup"}};
    // The defaults of 100 and 300 apply only when both values are absent: a start alone gets a
    // duration of 0. Negative values rise to 0, huge ones stop at the maximum, and text or NaN
    // counts as 0.
    const TimingCase cases[] = {
        {"NoTiming", Dict{{"castDict", cast}}, 100, 300},
        {"StartWithoutDuration", Dict{{"start", 5}, {"castDict", cast}}, 5, 0},
        {"NegativeValues", Dict{{"start", -50}, {"duration", -10}, {"castDict", cast}}, 0, 0},
        {"HugeDuration", Dict{{"start", 1e15}, {"duration", 1e12}, {"castDict", cast}}, ZTSprite::kMaxStart,
         ZTSprite::kMaxDuration},
        {"NotANumber", Dict{{"start", "x"}, {"duration", std::nan("")}, {"castDict", cast}}, 0, 0},
    };
    for (const TimingCase& c : cases) {
        ZTSprite* sprite = load(c.spriteDict);
        ASSERT_TRUE(sprite) << c.name;
        EXPECT_EQ(sprite->start(), c.start) << c.name;
        EXPECT_EQ(sprite->duration(), c.duration) << c.name;
        // The span includes both its ends, so a duration of 300 has 301 frames and a duration of 0
        // still has one.
        EXPECT_EQ(sprite->mAnimationCodeFrames(), static_cast<int>(c.duration) + 1) << c.name;
        EXPECT_EQ(sprite->mParametersCode()[0].size(), 1u) << c.name << ": a constant holds one value";
    }
}

TEST_F(ZTSpriteTest, OnlyCurvesOfSeveralKeysTakeATablePerFrame)
{
    ZTSprite* sprite =
        load(groupSpriteDict(10, 1000,
                             Dict{{"kTimeGenPosX", curveThrough({{0, 0}, {1000, 100}}).toValue()},
                                  {"kTimeGenPosY", 7.0},
                                  {"kTimeGenRotX", curveThrough({{500, 3}}).toValue()},
                                  {"kTimeGenRotY", KeyFrameCurve::DefaultBezierPath().toValue()}}));
    ASSERT_TRUE(sprite);
    // This reference is read again after the edits below, which change the tables in place.
    const SpriteValueTables& tables = sprite->mParametersCode();
    EXPECT_EQ(tables[0].size(), 1001u);
    // A constant, a curve with a single key and an empty curve each have one value for the whole
    // span, so one entry is enough.
    for (int axis = 1; axis < ZTSprite::kAxisCount; ++axis)
        EXPECT_EQ(tables[axis].size(), 1u) << "axis " << axis;
    for (const int frame : {10, 510, 1010}) {
        // At document frame 510 the curve is read at 500, halfway from 0 to 100, which gives 50.
        EXPECT_EQ(valueAt(*sprite, 0, frame), (frame - 10) / 10.0f) << frame;
        EXPECT_EQ(valueAt(*sprite, 1, frame), 7.0f) << frame;
        EXPECT_EQ(valueAt(*sprite, 3, frame), 3.0f) << frame;
    }

    // An axis that stops changing gives its frames back; one that starts changing takes them.
    sprite->setAxisEntry(0, AxisEntry(4.0f));
    // Capacity is checked, not size: a table that was only resized would still hold the memory of
    // 1001 floats.
    EXPECT_EQ(tables[0].capacity(), 1u);
    EXPECT_EQ(valueAt(*sprite, 0, 700), 4.0f);
    sprite->setAxisEntry(1, AxisEntry(curveThrough({{0, 0}, {10, 10}})));
    EXPECT_EQ(tables[1].size(), 1001u);
    // The last key is at 10, yet the table runs to 1000: frames after the last key keep its value.
    EXPECT_EQ(valueAt(*sprite, 1, 1010), 10.0f);
}

TEST_F(ZTSpriteTest, AnHourLongGroupAHundredTimesOverHoldsOneValuePerAxis)
{
    Dict root = rootItem({});
    // Replaces the empty child list with 100 copies of one group, each of the longest duration a
    // sprite may have.
    root.set("subItems",
             ValueArray(100, Value(groupItem("Hour", groupSpriteDict(0, ZTSprite::kMaxDuration)))));
    mRoot = ZTTreeNode::TreeFromDictionary(root);
    ASSERT_TRUE(mRoot);
    size_t entries = 0;
    for (ZTSprite* sprite : mRoot->SpritesDescendentOfItem()) {
        // Counts capacity so that memory reserved but not used would show up as well.
        for (const SpriteValueTable& table : sprite->mParametersCode())
            entries += table.capacity();
    }
    EXPECT_EQ(entries, 100u * ZTSprite::kAxisCount);
    // The budget counts the frame tables of changing axes only, so a tree of constants costs
    // nothing however long it is.
    EXPECT_EQ(FrameTableBudget::entriesOfSpriteTree(root), 0);
}

TEST_F(ZTSpriteTest, TheBudgetCountsTheEntriesTheTreeAllocates)
{
    const Value twoKeys = curveThrough({{0, 0}, {10, 10}}).toValue();
    const Dict nested = groupItem("Nested", groupSpriteDict(0, 49, Dict{{"kTimeGenFade", twoKeys}}));
    Dict deepest = groupItem("Deepest", groupSpriteDict(0, 1000, Dict{{"kTimeGenFade", twoKeys}}));
    // Wraps the group in as many levels as nesting allows, which puts its sprite one step too
    // deep. Its 1001 entries must appear neither in the tree's sum nor in the budget.
    for (int level = 0; level < ZTTreeNode::kMaxNestingLevels; ++level)
        deepest = groupItem("Level", groupSpriteDict(0, 0), {deepest});
    const Dict root =
        rootItem({groupItem("Outer",
                            groupSpriteDict(5, 99,
                                            Dict{{"kTimeGenPosX", twoKeys},
                                                 {"kTimeGenPosY", twoKeys},
                                                 {"kTimeGenPosZ", curveThrough({{3, 3}}).toValue()},
                                                 {"kTimeGenSizX", 2.0}}),
                            {nested}),
                  groupItem("Untimed", Dict{{"gTimeDict", Dict{{"kTimeGenRotX", twoKeys}}},
                                            {"castDict", Dict{{"className", "ZTGLGroup"}}}}),
                  deepest});
    mRoot = ZTTreeNode::TreeFromDictionary(root);
    ASSERT_TRUE(mRoot);
    std::int64_t allocated = 0;
    for (ZTSprite* sprite : mRoot->SpritesDescendentOfItem()) {
        for (int axis = 0; axis < ZTSprite::kAxisCount; ++axis) {
            // Constant axes hold an entry too, but the budget leaves those out, so the sum must
            // skip them to be comparable.
            if (sprite->axisEntry(axis).isVarying())
                allocated += static_cast<std::int64_t>(sprite->mParametersCode()[axis].size());
        }
    }
    // Outer has two changing axes over 99 + 1 frames, while its one-key curve and its constant add
    // nothing. Nested adds 49 + 1, and Untimed adds 301 because a sprite without timing gets the
    // default duration of 300.
    EXPECT_EQ(allocated, 2 * 100 + 50 + 301) << "the sprite nested too deep to be drawn is left out";
    // The budget works from the dictionary alone, so it must follow the same defaults and the same
    // depth limit as the code that builds the tree.
    EXPECT_EQ(FrameTableBudget::entriesOfSpriteTree(root), allocated);
}

// After a key edit the table is the one a whole sampling gives, bit for bit: sampled again between the keys
// around the edited one, or whole when the edit reaches the first or the last key, adds a key or takes a
// handle past a neighbouring key.
TEST_F(ZTSpriteTest, AKeyEditGivesTheTableOfAWholeSampling)
{
    ZTSprite* sprite = load(groupSpriteDict(
        0, 400,
        Dict{
            {"kTimeGenPosX", curveThrough({{0, 1}, {100, 50}, {200, -20}, {300, 80}, {400, 0}}).toValue()}}));
    ASSERT_TRUE(sprite);
    const auto expectTheWholeTable = [sprite](const char* name) {
        // The edited table has to be copied, since the whole sampling on the next line writes over
        // it. The table after that can be a reference.
        const SpriteValueTable edited = sprite->mParametersCode()[0];
        sprite->MakeParametersCodeForAxis(0);
        const SpriteValueTable& whole = sprite->mParametersCode()[0];
        ASSERT_EQ(edited.size(), whole.size()) << name;
        // Comparing bytes also tells 0 from -0, which == on floats would take as equal.
        EXPECT_EQ(std::memcmp(edited.data(), whole.data(), whole.size() * sizeof(float)), 0) << name;
    };
    struct Case
    {
        const char* name;
        std::function<void(BezierPath&)> edit;
    };
    // The edits build on one another, because each starts from the curve the one before it left.
    // Key 2 therefore stands at 192.75 when it is shifted by 130, and lands at 322.75, past the
    // key at 300.
    const Case cases[] = {
        {"middle key raised", [](BezierPath& curve) { KeyFrameCurve::raiseKey(curve, 2, 33.5); }},
        {"middle key moved", [](BezierPath& curve) { KeyFrameCurve::shiftKey(curve, 2, -7.25); }},
        {"two keys raised",
         [](BezierPath& curve) {
             KeyFrameCurve::raiseKey(curve, 1, -3.0);
             KeyFrameCurve::raiseKey(curve, 2, 4.0);
         }},
        {"first key raised", [](BezierPath& curve) { KeyFrameCurve::raiseKey(curve, 0, 5.0); }},
        {"last key moved", [](BezierPath& curve) { KeyFrameCurve::shiftKey(curve, 4, -30.0); }},
        {"key past its neighbour", [](BezierPath& curve) { KeyFrameCurve::shiftKey(curve, 2, 130.0); }},
        {"key added",
         [](BezierPath& curve) {
             KeyFrameCurve::InsertPoint({150, 9}, curve);
         }},
        {"nothing changed", [](BezierPath&) {}},
    };
    for (const Case& c : cases) {
        BezierPath* curve = sprite->axisCurve(0);
        ASSERT_NE(curve, nullptr);
        // axisCurve hands out the sprite's own curve, so the state before the edit must be copied
        // first. Resampling compares it with the edited curve to find the frames that changed.
        const BezierPath before = *curve;
        c.edit(*curve);
        sprite->ResampleAxisAfterEdit(0, before);
        expectTheWholeTable(c.name);
    }

    // A curve changed without sampling (as a bar drag scales it) left the table of another curve.
    BezierPath* curve = sprite->axisCurve(0);
    // The table still belongs to the curve before scaling, while the curve passed as the earlier
    // state is the scaled one. Sampling only around the edited key would leave old values in the
    // other frames, so the whole table must be made again.
    KeyFrameCurve::scaleX(*curve, 0.5);
    const BezierPath scaled = *curve;
    KeyFrameCurve::raiseKey(*curve, 2, 10.0);
    sprite->ResampleAxisAfterEdit(0, scaled);
    expectTheWholeTable("edit after a change that was not sampled");
}

// Each key of a time dictionary reaches the axis it names, from the first axis to the last; keys that name
// no axis are left.
TEST_F(ZTSpriteTest, EveryStoredKeyReachesTheAxisItNames)
{
    const std::pair<const char*, float> stored[] = {
        {"kTimeGenPosX", 3.0f}, {"kTimeGenFade", 55.0f}, {"kTimeLinkOffset", 7.0f}, {"kTimePathTravel", 40.0f}};
    // Neither key names an axis: the first is unknown and the second differs from a real key only
    // in case, so the match must be exact.
    Dict timeDict{{"kTimeNoSuchAxis", 9.0}, {"kTimegenposx", 11.0}};
    for (const auto& [key, value] : stored)
        timeDict.set(key, double(value));
    ZTSprite* sprite = load(groupSpriteDict(0, 10, timeDict));
    ASSERT_TRUE(sprite);
    // Counts the stored keys that were met among the axes. Without it, a stored key missing from
    // the table of names would go unnoticed, as its axis would be expected to hold 0 and would
    // hold it.
    int named = 0;
    for (int axis = 0; axis < ZTSprite::kAxisCount; ++axis) {
        const QString key = AnimatableParameterTable::TimeKeyFromIndex(axis);
        float expected = 0.0f;
        for (const auto& [storedKey, value] : stored) {
            if (key == QLatin1String(storedKey)) {
                expected = value;
                ++named;
            }
        }
        EXPECT_EQ(sprite->axisEntry(axis), AxisEntry(expected)) << key.toStdString();
    }
    EXPECT_EQ(named, 4);
}

TEST_F(ZTSpriteTest, UnreadableCurveBecomesZeroWithALogLine)
{
    // Capture has to begin before the load, because the line is logged while the dictionary is
    // read.
    LogCapture log;
    // A dictionary in place of a number is taken for a curve. This one is of another class, so the
    // axis falls back to the constant 0 and the rest of the sprite still loads.
    ZTSprite* sprite = load(groupSpriteDict(0, 10, Dict{{"kTimeGenPosX", Dict{{"$class", "Other"}}}}));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->axisEntry(0), AxisEntry(0.0f));
    EXPECT_TRUE(log.contains("kTimeGenPosX"));
}

// Constants are read as a curve's points are: one that is not finite as a float gave a key added on its axis
// its value, and the curve was then refused whole when the document was read again.
TEST_F(ZTSpriteTest, ConstantsThatAreNotFiniteBecomeZeroWithALogLine)
{
    LogCapture log;
    // 1e39 is finite as a double but beyond the largest float, about 3.4e38, so it has to be
    // refused along with NaN and infinity.
    ZTSprite* sprite = load(groupSpriteDict(
        0, 10, Dict{{"kTimeGenPosX", std::nan("")}, {"kTimeGenPosY", 1e39}, {"kTimeGenPosZ", -HUGE_VAL}}));
    ASSERT_TRUE(sprite);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(sprite->axisEntry(axis), AxisEntry(0.0f)) << axis;
        EXPECT_TRUE(log.contains(AnimatableParameterTable::TimeKeyFromIndex(axis))) << axis;
    }
}

TEST_F(ZTSpriteTest, ValuesAreReadFromTheTablesOnlyInsideTheSpan)
{
    ZTSprite* sprite =
        load(groupSpriteDict(100, 20, Dict{{"kTimeGenPosX", curveThrough({{0, 10}, {20, 30}}).toValue()}}));
    ASSERT_TRUE(sprite);
    // Outside the span the result is 0, not the value of the nearest frame. Frames 100 and 120
    // both belong to the span.
    EXPECT_EQ(valueAt(*sprite, 0, 99), 0.0f);
    EXPECT_EQ(valueAt(*sprite, 0, 100), 10.0f);
    EXPECT_EQ(valueAt(*sprite, 0, 110), 20.0f);
    EXPECT_EQ(valueAt(*sprite, 0, 120), 30.0f);
    EXPECT_EQ(valueAt(*sprite, 0, 121), 0.0f);
    // The playback time is still 121 here, past the end: timing tags answer at any frame.
    EXPECT_EQ(sprite->GetTimeParameter(ZTSprite::kTagStart), 100.0f);
    EXPECT_EQ(sprite->GetTimeParameter(ZTSprite::kTagEnd), 120.0f);
    EXPECT_EQ(sprite->GetTimeParameter(ZTSprite::kTagDuration), 20.0f);
}

TEST_F(ZTSpriteTest, AxesTheKindDoesNotAnimateAreNeverSampled)
{
    ZTSprite* sprite = load(groupSpriteDict(0, 10, Dict{{"kTimeCamEyeX", 5.0}}));
    ASSERT_TRUE(sprite);
    // Sampling returns null for an axis this kind of sprite does not animate, and its table keeps
    // a single 0. The stored 5 stays in the entry and is written back, so reading and saving a
    // document does not lose it.
    EXPECT_EQ(sprite->MakeParametersCodeForAxis(17), nullptr);
    EXPECT_EQ(sprite->mParametersCode()[17][0], 0.0f);
    EXPECT_EQ(sprite->GetDict().getDict("gTimeDict").getReal("kTimeCamEyeX"), 5.0);
}

TEST_F(ZTSpriteTest, EmptyCurveSamplesTheObjectsOwnValue)
{
    ZTSprite* sprite =
        load(groupSpriteDict(0, 10, Dict{{"kTimeGenSizX", KeyFrameCurve::DefaultBezierPath().toValue()}}));
    ASSERT_TRUE(sprite);
    // Reading gave the empty curve a 0, as there was no object to ask yet. Sampling again fills
    // the table with the object's own value.
    sprite->MakeParametersCode();
    EXPECT_EQ(valueAt(*sprite, 6, 5), sprite->gCastOfSprite()->GetTimeParameter(6));
}

// A sprite read from a document samples its axes when they are first read. Whichever read comes first (one
// value, the whole tables, drawing) the tables are those the sampling at reading gave, bit for bit, and an
// axis sampled since (with the object's own value for an empty curve) keeps its table.
TEST_F(ZTSpriteTest, TablesSampledWhenFirstReadAreThoseOfTheReading)
{
    const Dict stored = groupSpriteDict(
        5, 300,
        Dict{{"kTimeGenPosX", curveThrough({{0, 1}, {100, 50}, {200, -20}, {300, 80}}).toValue()},
             {"kTimeGenPosY", 7.0},
             {"kTimeGenPosZ", curveThrough({{40, 3}}).toValue()},
             {"kTimeGenSizX", KeyFrameCurve::DefaultBezierPath().toValue()},
             {"kTimeGenFade", curveThrough({{0, 100}, {300, 0}}).toValue()}});
    // The tables gathered below are indexed by position in this list, not by axis number: read[3]
    // is axis 6, the empty curve, and read[4] is axis 15, the fade.
    const int axes[] = {0, 1, 2, 6, 15};
    const auto tablesOf = [&axes](ZTSprite& sprite) {
        std::vector<SpriteValueTable> tables;
        for (const int axis : axes)
            tables.push_back(sprite.mParametersCode()[axis]);
        return tables;
    };
    ZTSprite* wholeFirst = load(stored);
    ASSERT_TRUE(wholeFirst);
    // Copies, because the next load destroys the sprite they come from. They are the reference for
    // the three other orders of reading below.
    const std::vector<SpriteValueTable> read = tablesOf(*wholeFirst);
    EXPECT_EQ(read[0].size(), 301u);
    EXPECT_EQ(read[1], std::vector<float>{7.0f});
    EXPECT_EQ(read[2], std::vector<float>{3.0f});
    EXPECT_EQ(read[3], std::vector<float>{0.0f}) << "as read, with no object yet, an empty curve holds 0";
    // Document frame 155 is 150 frames into the 300, so the fade from 100 to 0 is at 50.
    EXPECT_EQ(valueAt(*wholeFirst, 15, 155), 50.0f);

    ZTSprite* valuesFirst = load(stored);
    ASSERT_TRUE(valuesFirst);
    // Starts with single values, which must make the table on demand and agree with the one read
    // whole.
    for (const int frame : {5, 105, 200, 305})
        EXPECT_EQ(valueAt(*valuesFirst, 0, frame), read[0][size_t(frame - 5)]) << frame;
    EXPECT_EQ(tablesOf(*valuesFirst), read);

    ZTSprite* drawnFirst = load(stored);
    ASSERT_TRUE(drawnFirst);
    // Drawing hands the values to the object. Frame 105 is 100 frames after the start, hence entry
    // 100 of the table. Drawing must not refill the empty curve's axis either, so the tables still
    // equal those of the reading.
    ASSERT_TRUE(drawnFirst->PlaceObjectAtTime(105));
    EXPECT_EQ(drawnFirst->gCastOfSprite()->GetTimeParameter(0), read[0][100]);
    EXPECT_EQ(tablesOf(*drawnFirst), read);

    ZTSprite* editedFirst = load(stored);
    ASSERT_TRUE(editedFirst);
    // Sampled by request, the empty curve takes the object's own size. Reading the tables later
    // must fill only the axes not sampled yet, or this value would go back to 0.
    editedFirst->MakeParametersCodeForAxis(6);
    const float ownSize = editedFirst->gCastOfSprite()->GetTimeParameter(6);
    // If the object's own size were 0, the comparison below could not tell a kept table from one
    // sampled again.
    ASSERT_NE(ownSize, 0.0f);
    std::vector<SpriteValueTable> expected = read;
    expected[3] = {ownSize};
    EXPECT_EQ(tablesOf(*editedFirst), expected);
    editedFirst->MakeParametersCodeForAxis(0);
    EXPECT_EQ(std::memcmp(editedFirst->mParametersCode()[0].data(), read[0].data(), read[0].size() * 4), 0);
}

TEST_F(ZTSpriteTest, SettingAValueAtAKeyFrameRaisesOnlyThatKey)
{
    ZTSprite* sprite = load(groupSpriteDict(
        10, 40, Dict{{"kTimeGenPosX", curveThrough({{0, 0}, {20, 100}, {40, 0}}).toValue()}}));
    // Document frame 30 is 20 frames after the start, exactly on the middle key, so that key alone
    // goes to 150 and the keys at either end keep their 0.
    gPlayBackTime = 30;
    sprite->SetTimeParameterTo(0, 150);
    EXPECT_EQ(valueAt(*sprite, 0, 30), 150.0f);
    EXPECT_EQ(valueAt(*sprite, 0, 10), 0.0f);
    EXPECT_EQ(valueAt(*sprite, 0, 50), 0.0f);
}

TEST_F(ZTSpriteTest, SettingAValueBetweenKeysMovesTheWholeCurve)
{
    ZTSprite* sprite =
        load(groupSpriteDict(0, 40, Dict{{"kTimeGenPosX", curveThrough({{0, 0}, {40, 40}}).toValue()}}));
    // There is no key at frame 10, where the curve is at 10. Reaching 25 takes a difference of 15,
    // which is added to the whole curve: the ends go from 0 to 15 and from 40 to 55, and no key is
    // added.
    gPlayBackTime = 10;
    sprite->SetTimeParameterTo(0, 25);
    EXPECT_EQ(valueAt(*sprite, 0, 10), 25.0f);
    EXPECT_EQ(valueAt(*sprite, 0, 0), 15.0f);
    EXPECT_EQ(valueAt(*sprite, 0, 40), 55.0f);
    EXPECT_TRUE(sprite->axisEntry(0).isAnimated());
}

TEST_F(ZTSpriteTest, SettingAConstantReplacesIt)
{
    ZTSprite* sprite = load(groupSpriteDict(0, 10, Dict{{"kTimeGenPosY", 3.0}}));
    gPlayBackTime = 5;
    // A constant has no keys to shift, so the new value takes its place and holds at every frame
    // of the span, not only at the one being played.
    sprite->SetTimeParameterTo(1, -8);
    EXPECT_EQ(sprite->axisEntry(1), AxisEntry(-8.0f));
    EXPECT_EQ(valueAt(*sprite, 1, 0), -8.0f);
}

// "nan" and "inf" are numbers to the inspector's fields. Such a value typed at a key made the key not a
// number, and every value typed later was added to it as a difference: the axis could not be set again.
TEST_F(ZTSpriteTest, ValuesThatAreNotFiniteChangeNothing)
{
    const Dict child = groupItem("C", groupSpriteDict(20, 30));
    ZTSprite* sprite =
        load(groupSpriteDict(10, 40,
                             Dict{{"kTimeGenPosX", curveThrough({{0, 0}, {20, 100}, {40, 0}}).toValue()},
                                  {"kTimeGenPosY", 3.0}}),
             {child});
    const ZTSprite* nested = mRoot->childAtIndex(0)->childAtIndex(0)->sprite();
    // The undo dictionary is compared because it keeps fractions of a frame, which the document's
    // dictionary drops. The nested sprite is checked too, since timing edits on its folder reach
    // it.
    const Dict before = sprite->GetUndoSpriteDict();
    const Dict nestedBefore = nested->GetUndoSpriteDict();
    const int tags[] = {0, 1, ZTSprite::kTagStart, ZTSprite::kTagEnd, ZTSprite::kTagDuration};
    for (const float value : {NAN, INFINITY, -INFINITY}) {
        // At a key, between keys, on a constant.
        for (const int frame : {30, 35}) {
            // With a start of 10, frame 30 is the key at 20 and frame 35 lies between the keys at
            // 20 and 40.
            gPlayBackTime = frame;
            for (const int tag : tags)
                sprite->SetTimeParameterTo(tag, value);
        }
    }
    EXPECT_EQ(sprite->GetUndoSpriteDict(), before);
    EXPECT_EQ(nested->GetUndoSpriteDict(), nestedBefore);
    // The axis must still take an ordinary value after all the refused ones.
    gPlayBackTime = 30;
    sprite->SetTimeParameterTo(0, 7);
    EXPECT_EQ(valueAt(*sprite, 0, 30), 7.0f);
}

// Typed over a key near the largest float of the other sign, the difference overflowed a float to infinity.
TEST_F(ZTSpriteTest, AValueFarFromTheKeyIsReachedWithoutOverflow)
{
    ZTSprite* sprite = load(groupSpriteDict(
        0, 40, Dict{{"kTimeGenPosX", curveThrough({{0, -3e38}, {20, 0}, {40, 0}}).toValue()}}));
    gPlayBackTime = 0;
    // From -3e38 to 3e38 the difference is 6e38, above the largest float of about 3.4e38, so it
    // cannot be held in a float on the way.
    sprite->SetTimeParameterTo(0, 3e38f);
    EXPECT_FLOAT_EQ(valueAt(*sprite, 0, 0), 3e38f);
    gPlayBackTime = 10;
    // Between keys the whole curve moves, here by roughly -4.5e38. That would carry the keys
    // standing at 0 out of the range of a float, so every frame is checked to be finite and the
    // typed value must still be reached.
    sprite->SetTimeParameterTo(0, -3e38f);
    for (int frame = 0; frame <= 40; ++frame)
        EXPECT_TRUE(std::isfinite(valueAt(*sprite, 0, frame))) << frame;
    EXPECT_FLOAT_EQ(valueAt(*sprite, 0, 10), -3e38f);
}

TEST_F(ZTSpriteTest, LockedSpriteIgnoresValuesAndTiming)
{
    ZTSprite* sprite = load(groupSpriteDict(0, 10, Dict{{"kTimeGenPosY", 3.0}}));
    sprite->SetLocked(true);
    gPlayBackTime = 5;
    // Taken after locking, so that only the three edits that follow could make a difference.
    const Dict before = sprite->GetDict();
    sprite->SetTimeParameterTo(1, 50);
    sprite->SetTimeParameterTo(ZTSprite::kTagDuration, 100);
    sprite->SetTimeParameterTo(ZTSprite::kTagStart, 30);
    EXPECT_EQ(sprite->GetDict(), before);
}

TEST_F(ZTSpriteTest, MovingAFolderMovesEveryNestedSpriteAndKeepsTheirTables)
{
    const Dict child = groupItem(
        "C", groupSpriteDict(120, 50, Dict{{"kTimeGenPosX", curveThrough({{0, 0}, {50, 50}}).toValue()}}));
    ZTSprite* folder = load(groupSpriteDict(100, 300), {child});
    ZTSprite* nested = mRoot->childAtIndex(0)->childAtIndex(0)->sprite();
    // Kept by value to compare after the move. Tables are indexed from the sprite's own start, so
    // moving a sprite in time leaves them as they are.
    const SpriteValueTable tableBefore = nested->mParametersCode()[0];
    // The folder moves by 30 frames, from 100 to 130, and the nested start follows by the same
    // amount, from 120 to 150.
    folder->SetTimeParameterTo(ZTSprite::kTagStart, 130);
    EXPECT_EQ(folder->start(), 130.0f);
    EXPECT_EQ(nested->start(), 150.0f);
    EXPECT_EQ(nested->duration(), 50.0f);
    EXPECT_EQ(nested->mParametersCode()[0], tableBefore);
}

TEST_F(ZTSpriteTest, ShorteningAFolderShortensNestedSpritesButNeverBelowZero)
{
    const Dict longChild = groupItem("Long", groupSpriteDict(100, 250));
    const Dict shortChild = groupItem(
        "Short",
        groupSpriteDict(100, 30, Dict{{"kTimeGenPosX", curveThrough({{0, 0}, {30, 30}}).toValue()}}));
    ZTSprite* folder = load(groupSpriteDict(100, 300), {longChild, shortChild});
    ZTTreeNode* node = mRoot->childAtIndex(0);
    // The folder loses 100 frames and each nested sprite loses the same number: 250 becomes 150,
    // while 30 would become -70 and stops at 0.
    folder->SetTimeParameterTo(ZTSprite::kTagDuration, 200);
    EXPECT_EQ(folder->duration(), 200.0f);
    EXPECT_EQ(node->childAtIndex(0)->sprite()->duration(), 150.0f);
    ZTSprite* shortSprite = node->childAtIndex(1)->sprite();
    EXPECT_EQ(shortSprite->duration(), 0.0f);
    // A duration of 0 leaves one frame, so even a curve with two keys has a table of one entry.
    EXPECT_EQ(shortSprite->mParametersCode()[0].size(), 1u);
    // The keys stay in the curve and come back when the sprite is lengthened.
    shortSprite->SetTimeParameterTo(ZTSprite::kTagDuration, 30);
    EXPECT_EQ(valueAt(*shortSprite, 0, 130), 30.0f);
}

TEST_F(ZTSpriteTest, TimingValuesThatMakeNoSenseChangeNothing)
{
    ZTSprite* sprite = load(groupSpriteDict(100, 50));
    // An end equal to the start is refused, as are a negative start and a negative duration. They
    // are ignored outright, not clamped as the values read from a dictionary are.
    sprite->SetTimingTo(ZTSprite::kTagEnd, 100);
    sprite->SetTimingTo(ZTSprite::kTagStart, -5);
    sprite->SetTimingTo(ZTSprite::kTagDuration, -1);
    EXPECT_EQ(sprite->start(), 100.0f);
    EXPECT_EQ(sprite->duration(), 50.0f);
    // Setting the end keeps the start and changes the duration: 180 - 100 gives 80.
    sprite->SetTimingTo(ZTSprite::kTagEnd, 180);
    EXPECT_EQ(sprite->duration(), 80.0f);
}

TEST_F(ZTSpriteTest, SpriteIsActiveOverItsSpanInclusiveAndOnlyWhileOn)
{
    ZTSprite* sprite = load(groupSpriteDict(100, 50));
    // A duration of 50 from frame 100 covers 51 frames, 100 to 150 with both ends included.
    const std::pair<int, bool> frames[] = {{99, false}, {100, true}, {150, true}, {151, false}};
    for (const auto& [frame, active] : frames) {
        EXPECT_EQ(sprite->PlaceObjectAtTime(frame), active) << frame;
        EXPECT_EQ(sprite->isPlaying(), active) << frame;
    }
    // Frame 120 is inside the span, so only the node being switched off can make the result false.
    mRoot->childAtIndex(0)->SetOnOff(false);
    EXPECT_FALSE(sprite->PlaceObjectAtTime(120));
}

TEST_F(ZTSpriteTest, InsertingAndDeletingFramesMovesAndRemovesKeys)
{
    ZTSprite* sprite = load(groupSpriteDict(
        100, 100, Dict{{"kTimeGenPosX", curveThrough({{10, 1}, {30, 3}, {60, 6}}).toValue()}}));
    // Each shift is preceded by this preparation. The frame passed to the shift is a document
    // frame, so 120 is 20 on the curve: the key at 10 stays, and those at 30 and 60 move on by 5.
    sprite->PrepareBezierResample();
    sprite->ShiftAllKeyFramesFromLocalTimeInsertedFrames(120, 5);
    const BezierPath* inserted = sprite->axisEntry(0).curve();
    EXPECT_EQ(KeyFrameCurve::keyPoint(*inserted, 0).x(), 10);
    EXPECT_EQ(KeyFrameCurve::keyPoint(*inserted, 1).x(), 35);
    EXPECT_EQ(KeyFrameCurve::keyPoint(*inserted, 2).x(), 65);

    // Deleting the 30 frames 105 to 134 takes the key at 110, brings the key at 135 to 105 and the one at 165
    // to 135. The key at 135 went as well, on a frame more than those deleted.
    sprite->PrepareBezierResample();
    sprite->ShiftAllKeyFramesFromLocalTimeInsertedFrames(105, -30);
    const BezierPath* deleted = sprite->axisEntry(0).curve();
    ASSERT_EQ(deleted->elementCount(), 2);
    // Key positions count from the sprite's start at 100, so document frames 105 and 135 appear as
    // 5 and 35. The keys that remain keep their values of 3 and 6.
    EXPECT_EQ(KeyFrameCurve::keyPoint(*deleted, 0), QPointF(5, 3));
    EXPECT_EQ(KeyFrameCurve::keyPoint(*deleted, 1), QPointF(35, 6));
}

TEST_F(ZTSpriteTest, OldDictionaryIsMigratedOnceAndCurrentDataIsNeverMigratedAgain)
{
    // The old form stores curves by position in an array, without names. Only the first has keys;
    // the others are empty.
    ValueArray oldCurves(20, KeyFrameCurve::DefaultBezierPath().toValue());
    oldCurves[0] = curveThrough({{0, 4}, {10, 8}}).toValue();
    const Dict oldSprite{
        {"start", 0},
        {"duration", 10},
        {"gBezierArray", oldCurves},
        {"castDict", Dict{{"className", "ZTGLGroup"}, {"mLookAhead", 1}, {"gDepth", false}}}};
    Dict current;
    {
        // Data is read as belonging to the version in the scope, which is what sets off the
        // migration. Leaving the block puts the current version back, as checked right after it.
        ObjectVersionScope reading(100000);
        ZTSprite* sprite = load(oldSprite);
        ASSERT_TRUE(sprite);
        current = sprite->GetDict();
    }
    EXPECT_EQ(gCurrentObjectVersion, ObjectVersionScope::kCurrentObjectVersion);
    // The old data has no anchor value: the 50 is supplied by the migration. The look-ahead flag
    // is cleared, and gDepth comes out under the name mDepth.
    EXPECT_EQ(current.getDict("gTimeDict").getReal("kTimeGenAncX"), 50.0);
    EXPECT_TRUE(current.getDict("gTimeDict").value("kTimeGenPosX").isDict());
    EXPECT_EQ(current.getDict("castDict").getInt("mLookAhead"), 0);
    // The fallback is true, so a false result proves that the key was written.
    EXPECT_FALSE(current.getDict("castDict").getBool("mDepth", true));

    // Loaded outside the scope, the dictionary counts as current and must come back exactly as it
    // was.
    ZTSprite* rebuilt = load(current);
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->GetDict(), current);
}

TEST_F(ZTSpriteTest, UndoSnapshotRestoresTimingAndCurves)
{
    ZTSprite* sprite =
        load(groupSpriteDict(10, 20, Dict{{"kTimeGenPosX", curveThrough({{0, 0}, {20, 20}}).toValue()}}));
    const Dict snapshot = sprite->GetUndoSpriteDict();
    gPlayBackTime = 15;
    // Frame 15 lies between the two keys, so this moves the whole curve, and the next line triples
    // the duration. The snapshot has to undo both.
    sprite->SetTimeParameterTo(0, 90);
    sprite->SetTimingTo(ZTSprite::kTagDuration, 60);
    sprite->SetUndoSpriteDict(snapshot);
    EXPECT_EQ(sprite->GetUndoSpriteDict(), snapshot);
    // Reads through the table, so restoring must also sample it again: document frame 20 is 10 on
    // the curve, where the value was 10.
    EXPECT_EQ(valueAt(*sprite, 0, 20), 10.0f);
}

// A selected sprite's selected curve points travel with its undo snapshot, never into the document, which
// keeps whole frames; the document's dictionary holds exactly its four keys.
TEST_F(ZTSpriteTest, TheDocumentKeepsWholeFramesAndNoCurveSelection)
{
    class SelectedCurvePoints : public TimelineHooks
    {
    public:
        // Plays the part of a curve editor with one point selected.
        std::vector<CurveSpot> beziersSelectedSpots() const override { return {{0, 1}}; }
    } hooks;
    TimelineHooks::install(&hooks);
    ZTSprite* sprite =
        load(groupSpriteDict(10, 20, Dict{{"kTimeGenPosX", curveThrough({{0, 0}, {20, 20}}).toValue()}}));
    ASSERT_TRUE(sprite);
    // A bar can start between two frames. The undo dictionary keeps the 12.5, while the document's
    // holds 12.
    sprite->SetBarStart(12.5f);
    // The curve selection goes into the undo dictionary of the selected sprite, so this must be
    // set before the snapshot is taken.
    gSpritesSelectedSprite = sprite;
    const Dict undo = sprite->GetUndoSpriteDict();
    const Dict document = sprite->GetDict();
    // The hooks live on this test's stack and the selection is a global pointer, so both are
    // cleared once the two dictionaries are taken and before either object goes away.
    gSpritesSelectedSprite = nullptr;
    TimelineHooks::install(nullptr);

    EXPECT_EQ(undo.getArray("beziersSelectedSpots").size(), 1u);
    EXPECT_EQ(undo.value("start"), Value(12.5));
    // The exact list of keys is compared, so an extra key such as the curve selection would fail
    // here.
    EXPECT_EQ(document.keys(), QStringList({"castDict", "duration", "gTimeDict", "start"}));
    EXPECT_EQ(document.value("start"), Value(12));
    EXPECT_EQ(document.value("duration"), Value(20));
    EXPECT_EQ(document.getDict("gTimeDict"), undo.getDict("gTimeDict"));
    EXPECT_EQ(document.getDict("gTimeDict").keys(), QStringList({"kTimeGenPosX"}));
}

} // namespace
