/*
 * Drives a shown timeline window with synthetic mouse, key and wheel events and checks that the
 * outline on one side, the bars and ruler on the other, and the program's global state stay in
 * step. SetUp builds the same seven-row tree for each test, and node() and sprite() address it by
 * paths of child indexes, so {0, 1} is Floor inside Scene. Tests act through the widgets or the
 * window's views, then compare the outline's selection model, the tree and globals such as
 * gSpritesSelectedSprite and gPlayBackTime. Where a change may arrive through the event loop,
 * events are processed before the checks.
 */
#include "ImageComparison.h"
#include "Timeline/SpriteOutlineModel.h"
#include "Timeline/TimelineImages.h"
#include "Timeline/ZTRulerMarker.h"
#include "Timeline/ZTSpriteOutlineView.h"
#include "Timeline/ZTSpritesRulerView.h"
#include "Timeline/ZTSpritesScrollView.h"
#include "Timeline/ZTSpritesView.h"
#include "TimelineWindowFixture.h"
#include "WidgetTestEnvironment.h"
#include "TestDataPaths.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Registered during static initialisation, so it is in place before the tests run. googletest
// takes ownership of the environment, so nothing here deletes it.
auto* const gSpritesWindowEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// A three-level tree in the timeline window: Scene[Props[Chair Lamp] Floor] Wall Sky, with Lamp switched
// off and Floor locked.
class ZTSpritesWindowTest : public TimelineWindowFixture
{
protected:
    void SetUp() override
    {
        TimelineWindowFixture::SetUp();
        gPlayInLoop = true;
        Dict lamp = shape("Lamp", "ZTGLCone", 40, 120);
        lamp.set("onOff", false);
        Dict floor = shape("Floor", "ZTGLDisk", 0, 300);
        floor.set("locked", true);
        showWindow({folder("Scene", {folder("Props", {shape("Chair", "ZTGLCube", 20, 200), lamp}), floor}),
                    shape("Wall", "ZTGLStar", 100, 250), shape("Sky", "ZTGLSphere", 0, 400)},
                   QSize(760, 260));
    }

    ZTSpriteOutlineView* outline() const { return window->outlineView(); }
    // The point is in viewport coordinates, which is why the events go to outline()->viewport()
    // and not to the outline itself. The node's row has to be in sight, with its folders open, for
    // the rectangle to mean anything.
    QPoint cellCenter(const ZTTreeNode* node, int column) const
    {
        return outline()->visualRect(outline()->outlineModel().indexOf(node, column)).center();
    }
    void click(const ZTTreeNode* node, int column = SpriteOutlineModel::kColumnName,
               Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(outline()->viewport(), Qt::LeftButton, modifiers, cellCenter(node, column));
        // Without the wait, two clicks in a row could be joined into a double click, which opens
        // the name editor. Waiting also runs the event loop, so queued updates are done when
        // click() returns.
        QTest::qWait(kPastDoubleClickMs);
    }
    QStringList selectedNames() const
    {
        // Names come in the order of gMultiSelectedSprites, and the tests compare ordered lists:
        // Floor is expected before Wall even when Wall was clicked first.
        QStringList names;
        for (const ZTSprite* sprite : gMultiSelectedSprites)
            names << sprite->mItem()->name();
        return names;
    }
};

TEST_F(ZTSpritesWindowTest, ClicksShiftClicksAndArrowsSelectRows)
{
    click(node({1}));
    EXPECT_EQ(gSpritesSelectedSprite, sprite({1}));
    click(node({0, 1}), SpriteOutlineModel::kColumnName, Qt::ShiftModifier);
    // Shift extends over the rows between; the row clicked last is the selected sprite.
    EXPECT_EQ(selectedNames(), (QStringList{"Floor", "Wall"}));
    EXPECT_EQ(gSpritesSelectedSprite, sprite({0, 1}));

    // A plain click replaces the two-row selection. From Chair, Down reaches Lamp; two Ups then
    // pass Chair and stop at its folder Props, which is row 1 counting from Scene as row 0.
    click(node({0, 0, 0}));
    QTest::keyClick(outline(), Qt::Key_Down);
    EXPECT_EQ(selectedNames(), QStringList{"Lamp"});
    QTest::keyClick(outline(), Qt::Key_Up);
    QTest::keyClick(outline(), Qt::Key_Up);
    EXPECT_EQ(selectedNames(), QStringList{"Props"});
    // The bars show the outline's selection.
    EXPECT_EQ(window->spritesView()->rowOf(gSpritesSelectedSprite->mItem()), 1);
}

TEST_F(ZTSpritesWindowTest, ReturnAfterARenameKeepsTheRowAndTheFocus)
{
    click(node({1}));
    QTest::mouseDClick(outline()->viewport(), Qt::LeftButton, {},
                       cellCenter(node({1}), SpriteOutlineModel::kColumnName));
    auto* editor = outline()->findChild<QLineEdit*>();
    // An assertion, not an expectation, because the editor is dereferenced right after.
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "Brick Wall");
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's item delegates commit and close on Return through a queued call, so the new name and
    // the returned focus can be seen only after events are processed.
    QApplication::processEvents();
    EXPECT_EQ(node({1})->name(), "Brick Wall");
    EXPECT_EQ(selectedNames(), QStringList{"Brick Wall"});
    EXPECT_EQ(window->focusWidget(), outline());
    // Closing the open group first makes the rename a finished undo step before its name is read.
    undoManager.closeEventGroup();
    EXPECT_EQ(undoManager.undoActionName(), "Set Sprite Name Brick Wall");
}

// A name from a document may hold control characters: its row shows them escaped, and an edit starts from
// the name as it is, so that a rename never writes the escapes into it.
TEST_F(ZTSpritesWindowTest, ANameWithControlCharactersIsShownEscapedAndEditedAsItIs)
{
    // The name holds an escape character, a tab and U+202E, which makes the text after it display
    // right to left, so "gnp" would read as "png". The hex escape ends at the bracket, since that
    // is no hex digit.
    const QString raw = QString("Wall\x1b[2J\t") + QChar(0x202E) + "gnp";
    SpriteOutlineModel& model = outline()->outlineModel();
    const QModelIndex index = model.indexOf(node({1}), SpriteOutlineModel::kColumnName);
    ASSERT_TRUE(model.setData(index, raw, Qt::EditRole));

    EXPECT_EQ(node({1})->name(), raw);
    // The doubled backslashes stand for single ones in the shown text: the tab, for example,
    // appears as a backslash and a t.
    EXPECT_EQ(model.data(index, Qt::DisplayRole).toString(), "Wall\\x1b[2J\\t\\u202egnp");
    EXPECT_EQ(model.data(index, Qt::EditRole).toString(), raw);
}

// Rows a collapse hides leave the selection, in the outline as in the program: what is done next to the rows
// in sight (a drag, a delete) takes no hidden row along. Reopening a folder keeps its selected rows.
TEST_F(ZTSpritesWindowTest, RowsACollapseHidesLeaveTheSelection)
{
    click(node({0, 0, 0}));
    click(node({1}), SpriteOutlineModel::kColumnName, Qt::ControlModifier);
    ASSERT_EQ(selectedNames(), (QStringList{"Chair", "Wall"}));
    // Props is open already and holds the selected Chair, so reopening it must leave both names
    // selected.
    window->views().ReopenItem(*node({0, 0}));
    EXPECT_EQ(selectedNames(), (QStringList{"Chair", "Wall"}));

    // Collapsing Scene hides Chair two levels down, while Wall is a top-level row and stays.
    outline()->collapse(outline()->outlineModel().indexOf(node({0})));
    QApplication::processEvents();
    EXPECT_EQ(selectedNames(), QStringList{"Wall"});
    // Guards the front() call below, which needs a non-empty list.
    ASSERT_EQ(outline()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(outline()->outlineModel().nodeOf(outline()->selectionModel()->selectedRows().front()),
              node({1}));
}

TEST_F(ZTSpritesWindowTest, AClickBelowTheRowsClearsTheSelection)
{
    click(node({1}));
    QTest::mouseClick(outline()->viewport(), Qt::LeftButton, {},
                      QPoint(60, outline()->viewport()->height() - 5));
    EXPECT_EQ(gSpritesSelectedSprite, nullptr);
    EXPECT_TRUE(outline()->selectionModel()->selectedRows().isEmpty());

    // Selects a row again, so that the click in the empty part of the bars has something to clear.
    click(node({2}));
    QWidget* barsArea = window->spritesScrollView()->viewport();
    QTest::mouseClick(barsArea, Qt::LeftButton, {}, QPoint(30, barsArea->height() - 5));
    EXPECT_EQ(gSpritesSelectedSprite, nullptr);
}

TEST_F(ZTSpritesWindowTest, TheCheckBoxAndLockColumnsSwitchWithoutSelecting)
{
    // Sky is selected first, so a click on Wall's cells that also selected its row would show up
    // in selectedNames().
    click(node({2}));
    click(node({1}), SpriteOutlineModel::kColumnOnOff);
    EXPECT_FALSE(node({1})->onOff());
    EXPECT_EQ(selectedNames(), QStringList{"Sky"});
    click(node({1}), SpriteOutlineModel::kColumnLocked);
    EXPECT_TRUE(node({1})->locked());
    EXPECT_EQ(selectedNames(), QStringList{"Sky"});
    undoManager.closeEventGroup();
    EXPECT_EQ(undoManager.undoActionName(), "Lock Sprite Wall");
}

TEST_F(ZTSpritesWindowTest, ScrubbingWhilePlayingPausesAndResumesAtTheNewFrame)
{
    ZTSpritesRulerView* ruler = window->rulerView();
    // PlayStopMovie() is a toggle: this call starts playing, and the one at the end stops it so
    // that playback does not run on past the test.
    clock.PlayStopMovie();
    ASSERT_TRUE(gIsPlaying);
    const int y = ruler->height() - 4;
    const auto atFrame = [ruler, y](int frame) { return QPoint(int(ruler->positionOf(frame)), y); };
    // The press alone pauses and jumps to frame 100; the move then drags the time and its marker
    // to 150, and the release starts playing again from there.
    QTest::mousePress(ruler, Qt::LeftButton, {}, atFrame(100));
    EXPECT_FALSE(gIsPlaying);
    EXPECT_EQ(gPlayBackTime, 100);
    QTest::mouseMove(ruler, atFrame(150));
    EXPECT_EQ(gPlayBackTime, 150);
    EXPECT_DOUBLE_EQ(window->views().timeMarker()->markerLocation(), 150.0);
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, atFrame(150));
    EXPECT_TRUE(gIsPlaying);
    EXPECT_EQ(gPlayBackTime, 150);
    clock.PlayStopMovie();
}

TEST_F(ZTSpritesWindowTest, TheOutlineFollowsTheTreeWhenSelectedRowsGo)
{
    click(node({0, 0, 1}));
    // Deleting Props takes Chair and the selected Lamp with it: seven rows less three leaves
    // Scene, Floor, Wall and Sky, with Floor as Scene's one child.
    tree->DeleteItem(node({0, 0}));
    QApplication::processEvents();
    EXPECT_EQ(outline()->model()->rowCount(outline()->outlineModel().indexOf(node({0}))), 1);
    EXPECT_EQ(window->spritesView()->rows().size(), 4u);
    // After the deletion the last row is selected, in the outline as in the model.
    ASSERT_EQ(outline()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(outline()->outlineModel().nodeOf(outline()->selectionModel()->selectedRows().front()),
              gSpritesSelectedSprite->mItem());
    // No events are processed before the check, so the outline's model has to be empty as soon as
    // the root is released.
    tree->ReleaseRootNode();
    EXPECT_EQ(outline()->model()->rowCount(), 0);
}

// The program's delete decides what goes (a model's selected surfaces before its sprite); the timeline's
// keys hand it over rather than removing the selected rows themselves.
TEST_F(ZTSpritesWindowTest, DeleteAndBackspaceRunTheProgramsDelete)
{
    int deletes = 0;
    // The replacement only counts, so the tree must come out unchanged; a difference would mean
    // that the key handling removed rows itself.
    window->views().setDeleteCommand([&deletes] { ++deletes; });
    // The qualified name is needed because this class's own outline(), which returns the view,
    // hides the fixture's function of that name.
    const QString before = DocumentTreeFixture::outline();
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        click(node({1}));
        QTest::keyClick(outline(), key);
    }
    EXPECT_EQ(deletes, 2);
    EXPECT_EQ(DocumentTreeFixture::outline(), before);
}

TEST_F(ZTSpritesWindowTest, ZoomRescalesTheBarsAndLabelsTheScale)
{
    const int width = window->spritesView()->width();
    window->views().ChooseZoomSpriteViewOne(TimelineZoom::kTagZoomIn);
    EXPECT_EQ(window->zoomLabel()->text(), "Scale: 2:1");
    // One zoom step doubles the scale, so frame 100 moves to x 200, measured from frame 0 at x 0.
    EXPECT_NEAR(window->spritesView()->xOfFrame(100), 200.0, 1e-9);
    EXPECT_GT(window->spritesView()->width(), width);
    EXPECT_DOUBLE_EQ(window->rulerView()->scale(), 2.0);
}

TEST_F(ZTSpritesWindowTest, TheWheelOverTheOutlineScrollsTheBarsAndTheOutlineFollows)
{
    // Rows taller and bars wider than what the window shows.
    window->resize(760, 150);
    // Sky runs to frame 400, which is 800 pixels at 2:1 and wider than the 760 pixel window.
    // Processing events afterwards lets the layout settle before the scroll ranges are read.
    window->views().ChooseZoomSpriteViewOne(TimelineZoom::kTagZoomIn);
    QApplication::processEvents();
    QScrollBar* barsDown = window->spritesScrollView()->verticalScrollBar();
    QScrollBar* barsAcross = window->spritesScrollView()->horizontalScrollBar();
    ASSERT_GT(barsDown->maximum(), 0);
    ASSERT_GT(barsAcross->maximum(), 0);
    const QPoint over = cellCenter(node({0}), SpriteOutlineModel::kColumnName);
    // Each entry pairs a wheel turn with the bar it must move. In Qt's units 120 is one notch, and
    // negative values scroll down or to the right.
    const struct
    {
        QPoint turn;
        QScrollBar* moved;
    } wheels[] = {{QPoint(0, -120), barsDown}, {QPoint(-120, 0), barsAcross}};
    for (const auto& wheel : wheels) {
        QWheelEvent event(over, outline()->viewport()->mapToGlobal(over), QPoint(), wheel.turn, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(outline()->viewport(), &event);
        EXPECT_GT(wheel.moved->value(), 0) << wheel.turn.x();
        // Checked after both turns, so scrolling across must not break the vertical match either.
        EXPECT_EQ(outline()->verticalScrollBar()->value(), barsDown->value());
    }
    EXPECT_EQ(outline()->horizontalScrollBar()->value(), 0);
}

TEST_F(ZTSpritesWindowTest, TheRulersPatternRunsOnOverTheDividerAndTheOutline)
{
    // Both images are brought to one pixel format so that their pixel values can be compared
    // directly.
    const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage pattern =
        TimelineImages::named("ruler_backcolor").toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(pattern.isNull());
    const QPoint ruler = window->rulerView()->mapTo(window.get(), QPoint(0, 0));
    // Across the band over the outline, the divider and a stretch of the ruler clear of its markers.
    const int y = 3;
    // Visits each column left of the ruler, then skips its first 40 pixels. With the ruler at x
    // 200, x runs from 0 to 199 and then from 240 to 259. The pattern's column is taken from the
    // window's x, so the tiling must start at the window's left edge and not restart at the ruler.
    for (int x = 0; x < ruler.x() + 60; x = x + 1 == ruler.x() ? ruler.x() + 40 : x + 1)
        ASSERT_EQ(shown.pixel(x, ruler.y() + y), pattern.pixel(x % pattern.width(), y)) << x;
}

// A three-level tree with a row switched off and a row locked, as the user sees it.
TEST_F(ZTSpritesWindowTest, TheWindowLooksAsItDid)
{
    // Selecting Wall puts a selected row into the picture, so the stored image has to show one
    // too.
    click(node({1}));
    QApplication::processEvents();
    EXPECT_TRUE(
        ImageComparison::imageMatchesFile(window->grab().toImage().convertToFormat(QImage::Format_ARGB32),
                                          ORVANTI_FIXTURES_DIR "/Timeline/timeline_window.png", 8));
}

} // namespace
