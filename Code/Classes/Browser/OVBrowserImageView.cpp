/*
 * Holds a single image and paints it over black, working out its rectangle from the current widget
 * size on every repaint.
 */
#include "Browser/OVBrowserImageView.h"

#include <QPainter>

#include <algorithm>

OVBrowserImageView::OVBrowserImageView(QWidget* parent) : QWidget(parent) {}

void OVBrowserImageView::setImage(const QImage& image)
{
    mImage = image;
    update();
}

QRectF OVBrowserImageView::pictureRect() const
{
    if (mImage.isNull() || width() <= 0 || height() <= 0)
        return QRectF();
    QSizeF size = mImage.size();
    // The larger ratio decides, so both sides fit and the proportions stay: a 400 by 100 image in
    // a 200 by 200 view gives 2 and is drawn 200 by 50 at (0, 75).
    const double reduction = std::max(size.width() / width(), size.height() / height());
    if (reduction > 1.0)
        size /= reduction;
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void OVBrowserImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (mImage.isNull())
        return;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), mImage);
}
