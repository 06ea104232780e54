/*
 * Feeds sprite dictionaries of older versions to SpriteMigration and checks what each step
 * changes. Most steps have a last version they apply to, so the tests run that version and the
 * next one to fix the border. UpdateSpriteDict changes a dictionary in place, while
 * UpdateBezierPaths turns the oldest form, an array of curves by position, into 76 axis entries
 * that each hold a curve or a constant. Curves made here carry their array position as their
 * value, which shows where an entry came from.
 */
#include "Animation/SpriteMigration.h"

#include "Animation/KeyFrameCurve.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/CastKind.h"
#include "Objects/ObjectVersionScope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Dict spriteDictOf(const QString& className, Dict castExtras = {})
{
    // Set last, so the class name wins over one in the extras. The extras are taken by value and
    // the caller's dictionary stays as it was.
    castExtras.set("className", className);
    return Dict{{"start", 0}, {"duration", 10}, {"castDict", castExtras}};
}

BezierPath keyedCurve(double value)
{
    BezierPath curve = KeyFrameCurve::DefaultBezierPath();
    KeyFrameCurve::InsertPoint({0, value}, curve);
    return curve;
}

ValueArray curvesArray(int count)
{
    ValueArray curves;
    // Curve i has one key of value i at time 0, so a moved curve can be recognised by its value.
    for (int i = 0; i < count; ++i)
        curves.push_back(keyedCurve(i).toValue());
    return curves;
}

TEST(SpriteMigration, CurrentDataPassesUnchanged)
{
    const Dict original = spriteDictOf("ZTGLPath", Dict{{"mLookAhead", 0}, {"gSlices", 5}});
    // The first number is the version just after the last step tested here. The dictionary holds
    // an old key name and a look-ahead of 0, both of which an older version would have changed.
    for (int version : {154999 + 1, ObjectVersionScope::kCurrentObjectVersion}) {
        Dict dict = original;
        SpriteMigration::UpdateSpriteDict(dict, version);
        EXPECT_EQ(dict, original) << version;
    }
}

TEST(SpriteMigration, AnchorsAreAddedUpToVersion100000)
{
    Dict at = spriteDictOf("ZTGLCube");
    // Version 100000 still gets the anchors and 100001 does not: the border belongs to the old
    // side.
    SpriteMigration::UpdateSpriteDict(at, 100000);
    const Dict& scalars = at.getDict("castDict").getDict("scalarValuesDict");
    EXPECT_EQ(scalars.getReal("kXAnchorValue"), 50.0);
    EXPECT_EQ(scalars.getReal("kZAnchorValue"), 50.0);

    Dict after = spriteDictOf("ZTGLCube");
    SpriteMigration::UpdateSpriteDict(after, 100001);
    EXPECT_FALSE(after.getDict("castDict").contains("scalarValuesDict"));
}

TEST(SpriteMigration, ScalarValuesOfTheSpriteDictAreUsedWhenTheCastDictHasNone)
{
    Dict dict = spriteDictOf("ZTGLCube");
    // The scalar values lie beside the cast dictionary here. The anchors must join them there, and
    // no second dictionary may appear in the cast.
    dict.set("scalarValuesDict", Dict{{"kFadeValue", 20.0}});
    SpriteMigration::UpdateSpriteDict(dict, 100000);
    EXPECT_EQ(dict.getDict("scalarValuesDict").getReal("kXAnchorValue"), 50.0);
    EXPECT_FALSE(dict.getDict("castDict").contains("scalarValuesDict"));
}

TEST(SpriteMigration, OldSphereOfExactly23CurvesLosesItsOwnCurves)
{
    // One curve fewer or more than 23 keeps curve 17. Only the exact count empties it, while the
    // constant 360 and the six map flags are added in all three cases.
    for (int count : {22, 23, 24}) {
        Dict dict = spriteDictOf("ZTGLSphere");
        dict.set("gBezierArray", curvesArray(count));
        SpriteMigration::UpdateSpriteDict(dict, 929);
        const ValueArray& curves = dict.getArray("gBezierArray");
        const BezierPath curve17 = *BezierPath::fromValue(curves[17], nullptr);
        EXPECT_EQ(curve17.isEmpty(), count == 23) << count;
        const Dict& cast = dict.getDict("castDict");
        EXPECT_EQ(cast.getDict("scalarValuesDict").getReal("kParameter2Value"), 360.0);
        EXPECT_EQ(cast.getArray("gMapOnArray").size(), 6u);
    }
}

// The faces are numbered by their old place, so expected[i] is the old index of the face that ends
// up at place i.
struct FaceOrderCase
{
    const char* className;
    std::vector<int> expected;
};

TEST(SpriteMigration, FacesOfSomeKindsAreReorderedUpTo111999)
{
    // The star swaps faces 2 and 4, and the tube exchanges the pair 2, 3 with the pair 4, 5. The
    // cube stands for the kinds that keep their order.
    const FaceOrderCase cases[] = {{"ZTGLObj", {2, 1, 0, 3, 4, 5}},
                                   {"ZTGLStar", {0, 1, 4, 3, 2, 5}},
                                   {"ZTGLTube", {0, 1, 4, 5, 2, 3}},
                                   {"ZTGLPathRevolve", {2, 1, 0, 3, 4, 5}},
                                   {"ZTGLCube", {0, 1, 2, 3, 4, 5}}};
    for (const FaceOrderCase& c : cases) {
        Dict dict = spriteDictOf(c.className, Dict{{"gImagePaths", ValueArray{0, 1, 2, 3, 4, 5}}});
        SpriteMigration::UpdateSpriteDict(dict, 111999);
        const ValueArray& faces = dict.getDict("castDict").getArray("gImagePaths");
        ASSERT_EQ(faces.size(), 6u);
        for (size_t i = 0; i < faces.size(); ++i)
            EXPECT_EQ(faces[i].toInt(), c.expected[i]) << c.className << " face " << i;

        Dict later = spriteDictOf(c.className, Dict{{"gImagePaths", ValueArray{0, 1, 2, 3, 4, 5}}});
        SpriteMigration::UpdateSpriteDict(later, 112000);
        EXPECT_EQ(later.getDict("castDict").getArray("gImagePaths")[0].toInt(), 0) << c.className;
    }
}

TEST(SpriteMigration, ShortFaceArraysAreLeftAlone)
{
    // Five entries are too few for the six-face order. A reordered tube would have 4 at place 2,
    // so finding 2 there shows the array was not touched.
    Dict dict = spriteDictOf("ZTGLTube", Dict{{"gMapOnArray", ValueArray{0, 1, 2, 3, 4}}});
    SpriteMigration::UpdateSpriteDict(dict, 111999);
    EXPECT_EQ(dict.getDict("castDict").getArray("gMapOnArray")[2].toInt(), 2);
}

TEST(SpriteMigration, CastKeysTakeTheirNewNamesUpTo123999)
{
    // Both keys move to names that differ in more than their first letter for the second one, and
    // their values must come along unchanged.
    Dict dict = spriteDictOf("ZTGLCube", Dict{{"gSlices", 12}, {"gScrollingInitialPosition", 3}});
    SpriteMigration::UpdateSpriteDict(dict, 123999);
    const Dict& cast = dict.getDict("castDict");
    EXPECT_EQ(cast.getInt("mSlices"), 12);
    EXPECT_EQ(cast.getInt("mScrollingOffset"), 3);
    EXPECT_FALSE(cast.contains("gSlices"));

    Dict later = spriteDictOf("ZTGLCube", Dict{{"gSlices", 12}});
    SpriteMigration::UpdateSpriteDict(later, 124000);
    EXPECT_TRUE(later.getDict("castDict").contains("gSlices"));
}

TEST(SpriteMigration, OldPathGetsStripAndSizeConstantsUpTo151999)
{
    Dict dict = spriteDictOf("ZTGLPath");
    // An animated size is already present. The step must replace it with the constant 100, not
    // merely fill in the missing keys.
    dict.set("gTimeDict", Dict{{"kTimeGenSizX", keyedCurve(3).toValue()}});
    SpriteMigration::UpdateSpriteDict(dict, 151999);
    const Dict& time = dict.getDict("gTimeDict");
    for (const char* key : {"kTimePathStripEnd", "kTimeGenSizX", "kTimeGenSizY", "kTimeGenSizZ"})
        EXPECT_EQ(time.value(key), Value(100.0)) << key;
    EXPECT_TRUE(dict.getDict("castDict").getBool("mShowInternalFaces"));
    EXPECT_EQ(dict.getDict("castDict").getInt("mSlices"), 32);
    // The travel key frames are asked about separately, with the same last version as the
    // constants.
    EXPECT_TRUE(SpriteMigration::NeedsPathTravelKeyFrames(dict, 151999));
    EXPECT_FALSE(SpriteMigration::NeedsPathTravelKeyFrames(dict, 152000));

    Dict later = spriteDictOf("ZTGLPath");
    SpriteMigration::UpdateSpriteDict(later, 152000);
    EXPECT_FALSE(later.getDict("castDict").contains("mSlices"));
}

TEST(SpriteMigration, ExtrusionFacesMoveToTheirNewKeyUpTo153999)
{
    // The old key has to disappear as well, so that the faces are not stored under two names.
    Dict dict = spriteDictOf("ZTGLPathExtrude", Dict{{"gFaceArray", ValueArray{1}}});
    SpriteMigration::UpdateSpriteDict(dict, 153999);
    EXPECT_TRUE(dict.getDict("castDict").contains("mFaceArray"));
    EXPECT_FALSE(dict.getDict("castDict").contains("gFaceArray"));
}

TEST(SpriteMigration, LookAheadIsRenumberedUpTo154999)
{
    // Not a plain shift: 0 becomes -1 and 1 becomes 0, but 3 stays 3. The step must run only once
    // on a value, as 1 would become 0 and then -1 on a second pass.
    const std::pair<int, int> cases[] = {{0, -1}, {1, 0}, {3, 3}};
    for (const auto& [stored, expected] : cases) {
        Dict dict = spriteDictOf("ZTGLCube", Dict{{"mLookAhead", stored}});
        SpriteMigration::UpdateSpriteDict(dict, 154999);
        EXPECT_EQ(dict.getDict("castDict").getInt("mLookAhead"), expected) << stored;
    }
}

TEST(SpriteMigration, OldPositionsMapToTheAxesOfEachKind)
{
    struct Case
    {
        int kind, position, axis;
    };
    // The same old position means another axis for each kind. A light's positions 0 to 20 begin at
    // axis 25, so 20 gives 45, and a sphere's 17 to 21 begin at 46. A result of -1 means that the
    // position has no axis, and others such as a cube's 22 keep their number.
    const Case cases[] = {
        {kCastKindSphere, 17, 46},        {kCastKindSphere, 21, 50},         {kCastKindSphere, 22, -1},
        {kCastKindTube, 17, 57},          {kCastKindTube, 18, 18},           {kCastKindPie, 19, 53},
        {kCastKindPie, 20, -1},           {kCastKindCone, 17, 54},           {kCastKindTorus, 19, 63},
        {kCastKindPathExtrusion, 17, -1}, {kCastKindPathRevolution, 18, 66}, {kCastKindCamera, 0, 17},
        {kCastKindCamera, 6, 23},         {kCastKindCamera, 15, 24},         {kCastKindCamera, 3, 3},
        {kCastKindCamera, 20, -1},        {kCastKindStar, 18, 59},           {kCastKindLight, 0, 25},
        {kCastKindLight, 20, 45},         {kCastKindLight, 21, -1},          {kCastKindCube, 22, 22}};
    for (const Case& c : cases)
        EXPECT_EQ(SpriteMigration::UpdateParamameterTag(c.position, c.kind), c.axis)
            << "kind " << c.kind << " position " << c.position;
}

class OldestForm : public ::testing::Test
{
protected:
    // The parameter list is built before each test, as the conversion to axis entries relies on
    // it.
    void SetUp() override { AnimatableParameterTable::MakeDefaulParameterList(); }
};

TEST_F(OldestForm, ShortArraysGetTheAnchorSlotsAndConstantsWinOverCurves)
{
    ValueArray curves = curvesArray(20); // before the anchors existed: old positions 12+ are shifted by 3
    const Dict cast{{"className", "ZTGLCube"},
                    {"scalarValuesDict", Dict{{"kXPosValue", 77.0}, {"kFadeValue", 30.0}, {"bogus", 1.0}}}};
    // With 20 curves the three anchors at 12 to 14 are missing, so old curve 13 moves to axis 16
    // and keeps its value 13.
    const std::array<AxisEntry, 76> entries = SpriteMigration::UpdateBezierPaths(curves, cast, kCastKindCube);
    // Axis 0 has both a curve and the constant 77, and the constant wins. Axis 1 has only its
    // curve, so it stays animated.
    EXPECT_EQ(entries[0], AxisEntry(77.0f));
    ASSERT_TRUE(entries[1].isAnimated());
    EXPECT_EQ(KeyFrameCurve::keyPoint(*entries[1].curve(), 0).y(), 1.0);
    EXPECT_EQ(entries[12], AxisEntry(50.0f));
    ASSERT_TRUE(entries[16].isAnimated());
    EXPECT_EQ(KeyFrameCurve::keyPoint(*entries[16].curve(), 0).y(), 13.0);
    // Old curve 12 would land here after the shift, but the fade constant 30 takes its place.
    EXPECT_EQ(entries[15], AxisEntry(30.0f));
    // An axis with neither a curve nor a constant gets 0. The unknown scalar key does no harm to
    // the others.
    EXPECT_EQ(entries[40], AxisEntry(0.0f));
}

// A constant that is not finite as a float became a key's value once a key was added on its axis; the curve
// was then refused whole when the document was read again.
TEST_F(OldestForm, ConstantsThatAreNotFiniteAreLeftOut)
{
    // The value 1e39 is finite as a double but beyond the largest float, about 3.4e38, so it fails
    // like the NaN does. The curves of axes 0 and 15 then remain in use.
    const Dict cast{{"className", "ZTGLCube"},
                    {"scalarValuesDict", Dict{{"kXPosValue", std::nan("")}, {"kFadeValue", 1e39}}}};
    const std::array<AxisEntry, 76> entries =
        SpriteMigration::UpdateBezierPaths(curvesArray(23), cast, kCastKindCube);
    EXPECT_TRUE(entries[0].isAnimated());
    EXPECT_TRUE(entries[15].isAnimated());
}

TEST_F(OldestForm, OldTubeKeepsCurvesItsKindDoesNotAnimate)
{
    const std::array<AxisEntry, 76> entries =
        SpriteMigration::UpdateBezierPaths(curvesArray(23), Dict{{"className", "ZTGLTube"}}, kCastKindTube);
    // The tube's old position 17 maps to axis 57, while 18 to 22 keep their numbers. Those curves
    // are kept even though the kind does not animate them.
    EXPECT_TRUE(entries[57].isAnimated());
    for (int axis = 18; axis <= 22; ++axis)
        EXPECT_TRUE(entries[axis].isAnimated()) << axis;
}

TEST_F(OldestForm, ScrollingFrameGivesTheSizeConstants)
{
    ValueArray curves = curvesArray(23);
    // Positions 6 and 7 get default curves without an inserted key, which leaves room for the
    // constants from the frame.
    curves[7] = KeyFrameCurve::DefaultBezierPath().toValue();
    curves[6] = KeyFrameCurve::DefaultBezierPath().toValue();
    const Dict cast{{"className", "ZTGLText"}, {"mScrollingFrameString", "{{0, 0}, {320, 240}}"}};
    const std::array<AxisEntry, 76> entries =
        SpriteMigration::UpdateBezierPaths(curves, cast, kCastKind2DText);
    // The second pair of the frame string is its size: the width 320 goes to axis 6 and the height
    // 240 to axis 7.
    EXPECT_EQ(entries[6], AxisEntry(320.0f));
    EXPECT_EQ(entries[7], AxisEntry(240.0f));
}

} // namespace
