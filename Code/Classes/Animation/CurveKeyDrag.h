#pragma once

#include "Animation/CurveModifiers.h"

#include <QPointF>

#include <optional>
#include <utility>
#include <vector>

class BezierPath;

// The arithmetic of dragging the selected key points of a sprite's curves, from the first drag event to
// the mouse-up: every selected key moves by the dragged key's offset; the dragged key alone is held within
// its parameter's value limits (fade 0..100, volume 0..255) and within the sprite's span in time; no key
// passes a neighbour that stays in place, since sampling and the key-frame markers rely on time order.
class CurveKeyDrag
{
public:
    struct Key
    {
        BezierPath* curve;
        int axis;
        int element;
    };

    static constexpr int kFadeAxis = 15;
    static constexpr int kVolumeAxis = 16;
    static constexpr double kGrid = 10.0;
    static constexpr double kLargestValue = 1e9;

    // `keys` are the selected keys (the curves outlive the drag), `dragged` the index of the one under the
    // mouse; `firstDragPoint` and `atStart` come from the first drag event; `width` is the span in frames.
    CurveKeyDrag(std::vector<Key> keys, int dragged, const QPointF& firstDragPoint,
                 const CurveModifiers& atStart, double width);

    // Moves the keys for a mouse position; false when the target did not change.
    bool dragTo(const QPointF& mouse, const CurveModifiers& modifiers);
    // The axes whose curves changed.
    std::vector<int> axes() const { return axesOf(mKeys); }
    // The distinct axes of keys, in order.
    static std::vector<int> axesOf(const std::vector<Key>& keys);
    // The value the dragged key has now.
    double draggedValue() const;

    static std::optional<std::pair<double, double>> valueLimits(int axis);
    // The value a key takes of a number typed for it: within its parameter's limits, or within the
    // inspector's bounds of every other value; none for a number that is not finite.
    static std::optional<double> typedValue(int axis, double value);
    // Towards zero, to a multiple of the grid.
    static double snapped(double value);

private:
    double clampedDx(double dx) const;
    bool isSelected(const BezierPath* curve, int element) const;

    std::vector<Key> mKeys;
    // The keys again, ordered by curve and element: a drag step asks of every key whether its neighbours
    // move too, which over thousands of selected keys must not walk the whole selection each time.
    std::vector<std::pair<const BezierPath*, int>> mSelected;
    std::vector<QPointF> mStarts;
    int mDragged;
    double mWidth;
    double mFactor1 = 0.0;
    double mFactor2 = 0.0;
    QPointF mFirstMouse;
    QPointF mGrab;
    std::optional<QPointF> mLastTarget;
};
