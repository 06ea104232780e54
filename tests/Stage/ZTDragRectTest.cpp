/*
 * Checks a marker rectangle dragged out with the mouse: its geometry, its tracking mode and the
 * pixels it paints. Each test builds a marker over fixed bounds, feeds it a press and a drag, then
 * reads the selection or paints it into a black image. The colour setters are called after the
 * press, since they also switch the look being tracked.
 */
#include "Stage/ZTDragRect.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

ZTDragRect markerOver(const QRectF& bounds)
{
    // The lambda keeps its own copy of the bounds, because the marker calls it after this
    // function's reference parameter is gone.
    return ZTDragRect([bounds] { return bounds; });
}

} // namespace

TEST(ZTDragRectTest, DragsInEveryDirectionGiveTheSameRectangle)
{
    const QRectF expected(20, 30, 40, 50);
    const QPointF corners[][2] = {
        {{20, 30}, {60, 80}}, {{60, 80}, {20, 30}}, {{60, 30}, {20, 80}}, {{20, 80}, {60, 30}}};
    for (const auto& corner : corners) {
        ZTDragRect marker = markerOver(QRectF(0, 0, 200, 100));
        marker.mouseDown(corner[0]);
        marker.mouseDragged(corner[1]);
        EXPECT_EQ(marker.selectedRect(), expected);
    }
}

TEST(ZTDragRectTest, TheRectangleStaysInsideTheTarget)
{
    ZTDragRect marker = markerOver(QRectF(0, 0, 200, 100));
    marker.mouseDown(QPointF(50, 50));
    // The drag point is held to the bounds, here to (200, 0), while the press point stays the
    // anchor: x runs 50 to 200 and y 0 to 50.
    marker.mouseDragged(QPointF(500, -40));
    EXPECT_EQ(marker.selectedRect(), QRectF(50, 0, 150, 50));
    marker.mouseDragged(QPointF(-10, 300));
    EXPECT_EQ(marker.selectedRect(), QRectF(0, 50, 50, 50));
}

TEST(ZTDragRectTest, TrackingModesFollowTheGesture)
{
    ZTDragRect marker = markerOver(QRectF(0, 0, 200, 100));
    EXPECT_EQ(marker.trackingMode(), ZTDragRect::kIdle);
    marker.mouseDown(QPointF(10, 10));
    EXPECT_EQ(marker.trackingMode(), ZTDragRect::kSelectionLook);
    marker.SetZoomColors();
    EXPECT_EQ(marker.trackingMode(), ZTDragRect::kZoomLook);
    marker.mouseDragged(QPointF(30, 40));
    marker.mouseUp();
    EXPECT_EQ(marker.trackingMode(), ZTDragRect::kIdle);
    // Releasing the button drops the selection as well as the mode.
    EXPECT_TRUE(marker.selectedRect().isEmpty());
}

TEST(ZTDragRectTest, TheZoomLookTintsOutsideAndTheSelectionLookInside)
{
    struct Case
    {
        bool zoomLook;
        bool insideTinted;
        bool outsideTinted;
    };
    for (const Case c : {Case{true, false, true}, Case{false, true, false}}) {
        ZTDragRect marker = markerOver(QRectF(0, 0, 100, 100));
        marker.mouseDown(QPointF(20, 20));
        marker.mouseDragged(QPointF(80, 80));
        if (c.zoomLook)
            marker.SetZoomColors();
        else
            marker.SetSelectionColors();
        QImage image(100, 100, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        marker.drawCropMarker(painter);
        painter.end();
        EXPECT_EQ(image.pixelColor(50, 50) != QColor(Qt::black), c.insideTinted);
        EXPECT_EQ(image.pixelColor(5, 5) != QColor(Qt::black), c.outsideTinted);
    }
}

TEST(ZTDragRectTest, TheFrameStaysOnePixelWideWhateverTheScale)
{
    ZTDragRect marker = markerOver(QRectF(0, 0, 25, 25));
    marker.mouseDown(QPointF(5, 5));
    marker.mouseDragged(QPointF(20, 20));
    marker.SetSelectionColors();
    // With no fill, only the frame can lighten the black image.
    marker.setFillColor(Qt::transparent);
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.scale(4, 4);
    marker.drawCropMarker(painter);
    painter.end();
    int framed = 0;
    // At scale 4 the left edge falls at x = 20 and the right at 80, so this span crosses one edge.
    // A frame that scaled would cover about four pixels; two allows for one straddling a pixel
    // boundary.
    for (int x = 10; x < 30; ++x)
        framed += image.pixelColor(x, 50).lightness() > 0 ? 1 : 0;
    EXPECT_GE(framed, 1);
    EXPECT_LE(framed, 2);
}
