/*
 * Restyles a text object by taking its document from GetString, editing that and handing it back
 * through SetString. Font and colour are merged over every character, while alignment goes to the
 * first paragraph. Each command returns false before SetString when it has nothing to apply, so
 * the object is not touched in that case.
 */
#include "Animation/SpriteTextStyling.h"

#include "Objects/StyledTextObject.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace {

// A tag outside the listed ones falls back to left alignment.
Qt::Alignment qtAlignment(int alignmentTag)
{
    switch (alignmentTag) {
    case StyledTextObject::kAlignRight:
        return Qt::AlignRight;
    case StyledTextObject::kAlignCenter:
        return Qt::AlignHCenter;
    case StyledTextObject::kAlignJustified:
        return Qt::AlignJustify;
    case StyledTextObject::kAlignNatural:
        return Qt::AlignLeading;
    default:
        return Qt::AlignLeft;
    }
}

// Null stands for both a missing and an empty document, so callers need one test.
std::unique_ptr<QTextDocument> nonEmptyText(const StyledTextObject& text)
{
    std::unique_ptr<QTextDocument> copy = text.GetString();
    if (!copy || copy->isEmpty())
        return nullptr;
    return copy;
}

// Merges `format` into every character of the document.
void applyToAllCharacters(QTextDocument& document, const QTextCharFormat& format)
{
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
}

} // namespace

bool SpriteTextStyling::SetTextFont(StyledTextObject& text, const FontConversion& convertFont)
{
    std::unique_ptr<QTextDocument> copy = nonEmptyText(text);
    if (!copy || !convertFont)
        return false;
    QTextCursor first(copy.get());
    // charFormat() describes the character before the cursor, so the cursor first steps past
    // character one.
    first.movePosition(QTextCursor::NextCharacter);
    QTextCharFormat format;
    // FontPropertiesAll puts every font property into the format, so the merge also overwrites
    // differences in size or weight between characters. The foreground is not a font property and
    // survives.
    format.setFont(convertFont(first.charFormat().font()), QTextCharFormat::FontPropertiesAll);
    applyToAllCharacters(*copy, format);
    text.SetString(*copy);
    return true;
}

bool SpriteTextStyling::SetTextForeColor(StyledTextObject& text, const RGBAColor& colour)
{
    std::unique_ptr<QTextDocument> copy = nonEmptyText(text);
    if (!copy)
        return false;
    QTextCharFormat format;
    format.setForeground(QColor::fromRgbF(colour.r, colour.g, colour.b, colour.a));
    applyToAllCharacters(*copy, format);
    text.SetString(*copy);
    return true;
}

bool SpriteTextStyling::SetTextAlignment(StyledTextObject& text, int alignmentTag)
{
    std::unique_ptr<QTextDocument> copy = nonEmptyText(text);
    if (!copy)
        return false;
    const Qt::Alignment wanted = qtAlignment(alignmentTag);
    QTextCursor first(copy->firstBlock());
    QTextBlockFormat paragraph = first.blockFormat();
    // The mask drops vertical flags before comparing. Qt::AlignLeading equals Qt::AlignLeft, so
    // natural and left count as the same here.
    if ((paragraph.alignment() & Qt::AlignHorizontal_Mask) == wanted)
        return false;
    paragraph.setAlignment(wanted);
    first.setBlockFormat(paragraph);
    text.SetString(*copy);
    return true;
}
