#pragma once

#include "Animation/ValueControlArithmetic.h"

class OVSlider;

// What a value control reports to and asks of the window that owns it: whether an edit may start, the
// value an edit starts from, the limits of a press, and the three moments of an edit (press, each value
// sent, release). The inspector owns its controls; the texture, background and static-light windows give
// theirs owners of their own, so that the one control family serves them all.
class ValueControlOwner
{
public:
    virtual ~ValueControlOwner() = default;

    // A press or a drag is refused while this answers false (nothing selected, an export running).
    virtual bool acceptsEdits(const OVSlider& control) const = 0;
    // Whether timing controls show seconds (else frames).
    virtual bool secondsUnit() const { return false; }
    virtual double startingValue(const OVSlider& control) const = 0;
    virtual ValueControlArithmetic::Limits limitsAtPress(const OVSlider& control) const = 0;
    // The value a drag of d points gives from `base`, and the step of one arrow click; a window whose
    // controls step by other units than the inspector's answers its own.
    virtual double draggedValue(int tag, double base, float d, Qt::KeyboardModifiers modifiers) const
    {
        return ValueControlArithmetic::draggedValue(tag, base, d, modifiers);
    }
    virtual float stepperIncrement(int tag, Qt::KeyboardModifiers modifiers, bool secondsUnit) const
    {
        return ValueControlArithmetic::stepperIncrement(tag, modifiers, secondsUnit);
    }

    // The press: snapshots for undo are taken here.
    virtual void beginEdit(OVSlider& control) = 0;
    // A value was sent by a drag, an arrow, a double click or the field.
    virtual void valueChanged(OVSlider& control) = 0;
    // The release: at most one undo step, none when the value did not change.
    virtual void endEdit(OVSlider& control) = 0;
    // A double click sets the control (and with Shift the two other axes of its group) to 0.
    virtual void doubleClicked(OVSlider& control, bool shift) = 0;
};
