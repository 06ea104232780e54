/*
 * Lays a string out in a temporary QTextDocument and returns it as RTF together with the frame it
 * needs. The style selects a font, which goes into one character format beside the colour and
 * shadow settings. The same document is then measured and written, so frame and RTF describe the
 * same text.
 */
#include "ObjectKinds/ChartLabelText.h"

#include "Platform/Text/RichTextAttributes.h"
#include "Platform/Text/RtfWriter.h"

#include <QFontDatabase>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QFont fontOf(ChartLabelText::Style style)
{
    struct Face
    {
        const char* family;
        bool bold;
        bool italic;
        double size;
    };
    static constexpr Face kFaces[] = {
        {"Helvetica", true, false, 70}, {"Impact", false, false, 140}, {"Times", false, true, 100}};
    // The style is the index, so the rows above must keep the order of the Style enumerators:
    // kTitle is 1 and picks Impact at 140.
    const Face& face = kFaces[style];
    QFont font = QFontDatabase::hasFamily(QString::fromLatin1(face.family))
                     ? QFont(QString::fromLatin1(face.family))
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setBold(face.bold);
    font.setItalic(face.italic);
    font.setPointSizeF(face.size);
    return font;
}

} // namespace

ChartLabelText::Label ChartLabelText::make(const QString& text, Style style)
{
    QTextDocument document;
    document.setDocumentMargin(0);
    QTextCharFormat format;
    format.setFont(fontOf(style));
    format.setForeground(Qt::white);
    format.setProperty(RichTextAttributes::kShadowOffset, QPointF(4, -4));
    format.setProperty(RichTextAttributes::kShadowBlur, 6.0);
    format.setProperty(RichTextAttributes::kShadowColor, QColor::fromRgbF(0, 0, 0, 0.7f));
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignRight);
    QTextCursor cursor(&document);
    cursor.setBlockFormat(block);
    cursor.setBlockCharFormat(format);
    cursor.insertText(text, format);
    // No text width is set, so only line breaks in the text itself start new lines, and idealWidth
    // is that of the longest one. A text 200 wide gets a frame 240 wide.
    const QSizeF drawn(document.idealWidth(), document.size().height());
    return {RtfWriter().write(document), QRectF(0, 0, 1.2 * drawn.width(), drawn.height())};
}
