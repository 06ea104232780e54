#pragma once

#include <QBrush>
#include <QCursor>
#include <QPixmap>
#include <QString>

class QPainter;
class QRect;
class QWidget;

// The timeline's images, by name, from the program's resources (a missing image is a null pixmap, which
// draws nothing), and the cursors of the bar zones made from them.
namespace TimelineImages {

QPixmap named(const QString& name);
// The bar texture of a sprite kind ("icnTracks_<kind>"; kinds without one take the rectangle's).
const QPixmap& barTexture(int kind);

// Cursors over a bar: its ends (rescaling the keys, or, with Option, keeping them) and its middle with
// Option (inserting frames).
const QCursor& resizeResampleCursor();
const QCursor& resizeNoResampleCursor();
const QCursor& insideCursor();

// The ruler's background ("ruler_backcolor"), tiled across from the window's left side and down from the
// widget's top, so that the ruler, the band over the outline and the divider between them, all level, make
// one continuous band.
QBrush rulerPattern();
void paintRulerPattern(QPainter& painter, const QWidget& widget, const QRect& area);

} // namespace TimelineImages
