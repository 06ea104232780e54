#pragma once

#include <QImage>
#include <QPoint>
#include <QScreen>
#include <QWidget>

// What the display shows where a widget stands, read back from the screen rather than from the widget: a
// stage view draws into a native window of its own, which a widget's grab does not see.
namespace ScreenPixels {

inline QImage under(const QWidget* widget)
{
    const QPoint corner = widget->mapToGlobal(QPoint(0, 0));
    return widget->screen()
        ->grabWindow(0, corner.x(), corner.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace ScreenPixels
