#pragma once

#include <QImage>

class QPainter;
class QTextDocument;

// The shadows of the characters that cast one (offset, blur and colour as rich-text properties): drawn as
// the characters in the shadow's colour, moved by the offset (y upwards) and blurred, under the text.
class TextShadows
{
public:
    // A blur wider than this is drawn at this width.
    static constexpr int kMaxBlur = 64;

    static bool hasShadow(const QTextDocument& text);
    // Paints the shadows of `drawable`, laid out as it will be drawn, into `painter` over `size` pixels of
    // the layout; a painter scaled by `scale` (a text drawn at a lower resolution) gets a shadow of its own
    // resolution.
    static void paint(QPainter& painter, const QTextDocument& drawable, const QSize& size,
                      double scale = 1.0);
    // A box blur run three times, near a Gaussian of the radius; premultiplied pictures only.
    static QImage blurred(const QImage& picture, int radius);
};
