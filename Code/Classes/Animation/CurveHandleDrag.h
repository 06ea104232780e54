#pragma once

#include "Animation/CurveKeyDrag.h"
#include "Animation/CurveModifiers.h"
#include "Animation/CurveSpotEdit.h"

#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

// The arithmetic of dragging a handle of the selected key points: the handles on the same side of every
// selected key move by the dragged handle's offset, and their twins on the other side stay opposite
// (collinear at the dragged key's twin length, fully mirrored with Option, left alone with Control).
// Shift locks an axis, Command snaps to the 10-unit grid, Command+Option snaps to multiples of 15 degrees
// around the key and shows the angle guide.
class CurveHandleDrag
{
public:
    using Key = CurveKeyDrag::Key;
    using Side = CurveSpotEdit::Side;

    struct AngleGuide
    {
        bool shown = false;
        QPointF start;
        QPointF end;
        QString label;
        QPointF labelPoint;
    };

    static constexpr int kGuideStep = 15;

    // `width` is the span in frames (the guide crosses it), `scale` screen points per canvas unit.
    CurveHandleDrag(std::vector<Key> keys, int dragged, Side side, const QPointF& firstDragPoint,
                    double width, double scale);

    // A collapsed or missing handle is not dragged.
    static bool canDrag(const BezierPath& curve, int element, Side side);

    // Moves the handles for a mouse position; false when nothing moved.
    bool dragTo(const QPointF& mouse, const CurveModifiers& modifiers);
    const AngleGuide& angleGuide() const { return mGuide; }
    std::vector<int> axes() const { return CurveKeyDrag::axesOf(mKeys); }

    // The angle label of a direction in whole degrees: "45º".
    static QString angleLabel(int degrees);
    // Whole degrees of a direction, truncated, when they are a multiple of the guide step.
    static std::optional<int> snappedDegrees(const QPointF& direction);

private:
    QPointF guided(const QPointF& target);
    void moveKey(size_t i, const QPointF& offset, const CurveModifiers& modifiers);

    std::vector<Key> mKeys;
    std::vector<std::optional<QPointF>> mStartHandles;
    int mDragged;
    Side mSide;
    double mWidth;
    double mScale;
    double mTwinLength = 0.0;
    QPointF mStartHandle;
    QPointF mFirstMouse;
    QPointF mGrab;
    std::optional<QPointF> mLastTarget;
    AngleGuide mGuide;
};
