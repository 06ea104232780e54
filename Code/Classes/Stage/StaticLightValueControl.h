#pragma once

#include <Qt>

#include <functional>

class ZTStaticLights;

// The behaviour of one value control of the static lights window, apart from its widget: the value
// dragged sideways from where the drag began (a factor per point that Option and Control make finer or
// coarser, Command rounding to whole steps), the double click that sets 0, the arrows and the typed
// value, each clamped to the control's range and sent to the controller (SetValueToSprite) by tag.
// Modifiers follow the program's table: Command is Ctrl, Option is Alt, Control is Meta.
class StaticLightValueControl
{
public:
    // The range, the arrows' wrapping and the per-point factors of one tag.
    struct Row
    {
        double minValue;
        double maxValue;
        bool wraps;
        double plainFactor;
        double optionFactor;
        double controlFactor;
        // Command-drags land on multiples of this.
        double commandStep;
    };
    static const Row& rowOf(int tag);

    StaticLightValueControl(ZTStaticLights& lights, int tag);

    int tag() const { return mTag; }
    const Row& row() const { return mRow; }
    // Shows the value (the widget's field and arrows).
    void setValueShownHandler(std::function<void(double)> handler) { mValueShown = std::move(handler); }
    // The two other controls of an x, y, z triple, set to 0 with it by a Shift double click.
    void setBrothers(StaticLightValueControl* a, StaticLightValueControl* b);

    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }

    double floatValue() const { return gNewValue; }
    double oldValue() const { return gOldValue; }
    // Clamps to the range and shows the value; sends nothing.
    void setFloatValue(double value);

    // A click: the old and current value become the stored value of the selected light; a double click
    // (never while the arrows forward their click) then sets 0.
    void mouseDown(bool doubleClick, Qt::KeyboardModifiers modifiers);
    // The arrows' click: the stored value is taken, and no double click can fire.
    void mouseDownNoDoubleClick();
    void DoDoubleClick(Qt::KeyboardModifiers modifiers);

    // The first drag event found the pointer at x (points); later events move it.
    void beginDrag(double x);
    void dragTo(double x, Qt::KeyboardModifiers modifiers);
    // A modifier pressed or released during the drag recomputes from the last pointer.
    void modifiersChanged(Qt::KeyboardModifiers modifiers);
    // The value a drag of d points gives from the old value, before clamping.
    double draggedValue(double d, Qt::KeyboardModifiers modifiers) const;

    // The arrows' step for this click and the value one step up (+1) or down (-1) gives.
    double arrowIncrement(Qt::KeyboardModifiers modifiers) const;
    double arrowValue(double from, int direction, double increment) const;
    void ArrowChangedValue(double value);

    // The field's text ended editing with this value.
    void fieldValueEntered(double value);

private:
    void send();

    ZTStaticLights& mLights;
    int mTag;
    const Row& mRow;
    std::function<void(double)> mValueShown;
    StaticLightValueControl* brotherA = nullptr;
    StaticLightValueControl* brotherB = nullptr;
    double gOldValue = 0.0;
    double gNewValue = 0.0;
    bool gDisableDoubleClick = false;
    bool mEnabled = false;
    double mDragStartX = 0.0;
    double mLastDragX = 0.0;
};
