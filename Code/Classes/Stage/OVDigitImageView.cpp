/*
 * Keeps one shared pixmap and paints it at its own size, redrawing only when a different one is
 * handed in.
 */
#include "Stage/OVDigitImageView.h"

#include <QPainter>

OVDigitImageView::OVDigitImageView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OVDigitImageView::setImage(const QPixmap& image)
{
    if (image.cacheKey() == mImage.cacheKey())
        return;
    mImage = image;
    update();
}

// At the left, centred from top to bottom.
void OVDigitImageView::paintEvent(QPaintEvent*)
{
    if (mImage.isNull())
        return;
    QPainter painter(this);
    const qreal ratio = mImage.devicePixelRatio() > 0 ? mImage.devicePixelRatio() : 1.0;
    // The pixmap counts device pixels: 36 rows at ratio 2 stand 18 high in widget coordinates.
    const int imageHeight = int(mImage.height() / ratio);
    painter.drawPixmap(0, (height() - imageHeight) / 2, mImage);
}
