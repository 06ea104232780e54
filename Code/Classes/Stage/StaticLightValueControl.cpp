/*
 * Holds the value logic of one light parameter, with the limits and factors looked up by tag. A
 * click loads the stored value as the base of a drag; drags, arrows, typed values and double
 * clicks then all pass through setFloatValue, which clamps and shows, and send, which writes to
 * the light. mouseDown must come before beginDrag and dragTo, or the drag starts from an outdated
 * base.
 */
#include "Stage/StaticLightValueControl.h"

#include "Objects/ZTStaticLights.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFar = 1000000000.0;

using Row = StaticLightValueControl::Row;

// Columns follow Row: minimum, maximum, wraps, plain, Option and Control factors, Command step.
const Row kPointRow{-kFar, kFar, true, 1.0, 0.1, 10.0, 10.0};
const Row kAngleRow{0.0, 180.0, false, 1.0, 0.1, 10.0, 10.0};
const Row kFocusRow{0.0, 128.0, false, 1.0, 0.1, 10.0, 10.0};
const Row kFineDecayRow{0.0, 1000.0, false, 0.1, 0.01, 1.0, 1.0};
const Row kCoarseDecayRow{0.0, 1000.0, false, 1.0, 0.1, 10.0, 10.0};

} // namespace

const Row& StaticLightValueControl::rowOf(int tag)
{
    switch (tag) {
    case ZTStaticLights::kTagSpotAngle:
        return kAngleRow;
    case ZTStaticLights::kTagFocus:
        return kFocusRow;
    case ZTStaticLights::kTagDecayConstant:
    case ZTStaticLights::kTagDecayQuadratic:
        return kFineDecayRow;
    case ZTStaticLights::kTagDecayLinear:
        return kCoarseDecayRow;
    default:
        // Any tag not listed above gets the wide, wrapping coordinate range.
        return kPointRow;
    }
}

StaticLightValueControl::StaticLightValueControl(ZTStaticLights& lights, int tag)
    : mLights(lights), mTag(tag), mRow(rowOf(tag))
{
}

void StaticLightValueControl::setBrothers(StaticLightValueControl* a, StaticLightValueControl* b)
{
    brotherA = a;
    brotherB = b;
}

void StaticLightValueControl::setFloatValue(double value)
{
    // Clamping here means send passes on a value within the row's range.
    gNewValue = std::clamp(value, mRow.minValue, mRow.maxValue);
    if (mValueShown)
        mValueShown(gNewValue);
}

void StaticLightValueControl::send()
{
    mLights.SetValueToSprite(mTag, gNewValue);
}

void StaticLightValueControl::mouseDown(bool doubleClick, Qt::KeyboardModifiers modifiers)
{
    if (!mEnabled)
        return;
    gOldValue = gNewValue = mLights.GetTimeParameter(mTag);
    if (doubleClick && !gDisableDoubleClick)
        DoDoubleClick(modifiers);
}

void StaticLightValueControl::mouseDownNoDoubleClick()
{
    gDisableDoubleClick = true;
    mouseDown(false, Qt::NoModifier);
    gDisableDoubleClick = false;
}

void StaticLightValueControl::DoDoubleClick(Qt::KeyboardModifiers modifiers)
{
    // Zero lies within the range of each row, so the clamp leaves it alone.
    setFloatValue(0.0);
    send();
    if (!modifiers.testFlag(Qt::ShiftModifier))
        return;
    for (StaticLightValueControl* brother : {brotherA, brotherB}) {
        if (!brother)
            continue;
        brother->setFloatValue(0.0);
        brother->send();
    }
}

void StaticLightValueControl::beginDrag(double x)
{
    // Both start equal, so a modifier change before the first move gives a distance of 0 and sends
    // nothing.
    mDragStartX = mLastDragX = x;
}

double StaticLightValueControl::draggedValue(double d, Qt::KeyboardModifiers modifiers) const
{
    if (modifiers.testFlag(Qt::ControlModifier)) {
        // Command is tested first and wins over the other modifiers. From 12.7, a drag of 25
        // points at factor 1 gives 37.7, then 37, then 30 with a step of 10.
        const double whole = std::trunc(gOldValue + d * mRow.plainFactor);
        return std::trunc(whole / mRow.commandStep) * mRow.commandStep;
    }
    if (modifiers.testFlag(Qt::AltModifier))
        return gOldValue + d * mRow.optionFactor;
    if (modifiers.testFlag(Qt::MetaModifier))
        return gOldValue + d * mRow.controlFactor;
    return gOldValue + d * mRow.plainFactor;
}

void StaticLightValueControl::dragTo(double x, Qt::KeyboardModifiers modifiers)
{
    mLastDragX = x;
    modifiersChanged(modifiers);
}

void StaticLightValueControl::modifiersChanged(Qt::KeyboardModifiers modifiers)
{
    if (!mEnabled)
        return;
    const double d = mLastDragX - mDragStartX;
    if (d == 0.0)
        return;
    // Computed from the value at the click, not the last one shown, so a modifier rescales the
    // whole drag: 20 points from 50 give 70 plain, 52 with Option and 250 with Control on a
    // coordinate.
    setFloatValue(draggedValue(d, modifiers));
    send();
}

double StaticLightValueControl::arrowIncrement(Qt::KeyboardModifiers modifiers) const
{
    if (modifiers.testFlag(Qt::AltModifier))
        return mRow.optionFactor;
    if (modifiers.testFlag(Qt::MetaModifier))
        return mRow.controlFactor;
    return mRow.plainFactor;
}

double StaticLightValueControl::arrowValue(double from, int direction, double increment) const
{
    const double next = from + direction * increment;
    // Rows that do not wrap stop at the limit: an angle of 179.5 plus 1 gives 180.
    if (!mRow.wraps)
        return std::clamp(next, mRow.minValue, mRow.maxValue);
    // Wrapping jumps to the opposite limit and drops the excess; landing exactly on a limit does
    // not wrap.
    if (next > mRow.maxValue)
        return mRow.minValue;
    if (next < mRow.minValue)
        return mRow.maxValue;
    return next;
}

void StaticLightValueControl::ArrowChangedValue(double value)
{
    setFloatValue(value);
    send();
}

void StaticLightValueControl::fieldValueEntered(double value)
{
    setFloatValue(value);
    send();
}
