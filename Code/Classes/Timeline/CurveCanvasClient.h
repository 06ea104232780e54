#pragma once

#include <QPoint>

#include <vector>

// What the curve canvas tells the curve window around it.
class CurveCanvasClient
{
public:
    virtual ~CurveCanvasClient() = default;

    // Curves of these axes changed (and were re-sampled); `value` is the value of the key last moved.
    virtual void curvesEdited(const std::vector<int>& axes, double value) = 0;
    // A gesture that changed curves ended: the markers and the inspector follow.
    virtual void editEnded() = 0;
    // The selected curves or key points changed.
    virtual void canvasSelectionChanged() = 0;
    // Keys were added or removed: every key point is made again.
    virtual void SetContentsWithSelectedSprite() = 0;
    // The zoom changed; the slider and the scale field follow (not for the keyboard zoom).
    virtual void zoomApplied(double scale) = 0;
    // The shown curves changed by keyboard.
    virtual void visibilityChanged() = 0;
    virtual void PopUpContextualSpotMenu(const QPoint& globalPosition) = 0;
};
