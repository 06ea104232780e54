/*
 * Drives a slider's edit from two auto-repeating arrow buttons. The open edit lives in the slider,
 * not here: the buttons ask it to open or close, and step refuses to act without one. step takes
 * the increment from the owner and the limits from the slider, then hands the result to
 * ArrowChangedValue, which clamps, shows and sends it.
 */
#include "Inspector/OVStepper.h"

#include "Inspector/OVSlider.h"
#include "Inspector/ValueControlOwner.h"

#include <QGuiApplication>
#include <QToolButton>
#include <QVBoxLayout>

OVStepper::OVStepper(OVSlider& slider, QWidget* parent) : QWidget(parent), mSlider(slider)
{
    setObjectName(QString("stepper%1").arg(slider.tag()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeArrow(Qt::UpArrow, +1));
    layout->addWidget(makeArrow(Qt::DownArrow, -1));
}

QToolButton* OVStepper::makeArrow(Qt::ArrowType arrow, int direction)
{
    auto* button = new QToolButton(this);
    button->setArrowType(arrow);
    button->setFixedSize(14, 10);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::pressed, this, [this] {
        // Held arrows repeat pressed, released and clicked; the edit stays open across them.
        if (!mSlider.isEditing())
            mSlider.mouseDownNoDoubleClick();
    });
    connect(button, &QToolButton::clicked, this,
            [this, direction] { step(direction, QGuiApplication::queryKeyboardModifiers()); });
    connect(button, &QToolButton::released, this, [this, button] {
        // Auto-repeat sends released before each repeated click; only the real release ends the edit.
        if (!button->isDown())
            mSlider.EndMouseDown();
    });
    return button;
}

void OVStepper::step(int direction, Qt::KeyboardModifiers modifiers)
{
    if (!mSlider.isEditing())
        return;
    namespace Arithmetic = ValueControlArithmetic;
    const bool seconds = mSlider.owner().secondsUnit();
    const float increment = mSlider.owner().stepperIncrement(mSlider.tag(), modifiers, seconds);
    const Arithmetic::Limits& limits = mSlider.limits();
    // The limits of timing values are in sixtieths of a second, so a value in seconds is scaled
    // before comparing: 1.5 is tested as 90.
    const double scale = Arithmetic::isTimingInSeconds(mSlider.tag(), seconds) ? 60.0 : 1.0;
    double next = mSlider.value() + direction * double(increment);
    // Passing one limit lands exactly on the other, without carrying the excess: in a range of 0
    // to 360, 355 plus 10 gives 0, and 5 minus 10 gives 360. Other ranges are left to the slider's
    // clamp.
    if (limits.wraps) {
        if (next * scale > limits.maxValue)
            next = limits.minValue / scale;
        else if (next * scale < limits.minValue)
            next = limits.maxValue / scale;
    }
    mSlider.ArrowChangedValue(next);
}
