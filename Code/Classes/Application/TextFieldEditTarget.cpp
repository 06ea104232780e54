/*
 * Lets the menus edit whichever text widget it was made for, held in one of three guarded
 * pointers. forWidget sets exactly one of them, and the other methods look for the one that is
 * set. respondsToCommand decides whether a tag is taken at all and validateCommand whether its
 * item is enabled; performCommand then acts without asking either again.
 */
#include "Application/TextFieldEditTarget.h"

#include "Application/EditResponderTarget.h"
#include "Application/MenuItemTag.h"

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

using namespace MenuItemTag;

namespace {

bool clipboardHoldsText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasText();
}

void removeSelection(QLineEdit& line)
{
    // With nothing selected, del() would delete the character after the cursor, so this relies on
    // canPerform enabling Delete only for a selection.
    line.del();
}

template <class TextArea> void removeSelection(TextArea& area)
{
    // textCursor() returns a copy, yet the copy edits the shared document, so it need not be set
    // back.
    area.textCursor().removeSelectedText();
}

// A line and the two kinds of text area answer the same edits.
template <class Field> void performOn(Field& field, int tag)
{
    // A tag other than the four named selects all, so only tags that respondsToCommand takes may
    // come here.
    switch (tag) {
    case kCut:
        return field.cut();
    case kCopy:
        return field.copy();
    case kPaste:
        return field.paste();
    case kDelete:
        return removeSelection(field);
    default:
        return field.selectAll();
    }
}

} // namespace

std::unique_ptr<TextFieldEditTarget> TextFieldEditTarget::forWidget(QWidget* widget)
{
    QLineEdit* line = qobject_cast<QLineEdit*>(widget);
    // A spin box keeps the focus for its own line of text.
    if (auto* spinBox = qobject_cast<QAbstractSpinBox*>(widget))
        line = spinBox->findChild<QLineEdit*>();
    auto* text = qobject_cast<QTextEdit*>(widget);
    auto* plain = qobject_cast<QPlainTextEdit*>(widget);
    if (!line && !text && !plain)
        return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<TextFieldEditTarget>(new TextFieldEditTarget(line, text, plain));
}

TextFieldEditTarget::TextFieldEditTarget(QLineEdit* line, QTextEdit* text, QPlainTextEdit* plain)
    : mLine(line), mText(text), mPlain(plain)
{
}

bool TextFieldEditTarget::respondsToCommand(int tag) const
{
    // A text that cannot be edited leaves the editing keys to the menus, and so the items to the sprites.
    if (tag == kCut || tag == kPaste || tag == kDelete)
        return !isReadOnly();
    return tag == kCopy || tag == kSelectAll;
}

MenuItemValidation TextFieldEditTarget::validateCommand(int tag) const
{
    MenuItemValidation item;
    item.enabled = canPerform(tag);
    item.title = EditResponderTarget::plainTitleOf(tag);
    return item;
}

bool TextFieldEditTarget::canPerform(int tag) const
{
    // A hidden password stays where it is.
    const bool copiable = !mLine || mLine->echoMode() == QLineEdit::Normal;
    switch (tag) {
    case kCut:
    case kCopy:
        return hasSelection() && copiable;
    case kPaste:
        return canPaste();
    // Delete ignores copiable: it puts nothing on the clipboard, so selected password text can
    // still be removed.
    case kDelete:
        return hasSelection();
    default: // kSelectAll
        return !isEmpty();
    }
}

// A destroyed widget nulls its QPointer: there is then no selection, and isReadOnly and isEmpty
// answer true, so Cut, Paste and Delete are no longer taken.
bool TextFieldEditTarget::hasSelection() const
{
    if (mLine)
        return mLine->hasSelectedText();
    if (mText)
        return mText->textCursor().hasSelection();
    return mPlain && mPlain->textCursor().hasSelection();
}

bool TextFieldEditTarget::isReadOnly() const
{
    if (mLine)
        return mLine->isReadOnly();
    if (mText)
        return mText->isReadOnly();
    return !mPlain || mPlain->isReadOnly();
}

bool TextFieldEditTarget::isEmpty() const
{
    if (mLine)
        return mLine->text().isEmpty();
    if (mText)
        return mText->document()->isEmpty();
    return !mPlain || mPlain->document()->isEmpty();
}

bool TextFieldEditTarget::canPaste() const
{
    if (mText)
        return mText->canPaste();
    if (mPlain)
        return mPlain->canPaste();
    // QLineEdit has no canPaste(), so the clipboard itself is asked for text.
    return clipboardHoldsText();
}

void TextFieldEditTarget::performCommand(int tag)
{
    if (mLine)
        performOn(*mLine, tag);
    else if (mText)
        performOn(*mText, tag);
    else if (mPlain)
        performOn(*mPlain, tag);
}
