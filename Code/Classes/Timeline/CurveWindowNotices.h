#pragma once

#include "Animation/ForwardingTreeViews.h"

class ZTBeziers;

// What sprites, the selection, the clock and the undo model tell the curve window, forwarded to its
// controller: the selection changed, a curve changed elsewhere, an undo put back curves and selected key
// points, the current frame moved, the timeline put up or took down its key-frame markers. The application
// makes it before the timeline windows, which pass every notice on to it; every notice also goes on to what
// was installed before (the inspector's notices reach the inspector that way).
class CurveWindowNotices : public ForwardingTreeViews
{
public:
    explicit CurveWindowNotices(ZTBeziers& beziers) : mBeziers(beziers) {}

    // TimelineHooks
    void ClearBarDragState() override;
    void SetContentsWithSelectedSprite() override;
    void UpdateAllSpotPositions() override;
    void UpdateSpotPositionsOfCurve(int axis) override;
    void SetCurveCanvasWidth(float frames) override;
    void SetCurveRulerOriginOffset(float offset) override;
    std::vector<CurveSpot> beziersSelectedSpots() const override;
    void SetTimeMarkerTo(float frame) override;
    void HideKeyFramesMarkers() override;
    void RefreshKeyFramesMarkersInRulerView() override;

    // SpriteTreeViews
    void SelectionChanged() override;
    void UpdateAllWindowsWithSelectedSprite() override;
    void RedrawCurveCanvas() override;
    void UpdateHandlesOfSpotOfCurve(int element, int axis) override;
    void SelectCurveSpots(const std::vector<CurveSpot>& spots) override;
    void ShowKeyFramesMarkers() override;

private:
    void showKeyFramesMarkers();

    ZTBeziers& mBeziers;
};
