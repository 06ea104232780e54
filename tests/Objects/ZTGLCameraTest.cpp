/*
 * Checks the camera's arithmetic and bookkeeping without an OpenGL context: eye, target and
 * distance, orbiting, zoom, viewport conversion, dictionaries, sprite links and undo. Most tests
 * make a camera on the fixture's sprite, change it through its setters or movement calls, and read
 * the resulting CameraRecord. The sprite also logs the values written back into it, which shows
 * whether a change reached the animation or stayed in the camera. Stage size, view size and
 * playback time are globals, so a test sets those it depends on before the call that reads them.
 */
#include "Objects/ZTGLCamera.h"
#include "CameraLightTestSprite.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/ObjectServices.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class ZTGLCameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gCurrDocStageSize = QSizeF(1024, 768);
        // All zero, so eye and target coincide at the origin: a camera made without "newObject"
        // starts at distance 0.
        for (int p : {17, 18, 19, 20, 21, 22, 24, 68})
            sprite.setConstant(p, 0.0f);
        sprite.setConstant(23, 45.0f);
    }

    // The default dictionary marks a new object, which starts at distance 928. Passing Dict{}
    // instead takes the position from the sprite's values.
    std::unique_ptr<ZTGLCamera> makeCamera(Dict dict = Dict{{"newObject", true}})
    {
        auto camera = std::make_unique<ZTGLCamera>();
        EXPECT_TRUE(camera->initWithSpriteCastDict(&sprite, dict));
        sprite.mCast = camera.get();
        return camera;
    }

    CameraLightTestSprite sprite;
};

TEST_F(ZTGLCameraTest, ANewCameraLooksAtTheOriginFrom928WithoutWritingIntoItsSprite)
{
    const auto camera = makeCamera();
    const CameraRecord& r = camera->mCameraRecord();
    EXPECT_NEAR(r.ex, 0.0f, 1e-3f);
    EXPECT_NEAR(r.ey, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(r.ez, 928.0f);
    EXPECT_FLOAT_EQ(r.th, kPi / 2);
    EXPECT_FLOAT_EQ(r.di, 928.0f);
    EXPECT_EQ(r.sp, 1);
    // Creating a camera must not alter the animation. The starting position sits in the camera's
    // own time parameters, where index 19 is the eye's z.
    EXPECT_TRUE(sprite.writes.empty());
    EXPECT_TRUE(camera->mEndEditing());
    EXPECT_FLOAT_EQ(camera->timeParameters()[19], 928.0f);
    // The viewport covers the stage.
    EXPECT_EQ(r.wi, 1024);
    EXPECT_EQ(r.he, 768);
}

TEST_F(ZTGLCameraTest, CameraNumbersCountUpForTheWholeRun)
{
    const auto first = makeCamera();
    const auto second = makeCamera();
    // The counter runs on across tests, so only the difference between two numbers can be checked,
    // not their values.
    EXPECT_EQ(second->mCameraObjectID(), first->mCameraObjectID() + 1);
}

TEST_F(ZTGLCameraTest, DistanceNeverFallsToZeroOrBelow)
{
    const auto camera = makeCamera();
    // 928 - 929 would put the eye behind the target at -1. The distance stops at 0.0001 instead,
    // which keeps a direction from target to eye.
    camera->CameraAddDistanceMoveTarget(-929, false);
    EXPECT_FLOAT_EQ(camera->mCameraRecord().di, 0.0001f);
    // The eye is written back into the sprite (17, 18, 19 in that order).
    ASSERT_EQ(sprite.writes.size(), 3u);
    EXPECT_EQ(sprite.writes[0].first, 17);
    EXPECT_EQ(sprite.writes[2].first, 19);
    EXPECT_NEAR(sprite.writes[2].second, 0.0001f, 1e-6f);

    // Setting the distance outright obeys the same lower limit as moving by a delta.
    camera->SetTimeParameterTo(ZTGLCamera::kTagDistance, 0.0f);
    EXPECT_FLOAT_EQ(camera->mCameraRecord().di, 0.0001f);
}

TEST_F(ZTGLCameraTest, AtDistanceZeroADeltaMovesTheEyeByTheDeltaItself)
{
    const auto camera = makeCamera(Dict{});
    // Eye and target coincide here, so scaling their offset by new over old distance would divide
    // by zero. The delta itself has to become the distance, whatever the direction.
    camera->CameraAddDistanceMoveTarget(5, false);
    const CameraRecord& r = camera->mCameraRecord();
    EXPECT_FLOAT_EQ(std::hypot(r.ex - r.tx, r.ey - r.ty, r.ez - r.tz), 5.0f);
}

TEST_F(ZTGLCameraTest, OrthographicZoomHalvesAndNeverReachesZero)
{
    auto camera = makeCamera(Dict{{"ortho", true}});
    camera->CameraAddDistanceMoveTarget(500, false);
    EXPECT_FLOAT_EQ(camera->mCameraRecord().zo, 0.5f);
    // A large step stops at the minimum instead of passing through zero, where the projection
    // would have to divide by it.
    camera->CameraAddDistanceMoveTarget(1500, false);
    EXPECT_FLOAT_EQ(camera->mCameraRecord().zo, CameraRecord::kMinimumZoom);
    // From the minimum the zoom can grow again: the minimum is not absorbing.
    camera->CameraAddDistanceMoveTarget(-500, false);
    EXPECT_GT(camera->mCameraRecord().zo, CameraRecord::kMinimumZoom);
    // In orthographic mode the zoom changes and the eye stays put, so nothing is written into the
    // sprite, and the distance parameter reports the zoom.
    EXPECT_TRUE(sprite.writes.empty());
    EXPECT_FLOAT_EQ(camera->GetTimeParameter(ZTGLCamera::kTagDistance), camera->mCameraRecord().zo);
}

TEST_F(ZTGLCameraTest, OrbitsOverThePoleTurnTheUpVector)
{
    struct Case
    {
        float y;
        float expectedPhDegrees;
        float expectedWh;
    };
    // Beyond 90 degrees the camera is past the pole and upside down, so wh becomes pi and the up
    // vector's y cos(pi) = -1. Angles wrap into the half turns around 0: 200 - 360 = -160.
    const Case cases[] = {{100, 100, kPi}, {200, -160, kPi}};
    for (const Case& c : cases) {
        const auto camera = makeCamera(Dict{});
        camera->CameraRotateEyeXY(0, c.y);
        const CameraRecord& r = camera->mCameraRecord();
        EXPECT_NEAR(r.ph, c.expectedPhDegrees * CameraRecord::kDegreesToRadians, 1e-5f) << c.y;
        EXPECT_NEAR(r.wh, c.expectedWh, 1e-5f) << c.y;
        EXPECT_NEAR(r.uy, std::cos(c.expectedWh), 1e-5f) << c.y;
    }
    // Returning over the pole must undo the flip as well as the angle; otherwise the picture would
    // stay upside down at ph 0.
    const auto camera = makeCamera(Dict{});
    camera->CameraRotateEyeXY(0, 100);
    camera->CameraRotateEyeXY(0, -100);
    EXPECT_NEAR(camera->mCameraRecord().ph, 0.0f, 1e-5f);
    EXPECT_NEAR(camera->mCameraRecord().wh, 0.0f, 1e-5f);
}

TEST_F(ZTGLCameraTest, ViewportSettingsAreTruncatedAndKeptAsStageFractions)
{
    const auto camera = makeCamera();
    // The fraction is cut off, not rounded: 511.9 becomes 511.
    camera->SetTimeParameterTo(ZTGLCamera::kTagWidth, 511.9f);
    EXPECT_EQ(camera->mCameraRecord().wi, 511);
    // The view is twice as wide as the stage: 511 / 1024 * 2048 = 1022. The height maps one to
    // one.
    gViewportWidth = 2048;
    gViewportHeight = 768;
    int ox, oy, wi, he;
    camera->GetViewPortOyWiHe(&ox, &oy, &wi, &he);
    EXPECT_EQ(wi, 1022);
    EXPECT_EQ(he, 768);
}

// Values typed or read beyond the int range are held at its ends, and the viewport of the view being drawn
// at bounded pixels, instead of truncations that are undefined.
TEST_F(ZTGLCameraTest, ViewportValuesBeyondTheIntRangeAreBounded)
{
    const auto camera = makeCamera();
    camera->SetTimeParameterTo(ZTGLCamera::kTagOriginX, -1e30f);
    camera->SetTimeParameterTo(ZTGLCamera::kTagWidth, 1e30f);
    // 3e9 lies just above the largest int, 2147483647, so this covers values near the limit as
    // well as the extreme 1e30.
    camera->SetTimeParameterTo(ZTGLCamera::kTagHeight, 3e9f);
    EXPECT_EQ(camera->mCameraRecord().ox, std::numeric_limits<int>::min());
    EXPECT_EQ(camera->mCameraRecord().wi, std::numeric_limits<int>::max());
    EXPECT_EQ(camera->mCameraRecord().he, std::numeric_limits<int>::max());
    gCurrDocStageSize = QSizeF(1, 1);
    // Over a stage one unit wide, 2e9 is also the ratio; times 4096 pixels that is about 8.2e12,
    // held at 100000000. The width is set again so that it is taken against the new stage size.
    camera->SetTimeParameterTo(ZTGLCamera::kTagWidth, 2e9f);
    gViewportWidth = 4096;
    gViewportHeight = 4096;
    int ox, oy, wi, he;
    camera->GetViewPortOyWiHe(&ox, &oy, &wi, &he);
    EXPECT_EQ(wi, 100000000);
    EXPECT_GT(he, 0);
    EXPECT_LT(ox, 0);
}

TEST_F(ZTGLCameraTest, AStageOfSizeZeroGivesNoFractionInsteadOfInfinity)
{
    // Set before the camera is made, because its default viewport is taken from the stage and
    // would otherwise be divided by zero.
    gCurrDocStageSize = QSizeF(0, 0);
    const auto camera = makeCamera();
    gViewportWidth = 100;
    gViewportHeight = 100;
    int ox, oy, wi, he;
    camera->GetViewPortOyWiHe(&ox, &oy, &wi, &he);
    EXPECT_EQ(wi, 0);
    EXPECT_EQ(he, 0);
}

TEST_F(ZTGLCameraTest, PanIgnoresZAndMovesEyeAndTargetTogether)
{
    gMainStageViewHeight = 768;
    const auto a = makeCamera();
    const auto b = makeCamera();
    a->CameraTranslateXYZ(10, 20, 0);
    b->CameraTranslateXYZ(10, 20, 999);
    EXPECT_FLOAT_EQ(a->mCameraRecord().tx, b->mCameraRecord().tx);
    EXPECT_FLOAT_EQ(a->mCameraRecord().ty, b->mCameraRecord().ty);
    // Without this check a pan that did nothing would pass the comparisons above. The distance
    // stays 928 because eye and target shift by the same amount.
    EXPECT_NE(a->mCameraRecord().tx, 0.0f);
    EXPECT_FLOAT_EQ(a->mCameraRecord().di, 928.0f);
}

TEST_F(ZTGLCameraTest, ValuesComeFromTheCurvesOnlyInsideTheSprite)
{
    const auto camera = makeCamera(Dict{});
    // The eye at (3, 4, 0) with the target at the origin gives distance 5, and a roll of 90
    // degrees turns the up vector onto the x axis.
    sprite.setConstant(17, 3);
    sprite.setConstant(18, 4);
    sprite.setConstant(68, 90);
    gPlayBackTime = 50;
    ASSERT_TRUE(camera->updateValuesFromCurves());
    EXPECT_FLOAT_EQ(camera->mCameraRecord().di, 5.0f);
    EXPECT_NEAR(camera->mCameraRecord().ux, 1.0f, 1e-6f);
    // Time 101 lies past the sprite. The update then reports failure and the distance query
    // answers 0, not the 5 found before.
    gPlayBackTime = 101;
    EXPECT_FALSE(camera->updateValuesFromCurves());
    EXPECT_FLOAT_EQ(camera->GetTimeParameter(ZTGLCamera::kTagDistance), 0.0f);
    // The playback time is global, so it is put back for later tests.
    gPlayBackTime = 0;
}

TEST_F(ZTGLCameraTest, TheDistanceQueryStoresTheEyeAndTargetItMeasured)
{
    const auto camera = makeCamera(Dict{});
    sprite.setConstant(17, 3);
    sprite.setConstant(18, 4);
    sprite.setConstant(21, 1);
    gPlayBackTime = 50;
    // From (3, 4, 0) to (0, 1, 0) the differences are 3 and 3, so the distance is the root of 18,
    // about 4.24.
    EXPECT_FLOAT_EQ(camera->GetTimeParameter(ZTGLCamera::kTagDistance), std::sqrt(9.0f + 9.0f));
    // The query has a side effect: it refreshes the record from the curves, so the record matches
    // the distance just returned.
    const CameraRecord& record = camera->mCameraRecord();
    EXPECT_EQ((std::array<float, 6>{record.ex, record.ey, record.ez, record.tx, record.ty, record.tz}),
              (std::array<float, 6>{3, 4, 0, 0, 1, 0}));
    gPlayBackTime = 0;
}

// A script that counts the frames it is placed at.
class CountingScript : public ZTGLObject
{
public:
    void PlaceObjectWithSpriteCodeAndTime(const SpriteValueTables*, int) override { ++placements; }
    int placements = 0;
};

class ScriptMakingServices : public ObjectServices
{
public:
    std::unique_ptr<ZTGLObject> NewSubScript(int, ObjectSprite*) override
    {
        auto script = std::make_unique<CountingScript>();
        // The pointer is noted before ownership passes to the caller. It only observes and is
        // valid as long as the new owner keeps the script.
        made = script.get();
        return script;
    }
    CountingScript* made = nullptr;
};

TEST_F(ZTGLCameraTest, AViewportWithoutAreaStillRunsTheAttachedScript)
{
    ScriptMakingServices services;
    ObjectServices::install(&services);
    const auto camera = makeCamera(Dict{});
    // Setting the event makes the camera ask the installed services for its script, so they must
    // be in place before this call.
    camera->SetEvent(0);
    // Uninstalled before the assertion that follows, so that even an early return cannot leave the
    // global pointing at this local object.
    ObjectServices::install(nullptr);
    ASSERT_NE(services.made, nullptr);
    sprite.setConstant(24, 100);
    camera->SetCanDraw(true);
    // A width of 0 means there is nothing to project, yet the attached script still has to see the
    // frame.
    camera->SetTimeParameterTo(ZTGLCamera::kTagWidth, 0);
    camera->PlaceObjectWithSpriteCodeAndTime(&sprite.mParametersCode(), 10);
    EXPECT_EQ(services.made->placements, 1);
}

TEST_F(ZTGLCameraTest, DictionaryKeepsSettingsAndZoom)
{
    const auto camera = makeCamera(Dict{{"ortho", true},
                                        {"depth", false},
                                        {"clearDepthBuffer", true},
                                        {"originX", 10},
                                        {"width", 300},
                                        {"border", 4.5},
                                        {"borderColorStr", "{{1, 0}, {0, 1}}"}});
    camera->CameraAddDistanceMoveTarget(500, false);
    const Dict dict = camera->GetCastDict();
    EXPECT_EQ(dict.getString("className"), "ZTGLCamera");
    EXPECT_TRUE(dict.getBool("ortho"));
    EXPECT_FALSE(dict.getBool("depth"));
    EXPECT_EQ(dict.getInt("originX"), 10);
    EXPECT_EQ(dict.getInt("width"), 300);
    // An empty link is left out of the saved dictionary altogether; the undo snapshot below treats
    // it differently.
    EXPECT_FALSE(dict.contains("eyeSpriteHierarchicalIndex"));

    const auto reopened = makeCamera(dict);
    // Saving, reopening and saving again must give the same dictionary, so no setting drifts or
    // gets lost on the way.
    EXPECT_EQ(reopened->GetCastDict(), dict);
    EXPECT_FLOAT_EQ(reopened->mCameraRecord().zo, 0.5f);
    EXPECT_FLOAT_EQ(reopened->GetTimeParameter(ZTGLCamera::kTagDistance), 0.5f);
    // The nested pairs are read in sequence as red 1, green 0, blue 0, alpha 1.
    EXPECT_EQ(reopened->GetBorderColor(), (RGBAColor{1, 0, 0, 1}));
}

// A camera that never zoomed writes the dictionary it always wrote, and one written before zooms were kept
// opens at zoom 1.
TEST_F(ZTGLCameraTest, ZoomOfOneAddsNothingToTheDictionary)
{
    const auto camera = makeCamera(Dict{{"ortho", true}});
    Dict dict = camera->GetCastDict();
    EXPECT_FALSE(dict.contains("orthoZoom"));
    // In orthographic mode the distance parameter sets the zoom. 2.5 is exact in both float and
    // double, so it can be compared without a tolerance.
    camera->SetTimeParameterTo(ZTGLCamera::kTagDistance, 2.5f);
    EXPECT_EQ(camera->GetCastDict().getReal("orthoZoom"), 2.5);
    // Back at 1 the key disappears again, so the dictionary depends on the current zoom and not on
    // whether it was ever changed.
    camera->SetTimeParameterTo(ZTGLCamera::kTagDistance, 1.0f);
    EXPECT_EQ(camera->GetCastDict(), dict);
    EXPECT_FLOAT_EQ(makeCamera(dict)->mCameraRecord().zo, 1.0f);
}

// A stored zoom is read within what the projection takes; a damaged one leaves the zoom at 1.
TEST_F(ZTGLCameraTest, StoredZoomIsBounded)
{
    struct Case
    {
        const char* what;
        Value stored;
        float expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Finite values that are too small or too large move to the nearest limit, so 1e300 becomes
    // the maximum. Infinity, though larger still, counts as damaged like NaN, negative numbers and
    // text, and gives 1.
    const Case cases[] = {
        {"a zoom in", Value(2.5), 2.5f},
        {"a zoom out", Value(0.125), 0.125f},
        {"a whole number", Value(3), 3.0f},
        {"zero, which the projection divides by", Value(0.0), CameraRecord::kMinimumZoom},
        {"beyond the float range", Value(1e300), CameraRecord::kMaximumZoom},
        {"negative", Value(-2.0), 1.0f},
        {"not a number", Value(nan), 1.0f},
        {"infinite", Value(infinity), 1.0f},
        {"a word", Value("much"), 1.0f},
    };
    for (const Case& c : cases) {
        const auto camera = makeCamera(Dict{{"ortho", true}, {"orthoZoom", c.stored}});
        EXPECT_EQ(camera->mCameraRecord().zo, c.expected) << c.what;
    }
}

TEST_F(ZTGLCameraTest, RemovingTheEyeSpriteDropsOnlyTheEyeLink_RemovingItsOwnSpriteDropsBoth)
{
    const auto camera = makeCamera();
    CameraLightTestSprite eye, target;
    camera->LinkEyeToSprite(&eye);
    camera->LinkTargetToSprite(&target);
    // A link is recorded on both sides: the camera points to the sprite, and the sprite lists its
    // owner. Removing it has to clear both.
    EXPECT_EQ(eye.mOwners().size(), 1u);
    camera->RemoveAllLinksToMe(&eye);
    EXPECT_EQ(camera->mEyeSprite(), nullptr);
    EXPECT_EQ(camera->mTargetSprite(), &target);
    EXPECT_TRUE(eye.mOwners().empty());
    // Linked again so that both links exist when the camera's own sprite goes away, which must
    // drop the two together.
    camera->LinkEyeToSprite(&eye);
    camera->RemoveAllLinksToMe(&sprite);
    EXPECT_EQ(camera->mEyeSprite(), nullptr);
    EXPECT_EQ(camera->mTargetSprite(), nullptr);
}

TEST_F(ZTGLCameraTest, UndoSnapshotOfAnEmptyLinkIsNullSoRestoringUnlinks)
{
    const auto camera = makeCamera();
    // Asked for by key, the empty link appears as an explicit null. Leaving the key out would not
    // tell the restore that there had been no link.
    const Dict snapshot = camera->GetUndoCastDictWithKeys({"eyeSpriteHierarchicalIndex", "width"});
    EXPECT_TRUE(snapshot.value("eyeSpriteHierarchicalIndex").isNull());
    CameraLightTestSprite eye;
    camera->LinkEyeToSprite(&eye);
    camera->SetTimeParameterTo(ZTGLCamera::kTagWidth, 10);
    // Restoring undoes both changes made since the snapshot: the link goes away and the width
    // returns from 10 to the stage's 1024.
    camera->SetUndoCastDictWithDict(snapshot);
    EXPECT_EQ(camera->mEyeSprite(), nullptr);
    EXPECT_EQ(camera->mCameraRecord().wi, 1024);
}

TEST_F(ZTGLCameraTest, FlagsAndAcceptedParameters)
{
    CastParameterFlags flags;
    ZTGLCamera::GetCastParameterFlags(flags);
    const auto camera = makeCamera();
    // The static flags and the instance's own answer must agree at each index. The accepted ones
    // are 17 to 24 and, set apart from them, 68.
    for (int i = 0; i < 76; ++i) {
        const bool camParameter = (i >= 17 && i <= 24) || i == 68;
        EXPECT_EQ(flags[i], camParameter ? 1 : 0) << i;
        EXPECT_EQ(camera->AcceptsValuesOnPos(i), camParameter) << i;
    }
}

} // namespace
