#include "Application/OVBackStageView.h"

#include "Objects/AnimationGlobals.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

OVBackStageView::OVBackStageView(QWidget* parent) : QWidget(parent)
{
    setAcceptDrops(true);
}

void OVBackStageView::SetFillColor(const QColor& color)
{
    if (!color.isValid())
        return;
    mFill = color;
    update();
}

void OVBackStageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), mFill);
    if (mHighlightView) {
        constexpr int kFrameWidth = 3;
        painter.setPen(QPen(QColor(255, 128, 0), kFrameWidth));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void OVBackStageView::mousePressEvent(QMouseEvent*)
{
    if (gIsExporting)
        return;
    setFocus();
    if (mClearSelection)
        mClearSelection();
}

bool OVBackStageView::acceptsDrops()
{
    return !gIsExporting && !QApplication::activeModalWidget();
}

void OVBackStageView::setHighlight(bool highlight)
{
    mHighlightView = highlight;
    update();
}

void OVBackStageView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!acceptsDrops() || !event->mimeData()->hasColor())
        return;
    setHighlight(true);
    event->acceptProposedAction();
}

void OVBackStageView::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
}

void OVBackStageView::dragLeaveEvent(QDragLeaveEvent*)
{
    setHighlight(false);
}

void OVBackStageView::dropEvent(QDropEvent* event)
{
    setHighlight(false);
    if (!acceptsDrops() || !event->mimeData()->hasColor())
        return;
    SetFillColor(event->mimeData()->colorData().value<QColor>());
    event->acceptProposedAction();
}
