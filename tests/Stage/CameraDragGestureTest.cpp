/*
 * Drives CameraDragGesture with made-up key, mouse and modifier events and reads back the camera
 * moves it asks for. RecordedMoves stands in for the camera and turns each call into a line of
 * text, so a test compares strings. The gesture takes its first move from the global gPressedKey,
 * which therefore has to be set before the gesture is built. The last test does the same for
 * AnimationScrubGesture, whose results appear in the playback globals.
 */
#include "Stage/CameraDragGesture.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CameraRecord.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Stage/AnimationScrubGesture.h"
#include "Stage/CameraMoves.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace {

// Records every move as text, "orbit 2.5 -1" and the like.
class RecordedMoves : public CameraMoves
{
public:
    // The moves below never change this record, so a test sees only the values it put there
    // itself.
    const CameraRecord& cameraRecord() const override { return record; }
    void CameraAddDistanceMoveTarget(float d, bool moveTarget) override
    {
        log << QString("distance %1%2").arg(d).arg(moveTarget ? " dolly" : "");
    }
    void CameraTranslateXYZ(float x, float y, float z) override
    {
        log << QString("pan %1 %2 %3").arg(x).arg(y).arg(z);
    }
    void CameraRotateEyeXY(float x, float y) override { log << QString("orbit %1 %2").arg(x).arg(y); }
    void CameraRotateTargetXY(float x, float y) override { log << QString("look %1 %2").arg(x).arg(y); }
    void CameraRotateEyeZ(float degrees) override { log << QString("roll %1").arg(degrees); }
    void moveViewportOrigin(float dx, float dy) override { log << QString("viewport %1 %2").arg(dx).arg(dy); }
    void showMovedValues() override { ++shown; }

    CameraRecord record;
    QStringList log;
    // Counts the refreshes of the displayed values, kept out of the log so that the move texts
    // stay short.
    int shown = 0;
};

class CameraDragGestureTest : public ::testing::Test
{
protected:
    // 0xFF stands for no key held. The key is a global, so it is reset on both sides of a test to
    // keep one test's key out of the next.
    void SetUp() override { gPressedKey = 0xFF; }
    void TearDown() override { gPressedKey = 0xFF; }

    CameraDragGesture start(unsigned char key, int camera = 7, bool throughSpriteCamera = false)
    {
        gPressedKey = key;
        return CameraDragGesture(moves, camera, throughSpriteCamera, QPointF(100, 100));
    }

    RecordedMoves moves;
};

} // namespace

TEST_F(CameraDragGestureTest, HeldKeyChoosesTheMoveAndModifiersVaryIt)
{
    struct Case
    {
        unsigned char key;
        Qt::KeyboardModifiers modifiers;
        int camera;
        const char* expected;
    };
    // The mouse goes 8 right and 4 up.
    const Case cases[] = {
        {'1', Qt::NoModifier, 7, "orbit 2 -1"},  {'1', Qt::ShiftModifier, 6, "look 2 -1"},
        {'1', Qt::ControlModifier, 8, "roll 2"}, {'1', Qt::NoModifier, 3, ""},
        {'2', Qt::NoModifier, 0, "distance 16"}, {'2', Qt::ShiftModifier, 7, "distance 16 dolly"},
        {'3', Qt::NoModifier, 4, "pan -8 -4 0"}, {'x', Qt::NoModifier, 7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("key %1 camera %2").arg(QChar(c.key)).arg(c.camera).toStdString());
        // The rows share one recorder, so the moves of the row before are dropped first.
        moves.log.clear();
        CameraDragGesture drag = start(c.key, c.camera);
        // Orbit, look and roll turn a quarter degree per pixel, so 8 across gives 2 and 4
        // vertically gives -1; pan passes the pixels on with their signs turned.
        drag.mouseMoved(QPointF(108, 104), c.modifiers);
        EXPECT_EQ(moves.log.join(", ").toStdString(), c.expected);
    }
}

TEST_F(CameraDragGestureTest, MovesAreRelativeToThePreviousPointAndRollAccumulates)
{
    moves.record.ux = 1; // rolled by 90 degrees at the start
    moves.record.uy = 0;
    CameraDragGesture drag = start('1');
    drag.mouseMoved(QPointF(104, 100), Qt::ControlModifier);
    drag.mouseMoved(QPointF(112, 100), Qt::ControlModifier);
    // Roll is sent as an absolute angle: 90 + 4 / 4 = 91, then 91 + 8 / 4 = 93. As the recorder
    // leaves the record at 90, the gesture has to keep the sum itself.
    EXPECT_EQ(moves.log.join(", "), "roll 91, roll 93");
}

TEST_F(CameraDragGestureTest, OptionSwitchesToDistanceWhileHeld)
{
    CameraDragGesture drag = start('1');
    drag.modifiersChanged(Qt::AltModifier);
    EXPECT_EQ(drag.action(), CameraDragGesture::kDistance);
    drag.modifiersChanged(Qt::NoModifier);
    EXPECT_EQ(drag.action(), CameraDragGesture::kOrbit);
}

TEST_F(CameraDragGestureTest, LeftClickDuringAnOrbitPansUntilItsRelease)
{
    CameraDragGesture drag = start('1');
    drag.leftButtonPressed();
    EXPECT_EQ(drag.action(), CameraDragGesture::kPan);
    // True means the release only ended the pan and the drag goes on.
    EXPECT_TRUE(drag.leftButtonReleased());
    EXPECT_EQ(drag.action(), CameraDragGesture::kOrbit);

    CameraDragGesture distance = start('2');
    distance.leftButtonPressed();
    EXPECT_EQ(distance.action(), CameraDragGesture::kDistance);
    EXPECT_FALSE(distance.leftButtonReleased()) << "any other left release ends the drag";
}

TEST_F(CameraDragGestureTest, AKeyChangesTheMoveOnlyWhenNoneIsHeld)
{
    CameraDragGesture drag = start('1');
    // Ignored because '1' is still held; the same key works below once keyReleased() has cleared
    // it.
    drag.keyPressed('3');
    EXPECT_EQ(drag.action(), CameraDragGesture::kOrbit);
    drag.keyReleased();
    EXPECT_EQ(gPressedKey, 0xFF);
    EXPECT_EQ(drag.action(), CameraDragGesture::kOrbit) << "a release keeps the move";
    drag.keyPressed('3');
    EXPECT_EQ(gPressedKey, '3');
    EXPECT_EQ(drag.action(), CameraDragGesture::kPan);
}

TEST_F(CameraDragGestureTest, CommandPanOnTheSpriteCameraMovesItsViewport)
{
    CameraDragGesture drag = start('3', 8, true);
    // The viewport takes the pixels unscaled and with their signs kept, unlike a pan. Modifiers
    // are read anew at each move, so the next one is an ordinary pan.
    drag.mouseMoved(QPointF(105, 98), Qt::ControlModifier);
    drag.mouseMoved(QPointF(106, 99), Qt::NoModifier);
    EXPECT_EQ(moves.log.join(", "), "viewport 5 -2, pan -1 -1 0");
    EXPECT_EQ(moves.shown, 2);
}

TEST(AnimationScrubGestureTest, OneFramePerPixelWithinTheAnimation)
{
    gEndTime = 100;
    gPlayBackTime = 10;
    gIsPlaying = false;
    {
        AnimationScrubGesture scrub(nullptr, 50.0f);
        // 5.7 pixels count as 5 whole frames, so 10 becomes 15, not 16. The two moves after this
        // one overshoot and are held at 0 and at gEndTime.
        scrub.mouseMoved(55.7f);
        EXPECT_EQ(gPlayBackTime, 15);
        scrub.mouseMoved(20.0f);
        EXPECT_EQ(gPlayBackTime, 0);
        scrub.mouseMoved(400.0f);
        EXPECT_EQ(gPlayBackTime, 100);
    }
    EXPECT_FALSE(gIsPlaying) << "playback resumes only when the scrub paused it";

    gIsPlaying = true;
    {
        // Building the scrub pauses playback, and leaving the block destroys it, which resumes
        // playback.
        AnimationScrubGesture scrub(nullptr, 0.0f);
        EXPECT_FALSE(gIsPlaying);
    }
    EXPECT_TRUE(gIsPlaying);
    // No fixture resets this global, so the test stops playback itself.
    gIsPlaying = false;
}
