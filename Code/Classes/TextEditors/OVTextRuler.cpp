#include "TextEditors/OVTextRuler.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr int kHeight = 26;
constexpr double kGripDistance = 5.0;
constexpr double kMarkerHalfWidth = 5.0;
constexpr double kMarkerHeight = 7.0;

QPainterPath triangle(double x, double baseY, double tipY)
{
    QPainterPath path;
    path.moveTo(x - kMarkerHalfWidth, baseY);
    path.lineTo(x + kMarkerHalfWidth, baseY);
    path.lineTo(x, tipY);
    path.closeSubpath();
    return path;
}

void sortByPosition(QList<QTextOption::Tab>& tabs)
{
    std::sort(tabs.begin(), tabs.end(),
              [](const QTextOption::Tab& a, const QTextOption::Tab& b) { return a.position < b.position; });
}

} // namespace

OVTextRuler::OVTextRuler(QTextEdit& view, QWidget* parent) : QWidget(parent), mView(view)
{
    setFixedHeight(kHeight);
    setToolTip(tr("Drag the triangles to indent the paragraph; click to add a tab stop, drag one away to "
                  "remove it"));
    connect(&mView, &QTextEdit::cursorPositionChanged, this, [this] { update(); });
    connect(&mView, &QTextEdit::textChanged, this, [this] { update(); });
    connect(mView.horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
}

QSize OVTextRuler::sizeHint() const
{
    return {400, kHeight};
}

double OVTextRuler::rulerX(double textX) const
{
    const QPoint viewport = mView.viewport()->mapTo(window(), QPoint(0, 0));
    const QPoint ruler = mapTo(window(), QPoint(0, 0));
    return viewport.x() - ruler.x() - mView.horizontalScrollBar()->value() +
           mView.document()->documentMargin() + textX;
}

double OVTextRuler::textX(double x) const
{
    return x - rulerX(0.0);
}

QTextBlockFormat OVTextRuler::currentFormat() const
{
    return mView.textCursor().blockFormat();
}

double OVTextRuler::lineWidth() const
{
    const double width = mView.document()->textWidth();
    if (width <= 0 || mView.lineWrapMode() == QTextEdit::NoWrap)
        return 0.0;
    return std::max(0.0, width - 2.0 * mView.document()->documentMargin());
}

void OVTextRuler::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const double right = lineWidth() > 0 ? rulerX(lineWidth()) : width();
    painter.fillRect(QRectF(QPointF(rulerX(0.0), 2), QPointF(right, height() - 2)), palette().base());
    painter.setPen(palette().mid().color());
    painter.drawLine(0, height() - 1, width(), height() - 1);
    paintScale(painter);
    paintMarkers(painter);
}

void OVTextRuler::paintScale(QPainter& painter) const
{
    painter.setPen(palette().text().color());
    QFont small = font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.75));
    painter.setFont(small);
    const double last = lineWidth() > 0 ? lineWidth() : textX(width());
    for (int step = 0; step * 10 <= last; ++step) {
        const double x = rulerX(step * 10.0);
        const int length = step % 10 == 0 ? 10 : step % 5 == 0 ? 6 : 3;
        painter.drawLine(QPointF(x, height() - 1 - length), QPointF(x, height() - 1));
        if (step % 10 == 0 && step > 0)
            painter.drawText(QPointF(x + 2, height() - 12), QString::number(step * 10));
    }
}

void OVTextRuler::paintMarkers(QPainter& painter) const
{
    const QTextBlockFormat format = currentFormat();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().shadow().color());
    painter.setBrush(palette().highlight());
    const double left = format.leftMargin();
    painter.drawPath(triangle(rulerX(left + format.textIndent()), 1, 1 + kMarkerHeight));
    painter.drawPath(triangle(rulerX(left), height() - 2, height() - 2 - kMarkerHeight));
    if (lineWidth() > 0)
        painter.drawPath(
            triangle(rulerX(lineWidth() - format.rightMargin()), height() - 2, height() - 2 - kMarkerHeight));
    painter.setPen(QPen(palette().text().color(), 2));
    for (const QTextOption::Tab& tab : format.tabPositions()) {
        const double x = rulerX(tab.position);
        const double y = height() - 6;
        painter.drawLine(QPointF(x, y - 7), QPointF(x, y));
        if (tab.type == QTextOption::RightTab)
            painter.drawLine(QPointF(x - 5, y), QPointF(x, y));
        else if (tab.type == QTextOption::CenterTab)
            painter.drawLine(QPointF(x - 4, y), QPointF(x + 4, y));
        else
            painter.drawLine(QPointF(x, y), QPointF(x + 5, y));
    }
}

OVTextRuler::Grip OVTextRuler::gripAt(const QPointF& at) const
{
    const QTextBlockFormat format = currentFormat();
    const auto near = [&at](double x) { return std::abs(at.x() - x) <= kGripDistance; };
    if (at.y() < height() / 2.0)
        return near(rulerX(format.leftMargin() + format.textIndent())) ? Grip{Marker::FirstLine} : Grip{};
    if (near(rulerX(format.leftMargin())))
        return {Marker::Left};
    if (lineWidth() > 0 && near(rulerX(lineWidth() - format.rightMargin())))
        return {Marker::Right};
    const QList<QTextOption::Tab> tabs = format.tabPositions();
    for (int i = 0; i < tabs.size(); ++i)
        if (near(rulerX(tabs[i].position)))
            return {Marker::Tab, i};
    return {};
}

void OVTextRuler::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    mStart = currentFormat();
    mEditOpen = false;
    mGrip = gripAt(event->position());
    if (mGrip.marker != Marker::None)
        return;
    const double x = std::round(textX(event->position().x()));
    if (x < 0 || (lineWidth() > 0 && x > lineWidth()))
        return;
    QList<QTextOption::Tab> tabs = mStart.tabPositions();
    tabs.append(QTextOption::Tab(x, QTextOption::LeftTab));
    sortByPosition(tabs);
    apply([&tabs](QTextBlockFormat& format) { format.setTabPositions(tabs); });
    mStart.setTabPositions(tabs);
    const auto added = std::find_if(tabs.begin(), tabs.end(),
                                    [x](const QTextOption::Tab& tab) { return tab.position == x; });
    mGrip = {Marker::Tab, static_cast<int>(added - tabs.begin())};
}

void OVTextRuler::mouseMoveEvent(QMouseEvent* event)
{
    if (mGrip.marker == Marker::None)
        return;
    const double y = event->position().y();
    dragTo(textX(event->position().x()), y < -height() || y > 2 * height());
}

void OVTextRuler::mouseReleaseEvent(QMouseEvent* event)
{
    if (mGrip.marker != Marker::None && event->button() == Qt::LeftButton)
        mouseMoveEvent(event);
    mGrip = {};
    mEditOpen = false;
}

void OVTextRuler::dragTo(double x, bool offRuler)
{
    const double width = lineWidth();
    x = std::round(std::max(0.0, width > 0 ? std::min(x, width) : x));
    const double firstLine = mStart.leftMargin() + mStart.textIndent();
    switch (mGrip.marker) {
    case Marker::FirstLine:
        apply([&](QTextBlockFormat& format) { format.setTextIndent(x - mStart.leftMargin()); });
        return;
    case Marker::Left:
        // The first line stays where it is, as the two markers are moved apart.
        apply([&](QTextBlockFormat& format) {
            format.setLeftMargin(x);
            format.setTextIndent(firstLine - x);
        });
        return;
    case Marker::Right:
        apply([&](QTextBlockFormat& format) { format.setRightMargin(width - x); });
        return;
    case Marker::Tab: {
        QList<QTextOption::Tab> tabs = mStart.tabPositions();
        if (mGrip.tab < 0 || mGrip.tab >= tabs.size())
            return;
        QTextOption::Tab moved = tabs.takeAt(mGrip.tab);
        moved.position = x;
        if (!offRuler)
            tabs.append(moved);
        sortByPosition(tabs);
        apply([&tabs](QTextBlockFormat& format) { format.setTabPositions(tabs); });
        return;
    }
    case Marker::None:
        return;
    }
}

void OVTextRuler::apply(const std::function<void(QTextBlockFormat&)>& change)
{
    QTextDocument* document = mView.document();
    const QTextCursor selection = mView.textCursor();
    std::vector<std::pair<int, QTextBlockFormat>> changed;
    const int end = selection.selectionEnd();
    for (QTextBlock block = document->findBlock(selection.selectionStart());
         block.isValid() && block.position() <= end; block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        change(format);
        if (format != block.blockFormat())
            changed.emplace_back(block.position(), format);
    }
    if (changed.empty())
        return;
    QTextCursor edit(document);
    // One undo step for the whole drag.
    if (mEditOpen)
        edit.joinPreviousEditBlock();
    else
        edit.beginEditBlock();
    mEditOpen = true;
    for (const auto& [position, format] : changed) {
        edit.setPosition(position);
        edit.setBlockFormat(format);
    }
    edit.endEditBlock();
    update();
}
