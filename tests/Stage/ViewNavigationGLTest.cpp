#include "DocumentTreeFixture.h"
#include "EventLoopWait.h"

#include "Animation/PlaybackClockGlobals.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/InspectorTag.h"
#include "Objects/ZTGLCamera.h"
#include "Platform/Undo/UndoManager.h"
#include "Stage/StageMouseHandler.h"
#include "Stage/ViewCameras.h"
#include "Stage/ZTGLView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// A stage view 400 x 300 with a document tree and its undo model; no camera sprite unless a test loads one.
class ViewNavigationTest : public DocumentTreeFixture
{
protected:
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        // Edits kept outside the undo model's snapshots, an orthographic zoom's, register here.
        gUndoManager = &undoManager;
        gPressedKey = 0xFF;
        gMainStageViewHeight = 300;
        view = std::make_unique<ZTGLView>();
        view->resize(400, 300);
        view->show();
        view->InitCameras();
    }

    void TearDown() override
    {
        gPressedKey = 0xFF;
        view.reset();
        gUndoManager = nullptr;
        DocumentTreeFixture::TearDown();
    }

    static Dict cameraItem(const QString& name)
    {
        return Dict{{"kind", kCastKindCamera},
                    {"name", name},
                    {"onOff", true},
                    {"checkBoxEnabled", true},
                    {"locked", false},
                    {"isItemExpanded", true},
                    {"spriteDict",
                     Dict{{"start", 0},
                          {"duration", 100},
                          {"gTimeDict",
                           Dict{{"kTimeCamEyeZ", 928.0f}, {"kTimeCamLens", 45.0f}, {"kTimeCamFade", 100.0f}}},
                          {"castDict", Dict{{"className", "ZTGLCamera"}}}}}};
    }

    // A mouse event at a point in widget coordinates, sent through the view's event filters.
    void send(QEvent::Type type, QPointF point, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, point, view->mapToGlobal(point), button, buttons, modifiers);
        QCoreApplication::sendEvent(view.get(), &event);
    }

    // One wheel event of `notches` notches on the view, as one event of the program's loop.
    void turnWheel(int notches)
    {
        const QPointF point(200, 150);
        QWheelEvent wheel(point, view->mapToGlobal(point), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view.get(), &wheel);
        endEvent();
    }

    // Lets the wheel's gesture end, as it does 0.1 s after its last event.
    void endWheelTurn() { EventLoopWait::runFor(3 * StageMouseHandler::kEndScrollWheelMilliseconds); }

    static Dict orthographicCameraItem()
    {
        Dict item = cameraItem("Camera");
        Dict spriteDict = item.getDict("spriteDict");
        spriteDict.set("castDict", Dict{{"className", "ZTGLCamera"}, {"ortho", true}});
        item.set("spriteDict", spriteDict);
        return item;
    }

    void startDrag(unsigned char key, QPointF point)
    {
        gPressedKey = key;
        QMouseEvent press(QEvent::MouseButtonPress, point, view->mapToGlobal(point), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        view->CameraDragged(&press);
        gPressedKey = 0xFF;
    }

    std::unique_ptr<ZTGLView> view;
};

} // namespace

TEST_F(ViewNavigationTest, RightDragOrbitsTheWorkCameraUntilTheButtonGoesUp)
{
    view->CameraSetView(6);
    const float startAngle = view->camera(6).th;
    startDrag('1', {200, 150});
    ASSERT_TRUE(view->isNavigating());
    send(QEvent::MouseMove, {208, 150}, Qt::NoButton, Qt::RightButton);
    EXPECT_NEAR(view->camera(6).th, startAngle + 2 * CameraRecord::kDegreesToRadians, 1e-5f);

    QKeyEvent option(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(view.get(), &option);
    send(QEvent::MouseMove, {208, 140}, Qt::NoButton, Qt::RightButton, Qt::AltModifier);
    EXPECT_NEAR(view->camera(6).di, 928 + 40 * view->devicePixelRatioF(), 1e-3f)
        << "Option turns the drag into distance; up moves the eye away";

    send(QEvent::MouseButtonRelease, {208, 140}, Qt::RightButton, Qt::NoButton);
    EXPECT_FALSE(view->isNavigating());
    const float endDistance = view->camera(6).di;
    send(QEvent::MouseMove, {100, 100}, Qt::NoButton, Qt::NoButton);
    EXPECT_FLOAT_EQ(view->camera(6).di, endDistance);
}

TEST_F(ViewNavigationTest, WithoutACameraSpriteTheSpriteSlotMovesCamera7AndComesBack)
{
    ASSERT_EQ(view->mCurrentCamera(), 8);
    startDrag('3', {200, 150});
    EXPECT_EQ(view->mCurrentCamera(), 7);
    send(QEvent::MouseMove, {190, 150}, Qt::NoButton, Qt::RightButton);
    EXPECT_GT(view->camera(7).tx, 0.0f) << "the mouse going left pans the scene along";
    send(QEvent::MouseButtonRelease, {190, 150}, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(view->mCurrentCamera(), 8);
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(ViewNavigationTest, WheelOnTheSpriteSlotMovesTheCameraSpriteWithOneUndoStep)
{
    load({leaf("Box"), cameraItem("Camera")});
    ZTSprite* camera = sprite({1});
    ASSERT_NE(camera, nullptr);
    gPlayBackTime = 10;
    const float eyeZ = camera->GetTimeParameter(19);
    ASSERT_NEAR(eyeZ, 928, 1e-2f);

    view->CameraIncreaseZoom(1);
    endEvent();
    EXPECT_NEAR(camera->GetTimeParameter(19), eyeZ + 25, 1e-2f);
    EXPECT_EQ(view->mCurrentCamera(), 8);
    EXPECT_EQ(undoManager.undoActionName(), "Camera Change");

    ASSERT_TRUE(undoManager.undo());
    EXPECT_NEAR(sprite({1})->GetTimeParameter(19), eyeZ, 1e-2f);
    EXPECT_FALSE(undoManager.canUndo()) << "one step for the wheel event";
}

// The notches of one turn of the wheel make one undo step, which puts back the eye of before the turn; the
// next turn is a step of its own, and so is a turn broken by another edit.
TEST_F(ViewNavigationTest, OneTurnOfTheWheelIsOneUndoStep)
{
    load({cameraItem("Camera")});
    gPlayBackTime = 10;
    const auto eyeZ = [this] { return sprite({0})->GetTimeParameter(19); };
    const float before = eyeZ();

    turnWheel(1);
    // What records no step between two notches (a registration dropped while registration is off, as the
    // program's redraws make) leaves them one turn.
    undoManager.disableUndoRegistration();
    undoManager.registerUndo([] {});
    undoManager.enableUndoRegistration();
    turnWheel(1);
    turnWheel(1);
    endWheelTurn();
    const float afterFirstTurn = eyeZ();
    ASSERT_GT(afterFirstTurn, before + 75);
    turnWheel(1);
    endWheelTurn();
    const float afterSecondTurn = eyeZ();
    ASSERT_GT(afterSecondTurn, afterFirstTurn);

    ASSERT_TRUE(undoManager.undo());
    EXPECT_FLOAT_EQ(eyeZ(), afterFirstTurn) << "the second turn is a step of its own";
    ASSERT_TRUE(undoManager.undo());
    EXPECT_FLOAT_EQ(eyeZ(), before) << "one undo puts back the eye of before the first turn";
    EXPECT_FALSE(undoManager.canUndo());
    ASSERT_TRUE(undoManager.redo());
    EXPECT_FLOAT_EQ(eyeZ(), afterFirstTurn);
    ASSERT_TRUE(undoManager.redo());
    EXPECT_FLOAT_EQ(eyeZ(), afterSecondTurn);

    int otherEdits = 0;
    turnWheel(1);
    const float afterNotch = eyeZ();
    undoManager.registerUndo([&otherEdits] { ++otherEdits; });
    endEvent();
    turnWheel(1);
    ASSERT_TRUE(undoManager.undo());
    EXPECT_FLOAT_EQ(eyeZ(), afterNotch) << "the notch after another edit does not join the notch before it";
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(otherEdits, 1);
    ASSERT_TRUE(undoManager.undo());
    EXPECT_FLOAT_EQ(eyeZ(), afterSecondTurn);
}

// An orthographic camera zooms instead of moving its eye: the zoom, kept in the camera and not in the
// sprite's curves, is what the turn's step puts back and sets again.
TEST_F(ViewNavigationTest, OneTurnOfTheWheelOnAnOrthographicCameraIsOneZoomStep)
{
    load({orthographicCameraItem()});
    auto* camera = dynamic_cast<ZTGLCamera*>(sprite({0})->gCastOfSprite());
    ASSERT_TRUE(camera && camera->GetOrtho());
    gPlayBackTime = 10;

    for (int notch = 0; notch < 4; ++notch)
        turnWheel(-1);
    const float zoomed = camera->CameraGetDistance();
    EXPECT_GT(zoomed, 1.1f) << "each notch towards the user zooms in by a fortieth";
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(camera->CameraGetDistance(), 1.0f);
    EXPECT_FALSE(undoManager.canUndo());
    ASSERT_TRUE(undoManager.redo());
    EXPECT_FLOAT_EQ(camera->CameraGetDistance(), zoomed);
}

// An orthographic camera zooms instead of moving its eye: the zoom, kept in the camera and not in the
// sprite's curves, is what the wheel's step puts back and sets again.
TEST_F(ViewNavigationTest, WheelOnAnOrthographicCameraSpriteZoomsWithOneUndoStep)
{
    load({orthographicCameraItem()});
    auto* camera = dynamic_cast<ZTGLCamera*>(sprite({0})->gCastOfSprite());
    ASSERT_TRUE(camera && camera->GetOrtho());
    gPlayBackTime = 10;

    view->CameraIncreaseZoom(-4);
    endEvent();
    const float zoomed = camera->CameraGetDistance();
    EXPECT_FLOAT_EQ(zoomed, 1.1f) << "four notches towards the user zoom in by a tenth";
    EXPECT_NEAR(sprite({0})->GetTimeParameter(19), 928, 1e-2f) << "the eye stays";
    EXPECT_EQ(undoManager.undoActionName(), "Camera Change");

    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(camera->CameraGetDistance(), 1.0f);
    EXPECT_FALSE(undoManager.canUndo()) << "one step for the wheel event";
    ASSERT_TRUE(undoManager.redo());
    EXPECT_EQ(camera->CameraGetDistance(), zoomed);
}

TEST_F(ViewNavigationTest, DragOnTheSpriteSlotIsOneUndoStepForTheWholeGesture)
{
    load({cameraItem("Camera")});
    gPlayBackTime = 0;
    const float eyeX = sprite({0})->GetTimeParameter(17);
    startDrag('3', {200, 150});
    EXPECT_EQ(view->mCurrentCamera(), 8);
    for (int x = 195; x >= 175; x -= 5)
        send(QEvent::MouseMove, {double(x), 150}, Qt::NoButton, Qt::RightButton);
    send(QEvent::MouseButtonRelease, {175, 150}, Qt::RightButton, Qt::NoButton);
    endEvent();
    EXPECT_NE(sprite({0})->GetTimeParameter(17), eyeX);

    ASSERT_TRUE(undoManager.undo());
    EXPECT_NEAR(sprite({0})->GetTimeParameter(17), eyeX, 1e-3f);
    EXPECT_FALSE(undoManager.canUndo());
}

// A locked camera sprite keeps its eye, target and viewport when the view looks through it: the wheel and a
// drag move nothing and leave no undo step.
TEST_F(ViewNavigationTest, ALockedCameraSpriteIsNotMovedThroughTheView)
{
    Dict item = cameraItem("Camera");
    item.set("locked", true);
    load({item});
    ZTSprite* camera = sprite({0});
    ASSERT_TRUE(camera->GetLocked());
    gPlayBackTime = 0;
    view->CameraIncreaseZoom(1);
    endEvent();
    startDrag('3', {200, 150});
    send(QEvent::MouseMove, {190, 140}, Qt::NoButton, Qt::RightButton, Qt::ControlModifier);
    send(QEvent::MouseMove, {180, 150}, Qt::NoButton, Qt::RightButton);
    send(QEvent::MouseButtonRelease, {180, 150}, Qt::RightButton, Qt::NoButton);
    endEvent();
    EXPECT_NEAR(camera->GetTimeParameter(19), 928, 1e-2f);
    EXPECT_EQ(camera->GetTimeParameter(17), 0.0f);
    EXPECT_EQ(camera->GetTimeParameter(InspectorTag::kCameraOriginX), 0.0f);
    EXPECT_EQ(camera->GetTimeParameter(InspectorTag::kCameraOriginY), 0.0f);
    EXPECT_FALSE(undoManager.canUndo());
    EXPECT_EQ(view->mCurrentCamera(), 8);
}

TEST_F(ViewNavigationTest, WheelWithoutACameraSpriteLeavesTheViewOnCamera7)
{
    view->CameraIncreaseZoom(2);
    EXPECT_EQ(view->mCurrentCamera(), 7);
    EXPECT_NEAR(view->camera(7).di, 978, 1e-3f);
}

TEST_F(ViewNavigationTest, ScrubFollowsTheMouseOneFramePerPixel)
{
    gEndTime = 200;
    gPlayBackTime = 50;
    QMouseEvent press(QEvent::MouseButtonPress, {100, 100}, view->mapToGlobal(QPointF(100, 100)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    view->DragAnimationForwardBack(&press);
    send(QEvent::MouseMove, {130, 90}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(gPlayBackTime, 50 + int(30 * view->devicePixelRatioF()));
    send(QEvent::MouseButtonRelease, {130, 90}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(view->isNavigating());
}

TEST_F(ViewNavigationTest, ViewSettingsRoundTripWithGridAndPolygonMode)
{
    view->SetGrid(false);
    view->TogglePolygonMode();
    view->CameraSetView(4);
    view->CameraTranslateXYZ(10, 10, 0);
    const Dict settings = view->GetCamerasDict();
    EXPECT_EQ(settings.getInt("mGridOn", -1), 0);
    EXPECT_EQ(settings.getInt("mPolygonMode", -1), 0);

    ZTGLView other;
    other.SetCamerasDict(settings);
    EXPECT_FALSE(other.mGridOn());
    EXPECT_EQ(other.mPolygonMode(), view->mPolygonMode());
    EXPECT_EQ(other.GetCamerasDict(), settings);
}
