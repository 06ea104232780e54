/*
 * Drives the timeline ruler with mouse events and checks the order of the callbacks its client
 * receives, along with where the markers end up. The ruler asks the client at the press whether a
 * marker may move, then at each step for the location to keep, and reports the end of the drag
 * before the release. A recording client answers these questions and logs them as strings, so one
 * list comparison covers both the calls and their order. The fixture places a time marker at frame
 * 10 and a removable key-frame marker at frame 50, at two points a frame.
 */
#include "Objects/AnimationGlobals.h"
#include "Timeline/RulerClient.h"
#include "Timeline/ZTRulerMarker.h"
#include "Timeline/ZTSpritesRulerView.h"
#include "WidgetTestEnvironment.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

// Lets GoogleTest print a QString as text when a check fails. It is found by argument-dependent
// lookup, which searches the global namespace of QString, so it would not be found inside the
// unnamed namespace below.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << text.toStdString();
}

namespace {

// GoogleTest takes ownership of the environment. The variable exists only so that the registration
// runs during static initialization, before the tests start.
auto* const gSpritesRulerViewEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// Writes down every callback; a key-frame marker is kept between 20 and 80 and may go only with Ctrl.
class RecordingClient : public RulerClient
{
public:
    void rulerViewMousePressed(ZTSpritesRulerView&) override { calls << "pressed"; }
    void rulerViewMouseReleased(ZTSpritesRulerView&) override { calls << "released"; }
    void rulerViewHandleMouseDown(ZTSpritesRulerView&, double location, Qt::KeyboardModifiers) override
    {
        calls << QString("down %1").arg(std::trunc(location));
    }
    bool rulerViewShouldMoveMarker(ZTSpritesRulerView&, ZTRulerMarker& marker) override
    {
        calls << QString("should move %1").arg(name(marker));
        return allowMoves;
    }
    // The answer becomes the marker's location. A key-frame marker asked to go to 150 is held at
    // 80, while the time marker drops its fraction, so 120.5 becomes 120.
    double rulerViewWillMoveMarkerToLocation(ZTSpritesRulerView&, ZTRulerMarker& marker, double location,
                                             Qt::KeyboardModifiers) override
    {
        const double kept = marker.kind() == ZTRulerMarker::Kind::KeyFrame ? std::clamp(location, 20.0, 80.0)
                                                                           : std::trunc(location);
        calls << QString("move %1 %2").arg(name(marker)).arg(std::trunc(kept));
        return kept;
    }
    void rulerViewDidMoveMarker(ZTSpritesRulerView&, ZTRulerMarker& marker) override
    {
        calls << QString("did move %1").arg(name(marker));
    }
    // Answers from the modifiers of the mouse event that took the marker off the ruler, so the
    // move itself must carry Ctrl.
    bool rulerViewShouldRemoveMarker(ZTSpritesRulerView&, ZTRulerMarker& marker,
                                     Qt::KeyboardModifiers modifiers) override
    {
        calls << QString("should remove %1").arg(name(marker));
        return modifiers.testFlag(Qt::ControlModifier);
    }
    void rulerViewWillRemoveMarker(ZTSpritesRulerView&, ZTRulerMarker& marker) override
    {
        calls << QString("will remove %1").arg(name(marker));
    }
    void rulerViewDidRemoveMarker(ZTSpritesRulerView&, ZTRulerMarker& marker) override
    {
        calls << QString("did remove %1").arg(name(marker));
    }

    static QString name(const ZTRulerMarker& marker)
    {
        return marker.kind() == ZTRulerMarker::Kind::Time ? "time" : "key";
    }

    QStringList calls;
    bool allowMoves = true;
};

// What the paint events of a widget were asked to cover.
class PaintedRegion : public QObject
{
public:
    // Watches through an event filter, so the widget must outlive this object. Only paints after
    // its construction are counted.
    explicit PaintedRegion(QWidget& widget) : mWidget(widget) { mWidget.installEventFilter(this); }
    ~PaintedRegion() override { mWidget.removeEventFilter(this); }

    QRegion region;
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &mWidget && event->type() == QEvent::Paint) {
            region += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        // False lets the event go on to the widget, which still paints as usual.
        return false;
    }

private:
    QWidget& mWidget;
};

class ZTSpritesRulerViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // At two points a frame from frame 10, a width of 400 shows frames 10 to 210, which covers
        // the frames the tests click and move to.
        ruler.resize(400, ruler.height());
        ruler.setClient(&client);
        ruler.setMeasurementUnits("Ticks");
        // Two points a frame, scrolled to frame 10.
        ruler.setScale(2.0);
        ruler.setVisibleStart(10.0);
        // The ruler owns the markers. The raw pointers kept here are valid only while the ruler
        // holds them.
        timeMarker = ruler.addMarker(std::make_unique<ZTRulerMarker>(
            ZTRulerMarker::Kind::Time, 10.0, ZTRulerMarker::timeMarkerImage(), QPointF(8, 3)));
        // This is the marker that a press away from all markers picks up and drags.
        ruler.setFollowMarker(timeMarker);
        auto key = std::make_unique<ZTRulerMarker>(ZTRulerMarker::Kind::KeyFrame, 50.0,
                                                   ZTRulerMarker::keyFrameMarkerImage(), QPointF(4, 2));
        // Lets this marker be dragged off the ruler. The time marker is not given this.
        key->setRemovable(true);
        keyMarker = ruler.addMarker(std::move(key));
        ruler.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ruler));
    }

    void TearDown() override { gIsExporting = false; }

    // QTest's moves carry no modifiers.
    void moveHolding(QPoint point, Qt::KeyboardModifiers modifiers)
    {
        // As in a real drag, a move names no button of its own but reports the left one as held.
        QMouseEvent move(QEvent::MouseMove, point, ruler.mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
                         modifiers);
        QApplication::sendEvent(&ruler, &move);
    }

    QPoint onKeyMarker() const { return ruler.imageRectOfMarker(*keyMarker).center().toPoint(); }
    // The extra point keeps the pointer inside the frame after the coordinate is cut to an int.
    // Frame 100 lies at (100 - 10) * 2 = 180, so the pointer is at 181, which reads back as 100.5
    // and truncates to 100.
    QPoint atFrame(double frame) const
    {
        return QPoint(static_cast<int>(ruler.positionOf(frame)) + 1, ruler.height() - 4);
    }

    // Declared before the ruler, so it is destroyed after it and the ruler's client pointer never
    // dangles.
    RecordingClient client;
    ZTSpritesRulerView ruler;
    ZTRulerMarker* timeMarker = nullptr;
    ZTRulerMarker* keyMarker = nullptr;
};

TEST_F(ZTSpritesRulerViewTest, FramesMapToPointsThroughScaleAndScroll)
{
    EXPECT_DOUBLE_EQ(ruler.positionOf(10.0), 0.0);
    // (60 - 10) * 2 = 100, and the next check takes the same way back.
    EXPECT_DOUBLE_EQ(ruler.positionOf(60.0), 100.0);
    EXPECT_DOUBLE_EQ(ruler.locationAt(QPointF(100.0, 5.0)), 60.0);
    EXPECT_EQ(ruler.markerAt(onKeyMarker()), keyMarker);
}

// A press away from the markers jumps there and drags the time marker along until the release.
TEST_F(ZTSpritesRulerViewTest, APressOutsideTheMarkersScrubsWithTheTimeMarker)
{
    QTest::mousePress(&ruler, Qt::LeftButton, {}, atFrame(100));
    QTest::mouseMove(&ruler, atFrame(120));
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, atFrame(120));
    EXPECT_EQ(client.calls, (QStringList{"pressed", "down 100", "should move time", "move time 120",
                                         "did move time", "released"}));
    EXPECT_DOUBLE_EQ(timeMarker->markerLocation(), 120.0);
}

// The time marker moves at every frame of playback: the ruler paints again only the strip the marker left
// and the one it entered, and the screen then shows what a paint of the whole ruler shows.
TEST_F(ZTSpritesRulerViewTest, AMovedMarkerRepaintsOnlyWhereItWasAndWhereItGoes)
{
    // Delivers paints still pending from showing the window, so that they are not counted as the
    // marker's.
    QCoreApplication::processEvents();
    const QRect left = ruler.imageRectOfMarker(*timeMarker).toAlignedRect();
    const PaintedRegion painted(ruler);
    ruler.moveMarker(timeMarker, 180.0);
    const QRect entered = ruler.imageRectOfMarker(*timeMarker).toAlignedRect();
    ASSERT_TRUE(QTest::qWaitFor([&painted] { return painted.paints > 0; }, 2000));
    // QRegion::contains is true for a rectangle that merely overlaps the region, so these two
    // checks ask that the paint touched each strip, not that it covered it.
    EXPECT_TRUE(painted.region.contains(left));
    EXPECT_TRUE(painted.region.contains(entered));
    // Between the key marker (x 80) and where the time marker went (x 340) nothing changed.
    EXPECT_FALSE(painted.region.intersects(QRect(100, 0, 220, ruler.height())));
    EXPECT_DOUBLE_EQ(timeMarker->markerLocation(), 180.0);

    // The first image is read from the screen, where the partial paint landed. The second renders
    // the whole ruler afresh, so any stale pixel outside the repainted strips makes them differ.
    // Both are converted to one format to compare equal.
    const QImage shown =
        ruler.screen()->grabWindow(ruler.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage whole = ruler.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, whole);
}

TEST_F(ZTSpritesRulerViewTest, AClickWithoutDragMovesNothingButTheClient)
{
    QTest::mouseClick(&ruler, Qt::LeftButton, {}, atFrame(100));
    // Permission is asked at the press, so it appears even without a drag, while the move and its
    // end are not reported. The ruler leaves the jump to the client, and this one only records it,
    // so the marker stays at 10.
    EXPECT_EQ(client.calls, (QStringList{"pressed", "down 100", "should move time", "released"}));
    EXPECT_DOUBLE_EQ(timeMarker->markerLocation(), 10.0);
}

// The marker keeps its distance from the pointer and takes the location the client answers.
TEST_F(ZTSpritesRulerViewTest, ADraggedMarkerTakesTheLocationTheClientKeeps)
{
    const QPoint start = onKeyMarker();
    QTest::mousePress(&ruler, Qt::LeftButton, {}, start);
    // 20 points are 10 frames, so the marker goes from 50 to 60. The later offset of 200 points
    // counts from the press as well and asks for 150, which the client holds at 80.
    QTest::mouseMove(&ruler, start + QPoint(20, 0));
    EXPECT_DOUBLE_EQ(keyMarker->markerLocation(), 60.0);
    QTest::mouseMove(&ruler, start + QPoint(200, 0));
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, start + QPoint(200, 0));
    EXPECT_DOUBLE_EQ(keyMarker->markerLocation(), 80.0);
    EXPECT_EQ(client.calls, (QStringList{"pressed", "should move key", "move key 60", "move key 80",
                                         "did move key", "released"}));
}

// The refusal at the press holds for the whole drag, yet the release is still reported.
TEST_F(ZTSpritesRulerViewTest, AMarkerTheClientHoldsStaysAndNoStepIsAsked)
{
    client.allowMoves = false;
    const QPoint start = onKeyMarker();
    QTest::mousePress(&ruler, Qt::LeftButton, {}, start);
    QTest::mouseMove(&ruler, start + QPoint(20, 0));
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, start + QPoint(20, 0));
    EXPECT_DOUBLE_EQ(keyMarker->markerLocation(), 50.0);
    EXPECT_EQ(client.calls, (QStringList{"pressed", "should move key", "released"}));
}

// Off the ruler a removable marker asks once; refused, it comes back to follow the pointer.
TEST_F(ZTSpritesRulerViewTest, AMarkerDraggedOffTheRulerGoesOnlyWhenTheClientAgrees)
{
    const QPoint start = onKeyMarker();
    const QPoint below(start.x(), ruler.height() + 40);
    QTest::mousePress(&ruler, Qt::LeftButton, {}, start);
    QTest::mouseMove(&ruler, below);
    // Still off the ruler after the refusal. This second move must not ask again, hence the count
    // of 1.
    QTest::mouseMove(&ruler, below + QPoint(2, 0));
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, below + QPoint(2, 0));
    ASSERT_EQ(ruler.markers().size(), 2u);
    EXPECT_EQ(client.calls.count("should remove key"), 1);

    client.calls.clear();
    // The marker's position is read anew, since the refused drag may have shifted it.
    QTest::mousePress(&ruler, Qt::LeftButton, Qt::ControlModifier, onKeyMarker());
    moveHolding(QPoint(onKeyMarker().x(), -40), Qt::ControlModifier);
    QTest::mouseRelease(&ruler, Qt::LeftButton, Qt::ControlModifier, QPoint(onKeyMarker().x(), -40));
    // No end of a move is reported, because the marker was removed during the drag.
    EXPECT_EQ(client.calls, (QStringList{"pressed", "should move key", "should remove key", "will remove key",
                                         "did remove key", "released"}));
    ASSERT_EQ(ruler.markers().size(), 1u);
    EXPECT_EQ(ruler.markers().front().get(), timeMarker);
}

TEST_F(ZTSpritesRulerViewTest, TheMouseDoesNothingDuringAnExport)
{
    // Set before the press, so not even the press and release callbacks reach the client.
    gIsExporting = true;
    QTest::mousePress(&ruler, Qt::LeftButton, {}, atFrame(100));
    QTest::mouseMove(&ruler, atFrame(120));
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, atFrame(120));
    EXPECT_TRUE(client.calls.isEmpty());
    EXPECT_DOUBLE_EQ(timeMarker->markerLocation(), 10.0);
}

TEST_F(ZTSpritesRulerViewTest, AMarkerRemovedByTheClientIsNoLongerDragged)
{
    // Taken before the removal, because `onKeyMarker` reads through the marker pointer.
    const QPoint start = onKeyMarker();
    QTest::mousePress(&ruler, Qt::LeftButton, {}, start);
    ruler.removeMarker(keyMarker);
    QTest::mouseMove(&ruler, start + QPoint(20, 0));
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, start + QPoint(20, 0));
    // Removing a marker by a direct call asks and reports nothing. The press stays open without a
    // marker, so the move is ignored and the release still arrives.
    EXPECT_EQ(client.calls, (QStringList{"pressed", "should move key", "released"}));
}

} // namespace
