/*
 * Turns mouse positions into new handle positions for all selected keys. The constructor records
 * where each handle starts, and each dragTo() works out a target for the held handle, applies its
 * offset from the start to every key through moveKey(), and lets that method place the twin.
 * Because offsets are measured from the recorded start and not from the last step, rounding does
 * not build up and moving the mouse back brings the handles back. The curves are edited through
 * the pointers in the keys, so they must outlive the drag.
 */
#include "Animation/CurveHandleDrag.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegreesPerRadian = 57.29578;
constexpr double kRadiansPerDegree = 0.017453292;
// Both distances are in screen points; guided() divides them by the scale to get canvas units.
constexpr double kLabelDistance = 20.0;
constexpr double kLabelDistanceBelow = -10.0;

} // namespace

CurveHandleDrag::CurveHandleDrag(std::vector<Key> keys, int dragged, Side side, const QPointF& firstDragPoint,
                                 double width, double scale)
    : mKeys(std::move(keys)), mDragged(dragged), mSide(side), mWidth(width), mScale(scale)
{
    // Keys without a handle on this side get an empty slot, so that mStartHandles and mKeys share
    // their indexes.
    for (const Key& key : mKeys) {
        if (CurveSpotEdit::hasHandle(*key.curve, key.element, side))
            mStartHandles.emplace_back(CurveSpotEdit::handlePoint(*key.curve, key.element, side));
        else
            mStartHandles.emplace_back();
    }
    // at() throws for an index out of range, and the later unchecked mKeys[mDragged] relies on
    // that.
    const Key& held = mKeys.at(mDragged);
    const Side twin = CurveSpotEdit::otherSide(side);
    if (CurveSpotEdit::hasHandle(*held.curve, held.element, twin))
        mTwinLength = QLineF(CurveSpotEdit::spotPoint(*held.curve, held.element),
                             CurveSpotEdit::handlePoint(*held.curve, held.element, twin))
                          .length();
    mStartHandle = CurveSpotEdit::handlePoint(*held.curve, held.element, side);
    mFirstMouse = firstDragPoint;
    // Keeps the handle from jumping to the pointer: a handle at (50, 20) grabbed at (52, 21) gives
    // (-2, -1), which is added to every later mouse position.
    mGrab = mStartHandle - mFirstMouse;
}

bool CurveHandleDrag::canDrag(const BezierPath& curve, int element, Side side)
{
    return CurveSpotEdit::hasHandle(curve, element, side) &&
           !CurveSpotEdit::isCollapsed(curve, element, side);
}

QString CurveHandleDrag::angleLabel(int degrees)
{
    return QString::number(degrees) + QChar(0x00BA);
}

std::optional<int> CurveHandleDrag::snappedDegrees(const QPointF& direction)
{
    // The cast drops the fraction towards zero, so 45.7 counts as 45 and snaps, while 44.9 becomes
    // 44 and does not. Around zero, everything between -1 and 1 degree snaps to 0.
    const int degrees = static_cast<int>(std::atan2(direction.y(), direction.x()) * kDegreesPerRadian);
    if (degrees % kGuideStep != 0)
        return std::nullopt;
    return degrees;
}

bool CurveHandleDrag::dragTo(const QPointF& mouse, const CurveModifiers& modifiers)
{
    QPointF target = mouse + mGrab;
    if (modifiers.shift) {
        // The axis with the larger mouse movement stays free and the other returns to the handle's
        // start; on a tie the handle moves along x.
        if (std::abs(mouse.y() - mFirstMouse.y()) > std::abs(mouse.x() - mFirstMouse.x()))
            target.setX(mStartHandle.x());
        else
            target.setY(mStartHandle.y());
    }
    // Cleared on each call so that the guide vanishes once the modifiers or the angle no longer
    // fit. guided() runs before the unchanged-target test, so the guide is up to date even when
    // the answer is false.
    mGuide.shown = false;
    if (modifiers.command && modifiers.option)
        target = guided(target);
    else if (modifiers.command)
        target = QPointF(CurveKeyDrag::snapped(target.x()), CurveKeyDrag::snapped(target.y()));
    if (mLastTarget && *mLastTarget == target)
        return false;
    mLastTarget = target;
    const QPointF offset = target - mStartHandle;
    for (size_t i = 0; i < mKeys.size(); ++i)
        moveKey(i, offset, modifiers);
    return true;
}

QPointF CurveHandleDrag::guided(const QPointF& target)
{
    const Key& held = mKeys[mDragged];
    const QPointF key = CurveSpotEdit::spotPoint(*held.curve, held.element);
    const std::optional<int> degrees = snappedDegrees(target - key);
    if (!degrees)
        return target;
    const double radians = *degrees * kRadiansPerDegree;
    const double length = QLineF(key, target).length();
    const QPointF snappedTarget = key + length * QPointF(std::cos(radians), std::sin(radians));
    // At 90 degrees the slope is very large but finite, since kRadiansPerDegree is rounded, so the
    // guide runs almost vertically through the key.
    const double slope = std::tan(radians);
    mGuide.shown = true;
    mGuide.start = QPointF(0.0, key.y() - key.x() * slope);
    mGuide.end = QPointF(mWidth, key.y() + (mWidth - key.x()) * slope);
    mGuide.label = angleLabel(*degrees);
    // The label is moved at right angles to the handle. At scale 2, 0 degrees shifts it by 20 / 2
    // = 10 in y, and 180 degrees, where the negative distance applies, by 5 in y.
    const double d = (*degrees >= -150 && *degrees <= 90 ? kLabelDistance : kLabelDistanceBelow) / mScale;
    mGuide.labelPoint =
        QPointF(snappedTarget.x() - std::sin(radians) * d, snappedTarget.y() + std::cos(radians) * d);
    return snappedTarget;
}

void CurveHandleDrag::moveKey(size_t i, const QPointF& offset, const CurveModifiers& modifiers)
{
    if (!mStartHandles[i])
        return;
    BezierPath& curve = *mKeys[i].curve;
    const int element = mKeys[i].element;
    const QPointF moved = *mStartHandles[i] + offset;
    CurveSpotEdit::setHandlePoint(curve, element, mSide, moved);
    const Side twin = CurveSpotEdit::otherSide(mSide);
    if (modifiers.control || !CurveSpotEdit::hasHandle(curve, element, twin))
        return;
    const QPointF key = CurveSpotEdit::spotPoint(curve, element);
    const QLineF toMoved(key, moved);
    const double length = modifiers.option ? toMoved.length() : mTwinLength;
    // Adding half a turn points the twin away from the moved handle. With the key at (0, 0), the
    // handle at (3, 4) and Option held, the length is 5 and the twin lands at (-3, -4).
    const double angle = std::atan2(moved.y() - key.y(), moved.x() - key.x()) + M_PI;
    CurveSpotEdit::setHandlePoint(curve, element, twin,
                                  key + length * QPointF(std::cos(angle), std::sin(angle)));
}
