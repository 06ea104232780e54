/*
 * Ties what the user types to the edit cycle of the slider that owns the field. The first
 * keystroke opens the slider's edit, and Return, Enter, Tab, Backtab or lost focus run the text
 * through parsing and conversion into the slider and its owner, then close the edit. The `changed`
 * flag marks a typed text still to be settled, so Return followed by the focus loss it causes
 * sends the value once.
 */
#include "Inspector/ZTInspectorField.h"

#include "Inspector/OVSlider.h"
#include "Inspector/ValueControlOwner.h"

#include <QKeyEvent>

#include <optional>

ZTInspectorField::ZTInspectorField(OVSlider& slider, QWidget* parent) : QLineEdit(parent), gSlider(slider)
{
    setObjectName(QString("field%1").arg(slider.tag()));
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // textEdited stays silent when the program calls setText, so a value merely shown in the field
    // opens no edit.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!changed)
            textDidBeginEditing();
    });
}

void ZTInspectorField::textDidBeginEditing()
{
    changed = true;
    mOldValue = gSlider.floatValue();
    gSlider.mouseDownNoDoubleClick();
}

void ZTInspectorField::textDidEndEditing()
{
    if (!changed)
        return;
    // Cleared before the value is sent, so a focus loss during the sending returns at the test
    // above.
    changed = false;
    const bool seconds = gSlider.owner().secondsUnit();
    const std::optional<double> typed = ValueControlArithmetic::typedNumber(text());
    if (typed && gSlider.isEditing()) {
        gSlider.setValue(ValueControlArithmetic::typedTimingValue(gSlider.tag(), *typed, seconds));
        gSlider.owner().valueChanged(gSlider);
    } else {
        // Text that is no number, or an edit already closed, sends nothing to the owner.
        gSlider.setValue(gSlider.value());
    }
    gSlider.EndMouseDown();
}

bool ZTInspectorField::event(QEvent* event)
{
    // Tab and Backtab move the focus before a key press is seen; the typed value is sent first.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            textDidEndEditing();
    }
    return QLineEdit::event(event);
}

void ZTInspectorField::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        textDidEndEditing();
        clearFocus();
        return;
    case Qt::Key_Escape:
        // The typed text is dropped; the control shows its value again and the edit closes unrecorded.
        changed = false;
        gSlider.setValue(gSlider.isEditing() ? gSlider.oldValue() : gSlider.value());
        gSlider.EndMouseDown();
        clearFocus();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void ZTInspectorField::focusOutEvent(QFocusEvent* event)
{
    textDidEndEditing();
    QLineEdit::focusOutEvent(event);
}
