/*
 * Checks the arithmetic of the nine view cameras: placing, turning, panning, zooming and storing
 * them. Slots 0 to 5 are the orthographic axis views, 6 is the work camera, 7 the default
 * perspective camera and 8 the slot of the camera sprite. A test typically takes its cameras from
 * camerasOn, moves the current one and reads its CameraRecord, where eye, target and up vector
 * must agree with the angles and the distance.
 */
#include "Stage/ViewCameras.h"
#include "Platform/PropertyList/PropertyListCodec.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

// Reads three floats from the given address, as in &camera.ex. This works only while x, y and z of
// a point lie next to each other in CameraRecord.
void expectPoint(const float* actual, float x, float y, float z, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual[0], x, tolerance);
    EXPECT_NEAR(actual[1], y, tolerance);
    EXPECT_NEAR(actual[2], z, tolerance);
}

// Cameras made for a 640 x 480 view, `index` current.
ViewCameras camerasOn(int index)
{
    ViewCameras cameras;
    cameras.InitCameras(640, 480);
    // InitCameras makes slot 8 current, so the wanted view has to be set after it.
    cameras.CameraSetView(index);
    return cameras;
}

} // namespace

// The work camera, 6, stands at 45 degrees both ways: its height is 928 · sin 45° = 656.2, and x
// and z are 928 · cos 45° · sin 45° = 464.
TEST(ViewCamerasTest, DefaultsPlaceEveryCamera928FromTheOrigin)
{
    struct Case
    {
        int index;
        float ex, ey, ez;
        bool orthographic;
        float zoom;
    };
    const Case cases[] = {
        {0, 0, 0, 928, true, 0.12f},     {1, 0, 0, -928, true, 0.12f}, {2, -928, 0, 0, true, 0.12f},
        {3, 928, 0, 0, true, 0.12f},     {4, 0, 928, 0, true, 0.12f},  {5, 0, -928, 0, true, 0.12f},
        {6, 464, 656.2f, 464, false, 1}, {7, 0, 0, 928, false, 1},     {8, 0, 0, 928, false, 1},
    };
    ViewCameras cameras;
    cameras.InitCameras(640, 480);
    EXPECT_EQ(cameras.mCurrentCamera(), 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const CameraRecord& camera = cameras.record(c.index);
        expectPoint(&camera.ex, c.ex, c.ey, c.ez, 0.1f);
        expectPoint(&camera.tx, 0, 0, 0);
        EXPECT_EQ(camera.ho != 0, c.orthographic);
        EXPECT_FLOAT_EQ(camera.zo, c.zoom);
        EXPECT_FLOAT_EQ(camera.di, 928);
        EXPECT_FLOAT_EQ(camera.fo, 45);
        EXPECT_EQ(camera.sp, c.index == 8 ? 1 : 0);
    }
    expectPoint(&cameras.record(4).ux, 0, 0, -1);
    EXPECT_EQ(cameras.record(7).wi, 640);
    EXPECT_EQ(cameras.record(7).he, 480);
}

TEST(ViewCamerasTest, ResetOnTheSpriteCameraSlotResetsCamera7AndStaysOnTheSlot)
{
    ViewCameras cameras = camerasOn(7);
    // Turns the eye off the z axis, so that a reset which missed camera 7 would show.
    cameras.CameraRotateEyeXY(30, 10);
    cameras.CameraSetView(8);
    cameras.ResetCurrentCamera(800, 600);
    EXPECT_EQ(cameras.mCurrentCamera(), 8);
    expectPoint(&cameras.record(7).ex, 0, 0, 928, 0.1f);
    EXPECT_EQ(cameras.record(7).wi, 800);
}

TEST(ViewCamerasTest, DistanceAndZoomSteps)
{
    struct Case
    {
        const char* name;
        int camera;
        float startDistance;
        float d;
        float expectedDistance;
    };
    // Orthographic: the zoom takes d / 500 of half of itself. Perspective: the step is relative to the
    // distance (d at 928), raw at distance 0, and never leaves a distance of 0 or less.
    const Case perspective[] = {
        {"at 928", 7, 928, 100, 1028},
        {"at 1856 a wheel step of 25", 7, 1856, 25, 1906},
        {"at 0 the raw amount", 7, 0, 40, 40},
        {"never 0", 7, 928, -928, 0.0001f},
        {"never negative", 7, 100, -5000, 0.0001f},
    };
    for (const Case& c : perspective) {
        SCOPED_TRACE(c.name);
        ViewCameras cameras = camerasOn(c.camera);
        // Only the distance changes here; the eye still stands at 928, and the step has to place
        // it anew. At 1856 a step of 25 counts double, 25 · 1856 / 928 = 50, which gives 1906.
        cameras.current().di = c.startDistance;
        cameras.CameraAddDistanceMoveTarget(c.d, false);
        EXPECT_FLOAT_EQ(cameras.CameraGetDistance(), c.expectedDistance);
        const CameraRecord& camera = cameras.current();
        expectPoint(&camera.ex, 0, 0, c.expectedDistance, 1e-2f);
    }

    ViewCameras front = camerasOn(0);
    front.CameraAddDistanceMoveTarget(100, false);
    // Half of 0.12 is 0.06, and 100 / 500 of that is 0.012, which leaves 0.108. By the same rule
    // 1000 would take the whole zoom and 5000 even more, but it must stay above 0 because pans
    // divide by it.
    EXPECT_NEAR(front.CameraGetZoom(), 0.108f, 1e-6f);
    front.CameraAddDistanceMoveTarget(1000, false);
    EXPECT_GT(front.CameraGetZoom(), 0.0f);
    front.CameraAddDistanceMoveTarget(5000, false);
    EXPECT_GT(front.CameraGetZoom(), 0.0f);
    EXPECT_FLOAT_EQ(front.CameraGetDistance(), 928) << "an orthographic step leaves the distance";
}

TEST(ViewCamerasTest, DollyMovesEyeAndTargetTogether)
{
    ViewCameras cameras = camerasOn(7);
    // With true the step goes into the target instead of the distance, so both points slide 100
    // along the view direction.
    cameras.CameraAddDistanceMoveTarget(-100, true);
    const CameraRecord& camera = cameras.current();
    expectPoint(&camera.tx, 0, 0, -100);
    expectPoint(&camera.ex, 0, 0, 828);
    EXPECT_FLOAT_EQ(camera.di, 928);
}

TEST(ViewCamerasTest, OrbitKeepsTheElevationWithinHalfACircle)
{
    ViewCameras cameras = camerasOn(6);
    // Both angles start at 45 degrees. The elevation, 215 after the turn, wraps to -145, which
    // leaves the eye where it is because sine and cosine repeat every full turn.
    cameras.CameraRotateEyeXY(400, 170);
    const CameraRecord& camera = cameras.current();
    EXPECT_NEAR(camera.th, (45 + 400) * CameraRecord::kDegreesToRadians, 1e-5f) << "th is not wrapped";
    EXPECT_NEAR(camera.ph, (45 + 170 - 360) * CameraRecord::kDegreesToRadians, 1e-5f);
    EXPECT_GE(camera.ph, -kPi);
    EXPECT_LE(camera.ph, kPi);
    float direction[3];
    camera.direction(direction);
    expectPoint(&camera.ex, 928 * direction[0], 928 * direction[1], 928 * direction[2]);
    expectPoint(&camera.tx, 0, 0, 0);
    expectPoint(&camera.ux, 0, 1, 0);
}

TEST(ViewCamerasTest, LookAroundKeepsTheEyeAndFlipsTheUpAnglePastAPole)
{
    ViewCameras cameras = camerasOn(7);
    // Looking around subtracts the angle, so -100 takes ph from 0 to 100 degrees. That is past the
    // pole at 90, and wh becomes half a turn.
    cameras.CameraRotateTargetXY(0, -100);
    const CameraRecord& camera = cameras.current();
    expectPoint(&camera.ex, 0, 0, 928);
    EXPECT_NEAR(camera.ph, 100 * CameraRecord::kDegreesToRadians, 1e-5f);
    EXPECT_NEAR(camera.wh, kPi, 1e-5f);
    float direction[3];
    camera.direction(direction);
    expectPoint(&camera.tx, -928 * direction[0], -928 * direction[1], 928 - 928 * direction[2]);
}

TEST(ViewCamerasTest, RollSetsTheUpVector)
{
    ViewCameras cameras = camerasOn(7);
    cameras.CameraRotateEyeZ(90);
    expectPoint(&cameras.current().ux, 1, 0, 0);
    // The roll is set, not added: -30 gives (sin -30°, cos -30°) = (-0.5, 0.866), whereas a sum of
    // 60 degrees would give (0.866, 0.5).
    cameras.CameraRotateEyeZ(-30);
    expectPoint(&cameras.current().ux, -0.5f, 0.8660254f, 0);
}

TEST(ViewCamerasTest, PansInWorldUnitsOfTheView)
{
    struct Case
    {
        const char* name;
        int camera;
        float x, y;
        float tx, ty, tz;
    };
    // Orthographic views move by pixels / zoom (0.12); the top and bottom views move in x and z.
    // The perspective default camera at 928 with a lens of 45 in a view 480 high: one pixel is
    // 928 · 2 tan(22.5°) / 480 = 1.6016 units.
    const float perPixel = 928.0f * 2.0f * std::tan(22.5f * CameraRecord::kDegreesToRadians) / 480.0f;
    // The right view looks along -x, so its screen right is -z. The bottom view sees x mirrored
    // against the top view.
    const Case cases[] = {
        {"front", 0, 12, 6, 100, 50, 0},
        {"right", 3, 12, 0, 0, 0, -100},
        {"top", 4, 12, 6, 100, 0, -50},
        {"bottom", 5, 12, 6, -100, 0, -50},
        {"default perspective", 7, 10, 0, 10 * perPixel, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewCameras cameras = camerasOn(c.camera);
        // This must be a copy, since the pan changes the record in place.
        const CameraRecord before = cameras.current();
        cameras.CameraTranslateXYZ(c.x, c.y, 0, 480);
        const CameraRecord& camera = cameras.current();
        expectPoint(&camera.tx, c.tx, c.ty, c.tz, 1e-2f);
        expectPoint(&camera.ex, before.ex + c.tx, before.ey + c.ty, before.ez + c.tz, 1e-2f);
    }
}

TEST(ViewCamerasTest, APanInAViewWithoutHeightMovesNothing)
{
    ViewCameras cameras = camerasOn(7);
    // The perspective scale divides by the view height, so 0 would put an infinite or undefined
    // number into the eye.
    cameras.CameraTranslateXYZ(10, 10, 0, 0);
    expectPoint(&cameras.current().tx, 0, 0, 0);
    EXPECT_TRUE(std::isfinite(cameras.current().ex));
}

TEST(ViewCamerasTest, OnlyTheWorkCameraTogglesOrthographic)
{
    ViewCameras cameras = camerasOn(7);
    cameras.CameraToggleOrthogonal();
    EXPECT_FALSE(cameras.CameraGetHorto());
    cameras.CameraSetView(6);
    cameras.CameraToggleOrthogonal();
    EXPECT_TRUE(cameras.CameraGetHorto());
}

TEST(ViewCamerasTest, TimeParametersAnswerEyeAndTarget)
{
    ViewCameras cameras = camerasOn(7);
    cameras.current().tx = 5;
    EXPECT_FLOAT_EQ(cameras.GetTimeParameter(19), 928);
    EXPECT_FLOAT_EQ(cameras.GetTimeParameter(20), 5);
    // 16 and 23 lie just outside the eye and target tags and answer 0.
    EXPECT_FLOAT_EQ(cameras.GetTimeParameter(16), 0);
    EXPECT_FLOAT_EQ(cameras.GetTimeParameter(23), 0);
}

TEST(ViewCamerasTest, DocumentCamerasRoundTripThroughAPropertyList)
{
    ViewCameras original = camerasOn(6);
    original.CameraRotateEyeXY(20, -5);
    original.CameraTranslateXYZ(30, 40, 0, 480);
    original.CameraToggleOrthogonal();
    // A missing de reads as 1, so storing 0 proves that the key is written and that 0 is not taken
    // for missing.
    original.record(7).de = 0;
    const ValueArray stored = original.CameraGetArray();
    ASSERT_EQ(stored.size(), 8u);
    const Value reread =
        PropertyListCodec::fromData(PropertyListCodec::toXml(Value(stored)), nullptr).value();

    ViewCameras restored;
    restored.CameraSetArray(reread.array());
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ViewCameras::cameraDict(restored.record(i)), ViewCameras::cameraDict(original.record(i)));
    }
}

TEST(ViewCamerasTest, DocumentCamerasReadMissingNumbersAsZeroAndAtMostEightEntries)
{
    ViewCameras cameras = camerasOn(8);
    ValueArray stored(9, Dict{{"ex", 1}, {"ho", 1}});
    // Had this ninth entry been read, its missing ez would have turned the 928 of slot 8 into 0.
    stored[8] = Dict{{"ex", 99}};
    cameras.CameraSetArray(stored);
    const CameraRecord& camera = cameras.record(6);
    EXPECT_FLOAT_EQ(camera.ex, 1);
    EXPECT_FLOAT_EQ(camera.ez, 0);
    EXPECT_FLOAT_EQ(camera.uy, 0);
    EXPECT_EQ(camera.de, 1);
    EXPECT_FLOAT_EQ(camera.fo, 45);
    EXPECT_EQ(camera.ho, 1);
    EXPECT_FLOAT_EQ(cameras.record(8).ez, 928) << "the sprite-camera slot is never stored";

    // The first list set ez of camera 1 to 0. Only from fresh defaults can -928 show that a short
    // list leaves it alone.
    cameras.InitCameras(640, 480);
    cameras.CameraSetArray({Dict{{"ex", 7}}});
    EXPECT_FLOAT_EQ(cameras.record(0).ex, 7);
    EXPECT_FLOAT_EQ(cameras.record(1).ez, -928) << "a short array leaves the other cameras";
}

TEST(ViewCamerasTest, ViewSettingsRoundTripAndKeepWhatIsMissing)
{
    ViewCameras original = camerasOn(2);
    original.record(6).ho = 1;
    original.record(2).tx = 12;
    Dict settings;
    original.writeViewSettings(settings);
    EXPECT_EQ(settings.getInt("mCurrentCamera"), 2);
    EXPECT_EQ(settings.getArray("cameras").size(), 8u);

    ViewCameras restored = camerasOn(8);
    restored.readViewSettings(settings);
    EXPECT_EQ(restored.mCurrentCamera(), 2);
    EXPECT_FLOAT_EQ(restored.record(2).tx, 12);
    EXPECT_EQ(restored.record(6).ho, 1);

    // Unlike CameraSetArray, this read merges. The ho of 0 is refused for an axis view, while ty
    // from the same entry is taken.
    restored.readViewSettings(Dict{{"cameras", ValueArray{Dict{{"ho", 0}, {"ty", 3}}}}});
    EXPECT_EQ(restored.record(0).ho, 1) << "the six axis views stay orthographic";
    EXPECT_FLOAT_EQ(restored.record(0).ty, 3);
    EXPECT_FLOAT_EQ(restored.record(0).ez, 928) << "missing keys keep the old values";
    EXPECT_EQ(restored.mCurrentCamera(), 2);
}

TEST(ViewCamerasTest, AStoredCurrentCameraOutsideTheNineIsRefused)
{
    // 9 is the first index past the end, and 9.5 would be cut to that same 9. Starting on camera 4
    // also exposes a fallback to 0 or 8.
    for (const Value& stored : {Value(9), Value(-1), Value(1000000), Value(9.5), Value("12")}) {
        ViewCameras cameras = camerasOn(4);
        cameras.readViewSettings(Dict{{"mCurrentCamera", stored}});
        EXPECT_EQ(cameras.mCurrentCamera(), 4);
    }
}
