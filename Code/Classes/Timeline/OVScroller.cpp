/*
 * Draws a scroll bar from images while QScrollBar keeps the range, the value and the input
 * handling. The constructor loads the slot, knob and arrow images already turned for the
 * orientation, and paintEvent places them in the rectangles that the style reports. With
 * Use::ReservesSpace the bar is disabled and shows only a plain strip of slot.
 */
#include "Timeline/OVScroller.h"

#include "Timeline/TimelineImages.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QTransform>

#include <algorithm>

namespace {

// The knob is this much thinner than the slot, one point on each side.
constexpr int kKnobInset = 1;

} // namespace

// The image members are loaded through turned(), which asks for orientation(); this works because
// the QScrollBar base is built first.
OVScroller::OVScroller(Qt::Orientation orientation, Use use, QWidget* parent)
    : QScrollBar(orientation, parent), mUse(use), mSlot(piecesNamed("icn_scroll_knobslot_")),
      mKnob(piecesNamed("icn_scroll_knob_")), mDecrement(turned("icn_scroll_knob_arrow_left")),
      mIncrement(turned("icn_scroll_knob_arrow_right"))
{
    if (mUse == Use::ReservesSpace)
        setEnabled(false);
    if (orientation == Qt::Horizontal)
        setFixedHeight(kThickness);
    else
        setFixedWidth(kThickness);
}

// Images are drawn for the horizontal scroller; the vertical one turns them so their left side is on top.
QPixmap OVScroller::turned(const QString& name) const
{
    const QPixmap image = TimelineImages::named(name);
    // A null image is returned as it is, without being turned.
    return orientation() == Qt::Horizontal || image.isNull() ? image
                                                             : image.transformed(QTransform().rotate(90));
}

OVScroller::Pieces OVScroller::piecesNamed(const QString& prefix) const
{
    return {turned(prefix + "left"), turned(prefix + "middle"), turned(prefix + "right")};
}

int OVScroller::lengthOf(const QPixmap& piece) const
{
    // Vertical pieces are already turned, so their length along the bar is their height.
    return orientation() == Qt::Horizontal ? piece.width() : piece.height();
}

QSize OVScroller::sizeHint() const
{
    const QSize hint = QScrollBar::sizeHint();
    return orientation() == Qt::Horizontal ? QSize(hint.width(), kThickness)
                                           : QSize(kThickness, hint.height());
}

QRect OVScroller::partRect(QStyle::SubControl part) const
{
    // The option is filled afresh on each call, so the rectangles follow the current range, value
    // and size.
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, part, this);
}

void OVScroller::paintPieces(QPainter& painter, const Pieces& pieces, const QRect& along) const
{
    const bool horizontal = orientation() == Qt::Horizontal;
    const int length = horizontal ? along.width() : along.height();
    // The end caps shrink when space is short, so they never overlap: with caps 8 long in a length
    // of 10, the start gets 5, the end min(8, 10 - 5) = 5 and the middle 0.
    const int start = std::min(lengthOf(pieces.start), length / 2);
    const int end = std::min(lengthOf(pieces.end), length - start);
    const auto span = [&](int from, int size) {
        return horizontal ? QRect(along.left() + from, along.top(), size, along.height())
                          : QRect(along.left(), along.top() + from, along.width(), size);
    };
    painter.drawPixmap(span(0, start), pieces.start);
    // The middle piece is stretched over whatever the caps leave.
    painter.drawPixmap(span(start, length - start - end), pieces.middle);
    painter.drawPixmap(span(length - end, end), pieces.end);
}

void OVScroller::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (mUse == Use::ReservesSpace) {
        // Only the exposed area is filled, with no caps, knob or arrows.
        painter.drawPixmap(event->rect(), mSlot.middle);
        return;
    }
    const QRect groove = partRect(QStyle::SC_ScrollBarGroove);
    if (!groove.isEmpty())
        paintPieces(painter, mSlot, groove);
    const QRect knob = partRect(QStyle::SC_ScrollBarSlider);
    // With nothing to scroll, maximum equals minimum and the slot stays empty.
    if (!knob.isEmpty() && maximum() > minimum()) {
        // The inset is applied across the bar only, so the knob's length still matches the style's
        // slider: a knob 16 thick is drawn 14 thick.
        const QRect inset = orientation() == Qt::Horizontal ? knob.adjusted(0, kKnobInset, 0, -kKnobInset)
                                                            : knob.adjusted(kKnobInset, 0, -kKnobInset, 0);
        paintPieces(painter, mKnob, inset);
    }
    // A style that has no arrow buttons can report empty rectangles, and the arrows are then left
    // out.
    const QRect decrement = partRect(QStyle::SC_ScrollBarSubLine);
    if (!decrement.isEmpty())
        painter.drawPixmap(decrement, mDecrement);
    const QRect increment = partRect(QStyle::SC_ScrollBarAddLine);
    if (!increment.isEmpty())
        painter.drawPixmap(increment, mIncrement);
}
