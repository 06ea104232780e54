#pragma once

#include <QWidget>

class OVSlider;
class QToolButton;

// The arrows of a value control: each press opens the control's edit, every step (held arrows repeat)
// sends the stepped value, and the release closes the edit, so one press is one undo step. The step is
// the control's increment for the modifiers held; a wrapping control goes round its limits.
class OVStepper : public QWidget
{
    Q_OBJECT

public:
    explicit OVStepper(OVSlider& slider, QWidget* parent = nullptr);

    // One step up (+1) or down (-1), as a click on an arrow makes it.
    void step(int direction, Qt::KeyboardModifiers modifiers);

private:
    QToolButton* makeArrow(Qt::ArrowType arrow, int direction);

    OVSlider& mSlider;
};
