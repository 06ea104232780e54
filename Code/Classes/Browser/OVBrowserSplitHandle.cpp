/*
 * Paints the divider from the two strings the split view holds, reading them afresh at each paint.
 */
#include "Browser/OVBrowserSplitHandle.h"

#include "Browser/OVBrowserSplitView.h"
#include "Platform/Text/VisibleText.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr int kLineHeight = 13;
// The name covers 7 to 20 and the information 22 to 35, which fits the divider's thickness of 37.
constexpr int kNameTop = 7;
constexpr int kInfoTop = 22;

} // namespace

OVBrowserSplitHandle::OVBrowserSplitHandle(OVBrowserSplitView& splitView)
    : QSplitterHandle(Qt::Vertical, &splitView), mSplitView(splitView)
{
}

void OVBrowserSplitHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient ruler(0, 0, 0, height());
    ruler.setColorAt(0.0, QColor(222, 222, 222));
    ruler.setColorAt(1.0, QColor(190, 190, 190));
    painter.fillRect(rect(), ruler);
    QFont font = painter.font();
    font.setPointSize(10);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font);
    // Leaving out the middle keeps the start of the name and its extension readable; the 8 taken
    // off leaves about 4 free on each side.
    painter.drawText(
        QRect(0, kNameTop, width(), kLineHeight), Qt::AlignHCenter | Qt::AlignTop,
        metrics.elidedText(VisibleText::name(mSplitView.fileNameString()), Qt::ElideMiddle, width() - 8));
    painter.drawText(QRect(0, kInfoTop, width(), kLineHeight), Qt::AlignHCenter | Qt::AlignTop,
                     metrics.elidedText(mSplitView.infoString(), Qt::ElideRight, width() - 8));
}
