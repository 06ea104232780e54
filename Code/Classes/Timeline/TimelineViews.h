#pragma once

#include "Animation/ForwardingTreeViews.h"
#include "Animation/PlaybackClockDisplays.h"
#include "Timeline/RulerClient.h"

#include <QByteArray>
#include <QItemSelection>
#include <QPointF>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class KeyFrameMarkerDrag;
class PlaybackClock;
class QKeyEvent;
class ZTSprites;
class ZTSpritesWindow;
class ZTRulerMarker;
class ZTTreeNode;

// Whether playback ran when a press in the time ruler paused it; it resumes on the release.
extern bool gResumePlaybackAfterRulerDrag;

// The timeline's side of the model: it shows the document's tree, selection and clock in the timeline
// window's outline, ruler and bars, and turns the user's clicks, keys and ruler drags into the model's
// operations. It is what the tree, the clock and the sprites tell (SpriteTreeViews, TimelineHooks,
// PlaybackClockDisplays) while the window exists. The outline's selection and the model's are kept equal:
// a click selects in the model, and every change of the model's selection is shown in the outline.
// The tree views and hooks installed before it (the curve window's, the inspector's) keep hearing every
// notice: it passes each one on, and puts them back when it goes.
class TimelineViews : public ForwardingTreeViews, public PlaybackClockDisplays, public RulerClient
{
public:
    TimelineViews(ZTSprites& tree, PlaybackClock& clock, ZTSpritesWindow& window);
    ~TimelineViews() override;
    TimelineViews(const TimelineViews&) = delete;
    // The timeline of the running program, or null while it has none.
    static TimelineViews* live();
    TimelineViews& operator=(const TimelineViews&) = delete;

    // ---- Commands of the timeline ----

    // The timeline's one keyboard map (outline and bars); false for a key it leaves alone. Letters of the
    // stage's single-key commands, N and Escape go to the stage's keys.
    bool timelineKey(QKeyEvent& event);
    // What Delete and Backspace do: the program's delete, which may take something other than the selected
    // sprites (a model's selected surfaces); without one the selected sprites go.
    void setDeleteCommand(std::function<void()> command) { mDelete = std::move(command); }
    // A double click on a bar (whose press selected the sprite): a song's media options, else the curve
    // window on the sprite; a sprite without an object has nothing to show.
    void openSprite(ZTSprite& sprite);
    // Files dropped on the bars become sprites at the current frame, through the stage's drop services.
    bool importFiles(const QStringList& paths, QPointF point);
    void switchOnOff(ZTTreeNode* node);
    void toggleLock(ZTTreeNode* node);
    void clearSelection();
    // The outline's drops (see ZTSpriteOutlineView), each one undo step.
    bool moveRows(const std::vector<ZTTreeNode*>& rows, ZTTreeNode* parent, int index);
    bool dropFiles(const QStringList& paths, ZTTreeNode* parent, int index);
    // The new model of the dragged surfaces goes where they were dropped.
    bool dropSurfaces(const QByteArray& surfaces, ZTTreeNode* parent, int index);
    // A click on a bar's row: that row alone, or with Shift added or taken out.
    void selectRow(ZTTreeNode* node, bool shift);
    void selectAll();
    // Every folder of the outline open, the bars following.
    void ExpandAll();
    // Zoom tags of TimelineZoom; nothing during an export.
    void ChooseZoomSpriteViewOne(int tag);
    // The go-to-frame dialog.
    void ChooseGoToFrame();
    // Rulers, new sprites and counter in ticks (0) or seconds (any other value).
    void SetSpriteRulerUnits(int units);
    // Sizes the bars and the ruler to the tree, the end frame and the zoom.
    void relayout();

    ZTRulerMarker* timeMarker() const { return mTimeMarker; }
    ZTRulerMarker* endMarker() const { return mEndMarker; }
    const std::vector<ZTRulerMarker*>& keyFramesMarkers() const { return mKeyFramesMarkers; }

    // ---- SpriteTreeViews (the first also for PlaybackClockDisplays) ----
    void ActiveParameterOutlets_UpdateToCurrentTime() override;
    void ReloadOutline() override;
    void RefreshRowsFromRow(int row) override;
    void SetBarsHeight(float points) override;
    void RedrawBars() override;
    void UpdateRow(ZTSprite&) override;
    void ShowBar(ZTSprite&) override;
    void SetSpriteNameFieldScale(ZTSprite&) override;
    void ExpandItems(ZTTreeNode& node) override;
    void ExpandItem(ZTTreeNode& node) override;
    void ReopenItem(ZTTreeNode& node) override;
    void ApplyTimelineZoom() override;
    void SelectionChanged() override;
    void UpdateAllWindowsWithSelectedSprite() override;
    void ShowKeyFramesMarkers() override;

    // ---- TimelineHooks ----
    bool isItemExpanded(const ZTTreeNode& node) const override;
    void ClearBarDragState() override;
    void HideSpriteToolTip() override;
    void HideInsertFramesSpriteToolTip() override;
    void HideKeyFramesMarkers() override;
    void RefreshKeyFramesMarkersInRulerView() override;
    void spriteBarChanged(ZTSprite&) override;
    void spriteLockChanged(ZTSprite&) override;
    void MoveKeyFrameMarker(int index, float frame) override;

    // ---- PlaybackClockDisplays and TimelineHooks: the time marker ----
    void SetTimeMarkerTo(float frame) override;

    // ---- PlaybackClockDisplays ----
    void EndTimeChanged(int endTime) override;
    FrameRange visibleFrameRange() const override;
    void ScrollSpriteViewDuringAnimation() override;
    std::vector<float> keyFrameMarkers() const override;
    void ShowPlayButton(bool playing) override;
    void ShowLoopButton(bool looping) override;
    void GiveKeysToTimeline() override;

    // ---- RulerClient ----
    void rulerViewMousePressed(ZTSpritesRulerView& ruler) override;
    void rulerViewMouseReleased(ZTSpritesRulerView& ruler) override;
    void rulerViewHandleMouseDown(ZTSpritesRulerView& ruler, double location, Qt::KeyboardModifiers) override;
    bool rulerViewShouldMoveMarker(ZTSpritesRulerView& ruler, ZTRulerMarker& marker) override;
    double rulerViewWillMoveMarkerToLocation(ZTSpritesRulerView& ruler, ZTRulerMarker& marker,
                                             double location, Qt::KeyboardModifiers modifiers) override;
    void rulerViewDidMoveMarker(ZTSpritesRulerView& ruler, ZTRulerMarker& marker) override;
    bool rulerViewShouldRemoveMarker(ZTSpritesRulerView& ruler, ZTRulerMarker& marker,
                                     Qt::KeyboardModifiers modifiers) override;
    void rulerViewDidRemoveMarker(ZTSpritesRulerView& ruler, ZTRulerMarker& marker) override;

private:
    void connectViews();
    void outlineSelectionChanged();
    void itemCollapsed(const QModelIndex& index);
    void showModelSelection();
    void scrollBarsToOutline(int value);
    void scrollOutlineToBars(int value);
    void followHorizontalScroll();
    void expandStored(ZTTreeNode& node);
    void seekFromRuler(int frame);
    void removeKeyFramesMarkers();
    void showKeyFramesMarkersOfSelection();
    double snappedTimeLocation(double location, Qt::KeyboardModifiers modifiers) const;
    void finishKeyFrameDrag();

    ZTSprites& mTree;
    PlaybackClock& mClock;
    ZTSpritesWindow& mWindow;
    ZTRulerMarker* mTimeMarker = nullptr;
    ZTRulerMarker* mEndMarker = nullptr;
    std::vector<ZTRulerMarker*> mKeyFramesMarkers;
    std::unique_ptr<KeyFrameMarkerDrag> mKeyFrameDrag;
    // The outline is being brought to the model's selection, or the two scroll views to each other.
    bool mShowingModelSelection = false;
    bool mScrollSyncInProgress = false;
    // A folder is closed only to be opened again at once (ReopenItem).
    bool mReopening = false;
    std::function<void()> mDelete;
};
