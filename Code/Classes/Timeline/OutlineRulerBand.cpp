/*
 * Paints a strip of fixed height with the ruler pattern, just where exposed; being declared
 * opaque, it gets no background erased beneath it.
 */
#include "Timeline/OutlineRulerBand.h"

#include "Timeline/TimelineImages.h"

#include <QPaintEvent>
#include <QPainter>

OutlineRulerBand::OutlineRulerBand(int height, QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(height);
}

void OutlineRulerBand::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    TimelineImages::paintRulerPattern(painter, *this, event->rect());
}
