#include "Timeline/CurveWindowNotices.h"

#include "Timeline/ZTBeziers.h"

void CurveWindowNotices::SetContentsWithSelectedSprite()
{
    mBeziers.SetContentsWithSelectedSprite();
}

void CurveWindowNotices::UpdateAllSpotPositions()
{
    mBeziers.UpdateAllSpotPositions();
}

void CurveWindowNotices::UpdateSpotPositionsOfCurve(int axis)
{
    mBeziers.UpdateSpotPositionsOfCurve(axis);
}

void CurveWindowNotices::SetCurveCanvasWidth(float frames)
{
    mBeziers.SetCurveCanvasWidth(frames);
}

void CurveWindowNotices::SetCurveRulerOriginOffset(float offset)
{
    mBeziers.SetCurveRulerOriginOffset(offset);
}

std::vector<CurveSpot> CurveWindowNotices::beziersSelectedSpots() const
{
    return mBeziers.beziersSelectedSpots();
}

void CurveWindowNotices::SelectionChanged()
{
    SpriteTreeViews::SelectionChanged();
    mBeziers.SetContentsWithSelectedSprite();
}

void CurveWindowNotices::UpdateAllWindowsWithSelectedSprite()
{
    SpriteTreeViews::UpdateAllWindowsWithSelectedSprite();
    mBeziers.SetContentsWithSelectedSprite();
}

void CurveWindowNotices::RedrawCurveCanvas()
{
    mBeziers.RedrawCurveCanvas();
}

void CurveWindowNotices::UpdateHandlesOfSpotOfCurve(int element, int axis)
{
    mBeziers.UpdateHandlesOfSpotOfCurve(element, axis);
}

void CurveWindowNotices::SelectCurveSpots(const std::vector<CurveSpot>& spots)
{
    mBeziers.SelectCurveSpots(spots);
}
