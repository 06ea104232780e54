#pragma once

#include <QLineEdit>

class OVSliderStaticLights;

// The number field of a value control. Editing begins by taking the selected light's stored value as the
// old value; when the text changed, ending the edit (Return, Escape or leaving the field) stores the typed
// value clamped to the control's range, as one undo step. Return and Escape keep the focus in the field.
class ZTStaticLightsField : public QLineEdit
{
    Q_OBJECT

public:
    explicit ZTStaticLightsField(OVSliderStaticLights* slider);

    OVSliderStaticLights* mSlider() const { return mValueControl; }
    void showValue(double value);
    // Whether the text changed since editing began, and the value when it began.
    bool changed() const { return mChanged; }
    double oldValue() const { return mOldValue; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void textDidBeginEditing();
    void textDidEndEditing();

    OVSliderStaticLights* mValueControl;
    double mOldValue = 0.0;
    bool mChanged = false;
    bool mEditing = false;
};
