#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/TimelineZoom.h"
#include "DocumentTreeFixture.h"
#include "ImageComparison.h"
#include "Objects/AnimationGlobals.h"
#include "Timeline/SpriteOutlineModel.h"
#include "Timeline/TimelineViews.h"
#include "Timeline/ZTRulerMarker.h"
#include "Timeline/ZTSpriteOutlineView.h"
#include "Timeline/ZTSpritesRulerView.h"
#include "Timeline/ZTSpritesScrollView.h"
#include "Timeline/ZTSpritesView.h"
#include "Timeline/ZTSpritesWindow.h"
#include "WidgetTestEnvironment.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

auto* const gWidgetEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// Longer than a double click, so that no click of an earlier step pairs with the next one.
constexpr int kPastDoubleClickMs = 350;

// A three-level tree in the timeline window: Scene[Props[Chair Lamp] Floor] Wall Sky, with Lamp switched
// off and Floor locked.
class ZTSpritesWindowTest : public DocumentTreeFixture
{
protected:
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        gEndTime = 400;
        gPlayBackTime = 0;
        gIsPlaying = false;
        gPlayInLoop = true;
        gZoomSpriteViewSlider = TimelineZoom::kOneToOne;
        clock.setStageActions([] {}, [] {});
        gPlaybackClock = &clock;
        window = std::make_unique<ZTSpritesWindow>(*tree, clock);
        clock.setDisplays(&window->views());
        Dict lamp = shape("Lamp", "ZTGLCone", 40, 120);
        lamp.set("onOff", false);
        Dict floor = shape("Floor", "ZTGLDisk", 0, 300);
        floor.set("locked", true);
        load({folder("Scene", {folder("Props", {shape("Chair", "ZTGLCube", 20, 200), lamp}), floor}),
              shape("Wall", "ZTGLStar", 100, 250), shape("Sky", "ZTGLSphere", 0, 400)});
        window->resize(760, 260);
        window->show();
        // Exposed, not necessarily active: other suites' windows share the display. Events go to the widgets.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(kPastDoubleClickMs);
    }

    void TearDown() override
    {
        clock.setDisplays(nullptr);
        window.reset();
        gPlaybackClock = nullptr;
        DocumentTreeFixture::TearDown();
    }

    // A leaf whose object is of the class; the sprite takes the class's kind and icon.
    static Dict shape(const QString& name, const QString& className, int start, int duration)
    {
        return SpriteFixtures::spriteItem(name, 0, SpriteFixtures::spriteDict(className, start, duration));
    }

    ZTSpriteOutlineView* outline() const { return window->outlineView(); }
    QPoint cellCenter(const ZTTreeNode* node, int column) const
    {
        return outline()->visualRect(outline()->outlineModel().indexOf(node, column)).center();
    }
    void click(const ZTTreeNode* node, int column = SpriteOutlineModel::kColumnName,
               Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(outline()->viewport(), Qt::LeftButton, modifiers, cellCenter(node, column));
        QTest::qWait(kPastDoubleClickMs);
    }
    QStringList selectedNames() const
    {
        QStringList names;
        for (const ZTSprite* sprite : gMultiSelectedSprites)
            names << sprite->mItem()->name();
        return names;
    }

    PlaybackClock clock;
    std::unique_ptr<ZTSpritesWindow> window;
};

TEST_F(ZTSpritesWindowTest, ClicksShiftClicksAndArrowsSelectRows)
{
    click(node({1}));
    EXPECT_EQ(gSpritesSelectedSprite, sprite({1}));
    click(node({0, 1}), SpriteOutlineModel::kColumnName, Qt::ShiftModifier);
    // Shift extends over the rows between; the row clicked last is the selected sprite.
    EXPECT_EQ(selectedNames(), (QStringList{"Floor", "Wall"}));
    EXPECT_EQ(gSpritesSelectedSprite, sprite({0, 1}));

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
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "Brick Wall");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(node({1})->name(), "Brick Wall");
    EXPECT_EQ(selectedNames(), QStringList{"Brick Wall"});
    EXPECT_EQ(window->focusWidget(), outline());
    undoManager.closeEventGroup();
    EXPECT_EQ(undoManager.undoActionName(), "Set Sprite Name Brick Wall");
}

TEST_F(ZTSpritesWindowTest, AClickBelowTheRowsClearsTheSelection)
{
    click(node({1}));
    QTest::mouseClick(outline()->viewport(), Qt::LeftButton, {},
                      QPoint(60, outline()->viewport()->height() - 5));
    EXPECT_EQ(gSpritesSelectedSprite, nullptr);
    EXPECT_TRUE(outline()->selectionModel()->selectedRows().isEmpty());

    click(node({2}));
    QWidget* barsArea = window->spritesScrollView()->viewport();
    QTest::mouseClick(barsArea, Qt::LeftButton, {}, QPoint(30, barsArea->height() - 5));
    EXPECT_EQ(gSpritesSelectedSprite, nullptr);
}

TEST_F(ZTSpritesWindowTest, TheCheckBoxAndLockColumnsSwitchWithoutSelecting)
{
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
    clock.PlayStopMovie();
    ASSERT_TRUE(gIsPlaying);
    const int y = ruler->height() - 4;
    const auto atFrame = [ruler, y](int frame) { return QPoint(int(ruler->positionOf(frame)), y); };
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
    tree->DeleteItem(node({0, 0}));
    QApplication::processEvents();
    EXPECT_EQ(outline()->model()->rowCount(outline()->outlineModel().indexOf(node({0}))), 1);
    EXPECT_EQ(window->spritesView()->rows().size(), 4u);
    // After the deletion the last row is selected, in the outline as in the model.
    ASSERT_EQ(outline()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(outline()->outlineModel().nodeOf(outline()->selectionModel()->selectedRows().front()),
              gSpritesSelectedSprite->mItem());
    tree->ReleaseRootNode();
    EXPECT_EQ(outline()->model()->rowCount(), 0);
}

TEST_F(ZTSpritesWindowTest, ZoomRescalesTheBarsAndLabelsTheScale)
{
    const int width = window->spritesView()->width();
    window->views().ChooseZoomSpriteViewOne(TimelineZoom::kTagZoomIn);
    EXPECT_EQ(window->zoomLabel()->text(), "Scale: 2:1");
    EXPECT_NEAR(window->spritesView()->xOfFrame(100), 200.0, 1e-9);
    EXPECT_GT(window->spritesView()->width(), width);
    EXPECT_DOUBLE_EQ(window->rulerView()->scale(), 2.0);
}

// A three-level tree with a row switched off and a row locked, as the user sees it.
TEST_F(ZTSpritesWindowTest, TheWindowLooksAsItDid)
{
    click(node({1}));
    QApplication::processEvents();
    EXPECT_TRUE(
        ImageComparison::imageMatchesFile(window->grab().toImage().convertToFormat(QImage::Format_ARGB32),
                                          ORVANTI_FIXTURES_DIR "/Timeline/timeline_window.png", 8));
}

} // namespace
