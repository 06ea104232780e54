#pragma once

#include <vector>

class ZTSprite;
class ZTTreeNode;

// A key point selected in the curve window: the axis of its curve and its element in that curve.
struct CurveSpot
{
    int mPathIndex = 0;
    int mElemIndex = 0;
};

// What sprites and tree nodes ask of, and tell, the timeline and the curve window. The timeline installs
// its own implementation; until then (and in tests) every notice is ignored and every question gets the
// answer a timeline without windows would give.
class TimelineHooks
{
public:
    virtual ~TimelineHooks() = default;

    // The installed hooks, or a shared instance of this class when none is installed.
    static TimelineHooks& current();
    // Installs hooks that outlive their use; nullptr goes back to the defaults.
    static void install(TimelineHooks* hooks);

    // The width in frames given to a new sprite bar (gDefaultSpriteDuration: 720 while the rulers show
    // seconds).
    virtual int defaultSpriteDuration() const;
    // The expanded state the outline shows now for a node; the node's stored state without an outline.
    virtual bool isItemExpanded(const ZTTreeNode& node) const;

    // A sprite is made or goes away: every press or drag that holds sprites lets go of them at once, without
    // reading them (they may be gone). The default passes it on to the inspector's value edit.
    virtual void ClearBarDragState();
    virtual void HideSpriteToolTip() {}
    virtual void HideInsertFramesSpriteToolTip() {}
    virtual void HideKeyFramesMarkers() {}
    virtual void RefreshKeyFramesMarkersInRulerView() {}
    // The timeline's key-frame marker `index` (in time order) follows a key frame being dragged to `frame`
    // elsewhere; the keys themselves have moved already.
    virtual void MoveKeyFrameMarker(int /*index*/, float /*frame*/) {}
    // The bar of the sprite changed place or width; the bars view redraws it.
    virtual void spriteBarChanged(ZTSprite&) {}
    virtual void spriteLockChanged(ZTSprite&) {}
    virtual void UpdateLoadingFileWindow() {}

    // The curve window, for the selected sprite.
    virtual void SetContentsWithSelectedSprite() {}
    virtual void UpdateAllSpotPositions() {}
    virtual void UpdateSpotPositionsOfCurve(int /*axis*/) {}
    virtual void SetCurveCanvasWidth(float /*frames*/) {}
    virtual void SetCurveRulerOriginOffset(float /*offset*/) {}
    virtual std::vector<CurveSpot> beziersSelectedSpots() const { return {}; }

    // Moves the time markers of the timeline and of the curve window to a frame.
    virtual void SetTimeMarkerTo(float /*frame*/) {}

    // A sprite is going away: nothing may keep following it or naming it in a script.
    virtual void UnlinkSpriteFromOwners(ZTSprite&) {}
    virtual void UnlinkDeletedSpriteFromCastScripts(ZTSprite&) {}
};
