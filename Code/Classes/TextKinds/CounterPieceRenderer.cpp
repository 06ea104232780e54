/*
 * Cuts a counter text into the part before its field, the part after it and a set of single
 * glyphs, and draws each as its own image. Every piece is first built as a small document of its
 * own and then passes through renderDocument, so all share the same resolution, margins and shadow
 * handling. The source document is not changed, as the work is done on clones.
 */
#include "TextKinds/CounterPieceRenderer.h"

#include "Platform/Geometry/ImageResolution.h"
#include "TextKinds/RichTextFonts.h"
#include "TextKinds/TextShadows.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// 72 dots per inch: a point of the text is a pixel of the piece.
// No piece is drawn larger than this on either side.
constexpr double kMaxSide = 8192.0;

// Rounds up so that no fraction of a pixel is cut off: 41.2 gives 42. The lower bound of 1 keeps
// an image of an empty size from being null.
int wholePieceLength(double length)
{
    return static_cast<int>(std::clamp(std::ceil(length), 1.0, kMaxSide));
}

} // namespace

CounterPieceRenderer::Pieces CounterPieceRenderer::render(const QTextDocument& text,
                                                          const CounterFieldFormat& field)
{
    Pieces pieces;
    // The character count includes the final paragraph separator, which is not part of the drawn
    // text.
    const int end = text.characterCount() - 1;
    if (!field.hasField()) {
        pieces.left = renderRange(text, 0, end);
        return pieces;
    }
    // In "Speed [00] km" the brackets are at 6 and 9 and the end is 13: the left piece is 0 to 6,
    // the right one 10 to 13, and both keep their space.
    if (field.opening() > 0)
        pieces.left = renderRange(text, 0, field.opening());
    if (field.closing() + 1 < end)
        pieces.right = renderRange(text, field.closing() + 1, end);
    // A cursor needs a document it may modify, and `text` is const.
    std::unique_ptr<QTextDocument> copy(text.clone());
    QTextCursor cursor(copy.get());
    // The cursor's format is that of the character before it: the field's last one.
    cursor.setPosition(field.closing());
    pieces.glyphs = renderGlyphs(cursor.charFormat(), text.defaultFont());
    return pieces;
}

std::array<QImage, CounterFieldFormat::kGlyphCount>
CounterPieceRenderer::renderGlyphs(const QTextCharFormat& format, const QFont& documentFont)
{
    std::array<QImage, CounterFieldFormat::kGlyphCount> glyphs;
    for (int i = 0; i < CounterFieldFormat::kGlyphCount; ++i) {
        QTextDocument piece;
        piece.setDefaultFont(documentFont);
        QTextCursor(&piece).insertText(QString(QChar(CounterFieldFormat::kGlyphCharacters[i])), format);
        glyphs[static_cast<size_t>(i)] = renderDocument(piece);
    }
    return glyphs;
}

QImage CounterPieceRenderer::renderRange(const QTextDocument& text, int from, int to)
{
    if (to <= from)
        return {};
    std::unique_ptr<QTextDocument> copy(text.clone());
    QTextCursor cursor(copy.get());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    QTextDocument piece;
    piece.setDefaultFont(text.defaultFont());
    // Inserting a fragment carries the character formats along, which plain text would lose.
    QTextCursor(&piece).insertFragment(cursor.selection());
    return renderDocument(piece);
}

QImage CounterPieceRenderer::renderDocument(QTextDocument& piece)
{
    std::unique_ptr<QTextDocument> drawable = RichTextFonts::drawableCopy(piece);
    QImage device(1, 1, QImage::Format_RGBA8888_Premultiplied);
    device.setDotsPerMeterX(kImageDotsPerMeter);
    device.setDotsPerMeterY(kImageDotsPerMeter);
    // The layout takes its resolution from this device, so it must be set before measuring and
    // match the picture's; otherwise the measured size would not fit the drawn text.
    drawable->documentLayout()->setPaintDevice(&device);
    drawable->setDocumentMargin(0);
    // A space before or after the field keeps its width.
    QTextOption option = drawable->defaultTextOption();
    option.setFlags(option.flags() | QTextOption::IncludeTrailingSpaces);
    option.setWrapMode(QTextOption::NoWrap);
    drawable->setDefaultTextOption(option);
    drawable->setTextWidth(-1);
    const int width = wholePieceLength(drawable->idealWidth());
    const int height = wholePieceLength(drawable->size().height());
    // The natural width is measured without a limit, then set as the text width so that aligned
    // lines have a definite width to align in.
    drawable->setTextWidth(width);
    QImage picture(width, height, QImage::Format_RGBA8888_Premultiplied);
    picture.setDotsPerMeterX(kImageDotsPerMeter);
    picture.setDotsPerMeterY(kImageDotsPerMeter);
    // A new QImage holds uninitialized pixels.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Shadows go first so that the text lies on top of them.
    if (TextShadows::hasShadow(*drawable))
        TextShadows::paint(painter, *drawable, QSize(width, height));
    drawable->drawContents(&painter, QRectF(0, 0, width, height));
    return picture;
}
