/*
 * Passes notices down the chain and then applies them to the curve window. Each forwarding
 * override calls ForwardingTreeViews first, so the views installed earlier have handled the notice
 * before the curve window reacts. Depending on the notice, the controller reloads the sprite,
 * refreshes key points, changes the canvas or updates the ruler markers. The query for selected
 * key points is the exception, as it is answered here and not forwarded.
 */
#include "Timeline/CurveWindowNotices.h"

#include "Timeline/CurveRulers.h"
#include "Timeline/ZTBeziers.h"

void CurveWindowNotices::ClearBarDragState()
{
    ForwardingTreeViews::ClearBarDragState();
    mBeziers.spriteMadeOrGone();
}

void CurveWindowNotices::SetContentsWithSelectedSprite()
{
    ForwardingTreeViews::SetContentsWithSelectedSprite();
    mBeziers.SetContentsWithSelectedSprite();
}

void CurveWindowNotices::UpdateAllSpotPositions()
{
    ForwardingTreeViews::UpdateAllSpotPositions();
    mBeziers.UpdateAllSpotPositions();
}

void CurveWindowNotices::UpdateSpotPositionsOfCurve(int axis)
{
    ForwardingTreeViews::UpdateSpotPositionsOfCurve(axis);
    mBeziers.UpdateSpotPositionsOfCurve(axis);
}

void CurveWindowNotices::SetCurveCanvasWidth(float frames)
{
    ForwardingTreeViews::SetCurveCanvasWidth(frames);
    mBeziers.SetCurveCanvasWidth(frames);
}

void CurveWindowNotices::SetCurveRulerOriginOffset(float offset)
{
    ForwardingTreeViews::SetCurveRulerOriginOffset(offset);
    mBeziers.SetCurveRulerOriginOffset(offset);
}

std::vector<CurveSpot> CurveWindowNotices::beziersSelectedSpots() const
{
    // The curve window alone supplies this answer; the base class is not asked.
    return mBeziers.beziersSelectedSpots();
}

// The clock tells absolute frames; the curve window's ruler measures from the sprite's start.
void CurveWindowNotices::SetTimeMarkerTo(float frame)
{
    ForwardingTreeViews::SetTimeMarkerTo(frame);
    // With a sprite starting at 30 the offset is -30, so absolute frame 45 becomes 15 on this
    // ruler.
    mBeziers.rulers().SetTimeMarkerTo(frame + mBeziers.state().originOffset());
}

void CurveWindowNotices::HideKeyFramesMarkers()
{
    ForwardingTreeViews::HideKeyFramesMarkers();
    // Hiding needs no check for an open window, because it only removes markers and does not read
    // the sprite.
    mBeziers.rulers().HideKeyFramesMarkers();
}

void CurveWindowNotices::RefreshKeyFramesMarkersInRulerView()
{
    ForwardingTreeViews::RefreshKeyFramesMarkersInRulerView();
    showKeyFramesMarkers();
}

void CurveWindowNotices::ShowKeyFramesMarkers()
{
    ForwardingTreeViews::ShowKeyFramesMarkers();
    showKeyFramesMarkers();
}

// A closed window shows the selected sprite again when it opens; until then it may name a sprite gone since.
void CurveWindowNotices::showKeyFramesMarkers()
{
    if (mBeziers.isOpen())
        mBeziers.rulers().ShowKeyFramesMarkers();
}

void CurveWindowNotices::SelectionChanged()
{
    ForwardingTreeViews::SelectionChanged();
    // A changed selection and a full window update both end in the same reload of the selected
    // sprite.
    mBeziers.SetContentsWithSelectedSprite();
}

void CurveWindowNotices::UpdateAllWindowsWithSelectedSprite()
{
    ForwardingTreeViews::UpdateAllWindowsWithSelectedSprite();
    mBeziers.SetContentsWithSelectedSprite();
}

void CurveWindowNotices::RedrawCurveCanvas()
{
    ForwardingTreeViews::RedrawCurveCanvas();
    mBeziers.RedrawCurveCanvas();
}

void CurveWindowNotices::UpdateHandlesOfSpotOfCurve(int element, int axis)
{
    ForwardingTreeViews::UpdateHandlesOfSpotOfCurve(element, axis);
    mBeziers.UpdateHandlesOfSpotOfCurve(element, axis);
}

void CurveWindowNotices::SelectCurveSpots(const std::vector<CurveSpot>& spots)
{
    ForwardingTreeViews::SelectCurveSpots(spots);
    mBeziers.SelectCurveSpots(spots);
}
