/*
 * Turns pointer moves into new coordinates for one end of a static light. Each move reads the
 * stored point, asks for the delta that brings it under the pointer, and writes the clamped sum
 * back through the controller. The undo step is built with the drag, before any move, and is
 * committed once on release; after that, further moves and releases do nothing.
 */
#include "Stage/StaticLightIconDrag.h"

#include "Objects/ZTStaticLights.h"
#include "Stage/StaticLightValueControl.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

// The grip offset keeps the icon from jumping to the pointer: a press at (100, 50) on an icon
// centred at (104, 47) adds (4, -3) to each later pointer.
StaticLightIconDrag::StaticLightIconDrag(ZTStaticLights& lights, Handle handle, QPointF press,
                                         QPointF iconCentre, const StaticLightIconView& view,
                                         const StageDragView& dragView)
    : mLights(lights), mHandle(handle), mPress(press), mGripOffset(iconCentre - press), mView(view),
      mDragView(dragView), mUndoStep(lights)
{
}

int StaticLightIconDrag::firstTag() const
{
    // Callers add 0, 1 and 2 for x, y and z, so the three tags of each end must stay consecutive.
    return mHandle == Handle::Source ? ZTStaticLights::kTagPositionX : ZTStaticLights::kTagTargetX;
}

bool StaticLightIconDrag::insideViewport(QPointF p) const
{
    const int* v = mView.viewport;
    return v[0] < p.x() && p.x() < v[0] + v[2] && v[1] < p.y() && p.y() < v[1] + v[3];
}

void StaticLightIconDrag::mouseMove(QPointF pointer, bool shift, bool command)
{
    if (!mActive)
        return;
    if (shift) {
        if (std::abs(pointer.x() - mPress.x()) > std::abs(pointer.y() - mPress.y()))
            pointer.setY(mPress.y());
        else
            pointer.setX(mPress.x());
    }
    const QPointF wanted = pointer + mGripOffset;
    // A move is dropped whole, not clamped, when either the pointer or the icon centre it implies
    // is on or beyond the viewport edge.
    if (!insideViewport(pointer) || !insideViewport(wanted))
        return;
    float point[3];
    for (int i = 0; i < 3; ++i)
        point[i] = static_cast<float>(mLights.GetTimeParameter(firstTag() + i));
    float v[3] = {0.0f, 0.0f, 0.0f};
    StageDragDeltaInView(mDragView, point, float(wanted.x()), float(wanted.y()), v, mView.viewport,
                         mView.modelview, mView.projection);
    if (v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f)
        return;
    for (int i = 0; i < 3; ++i) {
        double value = point[i] + v[i];
        // Truncation goes towards zero: 47.8 becomes 40 and -47.8 becomes -40. Coordinates without
        // a delta keep their exact value.
        if (command && v[i] != 0.0f)
            value = std::trunc(std::trunc(value) / 10.0) * 10.0;
        const StaticLightValueControl::Row& row = StaticLightValueControl::rowOf(firstTag() + i);
        mLights.SetValueToSprite(firstTag() + i, std::clamp(value, row.minValue, row.maxValue));
    }
}

void StaticLightIconDrag::release()
{
    if (!mActive)
        return;
    mActive = false;
    mUndoStep.commit(mHandle == Handle::Source
                         ? QCoreApplication::translate("ZTStaticLights", "Move Static Light")
                         : QCoreApplication::translate("ZTStaticLights", "Move Static Light Target"));
}
