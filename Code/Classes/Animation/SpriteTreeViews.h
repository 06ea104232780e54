#pragma once

#include "Animation/TimelineHooks.h"

#include <QString>

#include <vector>

class ZTSprite;
class ZTTreeNode;

// What the document's sprite tree, the undo model and key-frame editing tell the outline, the bars view,
// the curve window, the inspector and the stage after they changed the model. The timeline installs its
// own implementation; until then (and in tests) every notice is ignored, but for the inspector's, which go
// to InspectorHooks (an override of them calls the base, so the inspector keeps following). The model never
// waits for an answer from a view, except where a view owns a selection of its own (a face texture, a path
// point).
class SpriteTreeViews
{
public:
    virtual ~SpriteTreeViews() = default;

    static SpriteTreeViews& current();
    // Installs views that outlive their use; nullptr goes back to the defaults.
    static void install(SpriteTreeViews* views);

    // The loading window of a document being read.
    virtual void ShowLoadingFileWindow(int /*total*/) {}
    virtual void UpdateLoadingFileWindow(int /*current*/, int /*total*/) {}
    virtual void CloseLoadingFileWindow() {}

    // The outline and the bars view.
    virtual void ReloadOutline() {}
    // Every sprite of the outline rows from `row` down re-reads its row and moves its bar there.
    virtual void RefreshRowsFromRow(int /*row*/) {}
    virtual void SetBarsHeight(float /*points*/) {}
    virtual void RedrawBars() {}
    virtual void UpdateRow(ZTSprite&) {}
    virtual void ShowBar(ZTSprite&) {}
    virtual void SetSpriteNameFieldScale(ZTSprite&) {}
    // Expands, recursively, every node of the subtree whose stored expanded state is set.
    virtual void ExpandItems(ZTTreeNode&) {}
    // Expands one group's row, so that a child selected from the stage has a row to show.
    virtual void ExpandItem(ZTTreeNode&) {}
    // Collapses and expands a group again so that the outline shows a child put back into it.
    virtual void ReopenItem(ZTTreeNode&) {}
    virtual void ApplyTimelineZoom() {}
    // The rows the outline selects now changed; the inspector and the curve window follow.
    virtual void SelectionChanged();

    // The selected sprite, in every window (key-frame markers, curve window, inspector, bars, outline).
    virtual void UpdateAllWindowsWithSelectedSprite();
    virtual void EnableOutlets();
    virtual void ActiveParameterOutlets_UpdateToCurrentTime();
    virtual void SetSpriteNameInInspector(const QString& name);

    // The key-frame markers of the timeline ruler and the curve window.
    virtual void ShowKeyFramesMarkers() {}
    virtual void RedrawCurveCanvas() {}
    virtual void UpdateHandlesOfSpotOfCurve(int /*element*/, int /*axis*/) {}
    virtual void SetCurveWindowTitle(const QString& /*title*/) {}
    // Selects again the key points an undo record lists; the curve window ignores pairs it does not show.
    virtual void SelectCurveSpots(const std::vector<CurveSpot>& /*spots*/) {}

    // The Delete command reaches the selected sprite's own selection first: after a selected face's media,
    // a point of a path. Answers true when it was deleted there (and recorded for undo), so that the sprite
    // itself stays.
    virtual bool DeleteSelectedPartOfSprite(ZTSprite&) { return false; }
};
