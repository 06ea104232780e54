/*
 * Edits one light value as text, in sessions that open when the field gains focus and close when
 * it loses it. Opening begins a gesture on the slider and notes the old value; closing hands the
 * result to the slider's control and ends the gesture. mEditing pairs the two, so a close without
 * an open does nothing.
 */
#include "Stage/ZTStaticLightsField.h"

#include "Stage/OVSliderStaticLights.h"

#include <QKeyEvent>
#include <QLocale>

ZTStaticLightsField::ZTStaticLightsField(OVSliderStaticLights* slider)
    : QLineEdit(slider), mValueControl(slider)
{
    setAlignment(Qt::AlignRight);
    // textEdited fires for typing but not for setText, so showValue does not mark the field as
    // changed.
    connect(this, &QLineEdit::textEdited, this, [this] { mChanged = true; });
}

void ZTStaticLightsField::showValue(double value)
{
    setText(QLocale::c().toString(value, 'g', 10));
}

void ZTStaticLightsField::textDidBeginEditing()
{
    mEditing = true;
    mChanged = false;
    mValueControl->beginGesture();
    mValueControl->control().mouseDownNoDoubleClick();
    mOldValue = mValueControl->control().oldValue();
}

void ZTStaticLightsField::textDidEndEditing()
{
    if (!mEditing)
        return;
    mEditing = false;
    StaticLightValueControl& control = mValueControl->control();
    bool number = false;
    // The C locale matches what showValue writes: "1.5" gives 1.5 anywhere, while "abc" leaves
    // number false.
    const double typed = QLocale::c().toDouble(text().trimmed(), &number);
    // Text that is no number leaves the value as it was.
    if (mChanged && number)
        control.fieldValueEntered(typed);
    else
        control.setFloatValue(control.floatValue());
    mChanged = false;
    mValueControl->endGesture();
}

void ZTStaticLightsField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (isEnabled())
        textDidBeginEditing();
}

void ZTStaticLightsField::focusOutEvent(QFocusEvent* event)
{
    textDidEndEditing();
    QLineEdit::focusOutEvent(event);
}

void ZTStaticLightsField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        textDidEndEditing();
        // A new session opens at once, so further typing gets its own gesture.
        if (hasFocus())
            textDidBeginEditing();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
