/*
 * Moves the selected keys together while one of them is dragged. The constructor records start
 * positions, handle factors and the grab offset; dragTo() then turns the mouse into a target for
 * the held key, limits it, and shifts every key from its start by the same offset. The shared
 * offset keeps the distances between selected keys, so only neighbours outside the selection can
 * restrict the movement in time, and clampedDx() finds that restriction.
 */
#include "Animation/CurveKeyDrag.h"

#include "Animation/CurveSpotEdit.h"

#include <algorithm>
#include <cmath>
#include <limits>

using Side = CurveSpotEdit::Side;

CurveKeyDrag::CurveKeyDrag(std::vector<Key> keys, int dragged, const QPointF& firstDragPoint,
                           const CurveModifiers& atStart, double width)
    : mKeys(std::move(keys)), mDragged(dragged), mWidth(width)
{
    for (const Key& key : mKeys) {
        mStarts.push_back(CurveSpotEdit::spotPoint(*key.curve, key.element));
        mSelected.emplace_back(key.curve, key.element);
    }
    // isSelected() uses a binary search, which needs this order.
    std::sort(mSelected.begin(), mSelected.end());
    const Key& held = mKeys.at(mDragged);
    // The factors are read once from the held key and used for all keys, so pressing or releasing
    // Option later in the drag has no effect on them.
    if (atStart.option) {
        mFactor1 = CurveSpotEdit::handleFactor(*held.curve, held.element, Side::Incoming);
        mFactor2 = CurveSpotEdit::handleFactor(*held.curve, held.element, Side::Outgoing);
    }
    mFirstMouse =
        atStart.command ? QPointF(snapped(firstDragPoint.x()), snapped(firstDragPoint.y())) : firstDragPoint;
    mGrab = mStarts[mDragged] - mFirstMouse;
}

double CurveKeyDrag::snapped(double value)
{
    // 27 becomes 20 and -27 becomes -20, so everything between -10 and 10 lands on 0.
    return std::trunc(value / kGrid) * kGrid;
}

std::optional<std::pair<double, double>> CurveKeyDrag::valueLimits(int axis)
{
    if (axis == kFadeAxis)
        return std::make_pair(0.0, 100.0);
    if (axis == kVolumeAxis)
        return std::make_pair(0.0, 255.0);
    return std::nullopt;
}

std::optional<double> CurveKeyDrag::typedValue(int axis, double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // A typed 120 on the fade axis becomes 100; on an axis without limits of its own it stays 120.
    const auto limits = valueLimits(axis).value_or(std::make_pair(-kLargestValue, kLargestValue));
    return std::clamp(value, limits.first, limits.second);
}

bool CurveKeyDrag::dragTo(const QPointF& mouse, const CurveModifiers& modifiers)
{
    QPointF m = mouse;
    if (modifiers.shift) {
        if (std::abs(m.y() - mFirstMouse.y()) > std::abs(m.x() - mFirstMouse.x()))
            m.setX(mFirstMouse.x());
        else
            m.setY(mFirstMouse.y());
    }
    QPointF target = m + mGrab;
    if (modifiers.command)
        target = QPointF(snapped(target.x()), snapped(target.y()));
    if (mLastTarget && *mLastTarget == target)
        return false;
    // The target is remembered before it is limited, so moving the mouse beyond a limit still
    // answers true, even if the keys end up where they were.
    mLastTarget = target;
    if (const auto limits = valueLimits(mKeys[mDragged].axis))
        target.setY(std::clamp(target.y(), limits->first, limits->second));
    // The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    target.setX(std::clamp(target.x(), 0.0, std::max(0.0, mWidth)));
    const QPointF offset(clampedDx(target.x() - mStarts[mDragged].x()), target.y() - mStarts[mDragged].y());
    for (size_t i = 0; i < mKeys.size(); ++i)
        CurveSpotEdit::DragSpotAndHandlesTo(*mKeys[i].curve, mKeys[i].element, mStarts[i] + offset, mFactor1,
                                            mFactor2);
    return true;
}

// Each key may go as far as one frame short of a neighbour that does not move with it; a key already closer
// than that is only kept from going further.
double CurveKeyDrag::clampedDx(double dx) const
{
    // The bounds stay infinite when no fixed neighbour exists. For a key at 10 with a fixed
    // neighbour at 7, low is 7 + 1 - 10 = -2; with the neighbour at 9.5 the sum is 0.5, which the
    // minimum cuts to 0.
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < mKeys.size(); ++i) {
        const BezierPath& curve = *mKeys[i].curve;
        const int element = mKeys[i].element;
        const double x = mStarts[i].x();
        if (CurveSpotEdit::isKey(curve, element - 1) && !isSelected(&curve, element - 1))
            low = std::max(low, std::min(0.0, CurveSpotEdit::spotPoint(curve, element - 1).x() + 1.0 - x));
        if (CurveSpotEdit::isKey(curve, element + 1) && !isSelected(&curve, element + 1))
            high = std::min(high, std::max(0.0, CurveSpotEdit::spotPoint(curve, element + 1).x() - 1.0 - x));
    }
    // low is at most 0 and high at least 0, so the bounds are in order and standing still is
    // always allowed.
    return std::clamp(dx, low, high);
}

bool CurveKeyDrag::isSelected(const BezierPath* curve, int element) const
{
    return std::binary_search(mSelected.begin(), mSelected.end(), std::make_pair(curve, element));
}

std::vector<int> CurveKeyDrag::axesOf(const std::vector<Key>& keys)
{
    std::vector<int> axes;
    for (const Key& key : keys) {
        if (std::find(axes.begin(), axes.end(), key.axis) == axes.end())
            axes.push_back(key.axis);
    }
    return axes;
}

double CurveKeyDrag::draggedValue() const
{
    const Key& key = mKeys[mDragged];
    // Read from the curve and not from the mouse, so the limits are already applied.
    return CurveSpotEdit::spotPoint(*key.curve, key.element).y();
}
