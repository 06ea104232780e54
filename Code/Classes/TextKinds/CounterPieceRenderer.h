#pragma once

#include "TextKinds/CounterFieldFormat.h"

#include <QImage>

#include <array>

class QFont;
class QTextCharFormat;
class QTextDocument;

// Draws what a counter is made of, once per text change: the text left of the field, the text right of it,
// and one picture per glyph of "-./0123456789" in the style of the field's last character. Each piece is
// drawn at its natural size, one point a pixel, premultiplied; a missing piece is a null picture.
class CounterPieceRenderer
{
public:
    struct Pieces
    {
        QImage left;
        QImage right;
        std::array<QImage, CounterFieldFormat::kGlyphCount> glyphs;
    };

    // Without a field the whole text is the left piece and there are no glyphs.
    static Pieces render(const QTextDocument& text, const CounterFieldFormat& field);
    // The glyphs alone, in `format`'s style.
    static std::array<QImage, CounterFieldFormat::kGlyphCount> renderGlyphs(const QTextCharFormat& format,
                                                                            const QFont& documentFont);

private:
    static QImage renderRange(const QTextDocument& text, int from, int to);
    static QImage renderDocument(QTextDocument& piece);
};
