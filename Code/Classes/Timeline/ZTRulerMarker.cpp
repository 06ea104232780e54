#include "Timeline/ZTRulerMarker.h"

#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace {

QImage transparentImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

ZTRulerMarker::ZTRulerMarker(Kind kind, double location, QImage image, QPointF imageOrigin)
    : mKind(kind), mLocation(location), mImage(std::move(image)), mImageOrigin(imageOrigin)
{
}

// A red pointer over a stem: the stem ends on the current frame (image origin (8, 3)).
QImage ZTRulerMarker::timeMarkerImage()
{
    QImage image = transparentImage(17, 17);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath head;
    head.moveTo(2.5, 1.5);
    head.lineTo(14.5, 1.5);
    head.lineTo(14.5, 6.5);
    head.lineTo(8.5, 11.5);
    head.lineTo(2.5, 6.5);
    head.closeSubpath();
    painter.setPen(QPen(QColor(120, 0, 0), 1.0));
    painter.setBrush(QColor(220, 30, 30));
    painter.drawPath(head);
    painter.fillRect(QRectF(8.0, 11.0, 1.0, 3.0), QColor(120, 0, 0));
    return image;
}

// A dark flag standing on the end frame (image origin (0, 0)).
QImage ZTRulerMarker::endMarkerImage()
{
    QImage image = transparentImage(10, 15);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0.0, 0.0, 1.5, 15.0), QColor(40, 40, 40));
    QPainterPath flag;
    flag.moveTo(1.0, 1.0);
    flag.lineTo(9.5, 4.5);
    flag.lineTo(1.0, 8.0);
    flag.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 40, 40));
    painter.drawPath(flag);
    return image;
}

// A yellow diamond whose lower point touches the key frame (image origin (4, 2)). Drawn once and shared: a
// ruler puts up a marker for each of a sprite's key frames after every key edit.
QImage ZTRulerMarker::keyFrameMarkerImage()
{
    static const QImage drawn = [] {
        QImage image = transparentImage(9, 11);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath diamond;
        diamond.moveTo(4.5, 0.5);
        diamond.lineTo(8.5, 4.5);
        diamond.lineTo(4.5, 8.5);
        diamond.lineTo(0.5, 4.5);
        diamond.closeSubpath();
        painter.setPen(QPen(QColor(90, 70, 0), 1.0));
        painter.setBrush(QColor(250, 210, 40));
        painter.drawPath(diamond);
        return image;
    }();
    return drawn;
}
