#pragma once

#include "Animation/SpriteTreeViews.h"
#include "Animation/TimelineHooks.h"

// Tree views and timeline hooks that pass every notice and question on to the ones installed before them. A
// window that follows some notices derives from it, overrides those and calls this base in them, so the
// windows installed earlier (and the inspector behind the defaults) keep hearing everything. It installs
// itself when made and puts the earlier ones back when it goes, if still installed.
class ForwardingTreeViews : public SpriteTreeViews, public TimelineHooks
{
public:
    ForwardingTreeViews();
    ~ForwardingTreeViews() override;
    ForwardingTreeViews(const ForwardingTreeViews&) = delete;
    ForwardingTreeViews& operator=(const ForwardingTreeViews&) = delete;

    // Puts back the views and hooks installed before, where this is the installed one.
    void uninstall();

    // ---- SpriteTreeViews ----
    void ShowLoadingFileWindow(int total) override;
    void UpdateLoadingFileWindow(int current, int total) override;
    void CloseLoadingFileWindow() override;
    void ReloadOutline() override;
    void RefreshRowsFromRow(int row) override;
    void SetBarsHeight(float points) override;
    void RedrawBars() override;
    void UpdateRow(ZTSprite& sprite) override;
    void ShowBar(ZTSprite& sprite) override;
    void SetSpriteNameFieldScale(ZTSprite& sprite) override;
    void ExpandItems(ZTTreeNode& node) override;
    void ExpandItem(ZTTreeNode& node) override;
    void ReopenItem(ZTTreeNode& node) override;
    void ApplyTimelineZoom() override;
    void SelectionChanged() override;
    void UpdateAllWindowsWithSelectedSprite() override;
    void EnableOutlets() override;
    void ActiveParameterOutlets_UpdateToCurrentTime() override;
    void SetSpriteNameInInspector(const QString& name) override;
    void ShowKeyFramesMarkers() override;
    void RedrawCurveCanvas() override;
    void UpdateHandlesOfSpotOfCurve(int element, int axis) override;
    void SetCurveWindowTitle(const QString& title) override;
    void SelectCurveSpots(const std::vector<CurveSpot>& spots) override;
    bool DeleteSelectedPartOfSprite(ZTSprite& sprite) override;

    // ---- TimelineHooks ----
    int defaultSpriteDuration() const override;
    bool isItemExpanded(const ZTTreeNode& node) const override;
    void ClearBarDragState() override;
    void HideSpriteToolTip() override;
    void HideInsertFramesSpriteToolTip() override;
    void HideKeyFramesMarkers() override;
    void RefreshKeyFramesMarkersInRulerView() override;
    void MoveKeyFrameMarker(int index, float frame) override;
    void spriteBarChanged(ZTSprite& sprite) override;
    void spriteLockChanged(ZTSprite& sprite) override;
    void UpdateLoadingFileWindow() override;
    void SetContentsWithSelectedSprite() override;
    void UpdateAllSpotPositions() override;
    void UpdateSpotPositionsOfCurve(int axis) override;
    void SetCurveCanvasWidth(float frames) override;
    void SetCurveRulerOriginOffset(float offset) override;
    std::vector<CurveSpot> beziersSelectedSpots() const override;
    void SetTimeMarkerTo(float frame) override;
    void UnlinkSpriteFromOwners(ZTSprite& sprite) override;
    void UnlinkDeletedSpriteFromCastScripts(ZTSprite& sprite) override;

private:
    SpriteTreeViews& mNextViews;
    TimelineHooks& mNextHooks;
};
