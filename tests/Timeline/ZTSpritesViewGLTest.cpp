#include "Animation/AxisEntry.h"
#include "Animation/SpriteBarDrag.h"
#include "ImageComparison.h"
#include "Timeline/SpriteBarToolTip.h"
#include "Timeline/SpriteSnapLines.h"
#include "Timeline/TimelineImages.h"
#include "Timeline/ZTRulerMarker.h"
#include "Timeline/ZTSpritesDarkView.h"
#include "Timeline/ZTSpritesRulerView.h"
#include "Timeline/ZTSpritesScrollView.h"
#include "Timeline/ZTSpritesView.h"
#include "TimelineWindowFixture.h"
#include "WidgetTestEnvironment.h"
#include "TestDataPaths.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

auto* const gSpritesViewEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// The bars of Bar (a cube, 100-200, keys on axis 0 at frames 100, 150 and 200), Other (a sphere, 300-330)
// and Long (a star, 0-400) in the timeline window, at zoom 1.
class ZTSpritesViewTest : public TimelineWindowFixture
{
protected:
    void SetUp() override
    {
        TimelineWindowFixture::SetUp();
        Dict keys{{AnimatableParameterTable::TimeKeyFromIndex(0),
                   AxisEntry(SpriteFixtures::curveThrough({{0, 0}, {50, 1}, {100, 2}})).toValue()}};
        showWindow({shape("Bar", "ZTGLCube", 100, 100, keys), shape("Other", "ZTGLSphere", 300, 30),
                    shape("Long", "ZTGLStar", 0, 400)},
                   QSize(760, 200));
    }

    ZTSpritesView* bars() const { return window->spritesView(); }
    // A point on a sprite's row at a frame.
    QPoint at(const ZTSprite* barSprite, double frame) const
    {
        return QPoint(int(bars()->xOfFrame(frame)), int(bars()->barRect(*barSprite).center().y()));
    }
    // Presses at frame `from` on the sprite's row, moves through the frames and releases.
    void dragBar(const ZTSprite* barSprite, double from, std::initializer_list<double> frames,
                 Qt::KeyboardModifiers modifiers = {})
    {
        send(bars(), QEvent::MouseButtonPress, at(barSprite, from), Qt::LeftButton, modifiers);
        for (const double frame : frames)
            send(bars(), QEvent::MouseMove, at(barSprite, frame), Qt::LeftButton, modifiers);
        send(bars(), QEvent::MouseButtonRelease, at(barSprite, frames.end()[-1]), Qt::NoButton, modifiers);
        undoManager.closeEventGroup();
        QTest::qWait(kPastDoubleClickMs);
    }
    void zoomTo(double step)
    {
        gZoomSpriteViewSlider = step;
        window->views().ApplyTimelineZoom();
        QApplication::processEvents();
    }
    ZTRulerMarker* keyFrameMarkerAt(double frame) const
    {
        for (ZTRulerMarker* marker : window->views().keyFramesMarkers())
            if (marker->markerLocation() == frame)
                return marker;
        return nullptr;
    }
};

TEST_F(ZTSpritesViewTest, BarsKeepTheirFramesUnderTheZoomAndLookAsTheyDid)
{
    tree->SelectSprite(sprite({0}));
    const struct
    {
        double step;
        double width;
        const char* golden;
    } steps[] = {{19, 200.0, "timeline_bars_zoom19.png"},
                 {20, 100.0, "timeline_bars_zoom20.png"},
                 {22, 100.0 / 3.0, "timeline_bars_zoom22.png"}};
    for (const auto& step : steps) {
        zoomTo(step.step);
        EXPECT_NEAR(bars()->barRect(*sprite({0})).width(), step.width, 1e-9) << step.step;
        EXPECT_EQ(bars()->barRect(*sprite({1})).height(), 19.0);
        EXPECT_EQ(bars()->barRect(*sprite({2})).top(), 40.0);
        const QImage shown =
            window->spritesScrollView()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_TRUE(ImageComparison::imageMatchesFile(
            shown, QString(ORVANTI_FIXTURES_DIR "/Timeline/") + step.golden, 8));
    }
}

TEST_F(ZTSpritesViewTest, OptionOverTheMiddleOfABarShowsTheInsertCursorAndTipWithoutAMove)
{
    send(bars(), QEvent::MouseMove, at(sprite({0}), 150), Qt::NoButton);
    EXPECT_NE(bars()->cursor().shape(), Qt::BitmapCursor);
    QTest::keyPress(bars(), Qt::Key_Alt, Qt::AltModifier);
    EXPECT_TRUE(gOptionKeyDown);
    EXPECT_EQ(bars()->cursor().pixmap().toImage(), TimelineImages::insideCursor().pixmap().toImage());
    EXPECT_TRUE(bars()->toolTip()->isVisible());
    EXPECT_TRUE(bars()->toolTip()->text().contains("At: 150"));
    // The ends keep the curves' keys in place while Option is held.
    send(bars(), QEvent::MouseMove, at(sprite({0}), 195), Qt::NoButton, Qt::AltModifier);
    EXPECT_EQ(bars()->cursor().pixmap().toImage(),
              TimelineImages::resizeNoResampleCursor().pixmap().toImage());
    send(bars(), QEvent::MouseMove, at(sprite({0}), 150), Qt::NoButton, Qt::AltModifier);
    QTest::keyRelease(bars(), Qt::Key_Alt, Qt::AltModifier);
    EXPECT_FALSE(gOptionKeyDown);
    EXPECT_FALSE(bars()->toolTip()->isVisible());
    EXPECT_NE(bars()->cursor().shape(), Qt::BitmapCursor);
}

TEST_F(ZTSpritesViewTest, PressAndDragResizeAndMoveBarsAsOneUndoStepEach)
{
    // 5 points into the bar at 100, dragged 30 frames left.
    dragBar(sprite({0}), 105, {95, 75});
    EXPECT_EQ(sprite({0})->start(), 70.0f);
    EXPECT_EQ(sprite({0})->duration(), 130.0f);
    EXPECT_EQ(undoManager.undoActionName(), "Resize Sprite");
    EXPECT_EQ(gSpritesSelectedSprite, sprite({0}));

    dragBar(sprite({0}), 195, {150, 10});
    EXPECT_EQ(sprite({0})->duration(), 4.0f);

    dragBar(sprite({1}), 315, {340, 345});
    EXPECT_EQ(sprite({1})->start(), 330.0f);
    EXPECT_EQ(undoManager.undoActionName(), "Move Sprite");
    // The bars view widens for a bar moved past it.
    dragBar(sprite({1}), 345, {900});
    EXPECT_GE(bars()->width(), int(bars()->xOfFrame(sprite({1})->start() + sprite({1})->duration())));

    for (int step = 0; step < 4; ++step)
        ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(sprite({0})->start(), 100.0f);
    EXPECT_EQ(sprite({0})->duration(), 100.0f);
    EXPECT_EQ(sprite({1})->start(), 300.0f);
}

TEST_F(ZTSpritesViewTest, AnOptionDragInTheMiddleInsertsFrames)
{
    send(bars(), QEvent::MouseMove, at(sprite({0}), 140), Qt::NoButton);
    QTest::keyPress(bars(), Qt::Key_Alt, Qt::AltModifier);
    dragBar(sprite({0}), 140, {150, 155}, Qt::AltModifier);
    QTest::keyRelease(bars(), Qt::Key_Alt);
    EXPECT_EQ(sprite({0})->duration(), 115.0f);
    EXPECT_EQ(undoManager.undoActionName(), "Insert Frames");
    EXPECT_EQ(sprite({0})->CollectKeyFrameMarkerLocations(), (std::vector<int>{0, 65, 115}));
}

TEST_F(ZTSpritesViewTest, SnapLinesStandAtTheEndsADragMovesWhileTheyAreInSight)
{
    const SpriteSnapLines& lines = bars()->snapLines();
    const auto lineX = [&](const QWidget& line) { return line.geometry().x() + lines.lineOffset(); };
    const auto endX = [&](double frame) {
        return bars()->mapToGlobal(QPoint(int(bars()->xOfFrame(frame)), 0)).x();
    };
    const struct
    {
        // Where the press is, as a fraction of the bar and frames from that point.
        double along;
        double offset;
        bool left;
        bool right;
    } drags[] = {{0.5, 0, true, true}, {0, 3, true, false}, {1, -3, false, true}};
    for (const auto& drag : drags) {
        ZTSprite* bar = sprite({0});
        const double press = bar->start() + bar->duration() * drag.along + drag.offset;
        send(bars(), QEvent::MouseButtonPress, at(bar, press), Qt::LeftButton);
        send(bars(), QEvent::MouseMove, at(bar, press + 20), Qt::LeftButton);
        EXPECT_EQ(lines.left().isVisible(), drag.left) << press;
        EXPECT_EQ(lines.right().isVisible(), drag.right) << press;
        if (drag.left) {
            EXPECT_EQ(lineX(lines.left()), endX(bar->start())) << press;
        }
        if (drag.right) {
            EXPECT_EQ(lineX(lines.right()), endX(bar->start() + bar->duration())) << press;
        }
        // From the ruler's top to the bottom of the visible bars.
        const QWidget* shown = drag.left ? &lines.left() : &lines.right();
        EXPECT_EQ(shown->geometry().top(), window->rulerView()->mapToGlobal(QPoint(0, 0)).y());
        const QWidget* visible = window->spritesScrollView()->viewport();
        EXPECT_EQ(shown->geometry().bottom(), visible->mapToGlobal(QPoint(0, visible->height() - 1)).y());
        send(bars(), QEvent::MouseButtonRelease, at(bar, press + 20), Qt::NoButton);
        EXPECT_FALSE(lines.left().isVisible());
        EXPECT_FALSE(lines.right().isVisible());
        QTest::qWait(kPastDoubleClickMs);
    }

    // An end out of sight has no line.
    ZTSprite* longBar = sprite({2});
    send(bars(), QEvent::MouseButtonPress, at(longBar, 150), Qt::LeftButton);
    send(bars(), QEvent::MouseMove, at(longBar, 450), Qt::LeftButton);
    ASSERT_GT(bars()->xOfFrame(longBar->start() + longBar->duration()),
              window->spritesScrollView()->viewport()->width());
    EXPECT_TRUE(lines.left().isVisible());
    EXPECT_FALSE(lines.right().isVisible());
    send(bars(), QEvent::MouseButtonRelease, at(longBar, 450), Qt::NoButton);
    QTest::qWait(kPastDoubleClickMs);

    // Inserting frames moves no end.
    const double middle = sprite({0})->start() + 40;
    send(bars(), QEvent::MouseMove, at(sprite({0}), middle), Qt::NoButton);
    QTest::keyPress(bars(), Qt::Key_Alt, Qt::AltModifier);
    send(bars(), QEvent::MouseButtonPress, at(sprite({0}), middle), Qt::LeftButton, Qt::AltModifier);
    send(bars(), QEvent::MouseMove, at(sprite({0}), middle + 10), Qt::LeftButton, Qt::AltModifier);
    ASSERT_EQ(bars()->barDrag()->mode(), SpriteBarDrag::Mode::InsertFrames);
    EXPECT_FALSE(lines.left().isVisible());
    EXPECT_FALSE(lines.right().isVisible());
    send(bars(), QEvent::MouseButtonRelease, at(sprite({0}), middle + 10), Qt::NoButton, Qt::AltModifier);
    QTest::keyRelease(bars(), Qt::Key_Alt);
}

TEST_F(ZTSpritesViewTest, DraggingPastTheVisiblePartScrollsUntilThePointerComesBack)
{
    gEndTime = 1000;
    window->views().relayout();
    QWidget* visible = window->spritesScrollView()->viewport();
    QScrollBar* scroll = window->spritesScrollView()->horizontalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    send(bars(), QEvent::MouseButtonPress, at(sprite({2}), 200), Qt::LeftButton);
    send(bars(), QEvent::MouseMove, QPoint(visible->width() + 30, at(sprite({2}), 200).y()), Qt::LeftButton);
    EXPECT_TRUE(bars()->isAutoscrolling());
    QTest::qWait(400);
    EXPECT_GT(scroll->value(), 0);
    const int scrolled = scroll->value();
    send(bars(), QEvent::MouseMove, QPoint(scrolled + 100, at(sprite({2}), 200).y()), Qt::LeftButton);
    EXPECT_FALSE(bars()->isAutoscrolling());
    send(bars(), QEvent::MouseButtonRelease, QPoint(scrolled + 100, at(sprite({2}), 200).y()), Qt::NoButton);
    EXPECT_GT(sprite({2})->start(), 0.0f);
}

// A document may end at the largest frame: its bars and the dark part after the end stay within the widest
// view at every zoom, and the playback scroll goes no further than the end of the view.
TEST_F(ZTSpritesViewTest, AnEndFrameAtTheLargestKeepsTheBarsWithinTheirWidestAtEveryZoom)
{
    clock.SetEndTime(float(PlaybackClock::kMaxEndTime));
    for (const double step : {20.0, 19.0, 22.0}) {
        zoomTo(step);
        EXPECT_EQ(bars()->width(), int(ZTSpritesView::kMaxWidth)) << step;
        EXPECT_LE(bars()->darkView()->geometry().right(), bars()->width()) << step;
    }
    zoomTo(19.0);
    gPlayBackTime = PlaybackClock::kMaxEndTime;
    window->views().ScrollSpriteViewDuringAnimation();
    QScrollBar* scroll = window->spritesScrollView()->horizontalScrollBar();
    EXPECT_EQ(scroll->value(), scroll->maximum());
}

// The zoom has no bound: zoomed in far enough, a long bar is wider than an int counts, and it still draws.
TEST_F(ZTSpritesViewTest, ALongBarZoomedInFarStillDraws)
{
    sprite({2})->SetTimingTo(ZTSprite::kTagDuration, float(ZTSprite::kMaxDuration));
    tree->SelectSprite(sprite({2}));
    zoomTo(-10000.0);
    bars()->repaint();
    EXPECT_GT(bars()->barRect(*sprite({2})).width(), 2.0e9);
    EXPECT_EQ(bars()->width(), int(ZTSpritesView::kMaxWidth));
}

// Keys reach the program while the mouse is held on a bar. A sprite taken away then ends the press and the
// drag: neither the next move nor the release follows the sprites they held, the tips, lines and scrolling
// stop, and the undo steps stay whole.
TEST_F(ZTSpritesViewTest, ASpriteTakenAwayWhileItsBarIsHeldEndsThePressAndTheDrag)
{
    const struct
    {
        const char* name;
        bool dragging;
        // The held sprite goes by the Delete key (undone afterwards), else by undoing its creation (redone).
        bool deleteKey;
    } cases[] = {{"pressed, Delete", false, true},
                 {"dragging, Delete", true, true},
                 {"pressed, undo of its creation", false, false}};
    for (const auto& held : cases) {
        SCOPED_TRACE(held.name);
        if (!held.deleteKey) {
            ASSERT_NE(tree->AddNewItemWithDictToParentIndex(shape("Added", "ZTGLCone", 300, 30),
                                                            tree->rootNode(), 1),
                      nullptr);
            endEvent();
        }
        ZTSprite* target = sprite({1});
        send(bars(), QEvent::MouseButtonPress, at(target, 315), Qt::LeftButton);
        if (held.dragging) {
            // Below the visible bars: the view scrolls while both ends stay in sight.
            const QWidget* visible = window->spritesScrollView()->viewport();
            send(bars(), QEvent::MouseMove, QPoint(at(target, 320).x(), visible->height() + 30),
                 Qt::LeftButton);
            ASSERT_NE(bars()->barDrag(), nullptr);
            EXPECT_TRUE(bars()->isAutoscrolling());
            EXPECT_TRUE(bars()->snapLines().left().isVisible());
        }
        EXPECT_TRUE(bars()->toolTip()->isVisible());
        if (held.deleteKey)
            QTest::keyClick(bars(), Qt::Key_Delete);
        else
            ASSERT_TRUE(undoManager.undo());
        endEvent();
        EXPECT_EQ(outline(), held.deleteKey ? "Bar Long" : "Bar Other Long");
        EXPECT_EQ(bars()->barDrag(), nullptr);
        EXPECT_FALSE(bars()->isAutoscrolling());
        EXPECT_FALSE(bars()->toolTip()->isVisible());
        EXPECT_FALSE(bars()->snapLines().left().isVisible());
        EXPECT_TRUE(undoManager.isUndoRegistrationEnabled());

        send(bars(), QEvent::MouseMove, at(sprite({0}), 150), Qt::LeftButton);
        EXPECT_EQ(bars()->barDrag(), nullptr);
        send(bars(), QEvent::MouseButtonRelease, at(sprite({0}), 150), Qt::NoButton);
        endEvent();
        EXPECT_EQ(sprite({0})->start(), 100.0f);

        // The removal is the step to reverse, and reversing it brings the sprite back in its row.
        if (held.deleteKey) {
            EXPECT_EQ(undoManager.undoActionName(), "Delete Other");
            ASSERT_TRUE(undoManager.undo());
        } else {
            EXPECT_EQ(undoManager.redoActionName(), "Add Added");
            ASSERT_TRUE(undoManager.redo());
        }
        EXPECT_EQ(outline(), held.deleteKey ? "Bar Other Long" : "Bar Added Other Long");
        if (!held.deleteKey) {
            ASSERT_TRUE(undoManager.undo());
            EXPECT_EQ(outline(), "Bar Other Long");
        }
        undoManager.removeAllActions();
        QTest::qWait(kPastDoubleClickMs);
    }
}

// A drag holds the undo model's snapshot from its first move to the release, so undo and redo wait for the
// release: taken during the drag, a step's redo was lost and the drag recorded its sprite's place after
// that step as the place to go back to.
TEST_F(ZTSpritesViewTest, UndoAndRedoWaitForTheReleaseOfADraggedBar)
{
    dragBar(sprite({0}), 150, {160, 170});
    ASSERT_EQ(sprite({0})->start(), 120.0f);
    send(bars(), QEvent::MouseButtonPress, at(sprite({0}), 150), Qt::LeftButton);
    send(bars(), QEvent::MouseMove, at(sprite({0}), 170), Qt::LeftButton);
    ASSERT_NE(bars()->barDrag(), nullptr);
    EXPECT_FALSE(undoManager.undo());
    EXPECT_FALSE(undoManager.redo());
    send(bars(), QEvent::MouseButtonRelease, at(sprite({0}), 170), Qt::NoButton);
    endEvent();
    EXPECT_EQ(sprite({0})->start(), 140.0f);

    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(sprite({0})->start(), 120.0f);
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(sprite({0})->start(), 100.0f);
    ASSERT_TRUE(undoManager.redo());
    ASSERT_TRUE(undoManager.redo());
    EXPECT_EQ(sprite({0})->start(), 140.0f);
}

TEST_F(ZTSpritesViewTest, KeyFrameMarkersMoveBetweenTheirNeighboursAndGoWhenDraggedOffWithCommand)
{
    tree->SelectSprite(sprite({0}));
    ZTSpritesRulerView* ruler = window->rulerView();
    ZTRulerMarker* middle = keyFrameMarkerAt(150);
    ASSERT_NE(middle, nullptr);
    const int y = int(ruler->imageRectOfMarker(*middle).center().y());
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(int(ruler->positionOf(150)), y));
    // Past the next key frame it stops one frame before it.
    QTest::mouseMove(ruler, QPoint(int(ruler->positionOf(260)), y));
    EXPECT_EQ(sprite({0})->CollectKeyFrameMarkerLocations(), (std::vector<int>{0, 99, 100}));
    QTest::mouseMove(ruler, QPoint(int(ruler->positionOf(120)), y));
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(int(ruler->positionOf(120)), y));
    undoManager.closeEventGroup();
    EXPECT_EQ(undoManager.undoActionName(), "Move KeyFrame");
    EXPECT_EQ(sprite({0})->CollectKeyFrameMarkerLocations(), (std::vector<int>{0, 20, 100}));
    ZTRulerMarker* moved = keyFrameMarkerAt(120);
    ASSERT_NE(moved, nullptr);

    // Dragged off the ruler with Command, the key frame goes.
    const QPoint grab(int(ruler->positionOf(120)), y);
    send(ruler, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::ControlModifier);
    send(ruler, QEvent::MouseMove, grab + QPoint(0, 60), Qt::LeftButton, Qt::ControlModifier);
    send(ruler, QEvent::MouseButtonRelease, grab + QPoint(0, 60), Qt::NoButton, Qt::ControlModifier);
    undoManager.closeEventGroup();
    EXPECT_EQ(undoManager.undoActionName(), "Delete KeyFrame");
    EXPECT_EQ(sprite({0})->CollectKeyFrameMarkerLocations(), (std::vector<int>{0, 100}));
    EXPECT_EQ(window->views().keyFramesMarkers().size(), 2u);

    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(sprite({0})->CollectKeyFrameMarkerLocations(), (std::vector<int>{0, 20, 100}));
}

} // namespace
