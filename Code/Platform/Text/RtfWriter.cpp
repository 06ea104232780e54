/*
 * Turns a text document into RTF bytes in two passes over its blocks and fragments. The first pass
 * gathers every font family and colour the runs can refer to, because RTF names them by table
 * index and the tables come before the text. The second pass writes each paragraph, run and
 * picture, asking the same lookups for the indexes already handed out. All steps append to one
 * shared output buffer, so the order of calls is the order of the file. The document pointer is
 * held only while a write runs, and the font and picture steps depend on it.
 */
#include "Platform/Text/RtfWriter.h"

#include "Platform/Text/RichTextAttributes.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kHexLineLength = 128;

// RTF measures in twentieths of a point, so 12.5 points become 250. Halves round away from zero,
// which treats negative indents like positive ones.
int twips(double points)
{
    return static_cast<int>(std::lround(points * 20.0));
}

QByteArray alignmentWord(Qt::Alignment alignment)
{
    switch (alignment & Qt::AlignHorizontal_Mask) {
    case Qt::AlignRight:
        return "\\qr";
    case Qt::AlignHCenter:
        return "\\qc";
    case Qt::AlignJustify:
        return "\\qj";
    default:
        return "\\ql";
    }
}

// Indents and tab stops, only where the paragraph has them, so texts without them are written as before.
QByteArray indentAndTabWords(const QTextBlockFormat& format)
{
    QByteArray words;
    // The test is on the rounded value: 0.02 points is 0.4 twips, becomes 0 and is left out.
    // Leaving a word out means zero, because \pard has just reset the paragraph. A negative first
    // indent passes and gives a hanging one.
    if (const int first = twips(format.textIndent()); first != 0)
        words += "\\fi" + QByteArray::number(first);
    if (const int left = twips(format.leftMargin()); left != 0)
        words += "\\li" + QByteArray::number(left);
    if (const int right = twips(format.rightMargin()); right != 0)
        words += "\\ri" + QByteArray::number(right);
    for (const QTextOption::Tab& tab : format.tabPositions()) {
        // The kind of a tab stop must come before its \tx, as it applies to the next position
        // given. A right tab at 72 points becomes \tqr\tx1440; a left tab has no kind word.
        if (tab.type == QTextOption::RightTab)
            words += "\\tqr";
        else if (tab.type == QTextOption::CenterTab)
            words += "\\tqc";
        else if (tab.type == QTextOption::DelimiterTab)
            words += "\\tqdec";
        words += "\\tx" + QByteArray::number(twips(tab.position));
    }
    return words;
}

// An invalid colour stands for an absent property, so callers test isValid() before they ask for
// an index.
QColor colourProperty(const QTextCharFormat& format, int property)
{
    return format.hasProperty(property) ? format.colorProperty(property) : QColor();
}

} // namespace

QByteArray RtfWriter::write(const QTextDocument& document)
{
    mDocument = &document;
    // The tables and the buffer start empty, so one writer can be used for several documents
    // without indexes from an earlier one.
    mOut.clear();
    mFamilies.clear();
    mFamilyIndexes.clear();
    mColours.clear();
    mColourIndexes.clear();
    collectTables(document);
    mOut += "{\\rtf1\\ansi\\ansicpg1252\\uc0\\deff0\n";
    writeTables();
    // \par separates paragraphs and does not end them: three blocks give two. One after the last
    // block would read back as an extra empty paragraph.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            mOut += "\\par\n";
        writeBlock(block);
    }
    mOut += "}\n";
    mDocument = nullptr;
    return mOut;
}

// Must cover every family and colour that writeRun looks up. An index first handed out there would
// point past the tables, which are already written by then.
void RtfWriter::collectTables(const QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto run = block.begin(); !run.atEnd(); ++run) {
            const QTextCharFormat format = run.fragment().charFormat();
            fontIndex(fontOf(format).family);
            if (format.foreground().style() != Qt::NoBrush)
                colourIndex(format.foreground().color());
            for (const int property : {RichTextAttributes::kStrokeColor, RichTextAttributes::kShadowColor})
                if (const QColor colour = colourProperty(format, property); colour.isValid())
                    colourIndex(colour);
        }
}

RtfWriter::Font RtfWriter::fontOf(const QTextCharFormat& format) const
{
    const QFont fallback = mDocument->defaultFont();
    Font font;
    const QStringList families = format.fontFamilies().toStringList();
    font.family = families.isEmpty() ? fallback.family() : families.first();
    font.pointSize =
        format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : fallback.pointSizeF();
    // pointSizeF() is -1 for a font whose size was set in pixels, so a usable size is put in its
    // place.
    if (font.pointSize <= 0)
        font.pointSize = 12.0;
    return font;
}

int RtfWriter::fontIndex(const QString& family)
{
    if (const auto found = mFamilyIndexes.constFind(family); found != mFamilyIndexes.constEnd())
        return *found;
    mFamilies.append(family);
    mFamilyIndexes.insert(family, static_cast<int>(mFamilies.size() - 1));
    return static_cast<int>(mFamilies.size() - 1);
}

// Index 0 of the colour table is the automatic colour, so the colours start at 1.
int RtfWriter::colourIndex(const QColor& colour)
{
    // The key includes alpha, so the same red at two opacities gets two entries, which the
    // expanded table can tell apart.
    const QRgb key = colour.rgba();
    if (const auto found = mColourIndexes.constFind(key); found != mColourIndexes.constEnd())
        return *found;
    mColours.push_back(colour);
    mColourIndexes.insert(key, static_cast<int>(mColours.size()));
    return static_cast<int>(mColours.size());
}

void RtfWriter::writeTables()
{
    mOut += "{\\fonttbl";
    for (qsizetype i = 0; i < mFamilies.size(); ++i) {
        mOut += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
        writeText(mFamilies[i]);
        mOut += ";}";
    }
    // The lone semicolon is the empty entry 0, the automatic colour. It keeps the first collected
    // colour at index 1.
    mOut += "}\n{\\colortbl;";
    for (const QColor& colour : mColours)
        mOut += "\\red" + QByteArray::number(colour.red()) + "\\green" + QByteArray::number(colour.green()) +
                "\\blue" + QByteArray::number(colour.blue()) + ';';
    mOut += "}\n";
    const bool translucent = std::any_of(mColours.begin(), mColours.end(),
                                         [](const QColor& colour) { return colour.alpha() != 255; });
    if (!translucent)
        return;
    // The plain colour table has no opacity; readers that know the expanded one take it from there.
    mOut += "{\\*\\expandedcolortbl;";
    // Same order and same empty first entry as the plain table, since one \cf index serves both.
    // Components go from 0..255 to 0..100000: an alpha of 128 is written as 50196.
    for (const QColor& colour : mColours) {
        mOut += "\\csgenericrgb";
        for (const int component : {colour.red(), colour.green(), colour.blue(), colour.alpha()})
            mOut += "\\c" + QByteArray::number(static_cast<int>(std::lround(component * 100000.0 / 255.0)));
        mOut += ';';
    }
    mOut += "}\n";
}

void RtfWriter::writeBlock(const QTextBlock& block)
{
    // Some readers reset the count of fallback characters with the paragraph, so it is given again.
    mOut += "\\pard" + alignmentWord(block.blockFormat().alignment()) +
            indentAndTabWords(block.blockFormat()) + "\\uc0 ";
    for (auto run = block.begin(); !run.atEnd(); ++run) {
        const QTextFragment fragment = run.fragment();
        const QTextCharFormat format = fragment.charFormat();
        if (format.isImageFormat()) {
            // One replacement character per picture.
            for (qsizetype i = 0; i < fragment.length(); ++i)
                writePicture(format.toImageFormat());
            continue;
        }
        writeRun(format, fragment.text());
    }
}

// The braces confine the run's formatting, so nothing has to be switched off before the next run.
void RtfWriter::writeRun(const QTextCharFormat& format, const QString& text)
{
    const Font font = fontOf(format);
    // \fs counts half points: 12.5 points are written as \fs25.
    mOut += "{\\f" + QByteArray::number(fontIndex(font.family)) + "\\fs" +
            QByteArray::number(static_cast<int>(std::lround(font.pointSize * 2.0)));
    // RTF has only bold or not, so weights above Medium, DemiBold included, all become \b.
    if (format.fontWeight() > QFont::Medium)
        mOut += "\\b";
    if (format.fontItalic())
        mOut += "\\i";
    if (format.fontUnderline())
        mOut += "\\ul";
    if (format.foreground().style() != Qt::NoBrush)
        mOut += "\\cf" + QByteArray::number(colourIndex(format.foreground().color()));
    if (format.hasProperty(RichTextAttributes::kStrokeWidth)) {
        mOut += "\\strokewidth" +
                QByteArray::number(twips(format.doubleProperty(RichTextAttributes::kStrokeWidth)));
        if (const QColor colour = colourProperty(format, RichTextAttributes::kStrokeColor); colour.isValid())
            mOut += "\\strokec" + QByteArray::number(colourIndex(colour));
    }
    if (format.hasProperty(RichTextAttributes::kShadowOffset)) {
        const QPointF offset = format.property(RichTextAttributes::kShadowOffset).toPointF();
        mOut += "\\shad\\shadx" + QByteArray::number(twips(offset.x())) + "\\shady" +
                QByteArray::number(twips(offset.y())) + "\\shadr" +
                QByteArray::number(twips(format.doubleProperty(RichTextAttributes::kShadowBlur)));
        if (const QColor colour = colourProperty(format, RichTextAttributes::kShadowColor); colour.isValid())
            mOut += "\\shadc" + QByteArray::number(colourIndex(colour));
    }
    // The space ends the last control word and is not part of the text. Without it, a run starting
    // with "12" after \fs24 would read as \fs2412.
    mOut += ' ';
    writeText(text);
    mOut += '}';
}

void RtfWriter::writePicture(const QTextImageFormat& format)
{
    const QImage picture =
        mDocument->resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
    if (picture.isNull())
        return;
    // Without an explicit size the picture's pixel size is used, one unit counting as one point.
    const double width = format.width() > 0 ? format.width() : picture.width();
    const double height = format.height() > 0 ? format.height() : picture.height();
    if (mNameAttachment) {
        mOut += "{{\\NeXTGraphic ";
        writeText(mNameAttachment(picture));
        // 65532 is U+FFFC, the object replacement character, which marks the picture's place in
        // the text.
        mOut += " \\width" + QByteArray::number(twips(width)) + " \\height" +
                QByteArray::number(twips(height)) + "}\\uc0\\u65532 }";
        return;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // \picw and \pich are the stored pixels, the goal words the displayed size in twips: 200
    // pixels shown 100 wide give \picw200 and \picwgoal2000.
    mOut += "{\\pict\\pngblip\\picw" + QByteArray::number(picture.width()) + "\\pich" +
            QByteArray::number(picture.height()) + "\\picwgoal" + QByteArray::number(twips(width)) +
            "\\pichgoal" + QByteArray::number(twips(height)) + '\n';
    const QByteArray hex = png.toHex();
    // Two digits make a byte, so a full line holds 64 bytes; mid() returns a shorter last line.
    for (qsizetype i = 0; i < hex.size(); i += kHexLineLength)
        mOut += hex.mid(i, kHexLineLength) + '\n';
    mOut += '}';
}

void RtfWriter::writeText(const QString& text)
{
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        if (code == '\\' || code == '{' || code == '}') {
            mOut += '\\';
            mOut += static_cast<char>(code);
        } else if (code == '\t') {
            mOut += "\\tab ";
        } else if (code == 0x2028 || code == '\n') {
            mOut += "\\line ";
        } else if (code >= 0x20 && code < 0x80) {
            mOut += static_cast<char>(code);
        } else if (code >= 0x20) {
            // Signed 16 bits, as RTF counts; a character outside the basic plane goes as its two halves. No
            // fallback character follows (\uc0): readers differ in how many they skip.
            mOut += "\\u" + QByteArray::number(static_cast<int16_t>(code)) + ' ';
        }
    }
}
