/*
 * Paints the 22 by 20 point key pictures of the pane buttons, light or dark by whether the pane is
 * shown. paneIcon picks a drawing function by pane number and drawnKey runs it on the key that
 * blankKey made; parametersIcon chooses by sprite kind between a drawing, a timeline icon from the
 * resources and the plain parameters picture. The drawing functions work in the key's logical
 * points, so their numbers hold at any pixel ratio, and they count on the pen and the empty brush
 * that drawnKey sets. Nothing is kept between calls.
 */
#include "Inspector/InspectorPaneIcons.h"

#include "Animation/SpriteKindIcons.h"
#include "Objects/CastKind.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace {

// The values index kDrawings in paneIcon, so both must keep the same order, and the first and last
// are the bounds of its range check.
enum Pane
{
    kStage,
    kGeometry,
    kSurfaces,
    kParameters,
    kAlignment,
    kStaticLights,
    kScript,
    kLibrary,
    kBrowser
};

QColor keyColor(bool shown)
{
    return shown ? QColor(72, 72, 72) : QColor(218, 218, 218);
}

// Opposite in lightness to keyColor for the same flag, so that the strokes stay readable: 245 on
// 72 when shown, 60 on 218 when hidden.
QColor strokeColor(bool shown)
{
    return shown ? QColor(245, 245, 245) : QColor(60, 60, 60);
}

QPixmap blankKey(bool shown, qreal pixelRatio)
{
    // The buffer is measured in device pixels: at a ratio of 2 it is 44 by 40.
    QPixmap pixmap(QSize(InspectorPaneIcons::kWidth, InspectorPaneIcons::kHeight) * pixelRatio);
    // Set before the painter opens, so that painting is in 22 by 20 logical points and not in
    // device pixels.
    pixmap.setDevicePixelRatio(pixelRatio);
    // A new pixmap's contents are undefined; the fill also leaves the corners outside the rounded
    // key transparent.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 60), 1.0));
    painter.setBrush(keyColor(shown));
    // The half-point inset puts the one-point outline on whole pixels at ratio 1: the rectangle
    // runs from 0.5 to 21.5, so its right edge covers 21 to 22 and is not cut off.
    painter.drawRoundedRect(QRectF(0.5, 0.5, InspectorPaneIcons::kWidth - 1, InspectorPaneIcons::kHeight - 1),
                            3, 3);
    return pixmap;
}

void drawStage(QPainter& painter)
{
    painter.drawRect(QRectF(4.5, 3.5, 13, 9));
    painter.drawLine(QPointF(11, 12.5), QPointF(11, 14.5));
    painter.drawLine(QPointF(8, 14.5), QPointF(14, 14.5));
}

void drawGeometry(QPainter& painter)
{
    const QPointF origin(7, 13);
    const QPointF ends[] = {{17, 13}, {7, 3}, {13, 8}};
    for (const QPointF& end : ends)
        painter.drawLine(origin, end);
    // Two short strokes make the arrowhead of the horizontal axis and the next two that of the
    // vertical one; the slanted axis has none.
    painter.drawLine(QPointF(15, 11), QPointF(17, 13));
    painter.drawLine(QPointF(15, 15), QPointF(17, 13));
    painter.drawLine(QPointF(5, 5), QPointF(7, 3));
    painter.drawLine(QPointF(9, 5), QPointF(7, 3));
}

void drawSurfaces(QPainter& painter)
{
    const QRectF front(4.5, 6.5, 8, 8);
    painter.save();
    // Only the front face is filled, with the stroke's own colour. The restore below brings back
    // the empty brush, without which drawPath would fill the outline of the other faces too.
    painter.setBrush(painter.pen().color());
    painter.drawRect(front);
    painter.restore();
    QPainterPath back;
    back.moveTo(front.topLeft());
    back.lineTo(front.left() + 4, front.top() - 3);
    back.lineTo(front.right() + 4, front.top() - 3);
    back.lineTo(front.right() + 4, front.bottom() - 3);
    back.lineTo(front.bottomRight());
    // A second subpath for the one edge still missing, from the front's top right corner (12.5,
    // 6.5) to the back's (16.5, 3.5).
    back.moveTo(front.topRight());
    back.lineTo(front.right() + 4, front.top() - 3);
    painter.drawPath(back);
}

void drawParameters(QPainter& painter)
{
    // The x of each knob's middle; a knob is 2 wide, so the first spans 7 to 9. The rows lie at y
    // 4.5, 9 and 13.5.
    const double knobs[] = {8, 14, 10};
    for (int row = 0; row < 3; ++row) {
        const double y = 4.5 + row * 4.5;
        painter.drawLine(QPointF(4, y), QPointF(18, y));
        painter.drawRect(QRectF(knobs[row] - 1, y - 1.5, 2, 3));
    }
}

void drawAlignment(QPainter& painter)
{
    painter.drawLine(QPointF(5.5, 2.5), QPointF(5.5, 15.5));
    painter.save();
    painter.setBrush(painter.pen().color());
    // The bars start at x 5.5, on the vertical line, and differ only in length, which makes them
    // read as aligned to it.
    const double lengths[] = {10, 6, 12};
    for (int row = 0; row < 3; ++row)
        painter.drawRect(QRectF(5.5, 3.5 + row * 4, lengths[row], 2));
    painter.restore();
}

void drawStaticLights(QPainter& painter)
{
    const QPointF centre(11, 9);
    painter.drawEllipse(centre, 3, 3);
    // Eight rays 45 degrees apart. Each starts 4.5 from the centre, 1.5 clear of the circle's
    // radius of 3, and the first runs from x 15.5 to 17.5.
    for (int ray = 0; ray < 8; ++ray) {
        const double angle = ray * std::numbers::pi / 4;
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter.drawLine(centre + direction * 4.5, centre + direction * 6.5);
    }
}

void drawScript(QPainter& painter)
{
    painter.drawRect(QRectF(6.5, 2.5, 9, 13));
    // Lines of text 2.5 apart; the fourth, at y 13, stops at 11.5 instead of 13.5, like the end of
    // a paragraph.
    for (int line = 0; line < 4; ++line)
        painter.drawLine(QPointF(8.5, 5.5 + line * 2.5), QPointF(line == 3 ? 11.5 : 13.5, 5.5 + line * 2.5));
}

void drawLibrary(QPainter& painter)
{
    painter.drawRect(QRectF(4.5, 4.5, 3, 11));
    painter.drawRect(QRectF(8.5, 3.5, 3, 12));
    painter.save();
    // The origin moves to the middle of the third book's foot, so that the rotation turns it about
    // that point. A negative angle turns counter-clockwise, so the top leans left towards the two
    // upright books.
    painter.translate(15, 15.5);
    painter.rotate(-15);
    painter.drawRect(QRectF(-1.5, -10, 3, 10));
    painter.restore();
}

void drawBrowser(QPainter& painter)
{
    QPainterPath folder;
    folder.moveTo(3.5, 14.5);
    folder.lineTo(3.5, 4.5);
    folder.lineTo(8.5, 4.5);
    folder.lineTo(10, 6.5);
    folder.lineTo(18.5, 6.5);
    folder.lineTo(18.5, 14.5);
    folder.closeSubpath();
    painter.drawPath(folder);
    painter.drawLine(QPointF(3.5, 8.5), QPointF(18.5, 8.5));
}

// A movie camera: the body with its two reels and the lens.
void drawCamera(QPainter& painter)
{
    painter.drawRoundedRect(QRectF(3.5, 8.5, 10, 7), 1, 1);
    painter.drawEllipse(QPointF(6.5, 5.5), 2.5, 2.5);
    painter.drawEllipse(QPointF(11, 5.5), 2.5, 2.5);
    // The path stays open at x 13.5, where the right edge of the body already draws that side.
    QPainterPath lens;
    lens.moveTo(13.5, 11);
    lens.lineTo(18.5, 8.5);
    lens.lineTo(18.5, 15.5);
    lens.lineTo(13.5, 13);
    painter.drawPath(lens);
}

// A light bulb: the glass, its neck and the screw base.
void drawLight(QPainter& painter)
{
    QPainterPath bulb;
    const QRectF glass(6.5, 2, 9, 9);
    // Angles count counter-clockwise from three o'clock. The arc starts at the lower left (240)
    // and sweeps 300 degrees clockwise over the top to -60, the lower right, leaving a gap of 60
    // degrees for the neck.
    bulb.arcMoveTo(glass, 240);
    bulb.arcTo(glass, 240, -300);
    bulb.lineTo(13, 13.5);
    bulb.lineTo(9, 13.5);
    bulb.closeSubpath();
    painter.drawPath(bulb);
    painter.drawLine(QPointF(9, 15.2), QPointF(13, 15.2));
    painter.drawLine(QPointF(9.8, 16.8), QPointF(12.2, 16.8));
}

// Braces round a dot: a script.
void drawBraces(QPainter& painter)
{
    const auto brace = [&painter](double side) {
        // Mirrors about x 11: a side of 1 keeps x, a side of -1 turns 9 into 13, so one path
        // serves both braces.
        const auto at = [side](double x, double y) { return QPointF(11 + side * (x - 11), y); };
        QPainterPath path;
        path.moveTo(at(9, 3.5));
        path.quadTo(at(7, 3.5), at(7, 6));
        path.lineTo(at(7, 8));
        path.quadTo(at(7, 9.5), at(5.8, 9.5));
        path.quadTo(at(7, 9.5), at(7, 11));
        path.lineTo(at(7, 13));
        path.quadTo(at(7, 15.5), at(9, 15.5));
        painter.drawPath(path);
    };
    brace(1);
    brace(-1);
    // Set only after the braces, whose open paths would otherwise be filled. It need not be put
    // back, since drawnKey's painter ends after the drawing.
    painter.setBrush(painter.pen().color());
    painter.drawEllipse(QPointF(11, 9.5), 0.8, 0.8);
}

using Drawing = void (*)(QPainter&);

// The painter is new for each key, so a drawing may leave its pen, brush or transform changed
// without touching the next picture.
QPixmap drawnKey(Drawing drawing, bool shown, qreal pixelRatio)
{
    // blankKey's own painter has ended by now; a pixmap can have only one active painter at a
    // time.
    QPixmap pixmap = blankKey(shown, pixelRatio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(strokeColor(shown), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    drawing(painter);
    return pixmap;
}

// The kind's timeline icon at its own size, centred (one point right), no larger than the key.
QPixmap wearingIcon(const QPixmap& kindIcon, bool shown, qreal pixelRatio)
{
    constexpr double kRoomWidth = InspectorPaneIcons::kWidth - 4;
    constexpr double kRoomHeight = InspectorPaneIcons::kHeight - 4;
    QPixmap pixmap = blankKey(shown, pixelRatio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The size in points, by the icon's own pixel ratio, so a dense icon is not taken for a large
    // one.
    const QSizeF own = kindIcon.deviceIndependentSize();
    // Shrinks but never enlarges: the room is 18 by 16, so a 36 by 16 icon becomes 18 by 8, while
    // a 10 by 10 one stays as it is and lands at x 7, y 5.
    const QSizeF drawn = own.width() <= kRoomWidth && own.height() <= kRoomHeight
                             ? own
                             : own.scaled(QSizeF(kRoomWidth, kRoomHeight), Qt::KeepAspectRatio);
    painter.drawPixmap(QRectF(QPointF((InspectorPaneIcons::kWidth - drawn.width()) * 0.5 + 1,
                                      (InspectorPaneIcons::kHeight - drawn.height()) * 0.5),
                              drawn),
                       kindIcon, QRectF(kindIcon.rect()));
    return pixmap;
}

} // namespace

QPixmap InspectorPaneIcons::paneIcon(int pane, bool shown, qreal pixelRatio)
{
    // In the order of Pane, whose values are the indexes.
    static constexpr Drawing kDrawings[] = {drawStage,      drawGeometry,  drawSurfaces,
                                            drawParameters, drawAlignment, drawStaticLights,
                                            drawScript,     drawLibrary,   drawBrowser};
    // Keeps the index inside the table; any other number gives a null pixmap.
    if (pane < kStage || pane > kBrowser)
        return QPixmap();
    return drawnKey(kDrawings[pane], shown, pixelRatio);
}

QPixmap InspectorPaneIcons::parametersIcon(int kind, bool shown, qreal pixelRatio)
{
    // These three kinds are settled before any resource is looked up.
    switch (kind) {
    case kCastKindCamera:
        return drawnKey(drawCamera, shown, pixelRatio);
    case kCastKindLight:
        return drawnKey(drawLight, shown, pixelRatio);
    case kCastKindScript:
        return drawnKey(drawBraces, shown, pixelRatio);
    default:
        break;
    }
    const QPixmap kindIcon =
        kind < 0 ? QPixmap()
                 : QPixmap(QStringLiteral(":/Timeline/%1.png").arg(SpriteKindIcons::IconForSpriteKind(kind)));
    // Null both for a negative kind, which is never looked up, and for a kind whose resource does
    // not load; either way the button keeps the plain parameters picture.
    if (kindIcon.isNull())
        return paneIcon(kParameters, shown, pixelRatio);
    return wearingIcon(kindIcon, shown, pixelRatio);
}
