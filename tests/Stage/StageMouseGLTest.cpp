/*
 * Sends mouse, wheel and key events to a real stage view and checks what they do to the selection,
 * the sprites' values, the view's cameras and the undo stack. Most positions are given in stage
 * units and turned into widget points by front(). Sprite drags are checked through undoManager,
 * while drags of camera and light icons are checked through a recorder installed as
 * CameraLightServices. A drag is a press, moves and a release; tests that send these one by one
 * can delete the sprite, press keys or fire render ticks in between.
 */
#include "ManualRenderTicks.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "Objects/CameraLightServices.h"
#include "Objects/ZTGLCamera.h"
#include "Objects/ZTGLLight.h"
#include "ScreenPixels.h"
#include "Stage/StageMouseHandler.h"
#include "Stage/StagePicker.h"
#include "StageViewFixture.h"
#include "WidgetTestEnvironment.h"

#include <QApplication>
#include <QScreen>
#include <QWheelEvent>

#include <cstdlib>

namespace {

// Google Test wants environments registered before the tests run; initialising a namespace
// variable does that without a main() here. The framework takes ownership, so nothing here deletes
// it.
auto* const gStageMouseEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// What icon drags tell the undo model.
class RecordingUndo : public CameraLightServices
{
public:
    void MemorizeValuesForUndoWithSprites(const std::vector<ObjectSprite*>&) override { ++memorized; }
    // An empty name is recorded too: that is how a snapshot is closed when its camera has gone.
    void RegisterUndoSpritesWithActionName(const QString& name) override { registered << name; }
    int memorized = 0;
    QStringList registered;
};

class StageMouseGLTest : public StageViewFixture
{
protected:
    void SetUp() override
    {
        gShowCameraIcon = true;
        CameraLightServices::install(&undoRecord);
        StageViewFixture::SetUp();
    }
    void TearDown() override
    {
        StageViewFixture::TearDown();
        CameraLightServices::install(nullptr);
    }

    static std::vector<ZTSprite*> selected() { return gMultiSelectedSprites; }

    RecordingUndo undoRecord;
};

TEST_F(StageMouseGLTest, AClickSelectsWhatLiesUnderItAndShiftExtends)
{
    load({rectangle("left", -100, 0, 0, 60), rectangle("right", 100, 0, 0, 60)});
    click(front(100, 0));
    EXPECT_EQ(selected(), std::vector<ZTSprite*>({sprite({1})}));
    click(front(-100, 0), Qt::ShiftModifier);
    // Listed in tree order, not in the order of the clicks: "right" was clicked first.
    EXPECT_EQ(selected(), std::vector<ZTSprite*>({sprite({0}), sprite({1})}));
    click(front(100, 0), Qt::ShiftModifier);
    EXPECT_EQ(selected(), std::vector<ZTSprite*>({sprite({0})})) << "Shift takes a selected sprite out";
    click(front(0, 120));
    EXPECT_TRUE(selected().empty()) << "a click on empty stage clears the selection";
}

TEST_F(StageMouseGLTest, GroupsAreSelectedWholeOptionReachesInsideDoubleClicksDescend)
{
    load({folder("outer", {folder("inner", {rectangle("leaf", 0, 50, 0, 60)})})});
    click(front(0, 50));
    EXPECT_EQ(gSpritesSelectedSprite, sprite({0}));
    click(front(0, 50), Qt::AltModifier);
    EXPECT_EQ(gSpritesSelectedSprite, sprite({0, 0, 0}));

    // The corner is empty stage, so this click clears the selection; the descent that follows then
    // starts from the outer group rather than the leaf.
    click(QPointF(5, 5));
    click(front(0, 50));
    clicks.nextIsDouble = true;
    click(front(0, 50));
    EXPECT_EQ(gSpritesSelectedSprite, sprite({0, 0})) << "the double click selects the group's child";
    click(front(0, 50));
    EXPECT_EQ(gSpritesSelectedSprite, sprite({0, 0, 0})) << "a third quick click goes one level deeper";
}

// A double click on a group descends from the sprite selected before its first click; that sprite taken
// away between the clicks (Ctrl+Z undoing its creation) is forgotten, and the descent starts from the root.
TEST_F(StageMouseGLTest, ADoubleClickForgetsTheSpriteSelectedBeforeItWhenItGoesAway)
{
    load({folder("outer", {folder("inner", {rectangle("leaf", 0, 50, 0, 60)})})});
    // Added through the tree instead of load(), with its event group closed, so that its creation
    // is an undo step of its own.
    ASSERT_NE(tree->AddNewItemWithDictToParentIndex(rectangle("other", 100, 0, 0, 60), tree->rootNode(), 1),
              nullptr);
    undoManager.closeEventGroup();
    click(front(100, 0));
    ASSERT_EQ(gSpritesSelectedSprite, sprite({1}));
    click(front(0, 50));
    ASSERT_EQ(gSpritesSelectedSprite, sprite({0}));
    // The clicks made no undo steps, so this undo reaches the creation of "other", the sprite
    // selected before the group was clicked.
    ASSERT_TRUE(undoManager.undo());
    ASSERT_EQ(outline(), "outer[inner[leaf]]");
    clicks.nextIsDouble = true;
    send(QEvent::MouseButtonDblClick, front(0, 50), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, front(0, 50), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(gSpritesSelectedSprite, sprite({0, 0}));
}

TEST_F(StageMouseGLTest, ControlPicksTheObjectBehind)
{
    load({rectangle("far", 0, 0, -50, 80), rectangle("near", 0, 0, 50, 80)});
    click(front(0, 0));
    EXPECT_EQ(gSpritesSelectedSprite, sprite({1}));
    click(QPointF(5, 5));
    // Control, which Qt calls Meta on macOS, passes over "near" at z 50 and takes "far" at z -50.
    // The click on the empty corner before it keeps the first selection from playing a part.
    click(front(0, 0), Qt::MetaModifier);
    EXPECT_EQ(gSpritesSelectedSprite, sprite({0}));
}

TEST_F(StageMouseGLTest, ADragInTheTopViewMovesXAndZAsOneUndoStep)
{
    load({item("cube", kCastKindCube, "ZTGLCube",
               timeDict({{0, 10},
                         {1, 20},
                         {2, 30},
                         {6, 80},
                         {7, 80},
                         {8, 80},
                         {12, 50},
                         {13, 50},
                         {14, 50},
                         {15, 100},
                         {16, 255}}))});
    // View 4 looks down from above; at scale 1 a pixel is one stage unit, so the cube at x 10, z
    // 30 appears 10 right of and 30 below the centre.
    useCamera(4, 1.0f);
    // Seen from above, x goes right and z comes down the screen.
    const QPointF at(kWidth / 2.0 + 10, kHeight / 2.0 + 30);
    click(at);
    ASSERT_EQ(gSpritesSelectedSprite, sprite({0}));
    // Ten pixels right adds 10 to x, 10 to 20; ten pixels up the screen takes 10 from z, 30 to 20.
    dragBy(at, QPointF(10, -10));
    ZTSprite* cube = sprite({0});
    EXPECT_FLOAT_EQ(cube->GetTimeParameter(0), 20);
    EXPECT_FLOAT_EQ(cube->GetTimeParameter(1), 20) << "the top view never moves Y";
    EXPECT_FLOAT_EQ(cube->GetTimeParameter(2), 20);
    EXPECT_EQ(undoManager.undoActionName(), "Geometric Change");
    ASSERT_TRUE(undoManager.undo());
    EXPECT_FLOAT_EQ(cube->GetTimeParameter(0), 10);
    EXPECT_FLOAT_EQ(cube->GetTimeParameter(2), 30);
    EXPECT_FALSE(undoManager.canUndo()) << "one step for the whole drag";
}

// Keys reach the program while an object is dragged on the stage: the dragged sprite taken away (Delete, a
// document opened) ends the drag, whose rest and release read nothing of it, and the step that took it away
// undoes whole.
TEST_F(StageMouseGLTest, ASpriteTakenAwayWhileItIsDraggedEndsTheDrag)
{
    for (const bool deleteKey : {true, false}) {
        SCOPED_TRACE(deleteKey ? "Delete" : "another document");
        load({rectangle("dragged", 0, 0, 0, 60), rectangle("other", 100, 0, 0, 60)});
        const QPointF at = front(0, 0);
        click(at);
        ASSERT_EQ(gSpritesSelectedSprite, sprite({0}));
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, at + QPointF(5, 0), Qt::NoButton, Qt::LeftButton);
        ASSERT_TRUE(view()->mouseHandler().isDragging());
        if (deleteKey)
            tree->DeleteSelectedItems();
        else
            load({rectangle("opened", 0, 0, 0, 60)});
        undoManager.closeEventGroup();
        EXPECT_FALSE(view()->mouseHandler().isDragging());
        // These events belong to a drag that has ended; were they applied, the sprite now at index
        // 0 would move off its place: "other" at 100 after Delete, "opened" at 0 after the load.
        send(QEvent::MouseMove, at + QPointF(20, 0), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at + QPointF(20, 0), Qt::LeftButton, Qt::NoButton);
        EXPECT_FLOAT_EQ(sprite({0})->GetTimeParameter(0), deleteKey ? 100 : 0);
        if (deleteKey) {
            EXPECT_EQ(undoManager.undoActionName(), "Delete dragged");
            ASSERT_TRUE(undoManager.undo());
            EXPECT_EQ(outline(), "dragged other");
        }
        undoManager.removeAllActions();
    }
}

// Keys pressed while the selection is dragged run no command: an arrow does not nudge what the drag moves,
// and the program's shortcuts (undo among them) wait for the release, so the drag stays one whole undo step.
// A key held for an axis still reaches the drag.
TEST_F(StageMouseGLTest, KeysPressedDuringADragRunNoCommand)
{
    load({rectangle("dragged", 0, 0, 0, 60)});
    const QPointF at = front(0, 0);
    click(at);
    ASSERT_EQ(gSpritesSelectedSprite, sprite({0}));
    undoManager.removeAllActions();
    // Sends a key straight to the view and closes the undo group, so a command run by the key
    // would show up as a step of its own. Returns whether the view accepted the event.
    const auto key = [this](QEvent::Type type, int code, Qt::KeyboardModifiers modifiers,
                            const QString& text) {
        QKeyEvent event(type, code, modifiers, text);
        QCoreApplication::sendEvent(view(), &event);
        undoManager.closeEventGroup();
        return event.isAccepted();
    };
    // Qt asks the focused widget with ShortcutOverride before it runs a shortcut. Accepting it
    // keeps the key for the widget, so false lets the undo shortcut run and true, during the drag,
    // holds it back.
    EXPECT_FALSE(key(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier, "z"))
        << "the shortcuts work while nothing is dragged";
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, at + QPointF(5, 0), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(view()->mouseHandler().isDragging());
    for (const int arrow : {Qt::Key_Left, Qt::Key_Up}) {
        key(QEvent::KeyPress, arrow, Qt::NoModifier, {});
        key(QEvent::KeyRelease, arrow, Qt::NoModifier, {});
    }
    EXPECT_TRUE(key(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier, "z"));
    // The key is still remembered although it runs nothing, since a drag reads gPressedKey to hold
    // to an axis. It is released before the next move, so that move is free.
    key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    EXPECT_EQ(gPressedKey, 'x');
    key(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x");
    send(QEvent::MouseMove, at + QPointF(20, 0), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at + QPointF(20, 0), Qt::LeftButton, Qt::NoButton);
    // The value is the mouse's 20 pixels from the press. Outside a drag the two arrows would have
    // nudged by 1 each, Left in parameter 0 and Up in parameter 1.
    EXPECT_FLOAT_EQ(sprite({0})->GetTimeParameter(0), 20);
    EXPECT_FLOAT_EQ(sprite({0})->GetTimeParameter(1), 0);
    ASSERT_TRUE(undoManager.undo());
    EXPECT_FLOAT_EQ(sprite({0})->GetTimeParameter(0), 0);
    EXPECT_FALSE(undoManager.canUndo()) << "one step for the whole drag";
}

TEST_F(StageMouseGLTest, AFacePickNeverTakesAFaceOfAnObjectInFront)
{
    // The cube is 100 wide around the origin, so its front face is at z 50. The rectangle stands
    // at z 200 and covers x 30 to 90: a point at x -20 meets the cube first, one at x 40 the
    // rectangle.
    load({item("cube", kCastKindCube, "ZTGLCube",
               timeDict({{6, 100}, {7, 100}, {8, 100}, {12, 50}, {13, 50}, {14, 50}, {15, 100}, {16, 255}})),
          rectangle("in front", 60, 0, 200, 60)});
    ZTSprite* cube = sprite({0});
    StagePicker picker = StagePicker::forView(*view());
    const auto stagePoint = [this](QPointF widget) { return view()->stagePointOf(widget); };
    const int face = picker.SelectSubObject(2, cube, stagePoint(front(-20, 0)));
    EXPECT_GE(face, 0) << "the cube's front face";
    // Faces are named in multiples of kFaceNameStep, and 0 is a valid name; a miss is -1.
    EXPECT_EQ(face % StagePicker::kFaceNameStep, 0);
    EXPECT_EQ(picker.SelectSubObject(2, cube, stagePoint(front(40, 0))), -1)
        << "the rectangle drawn after the cube covers it there";
    EXPECT_EQ(picker.SelectSubObject(2, cube, stagePoint(front(0, 120))), -1) << "nothing there";
    EXPECT_EQ(gSubObjectPickName, -1);
}

TEST_F(StageMouseGLTest, ACameraIconDragEndsOnAReleaseOutsideTheView)
{
    load({});
    ASSERT_NE(tree->AddNewDataToSelection(NewObjectDefaults::ItemDictOfKind(kCastKindCamera, 0, 100)),
              nullptr);
    undoManager.removeAllActions();
    ZTSprite* camera = sprite({0});
    selectOnly({camera});
    // The scale of 0.1 brings the eye closer to the centre: 928 units become 92.8 pixels below it,
    // where scale 1 would put the eye 928 pixels away.
    useCamera(4, 0.1f);
    view()->repaint();
    // The eye at (0, 0, 928) seen from above.
    const QPointF eye = front(0, -928, 0.1f);
    send(QEvent::MouseButtonPress, eye, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(gSpritesSelectedSprite, camera) << "a press on the icon picks nothing";
    send(QEvent::MouseMove, eye + QPointF(20, 0), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(view()->mouseHandler().isDragging());
    // Parameters 17 to 19 hold the camera's eye as x, y and z.
    const float movedX = camera->GetTimeParameter(17);
    EXPECT_GT(movedX, 0.0f);
    EXPECT_NEAR(camera->GetTimeParameter(18), 0, 0.1) << "seen from above the eye stays at its height";
    // While a button is held Qt keeps sending mouse events to the pressed widget, so a release at
    // (-40, -40) still reaches the view. Missing it would leave the drag running.
    send(QEvent::MouseButtonRelease, QPointF(-40, -40), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(view()->mouseHandler().isDragging());
    EXPECT_EQ(undoRecord.memorized, 1);
    EXPECT_EQ(undoRecord.registered, QStringList({"Change Camera Eye"}));
    send(QEvent::MouseMove, eye + QPointF(60, 0), Qt::NoButton, Qt::NoButton);
    EXPECT_FLOAT_EQ(camera->GetTimeParameter(17), movedX) << "nothing follows the mouse after the release";
}

// Away from its sprite's span a camera shows no icons, and where its eye icon was a press is the stage's:
// the invisible icon neither takes the click nor moves the camera.
TEST_F(StageMouseGLTest, ACameraAwayFromItsSpanTakesNoClickOnItsHiddenIcon)
{
    load({});
    ASSERT_NE(tree->AddNewDataToSelection(NewObjectDefaults::ItemDictOfKind(kCastKindCamera, 0, 50)),
              nullptr);
    undoManager.removeAllActions();
    ZTSprite* camera = sprite({0});
    selectOnly({camera});
    useCamera(4, 0.1f);
    // The first drawing, at time 0, shows the icon; the second, at 60, is past the camera's span
    // and shows none. The press is then made where the icon was, so a position left over from the
    // first drawing would be caught.
    gPlayBackTime = 0;
    ASSERT_TRUE(view()->SetSelfContextAndViewport());
    view()->DrawGLView();
    gPlayBackTime = 60;
    view()->DrawGLView();
    const QPointF eye = front(0, -928, 0.1f);
    send(QEvent::MouseButtonPress, eye, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, eye + QPointF(20, 0), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, eye + QPointF(20, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(undoRecord.memorized, 0);
    EXPECT_TRUE(undoRecord.registered.isEmpty());
    gPlayBackTime = 10;
    EXPECT_FLOAT_EQ(camera->GetTimeParameter(17), 0.0f);
    EXPECT_FLOAT_EQ(camera->GetTimeParameter(19), 928.0f);
}

// The camera whose icon is dragged taken away (Delete) ends the drag: the rest of it and the release read
// nothing of the camera, and its snapshot closes unrecorded.
TEST_F(StageMouseGLTest, ACameraTakenAwayWhileItsIconIsDraggedEndsTheDrag)
{
    load({});
    ASSERT_NE(tree->AddNewDataToSelection(NewObjectDefaults::ItemDictOfKind(kCastKindCamera, 0, 100)),
              nullptr);
    undoManager.removeAllActions();
    selectOnly({sprite({0})});
    useCamera(4, 0.1f);
    view()->repaint();
    const QPointF eye = front(0, -928, 0.1f);
    send(QEvent::MouseButtonPress, eye, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, eye + QPointF(20, 0), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(view()->mouseHandler().isDragging());
    tree->DeleteSelectedItems();
    undoManager.closeEventGroup();
    EXPECT_FALSE(view()->mouseHandler().isDragging());
    send(QEvent::MouseMove, eye + QPointF(40, 0), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, eye + QPointF(40, 0), Qt::LeftButton, Qt::NoButton);
    // The snapshot taken for the drag is still closed by one register call, with an empty name; no
    // "Change Camera Eye" is recorded.
    EXPECT_EQ(undoRecord.registered, QStringList({QString()}));
    EXPECT_TRUE(tree->outlineRows().empty());
}

// In a perspective view, "z" held limits a light source's drag to the view's depth turned into the light's
// coordinates: the source moves along that one direction.
TEST_F(StageMouseGLTest, ALightSourceDraggedWithZHeldInAPerspectiveViewMovesInDepth)
{
    // Parameters 25 to 27 are the light source's place and start at 0, so the values read after
    // the drag are themselves the distance moved.
    load({item("light", kCastKindLight, "ZTGLLight",
               timeDict({{25, 0},
                         {26, 0},
                         {27, 0},
                         {28, 300},
                         {29, 0},
                         {30, 0},
                         {31, 360},
                         {32, 64},
                         {33, 1},
                         {38, 100},
                         {39, 100},
                         {40, 100},
                         {41, 100}}))});
    ZTSprite* light = sprite({0});
    selectOnly({light});
    undoManager.removeAllActions();
    // The work camera looks at the origin from above, in perspective.
    useCamera(6, 1.0f);
    view()->repaint();
    const QPointF source(kWidth / 2.0, kHeight / 2.0);
    send(QEvent::MouseButtonPress, source, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(gSpritesSelectedSprite, light) << "a press on the icon picks nothing";
    // Set directly instead of through a key event; it must be in place when the move arrives,
    // since the move reads it.
    gPressedKey = 'z';
    send(QEvent::MouseMove, source + QPointF(0, 20), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(view()->mouseHandler().isDragging());
    gPressedKey = 0xFF;
    send(QEvent::MouseButtonRelease, source + QPointF(0, 20), Qt::LeftButton, Qt::NoButton);

    const double moved[3] = {light->GetTimeParameter(25), light->GetTimeParameter(26),
                             light->GetTimeParameter(27)};
    // Needed for the check below: a source that did not move has a zero cross product as well and
    // would pass it.
    EXPECT_GT(std::hypot(moved[0], moved[1], moved[2]), 1.0) << "the source follows the mouse";
    const auto* object = dynamic_cast<ZTGLLight*>(light->gCastOfSprite());
    ASSERT_NE(object, nullptr);
    const double* m = object->basicModelMatrix();
    // OpenGL matrices are stored by column, so elements 2, 6 and 10 form the third row: how much a
    // step along x, y or z of the light adds to the view's depth.
    const double depth[3] = {m[2], m[6], m[10]};
    // The cross product of the movement and the depth direction, which is zero when the two are
    // parallel, whichever way along the depth the source went.
    const double across[3] = {moved[1] * depth[2] - moved[2] * depth[1],
                              moved[2] * depth[0] - moved[0] * depth[2],
                              moved[0] * depth[1] - moved[1] * depth[0]};
    EXPECT_NEAR(std::hypot(across[0], across[1], across[2]), 0.0,
                1e-3 * std::hypot(moved[0], moved[1], moved[2]))
        << "along the view's depth only";
    EXPECT_EQ(undoRecord.registered, QStringList({"Change Light Source"}));
}

TEST_F(StageMouseGLTest, AfterAWheelTurnTheViewReturnsToTheCameraItShowed)
{
    load({});
    view()->CameraSetView(8);
    const float distance = view()->camera(7).di;
    QWheelEvent wheel(QPointF(100, 100), view()->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view(), &wheel);
    EXPECT_EQ(view()->mCurrentCamera(), 7) << "without a camera sprite the wheel moves the default camera";
    EXPECT_NE(view()->camera(7).di, distance);
    // Waiting runs the event loop, which the timer needs to fire; 5000 ms is the limit for a slow
    // machine, not the expected wait.
    EXPECT_TRUE(EventLoopWait::until([this] { return view()->mCurrentCamera() == 8; }, 5000))
        << "0.1 s after the last wheel event the view shows the camera sprites again";
}

TEST_F(StageMouseGLTest, ARightDragOrbitsTheViewCameraUntilTheRelease)
{
    load({});
    useCamera(6, 1.0f);
    const float angle = view()->camera(6).th;
    const QPointF at(200, 150);
    send(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseMove, at + QPointF(15, 0), Qt::NoButton, Qt::RightButton);
    send(QEvent::MouseMove, at + QPointF(30, 0), Qt::NoButton, Qt::RightButton);
    send(QEvent::MouseButtonRelease, at + QPointF(30, 0), Qt::RightButton, Qt::NoButton);
    EXPECT_NE(view()->camera(6).th, angle);
    EXPECT_FALSE(view()->isNavigating());
    EXPECT_FALSE(view()->mouseHandler().mRightMouseIsDown());
    EXPECT_EQ(gPressedKey, 0xFF) << "the key the right button stands for is put back";
}

// A drag redraws the stage at the render loop's ticks: whatever asks for a redraw after a mouse move (the
// move itself, the view's update, the edit), that move shows at most one frame, and the last frame shown is
// where the drag ended. Between a move and the next tick the event loop runs as long as a slow frame takes,
// so that an update the view asked of its window would land between the ticks.
TEST_F(StageMouseGLTest, EachMouseMoveOfADragShowsAtMostOneFrameAndTheLastShowsWhereItEnded)
{
    load({rectangle("moved", 0, 0, 0, 60)});
    ManualRenderTicks* ticks = nullptr;
    // The manager owns the tick source; the raw pointer is kept only to fire ticks by hand. It is
    // filled in when InitRenderTimerWindowedScreen() calls the factory, hence the check after it.
    manager->setTickSourceFactory([&ticks] {
        auto source = std::make_unique<ManualRenderTicks>();
        ticks = source.get();
        return source;
    });
    manager->InitRenderTimerWindowedScreen();
    ASSERT_NE(ticks, nullptr);
    ASSERT_TRUE(EventLoopWait::until([this] { return view()->canShowFrame(); }, 5000));
    const auto onScreen = [this] { return ScreenPixels::under(view()); };
    // Counts pixels whose red, green and blue differences add up to more than 6, so small rounding
    // in the colours is ignored: 2 in each channel is not counted, 7 in one is.
    const auto differingPixels = [](const QImage& a, const QImage& b) {
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                differing += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                                         std::abs(qBlue(p) - qBlue(q)) >
                                     6
                                 ? 1
                                 : 0;
            }
        return differing;
    };
    int shown = 0;
    QObject::connect(view(), &ZTGLView::frameShown, [&shown] { ++shown; });
    // Gives the event loop 40 ms, where an update that shows a frame between ticks would do so and
    // be counted, then fires one tick and handles the events it left.
    const auto tickAfterTheEventLoop = [ticks] {
        EventLoopWait::runFor(40);
        ticks->fire(1);
        QCoreApplication::processEvents();
    };
    closeEventGroups = false;
    click(front(0, 0));
    ASSERT_EQ(gSpritesSelectedSprite, sprite({0}));
    tickAfterTheEventLoop();
    tickAfterTheEventLoop();
    const QImage before = onScreen();

    shown = 0;
    constexpr int kMoves = 12;
    send(QEvent::MouseButtonPress, front(0, 0), Qt::LeftButton, Qt::LeftButton);
    for (int move = 1; move <= kMoves; ++move) {
        // The offsets are from the press, not from the move before: the last is 12 times (4, 2),
        // or (48, 24).
        send(QEvent::MouseMove, front(0, 0) + QPointF(4.0 * move, 2.0 * move), Qt::NoButton, Qt::LeftButton);
        tickAfterTheEventLoop();
    }
    ASSERT_TRUE(view()->mouseHandler().isDragging());
    EXPECT_LE(shown, kMoves) << "a frame per move at most";
    send(QEvent::MouseButtonRelease, front(0, 0) + QPointF(4.0 * kMoves, 2.0 * kMoves), Qt::LeftButton,
         Qt::NoButton);
    tickAfterTheEventLoop();
    tickAfterTheEventLoop();
    // At most 12 frames for the moves and one for the release, over 14 ticks.
    EXPECT_LE(shown, kMoves + 1) << "and the release's";
    EXPECT_FLOAT_EQ(sprite({0})->GetTimeParameter(0), 4.0f * kMoves);

    // Leaves the window system time to put the last frame on the screen before it is read back.
    EventLoopWait::runFor(100);
    const QImage last = onScreen();
    const QImage drawnNow = view()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(last.size(), drawnNow.size());
    // At a pixel per unit the 60 by 60 rectangle moves by (48, 24), so its old and new places
    // overlap in only 12 by 36 pixels and thousands of pixels differ.
    EXPECT_GT(differingPixels(before, last), 200) << "the rectangle moved on the screen";
    // Half a percent of the pixels may differ; in a 640 by 480 image that is 1536.
    EXPECT_LT(differingPixels(last, drawnNow), drawnNow.width() * drawnNow.height() / 200)
        << "the screen shows the rectangle where the drag left it";
    manager->ReleaseRenderTimerWindowedScreen();
}

} // namespace
