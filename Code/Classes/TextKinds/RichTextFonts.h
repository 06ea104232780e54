#pragma once

#include <QFont>

#include <memory>

class QTextCharFormat;
class QTextDocument;

// The fonts a text is drawn in. A document may name families this machine lacks: those characters take
// the system font at the size the text asks for, never a guess from a similar name.
class RichTextFonts
{
public:
    static bool isInstalled(const QString& family);
    // The character's font: its family when installed, else the system font; its size, weight and slant.
    static QFont fontOf(const QTextCharFormat& format, const QFont& documentFont);
    // A copy of the text to draw at 72 dpi: fonts resolved as above, the stroke of each character as Qt's
    // text outline (a positive stroke draws the outline only, a negative one fills and outlines), and tab
    // stops in points as the indents are.
    static std::unique_ptr<QTextDocument> drawableCopy(const QTextDocument& text);
};
