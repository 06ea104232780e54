#pragma once

#include <QLineEdit>

class OVSlider;

// The number field of a value control. Typing opens the control's edit (its first keystroke); editing
// ends with Return, Tab, Escape or the focus leaving, and then the typed value is clamped, sent when it was
// changed, and the edit closed: whatever ends it, the edit never stays open.
class ZTInspectorField : public QLineEdit
{
    Q_OBJECT

public:
    explicit ZTInspectorField(OVSlider& slider, QWidget* parent = nullptr);

    float oldValue() const { return mOldValue; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void textDidBeginEditing();
    void textDidEndEditing();

    OVSlider& gSlider;
    float mOldValue = 0.0f;
    bool changed = false;
};
