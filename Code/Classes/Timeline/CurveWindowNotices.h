#pragma once

#include "Animation/SpriteTreeViews.h"
#include "Animation/TimelineHooks.h"

class ZTBeziers;

// What sprites, the selection and the undo model tell the curve window, forwarded to its controller: the
// selection changed, a curve changed elsewhere, an undo put back curves and selected key points. The
// application installs it as the program's timeline hooks and sprite-tree views until the timeline windows
// answer the rest. The inspector's notices go on to the base, which passes them to the inspector.
class CurveWindowNotices : public TimelineHooks, public SpriteTreeViews
{
public:
    explicit CurveWindowNotices(ZTBeziers& beziers) : mBeziers(beziers) {}

    // TimelineHooks
    void SetContentsWithSelectedSprite() override;
    void UpdateAllSpotPositions() override;
    void UpdateSpotPositionsOfCurve(int axis) override;
    void SetCurveCanvasWidth(float frames) override;
    void SetCurveRulerOriginOffset(float offset) override;
    std::vector<CurveSpot> beziersSelectedSpots() const override;

    // SpriteTreeViews
    void SelectionChanged() override;
    void UpdateAllWindowsWithSelectedSprite() override;
    void RedrawCurveCanvas() override;
    void UpdateHandlesOfSpotOfCurve(int element, int axis) override;
    void SelectCurveSpots(const std::vector<CurveSpot>& spots) override;

private:
    ZTBeziers& mBeziers;
};
