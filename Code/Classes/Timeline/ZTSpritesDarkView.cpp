/*
 * Tints whatever lies beneath with black at 30 percent opacity, so Qt must not fill in a
 * background first.
 */
#include "Timeline/ZTSpritesDarkView.h"

#include <QPaintEvent>
#include <QPainter>

ZTSpritesDarkView::ZTSpritesDarkView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ZTSpritesDarkView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.3f));
}
