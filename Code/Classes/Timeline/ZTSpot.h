#pragma once

#include "Timeline/ZTHandle.h"

#include <QPointF>
#include <QRectF>

#include <optional>

class BezierPath;

// A key point on the curve canvas: key `mElemIndex` of the curve of parameter `mPathIndex`, with the handles
// its curve gives it. A canvas item painted by the canvas, not a widget of its own; it keeps positions only.
class ZTSpot
{
public:
    // Side of a key point's square on screen, in points.
    static constexpr double kScreenSide = 9.0;

    ZTSpot(const BezierPath& curve, int pathIndex, int elemIndex);

    int mPathIndex() const { return mAxis; }
    int mElemIndex() const { return mElement; }
    QPointF mSpotOrigin() const { return mOrigin; }
    bool mSelected() const { return mIsSelected; }
    void SetSelected(bool selected) { mIsSelected = selected; }
    const std::optional<ZTHandle>& mHandle1() const { return mIncoming; }
    const std::optional<ZTHandle>& mHandle2() const { return mOutgoing; }
    // The square in canvas units at a zoom scale.
    QRectF frame(double scale) const;

    // Re-reads the key and its handles after the curve changed; a key whose element left the curve stays.
    void UpdatePosition(const BezierPath& curve);
    // Re-creates the handles from the element kinds of the curve.
    void ReallocHandle1(const BezierPath& curve);

private:
    int mAxis;
    int mElement;
    QPointF mOrigin;
    bool mIsSelected = false;
    std::optional<ZTHandle> mIncoming;
    std::optional<ZTHandle> mOutgoing;
};
