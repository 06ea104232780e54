#pragma once

#include "Application/CommandTarget.h"

#include <QPointer>

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

// Cut, Copy, Paste, Delete and Select All of a focused text field (a line, a spin box's line, a text
// area): chosen with the mouse they edit its text, as their shortcuts do, not the sprites behind it. A
// read-only field answers Copy and Select All only, as it takes only those keys.
class TextFieldEditTarget : public CommandTarget
{
public:
    // A target for the widget when it is a text field, else none.
    static std::unique_ptr<TextFieldEditTarget> forWidget(QWidget* widget);

    bool respondsToCommand(int tag) const override;
    MenuItemValidation validateCommand(int tag) const override;
    void performCommand(int tag) override;

private:
    TextFieldEditTarget(QLineEdit* line, QTextEdit* text, QPlainTextEdit* plain);

    bool canPerform(int tag) const;
    bool hasSelection() const;
    bool isReadOnly() const;
    bool isEmpty() const;
    bool canPaste() const;

    QPointer<QLineEdit> mLine;
    QPointer<QTextEdit> mText;
    QPointer<QPlainTextEdit> mPlain;
};
