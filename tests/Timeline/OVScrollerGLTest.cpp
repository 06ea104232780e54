/*
 * Grabs scrollers as images and checks their pixels against each other or against the timeline's
 * scroll images. The tests size a scroller and scroll it through shown(), then find its knob and
 * arrow with partRect(), so they follow the style's layout. The comparisons allow no difference in
 * colour.
 */
#include "ImageComparison.h"
#include "Timeline/OVScroller.h"
#include "Timeline/TimelineImages.h"
#include "WidgetTestEnvironment.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTransform>

#include <gtest/gtest.h>

namespace {

// Initialising this variable registers the environment before main() runs the tests. GoogleTest
// owns the environment and deletes it.
auto* const gScrollerEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// The range comes before the value because a Qt slider clamps its value to the current range:
// under Qt's default of 0 to 99, 120 would become 99. Converting to ARGB32 gives the compared
// images one pixel format.
QImage shown(OVScroller& scroller, QSize size)
{
    scroller.setRange(0, 300);
    scroller.setPageStep(100);
    scroller.setValue(120);
    scroller.resize(size);
    return scroller.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(OVScrollerTest, AVerticalScrollerIsTheHorizontalOneTurnedAQuarterTurn)
{
    OVScroller across(Qt::Horizontal);
    OVScroller down(Qt::Vertical);
    EXPECT_EQ(across.sizeHint().height(), OVScroller::kThickness);
    EXPECT_EQ(down.sizeHint().width(), OVScroller::kThickness);
    const QImage horizontal = shown(across, QSize(240, OVScroller::kThickness));
    const QImage vertical = shown(down, QSize(OVScroller::kThickness, 240));
    // A positive angle turns the image clockwise, so the left end of the horizontal scroller
    // becomes the top of the vertical one.
    EXPECT_TRUE(ImageComparison::imagesMatch(vertical, horizontal.transformed(QTransform().rotate(90)), 0));
}

TEST(OVScrollerTest, TheKnobAndTheArrowsAreDrawnFromTheImagesWhereTheStylePutsThem)
{
    OVScroller across(Qt::Horizontal);
    const QImage image = shown(across, QSize(240, OVScroller::kThickness));
    const QRect knob = across.partRect(QStyle::SC_ScrollBarSlider);
    ASSERT_GT(knob.width(), 20);
    const QImage middle = TimelineImages::named("icn_scroll_knob_middle").toImage();
    // The knob's middle, one point inside its top.
    EXPECT_EQ(image.pixel(knob.center().x(), knob.top() + 1 + middle.height() / 2),
              middle.pixel(0, middle.height() / 2));
    const QRect increment = across.partRect(QStyle::SC_ScrollBarAddLine);
    // A style may lay out no arrow button; its rectangle is then empty and there is nothing to
    // compare.
    if (!increment.isEmpty()) {
        const QImage arrow = TimelineImages::named("icn_scroll_knob_arrow_right")
                                 .toImage()
                                 .scaled(increment.size())
                                 .convertToFormat(QImage::Format_ARGB32);
        EXPECT_TRUE(ImageComparison::imagesMatch(image.copy(increment), arrow, 0));
    }
    // Without room to scroll the slot shows where the knob was.
    across.setRange(0, 0);
    // The knob rectangle was read before the range collapsed, so the pixel checked next lies where
    // the knob used to be.
    const QImage still = across.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage slot = TimelineImages::named("icn_scroll_knobslot_middle").toImage();
    EXPECT_EQ(still.pixel(knob.center().x(), 7), slot.pixel(0, 7));
}

TEST(OVScrollerTest, AScrollerThatReservesSpaceShowsAnEmptySlotAndDoesNotScroll)
{
    OVScroller space(Qt::Horizontal, OVScroller::Use::ReservesSpace);
    const QImage image = shown(space, QSize(120, OVScroller::kThickness));
    const QImage slot = TimelineImages::named("icn_scroll_knobslot_middle").toImage();
    // Columns 0 and 119 are the outermost of the 120, so an arrow drawn at either end would show
    // up.
    for (const int x : {0, 60, 119})
        EXPECT_EQ(image.pixel(x, 7), slot.pixel(0, 7)) << x;
    QTest::mouseClick(&space, Qt::LeftButton, {}, QPoint(110, 7));
    EXPECT_EQ(space.value(), 120);
}

} // namespace
