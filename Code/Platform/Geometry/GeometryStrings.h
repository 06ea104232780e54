#pragma once

#include "Platform/Geometry/RGBAColor.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringView>

// The text forms of points, sizes, rectangles and colours used in documents and preferences:
// point "{x, y}", size "{w, h}", rectangle "{{x, y}, {w, h}}", and the colour string
// "{{r, g}, {b, a}}" (a rectangle whose origin is red and green and whose size is blue and alpha).
//
// Numbers are written at single precision, as the old platform's float geometry was: in the %g form
// with 6 significant digits (1 -> "1", 0.5 -> "0.5", 1e+06), widened to 7, 8 or 9 digits only when
// 6 would not read back as the same float (1.0f / 3 -> "0.33333334", where %g would lose the last
// digits). A value that is not a finite float is written as 0, so a stored string always reads back
// with every number in its place. Writing ignores the locale.
//
// Reading is lenient: the numbers are scanned in order wherever they stand, text between them is
// skipped, missing numbers read as 0, and a number that does not fit a float reads as 0. Any text,
// however damaged, gives a result.
class GeometryStrings
{
public:
    static QString stringFromPoint(const QPointF& point);
    static QString stringFromSize(const QSizeF& size);
    static QString stringFromRect(const QRectF& rect);
    static QString colorString(const RGBAColor& color);

    static QPointF pointFromString(QStringView text);
    static QSizeF sizeFromString(QStringView text);
    static QRectF rectFromString(QStringView text);
    static RGBAColor colorFromString(QStringView text);

    // One number in the form described above.
    static QString formatNumber(double value);
};
