/*
 * Drives the dragging of camera and light icons on the stage without a window, from the first
 * pointer position through moves and keys to the release. A simple function replaces the
 * projection maths, so pointer pixels turn directly into sprite parameters. The recording services
 * count the sprites memorized when a drag starts and keep the action name registered when it ends.
 * The services must be installed before a drag is constructed, because construction already
 * memorizes.
 */
#include "Objects/StageIconDrag.h"
#include "CameraLightTestSprite.h"
#include "Objects/CameraLightServices.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/ZTGLCamera.h"
#include "Objects/ZTGLLight.h"

#include <gtest/gtest.h>

namespace {

// Only counts and names are recorded, so these tests see the order and labels of undo calls but
// restore nothing.
class RecordingServices : public CameraLightServices
{
public:
    void MemorizeValuesForUndoWithSprites(const std::vector<ObjectSprite*>& sprites) override
    {
        memorized += static_cast<int>(sprites.size());
    }
    void RegisterUndoSpritesWithActionName(const QString& actionName) override { registered << actionName; }

    int memorized = 0;
    QStringList registered;
};

// Moves the point by the pointer's movement since the last handled move, one unit per pixel in x and y.
void followPointer(const float*, const StageIconDrag::Move& move, float* v)
{
    v[0] = static_cast<float>(move.pointer.x() - move.lastPointer.x());
    v[1] = static_cast<float>(move.pointer.y() - move.lastPointer.y());
    // The z of 1 without an axis key gives the tests a change in z that they can see put back or
    // rounded away.
    v[2] = move.axisKey == 0xFF ? 1.0f : 0.0f;
}

class StageIconDragTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CameraLightServices::install(&services);
        gCurrDocStageSize = QSizeF(400, 400);
        // Starting from zero makes each target coordinate equal to the movement applied to it.
        for (int p = 17; p <= 24; ++p)
            sprite.setConstant(p, 0);
        sprite.setConstant(68, 0);
        ASSERT_TRUE(camera.initWithSpriteCastDict(&sprite, Dict{}));
        sprite.mCast = &camera;
    }
    // The installed pointer refers to a member of this fixture, so it is withdrawn before the
    // member is destroyed.
    void TearDown() override { CameraLightServices::install(nullptr); }

    // Movement is counted from the first point, (100, 100): a move to x = 130 shifts the target by
    // 30. The rectangle bounds the positions at which moves are handled.
    StageIconDrag targetDrag()
    {
        return StageIconDrag(&camera, StageIconDrag::Handle::CameraTarget, {100, 100}, {102, 98},
                             QRectF(0, 0, 400, 400), followPointer);
    }

    // Parameters 20, 21 and 22 hold the x, y and z of the camera target.
    float target(int i) const { return camera.GetTimeParameter(20 + i); }

    RecordingServices services;
    CameraLightTestSprite sprite;
    ZTGLCamera camera;
};

TEST_F(StageIconDragTest, ADragIsOneUndoStepEndedByAReleaseAnywhere)
{
    StageIconDrag drag = targetDrag();
    EXPECT_EQ(services.memorized, 1);
    drag.mouseMove({110, 100}, false, false);
    // Moves add up from the last handled pointer: x gains 10 twice, and y gains 0 and then 5.
    drag.mouseMove({120, 105}, false, false);
    EXPECT_FLOAT_EQ(target(0), 20.0f);
    EXPECT_FLOAT_EQ(target(1), 5.0f);
    // Outside the view nothing moves, but the release there still ends the drag.
    drag.mouseMove({900, 900}, false, false);
    EXPECT_FLOAT_EQ(target(0), 20.0f);
    drag.release();
    EXPECT_FALSE(drag.isActive());
    EXPECT_EQ(services.registered, QStringList{"Change Camera Target"});
    drag.mouseMove({130, 100}, false, false);
    EXPECT_FLOAT_EQ(target(0), 20.0f);
}

TEST_F(StageIconDragTest, ADragThatChangesNothingRegistersNoUndoStep)
{
    StageIconDrag drag = targetDrag();
    // The pointer is still at its starting point. followPointer would give z = 1 even here, so
    // that result must not be applied if the drag is to count as unchanged.
    drag.mouseMove({100, 100}, false, false);
    drag.release();
    // Phase 2 closes with no name, so that registration works again.
    EXPECT_EQ(services.registered, QStringList{QString()});
}

TEST_F(StageIconDragTest, ShiftKeepsTheLargerScreenMovementOnly)
{
    StageIconDrag drag = targetDrag();
    // The movement is 30 across and 10 down, so x wins and y stays put.
    drag.mouseMove({130, 110}, true, false);
    EXPECT_FLOAT_EQ(target(0), 30.0f);
    EXPECT_FLOAT_EQ(target(1), 0.0f);
}

TEST_F(StageIconDragTest, AnAxisKeyPutsTheOtherCoordinatesBack)
{
    StageIconDrag drag = targetDrag();
    // This leaves the target at (10, 20, 1). Pressing y then returns x and z to their values from
    // the start of the drag and keeps the 20.
    drag.mouseMove({110, 120}, false, false);
    ASSERT_NE(target(0), 0.0f);
    drag.keyPress('y');
    EXPECT_FLOAT_EQ(target(0), 0.0f);
    EXPECT_FLOAT_EQ(target(2), 0.0f);
    EXPECT_FLOAT_EQ(target(1), 20.0f);
    // A second axis key while one is held changes nothing.
    drag.keyPress('x');
    EXPECT_EQ(drag.axisKey(), 'y');
    drag.keyRelease();
    EXPECT_EQ(drag.axisKey(), 0xFF);
}

TEST_F(StageIconDragTest, CommandPutsEveryCoordinateOnAMultipleOfTen)
{
    StageIconDrag drag = targetDrag();
    // 17 becomes 10, not the nearer 20; 33 becomes 30, and the z of 1 drops to 0.
    drag.mouseMove({117, 133}, false, true);
    EXPECT_FLOAT_EQ(target(0), 10.0f);
    EXPECT_FLOAT_EQ(target(1), 30.0f);
    EXPECT_FLOAT_EQ(target(2), 0.0f);
}

TEST_F(StageIconDragTest, TheLightSourceIsWrittenWholeAndAnAxisKeyPutsNothingBack)
{
    CameraLightTestSprite lightSprite;
    for (int p = 25; p <= 45; ++p)
        lightSprite.setConstant(p, 0);
    ZTGLLight light;
    ASSERT_TRUE(light.initWithSpriteCastDict(&lightSprite, Dict{}));
    lightSprite.mCast = &light;
    StageIconDrag drag(&light, StageIconDrag::Handle::LightSource, {50, 50}, {50, 50}, QRectF(0, 0, 400, 400),
                       followPointer);
    drag.mouseMove({60, 50}, false, false);
    // One move writes x, y and z although the pointer did not move in y.
    ASSERT_EQ(lightSprite.writes.size(), 3u);
    // Clearing the list leaves only writes caused by the key press to be seen.
    lightSprite.writes.clear();
    drag.keyPress('z');
    EXPECT_TRUE(lightSprite.writes.empty());
    drag.release();
    EXPECT_EQ(services.registered, QStringList{"Change Light Source"});
}

} // namespace
