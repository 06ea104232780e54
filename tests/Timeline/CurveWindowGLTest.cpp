/*
 * Drives a whole curve window with synthetic mouse, key and drop events, then checks what they did
 * to the sprite's curves, its sampled values, the undo manager, the rulers and the clipboard. The
 * fixture loads a small document and opens the window on its first sprite; helpers turn canvas
 * points (frame from the sprite's start, value) into viewport events under the current zoom and
 * scroll. The derived fixture adds a timeline and a clock, to check that both windows show the
 * same key frames. Selection, playback time and the held key are program-wide globals, so a test
 * that sets one must leave it fit for the next.
 */
#include "Animation/CurvePasteboard.h"
#include "Animation/CurveSpotEdit.h"
#include "Animation/InspectorHooks.h"
#include "Animation/KeyFrameEditor.h"
#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/SpriteRulerUnits.h"
#include "Animation/SpriteSelection.h"
#include "DocumentTreeFixture.h"
#include "ImageComparison.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "TestDataPaths.h"
#include "Timeline/CurveParameterList.h"
#include "Timeline/CurveRulers.h"
#include "Timeline/CurveWindowNotices.h"
#include "Timeline/RulerUnit.h"
#include "Timeline/TimelineViews.h"
#include "Timeline/ZTBezierView.h"
#include "Timeline/ZTBeziers.h"
#include "Timeline/ZTBeziersWindow.h"
#include "Timeline/ZTRulerMarker.h"
#include "Timeline/ZTSpritesRulerView.h"
#include "Timeline/ZTSpritesView.h"
#include "Timeline/ZTSpritesWindow.h"
#include "WidgetTestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace SpriteFixtures;

namespace {

// Initialising this variable registers the environment before main reaches RUN_ALL_TESTS, which is
// when googletest needs it. The framework takes ownership of the object, so nothing here deletes
// it.
auto* const gCurveWindowEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// Sprite "A" (frames 100 to 400) animates fade through keys (0, 20), (150, 90), (300, 40) and position x
// through (0, 0), (150, 50), (300, 0); sprite "B" has no curves.
class CurveWindowTest : public DocumentTreeFixture
{
protected:
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        // The parameter list is made first because the dictionary below asks the same table for
        // its keys through TimeKeyFromIndex.
        AnimatableParameterTable::MakeDefaulParameterList();
        Dict timeDict{
            {AnimatableParameterTable::TimeKeyFromIndex(15),
             smooth({{0, 20}, {150, 90}, {300, 40}}).toValue()},
            {AnimatableParameterTable::TimeKeyFromIndex(0), smooth({{0, 0}, {150, 50}, {300, 0}}).toValue()}};
        load({leaf("A", 100, 300, timeDict), leaf("B", 0, 200)});
        // The selection has to stand before OpenBezierWindow, which fills the window from it.
        gSpritesSelectedSprite = sprite({0});
        beziers = std::make_unique<ZTBeziers>();
        notices = std::make_unique<CurveWindowNotices>(*beziers);
        beziers->beziersWindow().resize(900, 520);
        beziers->OpenBezierWindow();
        // The helpers press at view positions worked out from canvas points, so a fixed zoom and
        // scroll bring the keys at frames 0 to 300 into view before any test begins.
        view().ChooseZoomBeziersView(1.0);
        view().scrollToCanvas({-10, 150});
    }

    void TearDown() override
    {
        // The notices hold a reference to the window's controller, so they go first. The selection
        // is cleared before the base class takes down the document that owns the sprite.
        notices.reset();
        beziers.reset();
        gSpritesSelectedSprite = nullptr;
        DocumentTreeFixture::TearDown();
    }

    static BezierPath smooth(std::initializer_list<QPointF> keys)
    {
        // Each point inserted into the default path becomes one element, so the three keys of a
        // test curve give an elementCount of 3 with indices 0, 1 and 2.
        BezierPath curve = KeyFrameCurve::DefaultBezierPath();
        for (const QPointF& key : keys)
            KeyFrameCurve::InsertPoint(key, curve);
        return curve;
    }

    ZTBezierView& view() const { return beziers->beziersView(); }
    // Looked up in the tree at every call, so after a deletion, an undo or an insertion at the
    // front it gives whichever sprite is first now. A reference kept across such a step could
    // outlive its sprite.
    ZTSprite& a() const { return *sprite({0}); }
    QPointF keyOf(int axis, int element) const
    {
        // The point is (frame from the sprite's start, value): keyOf(15, 1) is (150, 90) at the
        // start of a test, although sprite A begins at absolute frame 100.
        return CurveSpotEdit::spotPoint(*a().axisCurve(axis), element);
    }

    void mouse(QEvent::Type type, const QPointF& canvas, Qt::KeyboardModifiers modifiers = {},
               Qt::MouseButtons buttons = Qt::LeftButton)
    {
        // The conversion uses the zoom and scroll of this moment. If the view scrolls between two
        // calls, the same canvas point lands on another viewport position, as it would for a user
        // following the key.
        const QPointF at = view().geometry().toView(canvas);
        // Qt reports in `buttons` what is still held after the event, so a release carries none
        // while a press or a move carries the left button.
        QMouseEvent event(type, at, view().viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : buttons, modifiers);
        QApplication::sendEvent(view().viewport(), &event);
    }
    // Presses at `from`, moves through the points, releases at the last.
    void drag(const QPointF& from, std::initializer_list<QPointF> through,
              Qt::KeyboardModifiers modifiers = {})
    {
        // The events are sent synchronously and no event loop runs between them, so timers and
        // queued repaints have no part in a drag made this way.
        mouse(QEvent::MouseButtonPress, from, modifiers);
        QPointF last = from;
        for (const QPointF& point : through) {
            mouse(QEvent::MouseMove, point, modifiers);
            last = point;
        }
        mouse(QEvent::MouseButtonRelease, last, modifiers);
    }
    void click(const QPointF& at, Qt::KeyboardModifiers modifiers = {})
    {
        mouse(QEvent::MouseButtonPress, at, modifiers);
        mouse(QEvent::MouseButtonRelease, at, modifiers);
    }
    void key(int qtKey, const QString& text, Qt::KeyboardModifiers modifiers = {})
    {
        // Only the press is sent, and to the view itself, whereas mouse events go to its viewport.
        // A test that needs the key to come up has to send the release on its own.
        QKeyEvent event(QEvent::KeyPress, qtKey, modifiers, text);
        QApplication::sendEvent(&view(), &event);
    }
    std::vector<int> shownAxes() const
    {
        std::vector<int> axes;
        // The records cover parameters that are both visible and animated. A checked parameter
        // without a curve is absent, so an empty list does not mean that every box is off.
        for (const CurveRecord& record : beziers->state().records())
            axes.push_back(record.mBPIndex);
        return axes;
    }

    // In the column of each frame the reddest pixel, the curve of position x drawn alone, lies where the
    // sprite's sampled value at that frame is drawn.
    void expectCurveAtSampledValues(const QImage& image, std::initializer_list<int> frames) const
    {
        const CurveCanvasGeometry geometry = view().geometry();
        const float* table = a().mParametersCode()[0].data();
        for (const int frame : frames) {
            const QPointF expected = geometry.toView({double(frame), table[frame]});
            // floor picks the pixel column that contains the expected x. A row found at index n
            // covers n to n + 1, so its centre, n + 0.5, is compared with the expected y below.
            const int x = static_cast<int>(std::floor(expected.x()));
            int best = -1;
            int bestRed = 0;
            for (int y = 0; y < image.height(); ++y) {
                const QColor pixel = image.pixelColor(x, y);
                // Subtracting the stronger of green and blue leaves grey and white at zero, so a
                // bright grid line or background cannot win over the red curve.
                const int redness = pixel.red() - std::max(pixel.green(), pixel.blue());
                if (redness > bestRed) {
                    bestRed = redness;
                    best = y;
                }
            }
            // Without this check a column with no curve in it would go on with best at -1 or on a
            // faint tint, and the failure would read as a wrong height rather than as a missing
            // curve.
            ASSERT_GT(bestRed, 60) << "no curve pixel at frame " << frame;
            EXPECT_NEAR(expected.y(), best + 0.5, 1.5) << "frame " << frame;
        }
    }

    std::unique_ptr<ZTBeziers> beziers;
    std::unique_ptr<CurveWindowNotices> notices;
};

// The origin offset is minus the sprite's start, -100 for A, and the width is its duration, 300.
// While the window is closed a refresh keeps the old title; opening reads the selection anew, so B
// appears only then. B has no curves, hence no axes, and with no selection the title loses its
// name part.
TEST_F(CurveWindowTest, TheWindowShowsTheSelectedSpriteOnlyWhileOpen)
{
    EXPECT_EQ(QString("Bezier - A"), beziers->beziersWindow().windowTitle());
    EXPECT_EQ((std::vector<int>{0, 15}), shownAxes());
    EXPECT_DOUBLE_EQ(-100.0, beziers->state().originOffset());
    EXPECT_DOUBLE_EQ(300.0, beziers->state().width());

    beziers->CloseBeziersWindow();
    gSpritesSelectedSprite = sprite({1});
    beziers->SetContentsWithSelectedSprite();
    EXPECT_EQ(QString("Bezier - A"), beziers->beziersWindow().windowTitle());
    beziers->OpenBezierWindow();
    EXPECT_EQ(QString("Bezier - B"), beziers->beziersWindow().windowTitle());
    EXPECT_TRUE(shownAxes().empty());
    gSpritesSelectedSprite = nullptr;
    beziers->SetContentsWithSelectedSprite();
    EXPECT_EQ(QString("Bezier"), beziers->beziersWindow().windowTitle());
}

// Closed, the window no longer follows the selection; the sprite it showed may then go (deleted, its
// creation undone, its document replaced) while the model's notices of key edits still reach the window,
// and opening it again shows the selection.
TEST_F(CurveWindowTest, AClosedWindowLetsGoOfTheSpriteItShowed)
{
    const struct
    {
        const char* name;
        std::function<void()> takeAway;
    } cases[] = {
        {"deleted", [this] { tree->DeleteItem(node({0})); }},
        {"its creation undone", [this] { ASSERT_TRUE(undoManager.undo()); }},
        {"its document replaced", [this] { load({leaf("C")}); }},
    };
    for (const auto& gone : cases) {
        SCOPED_TRACE(gone.name);
        // A copy of A, made as one undo step, shown with its two curves.
        const Dict copy = node({0})->GetDict();
        // The copy goes in at index 0, so sprite({0}) is now the copy and the original A has moved
        // to index 1. Taking the copy away brings the original back to the front.
        ASSERT_NE(tree->AddNewItemWithDictToParentIndex(copy, tree->rootNode(), 0), nullptr);
        endEvent();
        gSpritesSelectedSprite = sprite({0});
        beziers->SetContentsWithSelectedSprite();
        ASSERT_EQ((std::vector<int>{0, 15}), shownAxes());
        beziers->CloseBeziersWindow();

        gone.takeAway();
        endEvent();
        // These calls stand for the model reporting key edits after the sprite is gone. They must
        // find no key point that still refers to it, and the empty selection below confirms that
        // none is held.
        notices->UpdateAllSpotPositions();
        notices->UpdateSpotPositionsOfCurve(15);
        notices->UpdateHandlesOfSpotOfCurve(1, 15);
        EXPECT_TRUE(beziers->beziersSelectedSpots().empty());

        gSpritesSelectedSprite = sprite({0});
        beziers->OpenBezierWindow();
        EXPECT_EQ(QString("Bezier - ") + sprite({0})->name(), beziers->beziersWindow().windowTitle());
        // The next pass starts with an empty undo stack, so its undo can only take back the copy
        // that the pass itself adds.
        undoManager.removeAllActions();
    }
}

// Keys reach the program while a key point is held: its sprite taken away (Delete pressed for the timeline's
// selection) ends the press and the drag, whose rest reads none of its key points or curves and records
// nothing, so the deletion is the step to undo.
TEST_F(CurveWindowTest, ASpriteTakenAwayWhileItsKeyIsHeldEndsTheGesture)
{
    for (const bool dragging : {false, true}) {
        SCOPED_TRACE(dragging ? "dragging" : "pressed");
        const Dict copy = node({0})->GetDict();
        ASSERT_NE(tree->AddNewItemWithDictToParentIndex(copy, tree->rootNode(), 0), nullptr);
        endEvent();
        tree->SelectSprite(sprite({0}));
        // This is the copy's key, read while the copy is first in the tree. After the deletion
        // keyOf(15, 1) reads the original A, whose value must still be 90.
        const QPointF key = keyOf(15, 1);
        mouse(QEvent::MouseButtonPress, key);
        if (dragging)
            mouse(QEvent::MouseMove, key + QPointF(0, 5));
        tree->DeleteSelectedItems();
        endEvent();
        ASSERT_EQ(outline(), "A B");
        // Option: a key under the press is dragged even when not selected.
        mouse(QEvent::MouseMove, key + QPointF(0, 20), Qt::AltModifier);
        mouse(QEvent::MouseButtonRelease, key + QPointF(0, 20), Qt::AltModifier);
        endEvent();
        // A drag suspends undo registration until it ends. Had the interrupted one left it off,
        // later edits would no longer be recorded.
        EXPECT_TRUE(undoManager.isUndoRegistrationEnabled());
        EXPECT_EQ(QString("Delete A"), undoManager.undoActionName());
        EXPECT_EQ(QPointF(150, 90), keyOf(15, 1));
        undoManager.removeAllActions();
    }
}

// The fade key is pulled from 90 towards 130 and stops at 100. The first key cannot go before
// frame 0, nor the last beyond 300, the sprite's length. The limits are in canvas units, so they
// must hold whatever the zoom.
TEST_F(CurveWindowTest, DraggedKeysStopAtTheirLimitsAtEveryZoom)
{
    for (const double scale : {0.5, 1.0, 3.0}) {
        SCOPED_TRACE(scale);
        view().ChooseZoomBeziersView(scale);
        view().scrollToCanvas({-20, 120});
        const QPointF fadeKey = keyOf(15, 1);
        drag(fadeKey, {fadeKey + QPointF(0, 10), fadeKey + QPointF(0, 40)});
        EXPECT_EQ(QPointF(150, 100), keyOf(15, 1));
        const QPointF first = keyOf(15, 0);
        drag(first, {first + QPointF(-5, 0), first + QPointF(-60, 0)});
        EXPECT_EQ(0.0, keyOf(15, 0).x());
        const QPointF last = keyOf(15, 2);
        // At zoom 3 a window 900 points wide spans about 300 frames, so a view that starts at -20
        // does not reach the key at 300. Scrolling to 200 makes it reachable for the press.
        view().scrollToCanvas({200, 120});
        drag(last, {last + QPointF(5, 0), last + QPointF(150, 0)});
        EXPECT_EQ(300.0, keyOf(15, 2).x());
        view().scrollToCanvas({-20, 120});
        // One undo for each of the three drags puts the curve back, so the next zoom starts from
        // the same keys.
        undoManager.undo();
        undoManager.undo();
        undoManager.undo();
        EXPECT_EQ(QPointF(150, 90), keyOf(15, 1));
        beziers->SetContentsWithSelectedSprite();
    }
    // Fade is sampled from the edited curve at once.
    const QPointF fadeKey = keyOf(15, 1);
    drag(fadeKey, {fadeKey + QPointF(0, 30)});
    // The samples are read straight after the release with no refresh between, so the drag itself
    // must have rebuilt them: 90 + 30 is held at 100, and so is the sample at frame 150.
    EXPECT_FLOAT_EQ(100.0f, a().mParametersCode()[15][150]);
    EXPECT_EQ(QString("Undo Move Key Point"), undoManager.undoMenuItemTitle());
}

// The keyboard zooms past the slider's range, each step about the centre of the view, and stops where the
// canvas can still be scrolled whole; an area zoom stops at the slider's range.
TEST_F(CurveWindowTest, ZoomsStopWhereTheCanvasCanStillBeScrolled)
{
    view().ChooseZoomBeziersView(4.0);
    view().scrollToCanvas({100, 60});
    const QPointF centre(view().viewport()->width() / 2.0, view().viewport()->height() / 2.0);
    const QPointF shown = view().geometry().toCanvas(centre);
    // Forty presses are more than the range needs, so the last ones press against the limit and
    // must leave the scale exactly on it.
    for (int i = 0; i < 40; ++i)
        key(Qt::Key_Plus, "+");
    EXPECT_EQ(ZTBezierView::kMaxKeyScale, view().scale());
    // Each step scrolls by whole points: a fraction of a unit at these scales.
    EXPECT_NEAR(shown.x(), view().geometry().toCanvas(centre).x(), 0.2);
    EXPECT_NEAR(shown.y(), view().geometry().toCanvas(centre).y(), 0.2);
    // Eight steps down from the limit land exactly on 4.0, so the steps have to undo each other
    // without rounding. The centre gets a wider tolerance here because one point at zoom 4 is
    // already a quarter of a canvas unit.
    for (int i = 0; i < 8; ++i)
        key(Qt::Key_Minus, "-");
    EXPECT_EQ(4.0, view().scale());
    EXPECT_NEAR(shown.x(), view().geometry().toCanvas(centre).x(), 1.0);
    EXPECT_NEAR(shown.y(), view().geometry().toCanvas(centre).y(), 1.0);
    for (int i = 0; i < 40; ++i)
        key(Qt::Key_Minus, "-");
    EXPECT_EQ(ZTBezierView::kMinKeyScale, view().scale());
    key(Qt::Key_Equal, "=");
    EXPECT_EQ(1.0, view().scale());

    // This point lies below both curves, so the press starts an area instead of taking a key or a
    // curve. An area of 60000 units asks for a scale far under the range, which is held at
    // kMinScale.
    const QPointF empty(250, -100);
    drag(empty, {empty + QPointF(100, -100), empty + QPointF(60000, -60000)}, Qt::ControlModifier);
    EXPECT_EQ(ZTBezierView::kMinScale, view().scale());
}

// The drag ends at (153, -25). Snapping cuts both numbers towards zero to a multiple of ten,
// giving (150, -20); rounding down would give -30. Qt reports the Command key as ControlModifier
// on macOS.
TEST_F(CurveWindowTest, CommandSnapsTheDraggedKeyToTensTowardsZero)
{
    const QPointF key = keyOf(0, 1);
    drag(key, {key + QPointF(3, -30), QPointF(153, -25)}, Qt::ControlModifier);
    EXPECT_EQ(QPointF(150, -20), keyOf(0, 1));
}

// The keys share one movement, cut to what the most limited of them allows. Fade goes from 90
// towards 110 and stops at 100, so both rise by 10 and position x ends at 60, not at the 70 the
// pointer asked for. The frame has room, so both move from 150 to 160.
TEST_F(CurveWindowTest, TwoSelectedKeysOnTwoCurvesMoveTogether)
{
    click(keyOf(0, 1));
    click(keyOf(15, 1), Qt::ShiftModifier);
    ASSERT_EQ(2u, beziers->state().selectedSpots().size());
    const QPointF fadeKey = keyOf(15, 1);
    drag(fadeKey, {fadeKey + QPointF(10, 5), fadeKey + QPointF(10, 20)});
    EXPECT_EQ(QPointF(160, 100), keyOf(15, 1));
    EXPECT_EQ(QPointF(160, 60), keyOf(0, 1));
    EXPECT_EQ(2u, beziers->state().selectedSpots().size());
}

// The drag starts on empty canvas and spans frames 140 to 160 and values -30 to 95, so it takes in
// the two middle keys, at 50 and 90, and none at frames 0 or 300. A single undo must bring back
// both.
TEST_F(CurveWindowTest, DeletingTwoKeysIsOneUndoStepNamedRemovePoints)
{
    drag({140, -30}, {{160, 95}});
    ASSERT_EQ(2u, beziers->state().selectedSpots().size());
    key(Qt::Key_Delete, {});
    EXPECT_EQ(2, a().axisCurve(0)->elementCount());
    EXPECT_EQ(2, a().axisCurve(15)->elementCount());
    EXPECT_EQ(QString("Undo Remove Points"), undoManager.undoMenuItemTitle());
    undoManager.undo();
    EXPECT_EQ(3, sprite({0})->axisCurve(0)->elementCount());
    EXPECT_EQ(3, sprite({0})->axisCurve(15)->elementCount());
}

// Shift+Up takes the value from 90 to 100, which is also fade's upper limit; plain Right moves one
// frame, 150 to 151. Each press is its own step, so one undo takes back the frame and keeps the
// value at 100.
TEST_F(CurveWindowTest, ArrowKeysMoveSelectedKeysWithinTheirLimitsAsUndoSteps)
{
    click(keyOf(15, 1));
    key(Qt::Key_Up, {}, Qt::ShiftModifier);
    EXPECT_EQ(QPointF(150, 100), keyOf(15, 1));
    key(Qt::Key_Right, {});
    EXPECT_EQ(QPointF(151, 100), keyOf(15, 1));
    EXPECT_EQ(QString("Undo Move Key Point"), undoManager.undoMenuItemTitle());
    undoManager.undo();
    EXPECT_EQ(QPointF(150, 100), sprite({0})->axisCurve(15)->elementAt(1).endPoint());
}

// Undo and redo of a drag make the key points again, and select those the drag moved, as a key-frame
// command's undo does: the user goes on with the keys in hand.
TEST_F(CurveWindowTest, UndoAndRedoOfADragSelectTheDraggedKeysAgain)
{
    const struct
    {
        const char* name;
        const char* undoTitle;
        // Evaluated in the loop after the clicks, not when the table is built, so each press aims
        // at where the key, handle or curve is at that time.
        std::function<QPointF()> pressAt;
    } drags[] = {
        {"key", "Undo Move Key Point", [this] { return keyOf(0, 1); }},
        {"handle", "Undo Move Control Point",
         [this] { return CurveSpotEdit::handlePoint(*a().axisCurve(0), 1, CurveSpotEdit::Side::Outgoing); }},
        {"curve", "Undo Move curve", [this] { return QPointF(75, a().mParametersCode()[0][75]); }},
    };
    const auto selected = [this] {
        std::vector<std::pair<int, int>> spots;
        // Undo makes new key points, so the selections are compared by curve and element index;
        // the addresses of the old ones would mean nothing.
        for (const CurveSpot& spot : beziers->beziersSelectedSpots())
            spots.emplace_back(spot.mPathIndex, spot.mElemIndex);
        return spots;
    };
    for (const auto& entry : drags) {
        SCOPED_TRACE(entry.name);
        // Both middle keys are selected before each gesture. The handle and curve drags may change
        // that selection, so what undo and redo must restore is read after the drag and not
        // assumed.
        click(keyOf(0, 1));
        click(keyOf(15, 1), Qt::ShiftModifier);
        const QPointF from = entry.pressAt();
        drag(from, {from + QPointF(0, 5), from + QPointF(0, 10)});
        endEvent();
        ASSERT_EQ(QString(entry.undoTitle), undoManager.undoMenuItemTitle());
        const std::vector<std::pair<int, int>> dragged = selected();
        ASSERT_FALSE(dragged.empty());
        ASSERT_TRUE(undoManager.undo());
        EXPECT_EQ(dragged, selected());
        ASSERT_TRUE(undoManager.redo());
        EXPECT_EQ(dragged, selected());
        // This undo leaves the curve as it was before the drag, and the refresh that follows gives
        // the next gesture a newly filled window.
        ASSERT_TRUE(undoManager.undo());
        beziers->SetContentsWithSelectedSprite();
    }
}

// A key drag is one undo step from its press to its release: the arrows and Delete, which make steps of
// their own, and the visibility keys, which make the key points again, wait until the mouse is up, so
// undoing the drag puts the key back where it was.
TEST_F(CurveWindowTest, KeysThatEditWaitForTheMouseToBeReleased)
{
    const QPointF key0 = keyOf(0, 1);
    mouse(QEvent::MouseButtonPress, key0);
    mouse(QEvent::MouseMove, key0 + QPointF(0, 10));
    // If any of these three took effect, the checks below would show it: Up would add a step or
    // shift the key, Delete would leave two elements, and X would hide curve 15.
    key(Qt::Key_Up, "");
    key(Qt::Key_Delete, "");
    key(Qt::Key_X, "x");
    EXPECT_EQ((std::vector<int>{0, 15}), shownAxes());
    mouse(QEvent::MouseMove, key0 + QPointF(0, 20));
    mouse(QEvent::MouseButtonRelease, key0 + QPointF(0, 20));
    // The position follows the pointer from where the press began: 50 + 20 is 70, with nothing
    // added by the ignored arrow. One undo then returns it to 50.
    EXPECT_EQ(key0 + QPointF(0, 20), keyOf(0, 1));
    EXPECT_EQ(3, a().axisCurve(0)->elementCount());
    EXPECT_EQ(QString("Undo Move Key Point"), undoManager.undoMenuItemTitle());
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(key0, keyOf(0, 1));
    // The same arrow key works once the button is up and the key is selected, taking 50 to 51, so
    // the earlier silence was due to the held mouse.
    click(key0);
    key(Qt::Key_Up, "");
    EXPECT_EQ(key0 + QPointF(0, 1), keyOf(0, 1));
}

// The letters set which parameters are visible, and only those with a curve in A show up as axes.
// Shift+X turns on parameter 9, whose box becomes checked, yet the list of axes is empty because A
// does not animate it. A brings both curves back, and F leaves fade alone.
TEST_F(CurveWindowTest, VisibilityKeysShowTheirParameters)
{
    gSpritesSelectedSprite = sprite({0});
    key(Qt::Key_R, "r");
    EXPECT_TRUE(shownAxes().empty());
    EXPECT_FALSE(beziers->beziersWindow().parameterList().checkBox(0)->isChecked());
    key(Qt::Key_A, "a");
    EXPECT_EQ((std::vector<int>{0, 15}), shownAxes());
    key(Qt::Key_X, "X", Qt::ShiftModifier);
    EXPECT_TRUE(shownAxes().empty());
    EXPECT_TRUE(beziers->beziersWindow().parameterList().checkBox(9)->isChecked());
    key(Qt::Key_F, "f");
    EXPECT_EQ((std::vector<int>{15}), shownAxes());
}

// The click at 75.6 makes a key at frame 75; rounding would give 76. The value comes from the
// samples, so the click falls on the drawn curve. The new key lies between 0 and 150, so it takes
// index 1, and the window's own key points must grow to four as well.
TEST_F(CurveWindowTest, CommandClickOnACurveInsertsAKeyAtTheTruncatedFrame)
{
    const float value = a().mParametersCode()[0][75];
    click({75.6, value}, Qt::ControlModifier);
    const BezierPath& curve = *a().axisCurve(0);
    ASSERT_EQ(4, curve.elementCount());
    EXPECT_EQ(75.0, curve.elementAt(1).endPoint().x());
    EXPECT_EQ(QString("Undo Insert Point"), undoManager.undoMenuItemTitle());
    EXPECT_EQ(4u, beziers->state().records()[0].mSpots.size());
}

// Mode 0 draws both handles into the key at (150, 50). Mode 3 puts them back level with the key,
// each a third of the way to its neighbour: the neighbours are 150 frames off, so the handles
// stand 50 frames away, at 100 and 200.
TEST_F(CurveWindowTest, HandleModesCollapseAndRestoreTheHandles)
{
    click(keyOf(0, 1));
    beziers->ChangeSpotHandles(0);
    EXPECT_TRUE(CurveSpotEdit::isCollapsed(*a().axisCurve(0), 1, CurveSpotEdit::Side::Incoming));
    EXPECT_TRUE(CurveSpotEdit::isCollapsed(*a().axisCurve(0), 1, CurveSpotEdit::Side::Outgoing));
    beziers->ChangeSpotHandles(3);
    EXPECT_EQ(QPointF(100, 50),
              CurveSpotEdit::handlePoint(*a().axisCurve(0), 1, CurveSpotEdit::Side::Incoming));
    EXPECT_EQ(QPointF(200, 50),
              CurveSpotEdit::handlePoint(*a().axisCurve(0), 1, CurveSpotEdit::Side::Outgoing));
}

// Clicking the parameter's name selects its curve, which is what copy takes. The paste replaces
// B's constant with an equal curve and leaves that curve selected, with its name in red; one undo
// brings the constant back.
TEST_F(CurveWindowTest, ACopiedCurvePastesOverAConstantOfAnotherSpriteAsOneUndoStep)
{
    beziers->beziersWindow().parameterList().nameButton(0)->click();
    ASSERT_TRUE(beziers->copy());
    ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(CurvePasteboard::kPboardType));
    gSpritesSelectedSprite = sprite({1});
    beziers->SetContentsWithSelectedSprite();
    ASSERT_TRUE(beziers->paste());
    EXPECT_EQ(*sprite({0})->axisCurve(0), *sprite({1})->axisCurve(0));
    EXPECT_EQ((std::vector<int>{0}), beziers->state().selectedCurves());
    EXPECT_EQ(QString("color: red;"), beziers->beziersWindow().parameterList().nameButton(0)->styleSheet());
    undoManager.undo();
    EXPECT_TRUE(sprite({1})->axisEntry(0).isConstant());

    // The clipboard takes ownership of the data in setMimeData, so it is allocated with new and
    // not deleted here. The format name is right but the content cannot be read, so paste must
    // refuse and leave the constant alone.
    auto* damaged = new QMimeData;
    damaged->setData(CurvePasteboard::kPboardType, QByteArray("bplist00 garbage"));
    QApplication::clipboard()->setMimeData(damaged);
    EXPECT_FALSE(beziers->paste());
    EXPECT_TRUE(sprite({1})->axisEntry(0).isConstant());
}

// The first Option-click leaves only the clicked curve on show, and the second one on the same box
// brings the others back.
TEST_F(CurveWindowTest, OptionClickOnAVisibilityBoxSolosItsCurve)
{
    CurveParameterList& list = beziers->beziersWindow().parameterList();
    QTest::mouseClick(list.checkBox(15), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ((std::vector<int>{15}), shownAxes());
    QTest::mouseClick(list.checkBox(15), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ((std::vector<int>{0, 15}), shownAxes());
}

// E held over the canvas is the held key the time ruler scrubs by, as over the stage and the timeline.
TEST_F(CurveWindowTest, EHeldOverTheCanvasIsTheHeldKeyUntilItsRelease)
{
    // 0xFF is the value for no held key: the test starts from it and each release must return to
    // it. In between, the global holds the character typed, so "e" and "E" are told apart.
    gPressedKey = 0xFF;
    for (const char* text : {"e", "E"}) {
        key(Qt::Key_E, text);
        EXPECT_EQ(gPressedKey, static_cast<unsigned char>(text[0]));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_E, {}, text);
        QApplication::sendEvent(&view(), &release);
        EXPECT_EQ(gPressedKey, 0xFF);
    }
}

// The inspector's key-frame command, as the curve window's rows reach it.
class KeyFrameButtonClicks : public InspectorHooks
{
public:
    void AddKeyFrame(int tag, Qt::KeyboardModifiers modifiers) override
    {
        // The click is only recorded and no key is made, so a change to the curve in the test
        // could come from nowhere but the window.
        clicks.push_back({tag, modifiers});
    }
    std::vector<std::pair<int, Qt::KeyboardModifiers>> clicks;
};

// A row's key-frame button is the inspector's key-frame button of its parameter: the modifier keys that
// remove a key or clear the curve, and every selected sprite, are the inspector's to handle.
TEST_F(CurveWindowTest, ARowsKeyFrameButtonIsTheInspectorsWithItsModifiers)
{
    KeyFrameButtonClicks inspector;
    InspectorHooks::install(&inspector);
    CurveParameterList& list = beziers->beziersWindow().parameterList();
    const Qt::KeyboardModifiers cases[] = {Qt::NoModifier, Qt::AltModifier,
                                           Qt::AltModifier | Qt::ControlModifier,
                                           Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier};
    for (const Qt::KeyboardModifiers modifiers : cases)
        QTest::mouseClick(list.keyFrameButton(15), Qt::LeftButton, modifiers);
    // The hook points at a local object, so it is taken out before the checks. An ASSERT that
    // returns early would otherwise leave it pointing at a dead inspector.
    InspectorHooks::install(nullptr);
    ASSERT_EQ(inspector.clicks.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(inspector.clicks[i].first, 15);
        EXPECT_EQ(inspector.clicks[i].second, cases[i]);
    }
    EXPECT_EQ(a().axisCurve(15)->elementCount(), smooth({{0, 20}, {150, 90}, {300, 40}}).elementCount())
        << "the curve window keys nothing on its own";
}

// The drawn curve and the sprite's samples agree: in the column of frame f the curve's pixel lies at the
// value the sprite plays at f.
TEST_F(CurveWindowTest, TheDrawnCurveLiesAtTheSampledValues)
{
    // With fade hidden, the only curve left in the picture is position x, which the search for the
    // reddest pixel relies on.
    key(Qt::Key_X, "x");
    view().ChooseZoomBeziersView(2.0);
    view().scrollToCanvas({-5, 80});
    const QImage image = view().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The frames keep clear of the keys at 0, 150 and 300 and cover both the rising and the
    // falling side of the curve.
    expectCurveAtSampledValues(image, {30, 40, 75, 110, 130, 170, 200, 250});
    EXPECT_TRUE(ImageComparison::imageMatchesFile(image.copy(0, 0, 400, 300),
                                                  ORVANTI_FIXTURES_DIR "/Timeline/curve_canvas.png", 24));
}

// Each repaint of a drag flattens the edited curve again, and only that one; what the drag leaves alone is
// copied from a layer, the edited curve drawn over it where it now is.
TEST_F(CurveWindowTest, ADragRedrawsTheEditedCurveAloneFromItsNewKeys)
{
    // The first grab flattens whatever is not yet cached, so the count read next is a settled
    // starting point.
    view().viewport()->grab();
    const int flattenings = view().curveCache().flattenings();
    const QPointF grabbed = keyOf(0, 1);
    drag(grabbed, {grabbed + QPointF(0, 10)});
    view().viewport()->grab();
    // Two curves are on show and one was dragged, so a single new flattening means the untouched
    // one came from the cache.
    EXPECT_EQ(flattenings + 1, view().curveCache().flattenings());

    key(Qt::Key_X, "x");
    view().viewport()->grab();
    const QPointF moved = keyOf(0, 1);
    mouse(QEvent::MouseButtonPress, moved);
    mouse(QEvent::MouseMove, moved + QPointF(0, 20));
    // The picture is taken with the button still down, so it shows how the view paints in the
    // middle of a drag. The release follows at the same point, so the samples read later belong to
    // the same curve.
    const QImage during = view().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    mouse(QEvent::MouseButtonRelease, moved + QPointF(0, 20));
    // The two drags add up: 50 + 10 + 20 is 80.
    EXPECT_EQ(QPointF(150, 80), keyOf(0, 1));
    expectCurveAtSampledValues(during, {40, 75, 120, 190, 225, 260});
    // Only the repaint during the second drag adds to the count. Hiding fade and painting again in
    // between must not flatten position x anew.
    EXPECT_EQ(flattenings + 2, view().curveCache().flattenings());
}

// The ruler counts from the sprite's start while the playback time is absolute: local 30 is 130,
// as A begins at 100. After scrolling to 200 the right edge lies past the sprite's end, and the
// click is held at 400, which is 100 + 300.
TEST_F(CurveWindowTest, AClickOnTheTimeRulerSetsTheAbsoluteFrameWithinTheSprite)
{
    ZTSpritesRulerView& ruler = beziers->beziersWindow().timeRuler();
    EXPECT_EQ(QString("Seconds"), ruler.measurementUnits());
    EXPECT_DOUBLE_EQ(60.0, ruler.unit().pointsPerUnit);
    EXPECT_DOUBLE_EQ(-100.0, ruler.originOffset());
    const auto clickAt = [&](double local) {
        const QPointF at(ruler.positionOf(local), ruler.height() / 2.0);
        QTest::mouseClick(&ruler, Qt::LeftButton, {}, at.toPoint());
    };
    clickAt(30);
    EXPECT_EQ(130, gPlayBackTime);
    EXPECT_DOUBLE_EQ(30.0, beziers->rulers().gTimeMarker()->markerLocation());
    view().scrollToCanvas({200, 150});
    clickAt(ruler.locationAt(QPointF(ruler.width() - 2, 5)));
    EXPECT_EQ(400, gPlayBackTime);
}

// Both curves have keys at 0, 150 and 300, so they share three markers. The calls follow the order
// the ruler uses: ask, move, finish. Asked for 340, the middle marker stops at 299, one frame
// short of its neighbour, and the keys of both curves go there.
TEST_F(CurveWindowTest, KeyFrameMarkersStandAtTheKeysOfTheVisibleCurvesAndMoveThemWithinTheirNeighbours)
{
    CurveRulers& rulers = beziers->rulers();
    ASSERT_EQ(3u, rulers.keyFramesMarkers().size());
    ZTSpritesRulerView& ruler = beziers->beziersWindow().timeRuler();
    ZTRulerMarker& middle = *rulers.keyFramesMarkers()[1];
    ASSERT_TRUE(rulers.rulerViewShouldMoveMarker(ruler, middle));
    EXPECT_DOUBLE_EQ(299.0, rulers.rulerViewWillMoveMarkerToLocation(ruler, middle, 340.0, {}));
    rulers.rulerViewDidMoveMarker(ruler, middle);
    EXPECT_EQ(299.0, keyOf(0, 1).x());
    EXPECT_EQ(299.0, keyOf(15, 1).x());
    EXPECT_EQ(QString("Undo Move KeyFrame"), undoManager.undoMenuItemTitle());

    // Fetched again by index because the finished move may have replaced the markers.
    ZTRulerMarker& last = *rulers.keyFramesMarkers()[2];
    gMultiSelectedSprites = {&a()};
    ASSERT_TRUE(rulers.rulerViewShouldMoveMarker(ruler, last));
    // Pulling a marker off the ruler removes the key frame only with Command held; without it the
    // marker must stay.
    EXPECT_FALSE(rulers.rulerViewShouldRemoveMarker(ruler, last, {}));
    ASSERT_TRUE(rulers.rulerViewShouldRemoveMarker(ruler, last, Qt::ControlModifier));
    rulers.rulerViewDidRemoveMarker(ruler, last);
    EXPECT_EQ(2, a().axisCurve(0)->elementCount());
    EXPECT_EQ(QString("Undo Delete KeyFrame"), undoManager.undoMenuItemTitle());
    // The global list holds a raw pointer to the sprite, so it is emptied before the fixture drops
    // the document.
    gMultiSelectedSprites.clear();
}

// The keys of every curve at a marker's frame move with it, so the key frames of hidden curves hold it back
// too: a hidden curve's key never passes its neighbour.
TEST_F(CurveWindowTest, AKeyFrameMarkerStopsShortOfTheKeyFramesOfHiddenCurves)
{
    // The editor counts absolute frames, so 300 becomes frame 200 of the sprite. It does not
    // refresh, so the samples of that axis are rebuilt by hand on the next line.
    KeyFrameEditor(a()).AddKeyFrameToAxisNoRefresh(15, 300, 60);
    a().MakeParametersCodeForAxis(15);
    key(Qt::Key_X, "x");
    ASSERT_EQ((std::vector<int>{0}), shownAxes());
    CurveRulers& rulers = beziers->rulers();
    // The hidden key at 200 gets no marker here: the three belong to position x alone.
    ASSERT_EQ(3u, rulers.keyFramesMarkers().size());
    ZTSpritesRulerView& ruler = beziers->beziersWindow().timeRuler();
    ZTRulerMarker& middle = *rulers.keyFramesMarkers()[1];
    ASSERT_TRUE(rulers.rulerViewShouldMoveMarker(ruler, middle));
    // The next marker on show is at 300, but fade's hidden key at 200 is nearer, so the move to
    // 250 ends at 199. Fade's key at 150 travels along and stays one frame before its neighbour.
    EXPECT_DOUBLE_EQ(199.0, rulers.rulerViewWillMoveMarkerToLocation(ruler, middle, 250.0, {}));
    rulers.rulerViewDidMoveMarker(ruler, middle);
    EXPECT_EQ(199.0, keyOf(0, 1).x());
    EXPECT_EQ(199.0, keyOf(15, 1).x());
    EXPECT_EQ(QPointF(200, 60), keyOf(15, 2));
}

// A field can be edited only when its curve has a selected key, so the one for axis 0 is disabled.
// Typing 250 and pressing Return goes through the same limit as a drag: the value becomes 100, the
// frame stays 150, and the step has the same name.
TEST_F(CurveWindowTest, AValueTypedForTheSelectedKeyMovesItWithinItsLimits)
{
    click(keyOf(15, 1));
    QLineEdit* field = beziers->beziersWindow().parameterList().valueField(15);
    ASSERT_TRUE(field->isEnabled());
    EXPECT_EQ(QString("90"), field->text());
    EXPECT_FALSE(beziers->beziersWindow().parameterList().valueField(0)->isEnabled());
    field->selectAll();
    QTest::keyClicks(field, "250");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(QPointF(150, 100), keyOf(15, 1));
    EXPECT_EQ(QString("Undo Move Key Point"), undoManager.undoMenuItemTitle());
}

// The modifier chooses the target: Option the small grid, Command the big grid, none the
// background. The enter event goes first, as in a real drag, and the data can live on the stack
// because both events are handled before sendEvent returns.
TEST_F(CurveWindowTest, AColourDroppedOnTheCanvasGoesToTheGridOrTheBackground)
{
    const auto drop = [&](const QColor& color, Qt::KeyboardModifiers modifiers) {
        QMimeData data;
        data.setColorData(color);
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(view().viewport(), &enter);
        QDropEvent event(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(view().viewport(), &event);
    };
    drop(Qt::cyan, Qt::AltModifier);
    drop(Qt::magenta, Qt::ControlModifier);
    drop(Qt::darkBlue, {});
    EXPECT_EQ(QColor(Qt::cyan), view().colors().smallGrid);
    EXPECT_EQ(QColor(Qt::magenta), view().colors().bigGrid);
    EXPECT_EQ(QColor(Qt::darkBlue), view().colors().background);
}

// The pointer rests 40 points beyond the right edge, so the view has to scroll by itself and carry
// the key along. The outside point is in viewport units, so its event is built by hand, with the
// key's own height to keep its value unchanged.
TEST_F(CurveWindowTest, AKeyDraggedOutOfTheViewScrollsItAndFollowsThePointer)
{
    view().ChooseZoomBeziersView(3.0);
    view().scrollToCanvas({0, 120});
    const int startScroll = view().horizontalScrollBar()->value();
    const QPointF key = keyOf(0, 1);
    const QPoint outside(view().viewport()->width() + 40, int(view().geometry().toView(key).y()));
    mouse(QEvent::MouseButtonPress, key);
    // A short move inside the view turns the press into a drag before the pointer leaves.
    mouse(QEvent::MouseMove, key + QPointF(5, 0));
    const double pointedBefore = view().geometry().toCanvas(outside).x();
    QMouseEvent move(QEvent::MouseMove, outside, view().viewport()->mapToGlobal(outside), Qt::LeftButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(view().viewport(), &move);
    // The view scrolls on a timer while the pointer rests outside.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view().horizontalScrollBar()->value() >= startScroll + 120; }));
    EXPECT_GT(keyOf(0, 1).x(), pointedBefore);
    // Never past its neighbour at 300, however far the view scrolled.
    EXPECT_LT(keyOf(0, 1).x(), 300.0);
    EXPECT_EQ(key.y(), keyOf(0, 1).y());
    mouse(QEvent::MouseButtonRelease, keyOf(0, 1));
    const int released = view().horizontalScrollBar()->value();
    // The release must also stop the timer, so the scroll position may not change during this
    // wait.
    QTest::qWait(100);
    EXPECT_EQ(released, view().horizontalScrollBar()->value());
    EXPECT_EQ(QString("Undo Move Key Point"), undoManager.undoMenuItemTitle());
}

// The window's Copy action has two outcomes. With no curve selected it calls the fallback and puts
// no curve on the clipboard; with one selected it copies the curve and leaves the fallback alone,
// so the counter stays at 1.
TEST_F(CurveWindowTest, CopyWithoutASelectedCurveCopiesWhatTheApplicationCopies)
{
    int applicationCopies = 0;
    beziers->setFallbackCopy([&applicationCopies] { ++applicationCopies; });
    QAction* copy = nullptr;
    for (QAction* action : beziers->beziersWindow().actions()) {
        if (action->shortcut() == QKeySequence(QKeySequence::Copy))
            copy = action;
    }
    ASSERT_NE(copy, nullptr);
    // An earlier test may have left a curve on the clipboard, which would make the check that none
    // was copied fail.
    QApplication::clipboard()->clear();
    copy->trigger();
    EXPECT_EQ(1, applicationCopies);
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasFormat(CurvePasteboard::kPboardType));
    beziers->state().setCurveSelected(0, true);
    copy->trigger();
    EXPECT_EQ(1, applicationCopies);
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(CurvePasteboard::kPboardType));
}

// The curve window made first and the timeline after it, as in the program: the clock moves both
// current-frame markers, and a key frame dragged on the curve window's ruler drags the timeline's marker of
// that key frame.
class CurveWindowWithTimelineTest : public CurveWindowTest
{
protected:
    void SetUp() override
    {
        CurveWindowTest::SetUp();
        gEndTime = 800;
        // Empty actions let the clock run with no stage behind it.
        clock.setStageActions([] {}, [] {});
        gPlaybackClock = &clock;
        timeline = std::make_unique<ZTSpritesWindow>(*tree, clock);
        clock.setDisplays(&timeline->views());
        timeline->resize(760, 260);
        timeline->show();
    }

    void TearDown() override
    {
        // The clock lets go of the timeline's views before they are destroyed. The timeline refers
        // to the tree and the clock, so it goes before the base fixture takes down the document.
        clock.setDisplays(nullptr);
        timeline.reset();
        gPlaybackClock = nullptr;
        CurveWindowTest::TearDown();
    }

    std::vector<double> timelineKeyFrames() const
    {
        std::vector<double> frames;
        // These are absolute frames, 100 more than the curve window's for sprite A.
        for (const ZTRulerMarker* marker : timeline->views().keyFramesMarkers())
            frames.push_back(marker->markerLocation());
        return frames;
    }

    PlaybackClock clock;
    std::unique_ptr<ZTSpritesWindow> timeline;
};

// Both time rulers count in the unit chosen, the curve window's as soon as the timeline's.
TEST_F(CurveWindowWithTimelineTest, BothTimeRulersTakeANewUnitAtOnce)
{
    ZTSpritesRulerView& curveRuler = beziers->beziersWindow().timeRuler();
    // Seconds is already the unit at the start, so the real changes are the second pass and the
    // third, which goes back.
    for (const int units : {SpriteRulerUnits::kSeconds, SpriteRulerUnits::kTicks, SpriteRulerUnits::kSeconds}) {
        timeline->views().SetSpriteRulerUnits(units);
        const QString name = units == SpriteRulerUnits::kSeconds ? "Seconds" : "Ticks";
        EXPECT_EQ(timeline->rulerView()->unit().name, name);
        EXPECT_EQ(curveRuler.unit().name, name);
    }
}

// The clock's frame 130 is 130 on the timeline and 30 in the curve window. A marker moved on one
// ruler has to show on the other while the drag is still going on, not only when it ends.
TEST_F(CurveWindowWithTimelineTest, TheRulersMarkersFollowTheClockAndEachOther)
{
    clock.GoToFrame(130);
    EXPECT_DOUBLE_EQ(130.0, timeline->views().timeMarker()->markerLocation());
    EXPECT_DOUBLE_EQ(30.0, beziers->rulers().gTimeMarker()->markerLocation());

    // Fade gets a key of its own at 50 and is hidden here: the timeline marks 0, 50, 150, 300 (from the start
    // at 100), this window 0, 150, 300.
    KeyFrameCurve::InsertPoint(QPointF(50, 60), *a().axisCurve(15));
    // Inserting the point changes only the path, so the samples and the windows are brought up to
    // date by hand.
    a().MakeParametersCode();
    SpriteTreeViews::current().UpdateAllWindowsWithSelectedSprite();
    beziers->state().setVisible(15, false);
    beziers->visibilityChanged();
    ASSERT_EQ((std::vector<double>{100, 150, 250, 400}), timelineKeyFrames());
    CurveRulers& rulers = beziers->rulers();
    ASSERT_EQ(3u, rulers.keyFramesMarkers().size());
    ZTSpritesRulerView& ruler = beziers->beziersWindow().timeRuler();
    ZTRulerMarker& middle = *rulers.keyFramesMarkers()[1];
    gMultiSelectedSprites = {&a()};
    ASSERT_TRUE(rulers.rulerViewShouldMoveMarker(ruler, middle));
    rulers.rulerViewWillMoveMarkerToLocation(ruler, middle, 200.0, {});
    // Checked before the move is finished: local 200 is 300 on the timeline, in place of 250. The
    // marker at 150 belongs to fade's extra key at 50 and stays where it is.
    EXPECT_EQ((std::vector<double>{100, 150, 300, 400}), timelineKeyFrames());
    rulers.rulerViewDidMoveMarker(ruler, middle);
    EXPECT_EQ((std::vector<double>{100, 150, 300, 400}), timelineKeyFrames());
    EXPECT_EQ(200.0, keyOf(0, 1).x());
    ASSERT_EQ(3u, rulers.keyFramesMarkers().size());
    EXPECT_DOUBLE_EQ(200.0, rulers.keyFramesMarkers()[1]->markerLocation());

    // Undo puts the keys back, and both rulers show them there.
    undoManager.undo();
    EXPECT_EQ(150.0, keyOf(0, 1).x());
    EXPECT_EQ((std::vector<double>{100, 150, 250, 400}), timelineKeyFrames());
    EXPECT_DOUBLE_EQ(150.0, rulers.keyFramesMarkers()[1]->markerLocation());
    gMultiSelectedSprites.clear();
}

// The press, release, double click and release are the sequence Qt delivers for a real double
// click. The window was closed while showing A, so the title with B shows that the bar's sprite
// was taken up before opening.
TEST_F(CurveWindowWithTimelineTest, ADoubleClickOnABarOpensTheCurveWindowOnItsSprite)
{
    beziers->CloseBeziersWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(timeline.get()));
    ZTSpritesView* bars = timeline->spritesView();
    const QPoint onB = bars->barRect(*sprite({1})).center().toPoint();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, onB, bars->mapToGlobal(onB), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
        QApplication::sendEvent(bars, &event);
    }
    EXPECT_TRUE(beziers->isOpen());
    EXPECT_EQ(QString("Bezier - B"), beziers->beziersWindow().windowTitle());
}

} // namespace

// A press alone suspends no recording, so a step may be undone under it; the key points the undo makes anew
// replace the one pressed, and the mouse lets it go.
TEST_F(CurveWindowTest, AKeyPressedWhileAStepIsUndoneIsLetGo)
{
    const QPointF key = keyOf(15, 1);
    drag(key, {key + QPointF(0, 5), key + QPointF(0, 10)});
    ASSERT_EQ(QString("Undo Move Key Point"), undoManager.undoMenuItemTitle());
    const QPointF moved = keyOf(15, 1);
    // The press takes a key point that the undo is about to replace. The undo returns the value
    // from 100 to 90, so the pointer no longer lies on the key it pressed.
    mouse(QEvent::MouseButtonPress, moved);
    ASSERT_TRUE(undoManager.undo());
    endEvent();
    EXPECT_EQ(key, keyOf(15, 1));
    // With Option a pressed key is dragged even when not selected, so only having let go of the
    // old key point can keep the curve at 90 here.
    mouse(QEvent::MouseMove, moved + QPointF(0, 20), Qt::AltModifier);
    mouse(QEvent::MouseButtonRelease, moved + QPointF(0, 20), Qt::AltModifier);
    endEvent();
    EXPECT_EQ(key, keyOf(15, 1));
    EXPECT_TRUE(undoManager.isUndoRegistrationEnabled());
    // Recording a new step would have cleared the redo, so its presence shows that the rest of the
    // gesture recorded nothing.
    EXPECT_EQ(QString("Redo Move Key Point"), undoManager.redoMenuItemTitle());
}
