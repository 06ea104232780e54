/*
 * Sits as a link in a chain of tree views and timeline hooks, handing each call to the object that
 * was installed before it. Construction records the current views and hooks and then takes their
 * place, and uninstall reverses that. Every other method forwards its arguments unchanged, and the
 * questions return the earlier object's answer. A derived class that overrides a method without
 * calling this base cuts the earlier objects off from that call.
 */
#include "Animation/ForwardingTreeViews.h"

// The earlier objects are recorded in the initializer list, before the body installs this one. The
// other way round the members would refer to this object, and every forwarded call would recurse
// without end. They are held by reference and not owned, so they must outlive this object.
ForwardingTreeViews::ForwardingTreeViews()
    : mNextViews(SpriteTreeViews::current()), mNextHooks(TimelineHooks::current())
{
    SpriteTreeViews::install(this);
    TimelineHooks::install(this);
}

ForwardingTreeViews::~ForwardingTreeViews()
{
    // The members are still valid in the destructor's body, so the earlier objects can be put back
    // before this one is gone.
    uninstall();
}

// The two slots are checked separately, since a later object may have replaced only one of them. A
// slot that no longer holds this object is left as it is, which also makes a second call, such as
// the destructor's after an explicit one, do nothing. An object installed later may have recorded
// this one as its next, so links should be taken out in the reverse order of their installation.
void ForwardingTreeViews::uninstall()
{
    // The two bases lie at different addresses within the object; comparing with `this` converts
    // it to the base in question, so each check needs its own pointer type.
    if (&SpriteTreeViews::current() == this)
        SpriteTreeViews::install(&mNextViews);
    if (&TimelineHooks::current() == this)
        TimelineHooks::install(&mNextHooks);
}

void ForwardingTreeViews::ShowLoadingFileWindow(int total)
{
    mNextViews.ShowLoadingFileWindow(total);
}

// Both bases declare a method of this name. This one with the counts goes to the views, the one
// without arguments to the hooks, so a class following the loading progress may need to override
// both.
void ForwardingTreeViews::UpdateLoadingFileWindow(int current, int total)
{
    mNextViews.UpdateLoadingFileWindow(current, total);
}

void ForwardingTreeViews::CloseLoadingFileWindow()
{
    mNextViews.CloseLoadingFileWindow();
}

void ForwardingTreeViews::ReloadOutline()
{
    mNextViews.ReloadOutline();
}

void ForwardingTreeViews::RefreshRowsFromRow(int row)
{
    mNextViews.RefreshRowsFromRow(row);
}

void ForwardingTreeViews::SetBarsHeight(float points)
{
    mNextViews.SetBarsHeight(points);
}

void ForwardingTreeViews::RedrawBars()
{
    mNextViews.RedrawBars();
}

void ForwardingTreeViews::UpdateRow(ZTSprite& sprite)
{
    mNextViews.UpdateRow(sprite);
}

void ForwardingTreeViews::ShowBar(ZTSprite& sprite)
{
    mNextViews.ShowBar(sprite);
}

void ForwardingTreeViews::SetSpriteNameFieldScale(ZTSprite& sprite)
{
    mNextViews.SetSpriteNameFieldScale(sprite);
}

void ForwardingTreeViews::ExpandItems(ZTTreeNode& node)
{
    mNextViews.ExpandItems(node);
}

void ForwardingTreeViews::ExpandItem(ZTTreeNode& node)
{
    mNextViews.ExpandItem(node);
}

void ForwardingTreeViews::ReopenItem(ZTTreeNode& node)
{
    mNextViews.ReopenItem(node);
}

void ForwardingTreeViews::ApplyTimelineZoom()
{
    mNextViews.ApplyTimelineZoom();
}

void ForwardingTreeViews::SelectionChanged()
{
    mNextViews.SelectionChanged();
}

void ForwardingTreeViews::UpdateAllWindowsWithSelectedSprite()
{
    mNextViews.UpdateAllWindowsWithSelectedSprite();
}

void ForwardingTreeViews::EnableOutlets()
{
    mNextViews.EnableOutlets();
}

void ForwardingTreeViews::ActiveParameterOutlets_UpdateToCurrentTime()
{
    mNextViews.ActiveParameterOutlets_UpdateToCurrentTime();
}

void ForwardingTreeViews::SetSpriteNameInInspector(const QString& name)
{
    mNextViews.SetSpriteNameInInspector(name);
}

// Showing the markers is a call of the views, while hiding and refreshing them are calls of the
// hooks.
void ForwardingTreeViews::ShowKeyFramesMarkers()
{
    mNextViews.ShowKeyFramesMarkers();
}

void ForwardingTreeViews::RedrawCurveCanvas()
{
    mNextViews.RedrawCurveCanvas();
}

void ForwardingTreeViews::UpdateHandlesOfSpotOfCurve(int element, int axis)
{
    mNextViews.UpdateHandlesOfSpotOfCurve(element, axis);
}

void ForwardingTreeViews::SetCurveWindowTitle(const QString& title)
{
    mNextViews.SetCurveWindowTitle(title);
}

// Setting the selected spots goes through the views, but reading them back, in
// beziersSelectedSpots, goes through the hooks.
void ForwardingTreeViews::SelectCurveSpots(const std::vector<CurveSpot>& spots)
{
    mNextViews.SelectCurveSpots(spots);
}

// The result has to be passed back, since the caller learns from it what the earlier views
// answered; an override should return this base's answer for what it does not handle itself.
bool ForwardingTreeViews::DeleteSelectedPartOfSprite(ZTSprite& sprite)
{
    return mNextViews.DeleteSelectedPartOfSprite(sprite);
}

int ForwardingTreeViews::defaultSpriteDuration() const
{
    return mNextHooks.defaultSpriteDuration();
}

// The constant method can still reach the hooks, as the member is a reference and its target is
// not made constant by it.
bool ForwardingTreeViews::isItemExpanded(const ZTTreeNode& node) const
{
    return mNextHooks.isItemExpanded(node);
}

void ForwardingTreeViews::ClearBarDragState()
{
    mNextHooks.ClearBarDragState();
}

void ForwardingTreeViews::HideSpriteToolTip()
{
    mNextHooks.HideSpriteToolTip();
}

void ForwardingTreeViews::HideInsertFramesSpriteToolTip()
{
    mNextHooks.HideInsertFramesSpriteToolTip();
}

void ForwardingTreeViews::HideKeyFramesMarkers()
{
    mNextHooks.HideKeyFramesMarkers();
}

void ForwardingTreeViews::RefreshKeyFramesMarkersInRulerView()
{
    mNextHooks.RefreshKeyFramesMarkersInRulerView();
}

void ForwardingTreeViews::MoveKeyFrameMarker(int index, float frame)
{
    mNextHooks.MoveKeyFrameMarker(index, frame);
}

void ForwardingTreeViews::spriteBarChanged(ZTSprite& sprite)
{
    mNextHooks.spriteBarChanged(sprite);
}

void ForwardingTreeViews::spriteLockChanged(ZTSprite& sprite)
{
    mNextHooks.spriteLockChanged(sprite);
}

// The hooks' overload, without counts; see the one with two arguments, which goes to the views.
void ForwardingTreeViews::UpdateLoadingFileWindow()
{
    mNextHooks.UpdateLoadingFileWindow();
}

void ForwardingTreeViews::SetContentsWithSelectedSprite()
{
    mNextHooks.SetContentsWithSelectedSprite();
}

void ForwardingTreeViews::UpdateAllSpotPositions()
{
    mNextHooks.UpdateAllSpotPositions();
}

void ForwardingTreeViews::UpdateSpotPositionsOfCurve(int axis)
{
    mNextHooks.UpdateSpotPositionsOfCurve(axis);
}

void ForwardingTreeViews::SetCurveCanvasWidth(float frames)
{
    mNextHooks.SetCurveCanvasWidth(frames);
}

void ForwardingTreeViews::SetCurveRulerOriginOffset(float offset)
{
    mNextHooks.SetCurveRulerOriginOffset(offset);
}

// The spots come back by value, so the caller's list stays as it was when the selection changes
// later.
std::vector<CurveSpot> ForwardingTreeViews::beziersSelectedSpots() const
{
    return mNextHooks.beziersSelectedSpots();
}

void ForwardingTreeViews::SetTimeMarkerTo(float frame)
{
    mNextHooks.SetTimeMarkerTo(frame);
}

void ForwardingTreeViews::UnlinkSpriteFromOwners(ZTSprite& sprite)
{
    mNextHooks.UnlinkSpriteFromOwners(sprite);
}

// The sprite is passed by reference along the whole chain, so it must still exist until the last
// object has returned.
void ForwardingTreeViews::UnlinkDeletedSpriteFromCastScripts(ZTSprite& sprite)
{
    mNextHooks.UnlinkDeletedSpriteFromCastScripts(sprite);
}
