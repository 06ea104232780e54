/*
 * Tests the light object: how its kind, colours, cone and placement end up in the record read by
 * gLight(), and how it saves and undoes them. Values arrive by three paths, namely the dictionary
 * at creation, single parameters by number, and the sprite's parameter values for a frame, and the
 * tests compare the record after each. Lights also draw numbers from one allocator shared by the
 * process, so the test that reserves numbers has to put the count back. A kind outside the known
 * ones is treated as a spot while its stored value is kept for saving.
 */
#include "Objects/ZTGLLight.h"
#include "CameraLightTestSprite.h"
#include "Objects/OpenGLLightAllocator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The sprite is handed over as a bare pointer and has to outlive the returned light, so the tests
// declare it first. A failed init is reported but the light is still returned.
std::unique_ptr<ZTGLLight> makeLight(ObjectSprite* sprite, Dict dict = {})
{
    auto light = std::make_unique<ZTGLLight>();
    EXPECT_TRUE(light->initWithSpriteCastDict(sprite, dict));
    return light;
}

TEST(ZTGLLight, KindSetsTheWComponents)
{
    CameraLightTestSprite sprite;
    const auto point = makeLight(&sprite, Dict{{"kind", 1}});
    EXPECT_FLOAT_EQ(point->gLight().position[3], 1.0f);
    EXPECT_FLOAT_EQ(point->gLight().direction[3], 1.0f);
    EXPECT_FLOAT_EQ(point->sourcePos()[3], 1.0f);
    // Changing the kind later has to refresh the fourth component too: 1 marks a place in space, 0
    // a pure direction, in the record and in the drawn source position alike.
    point->SetTimeParameterTo(ZTGLLight::kTagKind, 0);
    EXPECT_FLOAT_EQ(point->gLight().position[3], 0.0f);
    EXPECT_FLOAT_EQ(point->sourcePos()[3], 0.0f);
    // A missing kind is a directional light.
    EXPECT_EQ(makeLight(&sprite)->gLight().kind, 0);
}

TEST(ZTGLLight, ColoursArePercentInParametersAndFractionsInTheRecord)
{
    CameraLightTestSprite sprite;
    const auto light = makeLight(&sprite);
    // Parameter 39 is the second diffuse component: 40 percent is stored as 0.4 and must read back
    // as 40. Parameter 26 below is a position and goes through without scaling.
    light->SetTimeParameterTo(39, 40);
    EXPECT_FLOAT_EQ(light->gLight().diffuse[1], 0.4f);
    EXPECT_FLOAT_EQ(light->GetTimeParameter(39), 40.0f);
    light->SetTimeParameterTo(26, 12);
    EXPECT_FLOAT_EQ(light->GetTimeParameter(26), 12.0f);
}

TEST(ZTGLLight, SpotCutoffIsHalfTheAngleClampedAndOtherKindsUse180)
{
    struct Case
    {
        int kind;
        float spotAngle;
        float cutoff;
    };
    // The cutoff is half the angle held between 0 and 90: 60 gives 30, 400 would give 200 and is
    // cut to 90, -20 gives 0. Kinds 0 and 1 ignore the angle and use 180, which OpenGL takes as no
    // cone.
    const Case cases[] = {{2, 60, 30}, {2, 180, 90}, {2, 400, 90}, {2, -20, 0}, {0, 60, 180}, {1, 60, 180}};
    CameraLightTestSprite sprite;
    for (const Case& c : cases) {
        const auto light = makeLight(&sprite, Dict{{"kind", c.kind}});
        light->SetTimeParameterTo(ZTGLLight::kSpotAngle, c.spotAngle);
        EXPECT_FLOAT_EQ(light->spotCutoff(), c.cutoff) << c.kind << " " << c.spotAngle;
    }
}

TEST(ZTGLLight, ConeRadiusIsFiniteForEveryAngle)
{
    // At 90 degrees the half angle is 45, whose tangent is 1, so the radius equals the length of
    // 100. At 180 the tangent has no finite value, and the radius is 0 instead.
    EXPECT_NEAR(ZTGLLight::coneRadius(100, 90), 100.0f, 1e-3f);
    for (float angle : {180.0f, 270.0f, 360.0f, 0.0f})
        EXPECT_TRUE(std::isfinite(ZTGLLight::coneRadius(100, angle))) << angle;
    EXPECT_EQ(ZTGLLight::coneRadius(100, 180), 0.0f);
}

TEST(ZTGLLight, MaximumSpotAngleDependsOnTheKind)
{
    CameraLightTestSprite sprite;
    EXPECT_EQ(makeLight(&sprite, Dict{{"kind", 2}})->GetMax(31), 180.0f);
    EXPECT_EQ(makeLight(&sprite, Dict{{"kind", 1}})->GetMax(31), 360.0f);
    EXPECT_EQ(makeLight(&sprite)->GetMax(25), 0.0f);
}

TEST(ZTGLLight, KindOutsideTheThreeKindsIsOneSpotEverywhereAndKeepsItsStoredValue)
{
    CameraLightTestSprite sprite;
    // The smallest int is among the cases so that range checks done by arithmetic on the kind
    // would show.
    for (int stored : {-1, 3, 99, std::numeric_limits<int>::min()}) {
        const auto light = makeLight(&sprite, Dict{{"kind", stored}});
        light->SetTimeParameterTo(ZTGLLight::kSpotAngle, 60);
        // Lit as a spot, so shown, limited and drawn as one: icon, inspector and cone all read the record.
        EXPECT_EQ(light->gLight().kind, ZTGLLight::kSpot) << stored;
        EXPECT_EQ(light->GetTimeParameter(ZTGLLight::kTagKind), float(ZTGLLight::kSpot)) << stored;
        EXPECT_EQ(light->GetMax(ZTGLLight::kSpotAngle), 180.0f) << stored;
        EXPECT_FLOAT_EQ(light->spotCutoff(), 30.0f) << stored;
        EXPECT_FLOAT_EQ(light->sourcePos()[3], 1.0f) << stored;
        // An unchanged document saves the value it was read with.
        EXPECT_EQ(light->GetCastDict().getInt("kind"), stored);
        EXPECT_EQ(light->GetUndoCastDictWithKeys({"kind"}).getInt("kind"), stored);
        light->SetTimeParameterTo(ZTGLLight::kTagKind, ZTGLLight::kPoint);
        EXPECT_EQ(light->GetCastDict().getInt("kind"), ZTGLLight::kPoint);
    }
}

TEST(ZTGLLight, LightObjectsHoldDistinctNumbersAndFreeThemWhenDestroyed)
{
    // Reserves numbers 0 and 1, so lights made from here on must get 2 or more.
    OpenGLLightAllocator::shared().SetStaticLightCount(2);
    CameraLightTestSprite sprite;
    auto a = makeLight(&sprite);
    const auto b = makeLight(&sprite);
    ASSERT_TRUE(a->lightNumber() && b->lightNumber());
    EXPECT_GE(*a->lightNumber(), 2);
    EXPECT_NE(*a->lightNumber(), *b->lightNumber());
    const int freed = *a->lightNumber();
    // The first light has to go before the third is made, since only then is its number free to be
    // handed out again.
    a.reset();
    const auto c = makeLight(&sprite);
    EXPECT_EQ(c->lightNumber(), freed);
    // The allocator outlives this test, so the reservation is taken back for the tests that
    // follow.
    OpenGLLightAllocator::shared().SetStaticLightCount(0);
}

TEST(ZTGLLight, PlacementTakesTheFrameValuesAndAimsTheDirection)
{
    CameraLightTestSprite sprite;
    const auto light = makeLight(&sprite, Dict{{"kind", 2}});
    light->SetCanDraw(true);
    // The light is put at (0, 100, 0) and parameters 28 to 30 aim it at the origin, so the
    // direction points straight down with y at -1. The 50 set for parameter 38 becomes a diffuse
    // red of 0.5.
    sprite.setConstant(25, 0);
    sprite.setConstant(26, 100);
    sprite.setConstant(27, 0);
    for (int p = 28; p <= 30; ++p)
        sprite.setConstant(p, 0);
    sprite.setConstant(31, 60);
    sprite.setConstant(38, 50);
    light->PlaceObjectWithSpriteCodeAndTime(&sprite.mParametersCode(), 3);
    EXPECT_FLOAT_EQ(light->sourcePos()[1], 100.0f);
    EXPECT_FLOAT_EQ(light->gLight().direction[1], -1.0f);
    EXPECT_FLOAT_EQ(light->gLight().diffuse[0], 0.5f);
    EXPECT_FLOAT_EQ(light->spotCutoff(), 30.0f);

    // Switched off in the timeline, the light takes no new values.
    light->SetLigthOnOff(false);
    sprite.setConstant(26, 7);
    light->PlaceObjectWithSpriteCodeAndTime(&sprite.mParametersCode(), 4);
    EXPECT_FLOAT_EQ(light->sourcePos()[1], 100.0f);
}

TEST(ZTGLLight, DictionaryAndUndoSnapshot)
{
    CameraLightTestSprite sprite;
    const auto light = makeLight(&sprite, Dict{{"kind", 2}});
    const Dict dict = light->GetCastDict();
    EXPECT_EQ(dict.getString("className"), "ZTGLLight");
    EXPECT_EQ(dict.getInt("kind"), 2);
    EXPECT_FALSE(dict.contains("eyeSpriteHierarchicalIndex"));

    // The snapshot is taken before the target is linked, so it records that there was none.
    // Restoring it has to drop the link on both sides: the light's target and the light's entry
    // among the target's owners.
    const Dict snapshot = light->GetUndoCastDictWithKeys({"kind", "targetSpriteHierarchicalIndex"});
    CameraLightTestSprite target;
    light->LinkTargetToSprite(&target);
    light->SetTimeParameterTo(ZTGLLight::kTagKind, 0);
    light->SetUndoCastDictWithDict(snapshot);
    EXPECT_EQ(light->gLight().kind, 2);
    EXPECT_EQ(light->mTargetSprite(), nullptr);
    EXPECT_TRUE(target.mOwners().empty());
}

} // namespace
