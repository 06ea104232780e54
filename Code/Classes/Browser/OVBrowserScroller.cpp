/*
 * Paints a vertical scroll bar as a flat slot with a rounded knob, taking just the knob's
 * rectangle from the style.
 */
#include "Browser/OVBrowserScroller.h"

#include <QPainter>
#include <QStyleOptionSlider>

namespace {

const QColor kSlotGrey = QColor::fromRgbF(0.62f, 0.62f, 0.62f);
const QColor kKnobGrey = QColor::fromRgbF(0.35f, 0.35f, 0.35f);

} // namespace

OVBrowserScroller::OVBrowserScroller(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

void OVBrowserScroller::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kSlotGrey);
    // An empty range leaves nothing to scroll, so the slot stays without a knob.
    if (maximum() <= minimum())
        return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect knob =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kKnobGrey);
    // For a bar 16 wide the inset is 4.
    const qreal inset = width() / 4.0;
    painter.drawRoundedRect(QRectF(knob).adjusted(inset, 1, -inset, -1), inset, inset);
}
