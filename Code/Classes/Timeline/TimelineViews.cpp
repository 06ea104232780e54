/*
 * Ties the timeline window's views to the sprite tree and the playback clock, in both directions.
 * Qt signals and ruler callbacks come in from the window and end as calls on the tree's selection,
 * the clock or the stage's services; notices from the model arrive as overrides that repaint,
 * relayout or move markers. Boolean flags stop a change made in one direction from being answered
 * in the other. A key frame drag spans several ruler callbacks, from the question whether the
 * marker may move to its release or removal, with mKeyFrameDrag as the state between them. Several
 * user commands do nothing while gIsExporting is set.
 */
#include "Timeline/TimelineViews.h"

#include "Animation/InspectorHooks.h"
#include "Animation/KeyFrameMarkerDrag.h"
#include "Animation/OVUndo.h"
#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/SpriteCommands.h"
#include "Animation/SpriteItemCommands.h"
#include "Animation/SpriteRulerUnits.h"
#include "Animation/TimelineZoom.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Platform/System/ModifierKeys.h"
#include "Platform/Undo/UndoManager.h"
#include "Stage/StageDropServices.h"
#include "Stage/StageKeyEvent.h"
#include "Stage/StageKeyTargets.h"
#include "Stage/StageKeys.h"
#include "Stage/TransportBar.h"
#include "Timeline/CurveRulers.h"
#include "Timeline/SpriteBarToolTip.h"
#include "Timeline/SpriteOutlineModel.h"
#include "Timeline/ZTBeziers.h"
#include "Timeline/ZTRulerMarker.h"
#include "Timeline/ZTSpriteOutlineView.h"
#include "Timeline/ZTSpritesRulerView.h"
#include "Timeline/ZTSpritesScrollView.h"
#include "Timeline/ZTSpritesView.h"
#include "Timeline/ZTSpritesWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <unordered_map>

bool gResumePlaybackAfterRulerDrag = false;

namespace {

// Not an owner: the constructor points it at the newest instance, and the destructor clears it
// only if it still points at the one going away.
TimelineViews* gLiveTimelineViews = nullptr;

// A time marker dragged with Control lands on a key frame nearer than this.
constexpr double kKeyFrameSnapDistance = 7.0;
// With Command held, a dragged time or end marker moves in steps of this many frames.
constexpr int kCommandSnapFrames = 10;

QString timelineViewsText(const char* text)
{
    return QCoreApplication::translate("TimelineViews", text);
}

// A kind other than Time and End gets the key frame image and is made removable, which lets it be
// dragged off the ruler.
std::unique_ptr<ZTRulerMarker> makeMarker(ZTRulerMarker::Kind kind, double location)
{
    switch (kind) {
    case ZTRulerMarker::Kind::Time:
        return std::make_unique<ZTRulerMarker>(kind, location, ZTRulerMarker::timeMarkerImage(),
                                               QPointF(8, 3));
    case ZTRulerMarker::Kind::End:
        return std::make_unique<ZTRulerMarker>(kind, location, ZTRulerMarker::endMarkerImage(),
                                               QPointF(0, 0));
    default: {
        auto marker = std::make_unique<ZTRulerMarker>(kind, location, ZTRulerMarker::keyFrameMarkerImage(),
                                                      QPointF(4, 2));
        marker->setRemovable(true);
        return marker;
    }
    }
}

bool modalWindowUp()
{
    return QApplication::activeModalWidget() != nullptr;
}

// Characters of the stage's single-key commands that reach it from the timeline.
bool isStageKey(unsigned char character)
{
    // The zero test has to come first: strchr also finds the terminator of its string, so a key
    // without a character would count as a stage key. The match is case-sensitive, so 'a' passes
    // and 'A' does not.
    return character != '\0' && character != StageKeyEvent::kNoKey &&
           std::strchr("',./abcdfgkloprstw", character) != nullptr;
}

} // namespace

// The ruler takes over the markers it is given, and only plain pointers to them are kept here. The
// zoom is applied last, because it lays out the bars and sets the ruler's scale and start, for
// which the markers and connections should be in place.
TimelineViews::TimelineViews(ZTSprites& tree, PlaybackClock& clock, ZTSpritesWindow& window)
    : mTree(tree), mClock(clock), mWindow(window)
{
    ZTSpritesRulerView& ruler = *mWindow.rulerView();
    ruler.setClient(this);
    ruler.setMeasurementUnits(SpriteRulerUnits::rulerUnitName());
    mEndMarker = ruler.addMarker(makeMarker(ZTRulerMarker::Kind::End, gEndTime));
    mTimeMarker = ruler.addMarker(makeMarker(ZTRulerMarker::Kind::Time, gPlayBackTime));
    ruler.setFollowMarker(mTimeMarker);
    connectViews();
    gLiveTimelineViews = this;
    ApplyTimelineZoom();
}

TimelineViews* TimelineViews::live()
{
    return gLiveTimelineViews;
}

TimelineViews::~TimelineViews()
{
    // A newer timeline may have taken the pointer already; that one stays live.
    if (gLiveTimelineViews == this)
        gLiveTimelineViews = nullptr;
}

void TimelineViews::connectViews()
{
    // Each connection uses the view itself as its context object, so it ends when that view is
    // destroyed.
    ZTSpriteOutlineView* outline = mWindow.outlineView();
    QObject::connect(outline->selectionModel(), &QItemSelectionModel::selectionChanged, outline,
                     [this] { outlineSelectionChanged(); });
    QObject::connect(outline, &QTreeView::expanded, outline, [this] { relayout(); });
    QObject::connect(outline, &QTreeView::collapsed, outline,
                     [this](const QModelIndex& index) { itemCollapsed(index); });
    QObject::connect(outline->verticalScrollBar(), &QScrollBar::valueChanged, outline,
                     [this](int value) { scrollBarsToOutline(value); });
    ZTSpritesScrollView* scroll = mWindow.spritesScrollView();
    QObject::connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, scroll,
                     [this](int value) { scrollOutlineToBars(value); });
    QObject::connect(scroll->horizontalScrollBar(), &QScrollBar::valueChanged, scroll,
                     [this] { followHorizontalScroll(); });
    // The range changes when the bars or the viewport change size, which can happen without a new
    // scroll value, so the ruler's start is worked out again here too.
    QObject::connect(scroll->horizontalScrollBar(), &QScrollBar::rangeChanged, scroll,
                     [this] { followHorizontalScroll(); });
}

// ---- Selection ----

void TimelineViews::outlineSelectionChanged()
{
    // Selection signals are ignored in two cases: while showModelSelection is writing the model's
    // selection into the outline, which would otherwise be sent straight back, and while the
    // outline model is changing its rows, when the signal is no choice of the user.
    const SpriteOutlineModel& model = mWindow.outlineView()->outlineModel();
    if (mShowingModelSelection || model.isChangingStructure())
        return;
    ZTSpriteOutlineView* outline = mWindow.outlineView();
    // Qt promises no order for selectedRows, so each node is given its row number in the tree and
    // the selection is handed over from top to bottom. Nodes that are not among the tree's outline
    // rows are left out, which also guarantees that order.at finds every node it is asked for in
    // the sort.
    std::unordered_map<const ZTTreeNode*, int> order;
    const std::vector<ZTTreeNode*> rows = mTree.outlineRows();
    for (size_t i = 0; i < rows.size(); ++i)
        order.emplace(rows[i], int(i));
    std::vector<ZTTreeNode*> nodes;
    for (const QModelIndex& index : outline->selectionModel()->selectedRows()) {
        if (ZTTreeNode* node = model.nodeOf(index); node && order.contains(node))
            nodes.push_back(node);
    }
    std::sort(nodes.begin(), nodes.end(),
              [&order](const ZTTreeNode* a, const ZTTreeNode* b) { return order.at(a) < order.at(b); });
    mTree.selection().SelectNodes(nodes, model.nodeOf(outline->currentIndex()));
}

// Rows a collapse hides leave the selection, as rows the outline no longer shows: a drag or a delete of the
// rows in sight must not take them along. A folder reopened at once keeps them.
void TimelineViews::itemCollapsed(const QModelIndex& index)
{
    // The bars follow even when the folder is closed only to be reopened, so this comes before the
    // test below.
    relayout();
    const ZTTreeNode* folder = mWindow.outlineView()->outlineModel().nodeOf(index);
    if (mReopening || !folder)
        return;
    // The folder itself stays selected and only its descendants go. With folder F, its child A and
    // an unrelated C selected, closing F leaves F and C. If nothing was hidden the sizes are equal
    // and no selection notice is caused.
    const std::vector<ZTTreeNode*>& selected = mTree.selection().selectedNodes();
    std::vector<ZTTreeNode*> shown;
    std::copy_if(
        selected.begin(), selected.end(), std::back_inserter(shown),
        [folder](const ZTTreeNode* node) { return node == folder || !node->isDescendantOfNode(folder); });
    if (shown.size() != selected.size())
        mTree.selection().SelectNodes(shown, mTree.selection().currentNode());
}

void TimelineViews::SelectionChanged()
{
    ForwardingTreeViews::SelectionChanged();
    showModelSelection();
    UpdateAllWindowsWithSelectedSprite();
}

// Replaces the outline's selection with the model's. Nodes for which the outline has no valid
// index are skipped, and an empty selection in the model clears the outline's.
void TimelineViews::showModelSelection()
{
    ZTSpriteOutlineView* outline = mWindow.outlineView();
    const SpriteOutlineModel& model = outline->outlineModel();
    QItemSelection selection;
    for (const ZTTreeNode* node : mTree.selection().selectedNodes()) {
        const QModelIndex first = model.indexOf(node, SpriteOutlineModel::kColumnOnOff);
        if (first.isValid())
            selection.select(first, first.siblingAtColumn(SpriteOutlineModel::kColumnName));
    }
    // Both calls below emit their signals before they return, so the flag has to cover them;
    // without it outlineSelectionChanged would write a selection back into the model while the
    // model's own change is still being shown.
    mShowingModelSelection = true;
    outline->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    const QModelIndex current =
        model.indexOf(mTree.selection().currentNode(), SpriteOutlineModel::kColumnName);
    // NoUpdate moves only the current row. Another flag here could undo the multiple selection
    // just made.
    outline->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    mShowingModelSelection = false;
    if (current.isValid())
        outline->scrollTo(current);
}

void TimelineViews::UpdateAllWindowsWithSelectedSprite()
{
    ForwardingTreeViews::UpdateAllWindowsWithSelectedSprite();
    showKeyFramesMarkersOfSelection();
    mWindow.spritesView()->update();
    mWindow.outlineView()->viewport()->update();
}

void TimelineViews::clearSelection()
{
    if (!gIsExporting)
        mTree.selection().Clear();
}

// With A and C selected, a Shift click on B gives A, B, C with B as the current node, and a Shift
// click on C leaves A with the current node as it was. Without Shift, a click on B gives B alone.
// A null node changes nothing.
void TimelineViews::selectRow(ZTTreeNode* node, bool shift)
{
    if (!node)
        return;
    std::vector<ZTTreeNode*> nodes;
    if (shift) {
        nodes = mTree.selection().selectedNodes();
        if (mTree.selection().isSelected(node)) {
            std::erase(nodes, node);
            mTree.selection().SelectNodes(nodes, mTree.selection().currentNode());
            return;
        }
    }
    nodes.push_back(node);
    std::unordered_map<const ZTTreeNode*, int> order;
    const std::vector<ZTTreeNode*>& rows = mWindow.spritesView()->rows();
    for (size_t i = 0; i < rows.size(); ++i)
        order.emplace(rows[i], int(i));
    // Selected nodes without a row in the bars drop out when a row is added. This must precede the
    // sort, whose order.at throws for a node it does not know.
    std::erase_if(nodes, [&order](const ZTTreeNode* n) { return !order.contains(n); });
    std::sort(nodes.begin(), nodes.end(),
              [&order](const ZTTreeNode* a, const ZTTreeNode* b) { return order.at(a) < order.at(b); });
    mTree.selection().SelectNodes(nodes, node);
}

void TimelineViews::selectAll()
{
    if (gIsExporting)
        return;
    // A tree without rows leaves the selection as it is, and the current node is kept in either
    // case.
    const std::vector<ZTTreeNode*> rows = mTree.outlineRows();
    if (!rows.empty())
        mTree.selection().SelectNodes(rows, mTree.selection().currentNode());
}

void TimelineViews::ExpandAll()
{
    mWindow.outlineView()->expandAll();
    // Qt's expandAll opens the items without an expanded signal for each, so the connected
    // relayout would not run by itself.
    relayout();
}

void TimelineViews::switchOnOff(ZTTreeNode* node)
{
    SpriteItemCommands::SetSpriteOnOffFromCheckBox(node);
}

void TimelineViews::toggleLock(ZTTreeNode* node)
{
    SpriteItemCommands::ToggleSpriteLock(node);
}

// ---- Drops on the outline ----

namespace {

// Closing the group makes what was recorded since it opened one undo step and keeps the next edit
// out of it. Without an undo object there is nothing to close.
void endUndoEvent()
{
    if (gUndoObj)
        gUndoObj->undoManager().closeEventGroup();
}

} // namespace

// The undo group is closed whether or not anything moved; the result only tells the outline if the
// drop was accepted.
bool TimelineViews::moveRows(const std::vector<ZTTreeNode*>& rows, ZTTreeNode* parent, int index)
{
    const bool moved = SpriteCommands(mTree).MoveNodesToParentIndex(rows, parent, index);
    endUndoEvent();
    return moved;
}

// The new sprites go where the files were dropped; with Option held they take their other form (an SVG
// outline revolved rather than extruded).
bool TimelineViews::dropFiles(const QStringList& paths, ZTTreeNode* parent, int index)
{
    // Selects the sibling just before the place of the drop. With 5 children, index 3 selects
    // child 2, and index 9 is cut to 5 and selects child 4, the last. Index 0 or an empty parent
    // leaves the selection alone.
    if (parent->numberOfChildren() > 0 && index > 0)
        mTree.selection().SelectNodes(
            {parent->childAtIndex(std::min(index, parent->numberOfChildren()) - 1)});
    // The drop target holds only for the import that follows. It is cleared right after, also when
    // the import fails, so that sprites made later do not go to this parent.
    mTree.SetDropTarget(parent, index);
    // Asks the system for the keys held at this moment, since the modifiers Qt remembers from the
    // last event can be out of date during a drag from another program.
    const bool alternative = QGuiApplication::queryKeyboardModifiers().testFlag(ModifierKeys::kOption);
    // The point is no position here: its x carries the choice of form, -1 with Option held and 0
    // without.
    const bool imported =
        StageDropServices::current().ImportDraggedFilesToStagePoint(paths, QPointF(alternative ? -1 : 0, 0));
    mTree.ClearDropTarget();
    endUndoEvent();
    return imported;
}

// Sets and clears the drop target around the call just as dropFiles does, but leaves the selection
// untouched.
bool TimelineViews::dropSurfaces(const QByteArray& surfaces, ZTTreeNode* parent, int index)
{
    mTree.SetDropTarget(parent, index);
    const bool made = StageDropServices::current().Create3DSItemWithSurfacesDragged(surfaces);
    mTree.ClearDropTarget();
    endUndoEvent();
    return made;
}

// ---- Keys ----

bool TimelineViews::timelineKey(QKeyEvent& event)
{
    // Reports the key as taken, so during an export it is swallowed rather than offered to another
    // handler.
    if (gIsExporting)
        return true;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool option = modifiers.testFlag(ModifierKeys::kOption);
    const bool control = modifiers.testFlag(ModifierKeys::kControl);
    const StageKeyEvent stageEvent = StageKeyEvent::fromQKeyEvent(event);
    // Qt usually delivers Shift+Tab as Key_Backtab, but a plain Key_Tab with Shift set is
    // understood too.
    const bool backwards = event.key() == Qt::Key_Backtab || modifiers.testFlag(Qt::ShiftModifier);
    bool taken = true;
    switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Option turns Tab from key frames to places: the working view when g4Views is set,
        // otherwise the selected row. Shift reverses whichever applies.
        if (option && g4Views)
            StageKeyTargets::current().SetNextWorkingView(backwards ? -1 : 1);
        else if (option)
            mTree.MoveSelectionRowTo(backwards ? -1 : 1);
        else if (backwards)
            mClock.GoToPreviousKeyFrame();
        else
            mClock.GoToNextKeyFrame();
        break;
    case Qt::Key_Space:
    // Key_Enter is the keypad's key in Qt. The main Return key has its own code and falls to the
    // default case.
    case Qt::Key_Enter:
        // Held with Control or Option, the space only marks the key for the stage's gestures.
        if (option || control) {
            // Enter also counts as a space here. The early return keeps the assignment at the end
            // of the method from replacing the space with the event's own character.
            gPressedKey = ' ';
            return true;
        }
        mClock.PlayStopMovie();
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (mDelete)
            mDelete();
        else
            mTree.DeleteSelectedItems();
        mWindow.spritesView()->update();
        break;
    case Qt::Key_Home:
        mClock.GoToTheBeginning();
        break;
    case Qt::Key_End:
        mClock.GoToTheEnd();
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        mClock.MovePlayBackTime(event.key(), control, option);
        break;
    case Qt::Key_Down:
        mTree.MoveSelectionRowTo(1);
        break;
    case Qt::Key_Up:
        mTree.MoveSelectionRowTo(-1);
        break;
    // These two always go to the stage and count as taken. 'n' is not among the characters
    // isStageKey knows, so it would be refused in the default case.
    case Qt::Key_N:
    case Qt::Key_Escape:
        StageKeys::keyDown(stageEvent);
        break;
    default:
        // The character without modifiers decides, so a modifier that changes what the key types
        // does not hide a stage command.
        taken = isStageKey(stageEvent.characterIgnoringModifiers);
        if (taken)
            StageKeys::keyDown(stageEvent);
        break;
    }
    // Recorded for refused keys as well, and only after the key has been handled.
    gPressedKey = stageEvent.character;
    return taken;
}

// Songs and scripts branch off first; every other kind shares the curve window, which opens only
// if gBeziersObj exists.
void TimelineViews::openSprite(ZTSprite& sprite)
{
    if (gIsExporting || !sprite.gCastOfSprite())
        return;
    if (sprite.mSpriteKind() == kCastKindSong)
        InspectorHooks::current().MediaOptionsOpenWindow();
    // A script has no curves worth opening: its settings are what the user is after.
    else if (sprite.mSpriteKind() == kCastKindScript)
        InspectorHooks::current().OpenScriptPane();
    else if (gBeziersObj)
        gBeziersObj->OpenBezierWindow();
}

// Unlike dropFiles, this sets no drop target and closes no undo group; the point is passed on as
// given. False means that the drop was refused or that the import itself failed.
bool TimelineViews::importFiles(const QStringList& paths, QPointF point)
{
    if (gIsExporting || modalWindowUp() || paths.isEmpty())
        return false;
    return StageDropServices::current().ImportDraggedFilesToStagePoint(paths, point);
}

// ---- Commands ----

void TimelineViews::ChooseZoomSpriteViewOne(int tag)
{
    if (TimelineZoom::ChooseZoomSpriteViewOne(tag))
        ApplyTimelineZoom();
}

// If the zoom cannot be set, label, ruler and bars all keep their state, so they stay in step with
// each other.
void TimelineViews::ApplyTimelineZoom()
{
    if (!TimelineZoom::SetZoomSpriteView())
        return;
    mWindow.zoomLabel()->setText(TimelineZoom::ScaleOfSlider(gZoomSpriteViewSlider).label);
    // The ruler takes the reciprocal of the factor: a factor of 4 gives a scale of 0.25. It is set
    // before the relayout, which then gives the ruler its first visible frame anew.
    mWindow.rulerView()->setScale(1.0 / gZoomSpriteViewFactor);
    relayout();
}

void TimelineViews::ChooseGoToFrame()
{
    if (gIsExporting)
        return;
    bool ok = false;
    // The dialog itself limits the number to 0 through gEndTime. A cancelled dialog still returns
    // a number, so only ok tells whether to move.
    const int frame = QInputDialog::getInt(&mWindow, timelineViewsText("Go to Frame"), timelineViewsText("Frame:"),
                                           gPlayBackTime, 0, gEndTime, 1, &ok);
    if (ok)
        mClock.GoToFrame(frame);
}

void TimelineViews::SetSpriteRulerUnits(int units)
{
    // When the units are not accepted, the rulers and the counter stay as they are.
    if (!SpriteRulerUnits::SetSpriteRulerUnits(units))
        return;
    mWindow.rulerView()->setMeasurementUnits(SpriteRulerUnits::rulerUnitName());
    // The curve window's time ruler counts in the same unit, whether or not its view moves.
    if (gBeziersObj)
        gBeziersObj->rulers().RefreshRulers();
    mClock.InitCounterDisplay();
}

// The bars are laid out first, because the ruler's start is read from them: a new size can change
// both the scroll value and the frame found at it.
void TimelineViews::relayout()
{
    ZTSpritesScrollView* scroll = mWindow.spritesScrollView();
    mWindow.spritesView()->relayout(scroll->viewport()->width());
    followHorizontalScroll();
}

// ---- Scrolling ----

void TimelineViews::scrollBarsToOutline(int value)
{
    // Setting the other scroll bar emits its valueChanged, which would call back here through the
    // opposite handler. If the outline is at 120 and the bars can scroll only to 100, that answer
    // would pull the outline back to 100; the flag shared by both handlers prevents this.
    if (mScrollSyncInProgress)
        return;
    mScrollSyncInProgress = true;
    mWindow.spritesScrollView()->verticalScrollBar()->setValue(value);
    mScrollSyncInProgress = false;
}

void TimelineViews::scrollOutlineToBars(int value)
{
    if (mScrollSyncInProgress)
        return;
    mScrollSyncInProgress = true;
    mWindow.outlineView()->verticalScrollBar()->setValue(value);
    mScrollSyncInProgress = false;
}

// Turns the scroll position, in pixels, into the frame at the left edge of the visible bars and
// starts the ruler there.
void TimelineViews::followHorizontalScroll()
{
    const int x = mWindow.spritesScrollView()->horizontalScrollBar()->value();
    mWindow.rulerView()->setVisibleStart(mWindow.spritesView()->frameAtX(x));
}

// Converts the two edges of the viewport into frames. Scrolled to 200 with a viewport 600 wide, it
// gives the frames at x 200 and x 800.
PlaybackClockDisplays::FrameRange TimelineViews::visibleFrameRange() const
{
    const ZTSpritesScrollView* scroll = mWindow.spritesScrollView();
    const ZTSpritesView* bars = mWindow.spritesView();
    const int x = scroll->horizontalScrollBar()->value();
    return {float(bars->frameAtX(x)), float(bars->frameAtX(x + scroll->viewport()->width()))};
}

void TimelineViews::ScrollSpriteViewDuringAnimation()
{
    // Brings the current frame to the left edge, as far as the scroll bar allows. The position is
    // limited to the greatest width before it becomes an int.
    mWindow.spritesScrollView()->horizontalScrollBar()->setValue(
        int(std::min(mWindow.spritesView()->xOfFrame(gPlayBackTime), ZTSpritesView::kMaxWidth)));
    // Read back after scrolling rather than derived from the playback time: near the end the
    // scroll bar stops early, and the current frame is then not at the left edge.
    gPlaybackVisibleMinX = visibleFrameRange().minX;
    gPlaybackVisibleMaxX = visibleFrameRange().maxX;
}

// ---- Outline and bars ----

void TimelineViews::ReloadOutline()
{
    ForwardingTreeViews::ReloadOutline();
    // The outline's model is renewed before the relayout, so that the bars are not laid out
    // against old rows.
    mWindow.outlineView()->outlineModel().refreshAll();
    relayout();
}

// The row number is not used: the whole view is laid out again, wherever the change began.
void TimelineViews::RefreshRowsFromRow(int)
{
    relayout();
}

void TimelineViews::SetBarsHeight(float)
{
    relayout();
}

void TimelineViews::RedrawBars()
{
    mWindow.spritesView()->update();
}

// One sprite's change repaints the whole bars view. Qt's update only schedules the painting, so a
// run of such calls is normally merged into one paint.
void TimelineViews::UpdateRow(ZTSprite&)
{
    mWindow.spritesView()->update();
}

void TimelineViews::ShowBar(ZTSprite&)
{
    mWindow.spritesView()->update();
}

void TimelineViews::SetSpriteNameFieldScale(ZTSprite&)
{
    mWindow.spritesView()->update();
}

void TimelineViews::spriteBarChanged(ZTSprite& sprite)
{
    // A full relayout and not just a repaint, since a changed bar can alter the extent the view
    // has to cover.
    ForwardingTreeViews::spriteBarChanged(sprite);
    relayout();
}

void TimelineViews::ClearBarDragState()
{
    ForwardingTreeViews::ClearBarDragState();
    mWindow.spritesView()->abandonPress();
}

// The bars view has one tip for the times and for the frames being inserted.
void TimelineViews::HideSpriteToolTip()
{
    ForwardingTreeViews::HideSpriteToolTip();
    mWindow.spritesView()->toolTip()->hide();
}

void TimelineViews::HideInsertFramesSpriteToolTip()
{
    ForwardingTreeViews::HideInsertFramesSpriteToolTip();
    mWindow.spritesView()->toolTip()->hide();
}

void TimelineViews::spriteLockChanged(ZTSprite& sprite)
{
    ForwardingTreeViews::spriteLockChanged(sprite);
    mWindow.outlineView()->viewport()->update();
}

void TimelineViews::ExpandItems(ZTTreeNode& node)
{
    expandStored(node);
    relayout();
}

// Brings the folders below the node to their stored open or closed state; the node itself is not
// touched. It goes down into closed folders as well, so that one opened later shows its inner
// folders as they were stored.
void TimelineViews::expandStored(ZTTreeNode& node)
{
    const SpriteOutlineModel& model = mWindow.outlineView()->outlineModel();
    for (int i = 0; i < node.numberOfChildren(); ++i) {
        ZTTreeNode* child = node.childAtIndex(i);
        if (!child->isGroup())
            continue;
        // A real change of state emits expanded or collapsed, so the connected handlers run during
        // this walk; closing a folder can therefore take its selected descendants out of the
        // selection.
        mWindow.outlineView()->setExpanded(model.indexOf(child), child->isItemExpanded());
        expandStored(*child);
    }
}

void TimelineViews::ExpandItem(ZTTreeNode& node)
{
    // The bars follow through the connected expanded signal, so no relayout is called here.
    mWindow.outlineView()->expand(mWindow.outlineView()->outlineModel().indexOf(&node));
}

void TimelineViews::ReopenItem(ZTTreeNode& node)
{
    const QModelIndex index = mWindow.outlineView()->outlineModel().indexOf(&node);
    // The flag covers only the collapse, whose signal arrives before the call returns. Without it
    // itemCollapsed would deselect the rows inside, and the expand would not bring them back.
    mReopening = true;
    mWindow.outlineView()->collapse(index);
    mReopening = false;
    mWindow.outlineView()->expand(index);
}

bool TimelineViews::isItemExpanded(const ZTTreeNode& node) const
{
    const QModelIndex index = mWindow.outlineView()->outlineModel().indexOf(&node);
    // A node the outline does not know counts as closed.
    return index.isValid() && mWindow.outlineView()->isExpanded(index);
}

// ---- Markers ----

void TimelineViews::SetTimeMarkerTo(float frame)
{
    ForwardingTreeViews::SetTimeMarkerTo(frame);
    mWindow.rulerView()->moveMarker(mTimeMarker, frame);
}

void TimelineViews::EndTimeChanged(int endTime)
{
    // The marker is moved before the relayout, which fits the bars to the new end.
    mEndMarker->setMarkerLocation(endTime);
    relayout();
}

void TimelineViews::ShowKeyFramesMarkers()
{
    ForwardingTreeViews::ShowKeyFramesMarkers();
    showKeyFramesMarkersOfSelection();
}

void TimelineViews::HideKeyFramesMarkers()
{
    ForwardingTreeViews::HideKeyFramesMarkers();
    removeKeyFramesMarkers();
}

void TimelineViews::RefreshKeyFramesMarkersInRulerView()
{
    ForwardingTreeViews::RefreshKeyFramesMarkersInRulerView();
    showKeyFramesMarkersOfSelection();
}

// The list is emptied together with the removal, so that no pointer to a marker the ruler has
// given up stays behind.
void TimelineViews::removeKeyFramesMarkers()
{
    mWindow.rulerView()->removeMarkers(mKeyFramesMarkers);
    mKeyFramesMarkers.clear();
}

// Builds the markers anew instead of adjusting them; without a selected sprite the ruler is left
// with none. Their order in the list is the order in which the sprite reports its key frames, and
// MoveKeyFrameMarker relies on it for its index.
void TimelineViews::showKeyFramesMarkersOfSelection()
{
    removeKeyFramesMarkers();
    ZTSprite* sprite = gSpritesSelectedSprite;
    if (!sprite)
        return;
    for (int location : sprite->CollectKeyFrameMarkerLocations()) {
        // Key frame locations count from the sprite's start: a sprite starting at 30 with a key at
        // 12 gets its marker at 42.
        mKeyFramesMarkers.push_back(mWindow.rulerView()->addMarker(
            makeMarker(ZTRulerMarker::Kind::KeyFrame, double(sprite->startFrame() + location))));
    }
}

// A key frame dragged in the curve window's ruler: its marker here follows it.
void TimelineViews::MoveKeyFrameMarker(int index, float frame)
{
    ForwardingTreeViews::MoveKeyFrameMarker(index, frame);
    // The notice has already been passed on; an index without a marker here, as when none are
    // shown, is simply ignored.
    if (index < 0 || size_t(index) >= mKeyFramesMarkers.size())
        return;
    mWindow.rulerView()->moveMarker(mKeyFramesMarkers[size_t(index)], frame);
}

// Sorts a copy. The list itself must keep its order for the index of MoveKeyFrameMarker, even when
// a dragged marker has passed its neighbours.
std::vector<float> TimelineViews::keyFrameMarkers() const
{
    std::vector<float> locations;
    for (const ZTRulerMarker* marker : mKeyFramesMarkers)
        locations.push_back(float(marker->markerLocation()));
    std::sort(locations.begin(), locations.end());
    return locations;
}

void TimelineViews::ShowPlayButton(bool playing)
{
    mWindow.transport()->ShowPlayButton(playing);
}

void TimelineViews::ShowLoopButton(bool looping)
{
    mWindow.transport()->ShowLoopButton(looping);
}

void TimelineViews::GiveKeysToTimeline()
{
    mWindow.spritesView()->setFocus(Qt::OtherFocusReason);
}

// ---- The time ruler ----

// Scrubbing pauses playback; the release resumes it at the frame reached.
void TimelineViews::rulerViewMousePressed(ZTSpritesRulerView&)
{
    mWindow.spritesView()->setFocus(Qt::MouseFocusReason);
    // Has to be noted before the next step, since PlayStopMovie changes whether playback is
    // running.
    gResumePlaybackAfterRulerDrag = gIsPlaying;
    if (gIsPlaying)
        mClock.PlayStopMovie();
}

void TimelineViews::rulerViewMouseReleased(ZTSpritesRulerView&)
{
    // A key-frame marker pressed but never moved.
    finishKeyFrameDrag();
    if (!gResumePlaybackAfterRulerDrag)
        return;
    gResumePlaybackAfterRulerDrag = false;
    // PlayStopMovie toggles, so calling it while playback is already running again would stop it.
    if (!gIsPlaying)
        mClock.PlayStopMovie();
}

void TimelineViews::rulerViewHandleMouseDown(ZTSpritesRulerView&, double location, Qt::KeyboardModifiers)
{
    // Fractions are cut and the result kept within the movie: 41.9 becomes 41, -3 becomes 0, and a
    // press past the end gives gEndTime. Clamping before the conversion keeps the value within
    // what an int can hold.
    seekFromRuler(int(std::clamp(std::trunc(location), 0.0, double(gEndTime))));
}

// Shared by a press in the ruler and by a drag of the time marker, so that both move playback in
// the same way.
void TimelineViews::seekFromRuler(int frame)
{
    gPendingPlayBackTime = frame;
    gPlayBackTime = frame;
    mClock.UpdateWithPlayBackTimer();
}

bool TimelineViews::rulerViewShouldMoveMarker(ZTSpritesRulerView&, ZTRulerMarker& marker)
{
    if (gIsExporting || modalWindowUp())
        return false;
    if (marker.kind() != ZTRulerMarker::Kind::KeyFrame)
        return marker.kind() == ZTRulerMarker::Kind::Time || marker.kind() == ZTRulerMarker::Kind::End;
    // Only markers listed here stand for key frames of the selected sprite.
    if (std::find(mKeyFramesMarkers.begin(), mKeyFramesMarkers.end(), &marker) == mKeyFramesMarkers.end())
        return false;
    // Begins the drag that the later callbacks continue. If none can begin at this frame, the
    // result is null and the marker stays put.
    mKeyFrameDrag = KeyFrameMarkerDrag::begin(int(std::trunc(marker.markerLocation())));
    return mKeyFrameDrag != nullptr;
}

void TimelineViews::finishKeyFrameDrag()
{
    // The drag is moved out before it is finished, so mKeyFrameDrag is already null if finish
    // leads back here, and no drag is finished twice.
    if (std::unique_ptr<KeyFrameMarkerDrag> drag = std::move(mKeyFrameDrag))
        drag->finish();
}

double TimelineViews::snappedTimeLocation(double location, Qt::KeyboardModifiers modifiers) const
{
    if (!modifiers.testFlag(ModifierKeys::kControl))
        return location;
    for (const ZTRulerMarker* marker : mKeyFramesMarkers) {
        const double key = marker->markerLocation();
        // Both bounds are exclusive: a key at 100 catches the whole frames 94 through 106, but not
        // 93 or 107. The first marker in range is taken.
        if (key - kKeyFrameSnapDistance < location && location < key + kKeyFrameSnapDistance)
            return key;
    }
    return location;
}

// The returned value is where the ruler puts the marker, so each kind applies its own limits here.
// The time marker moves playback during the drag, while the end marker's new time reaches the
// clock only in rulerViewDidMoveMarker.
double TimelineViews::rulerViewWillMoveMarkerToLocation(ZTSpritesRulerView&, ZTRulerMarker& marker,
                                                        double location, Qt::KeyboardModifiers modifiers)
{
    double frame = std::trunc(location);
    // Rounds toward zero: 47.8 is first cut to 47 and then becomes 40.
    if (modifiers.testFlag(ModifierKeys::kCommand))
        frame = std::trunc(frame / kCommandSnapFrames) * kCommandSnapFrames;
    if (marker.kind() == ZTRulerMarker::Kind::Time) {
        // Control's snap comes after Command's rounding and the clamp comes last. With both keys
        // held, 97 becomes 90 and then lands on a key at 96; a key frame past the end still gives
        // gEndTime.
        frame = std::clamp(snappedTimeLocation(frame, modifiers), 0.0, double(gEndTime));
        seekFromRuler(int(frame));
        return frame;
    }
    // The drag gets the location as it came, neither cut nor rounded, and decides for itself what
    // Command means. Without a drag the marker keeps its place.
    if (marker.kind() == ZTRulerMarker::Kind::KeyFrame)
        return mKeyFrameDrag ? mKeyFrameDrag->moveTo(location, modifiers.testFlag(ModifierKeys::kCommand))
                             : marker.markerLocation();
    // The limit is the longest movie allowed and not gEndTime, which is the very value this drag
    // is about to change.
    frame = std::clamp(frame, 0.0, double(PlaybackClock::kMaxEndTime));
    // The bars widen ahead of an end marker dragged past them.
    ZTSpritesView* bars = mWindow.spritesView();
    // Once the marker reaches the right edge, room for 1000 more frames is added at one stroke, up
    // to the greatest width, so the view is not resized on every mouse move.
    if (bars->xOfFrame(frame) >= bars->width())
        bars->resize(int(std::min(bars->xOfFrame(frame + 1000.0), ZTSpritesView::kMaxWidth)), bars->height());
    return frame;
}

void TimelineViews::rulerViewDidMoveMarker(ZTSpritesRulerView&, ZTRulerMarker& marker)
{
    // The time marker needs nothing more, as playback has followed it all along.
    if (marker.kind() == ZTRulerMarker::Kind::End)
        mClock.SetEndTime(marker.markerLocation());
    else if (marker.kind() == ZTRulerMarker::Kind::KeyFrame)
        finishKeyFrameDrag();
}

// A key frame dragged off the ruler goes only while Command is held.
bool TimelineViews::rulerViewShouldRemoveMarker(ZTSpritesRulerView&, ZTRulerMarker& marker,
                                                Qt::KeyboardModifiers modifiers)
{
    // Without a drag in progress the removal is refused, since rulerViewDidRemoveMarker needs it
    // to take the key frame away.
    return marker.kind() == ZTRulerMarker::Kind::KeyFrame && mKeyFrameDrag && !gIsExporting &&
           !modalWindowUp() && modifiers.testFlag(ModifierKeys::kCommand);
}

void TimelineViews::rulerViewDidRemoveMarker(ZTSpritesRulerView&, ZTRulerMarker& marker)
{
    // The pointer is forgotten first. The drag then ends with remove instead of finish, and as it
    // has been moved out, the mouse release that follows finds nothing left to finish.
    std::erase(mKeyFramesMarkers, &marker);
    if (std::unique_ptr<KeyFrameMarkerDrag> drag = std::move(mKeyFrameDrag))
        drag->remove();
}

// ---- Notices passed on ----

void TimelineViews::ActiveParameterOutlets_UpdateToCurrentTime()
{
    // This one override answers both base interfaces that declare the call and hands it to the
    // tree views installed earlier; the timeline itself adds nothing.
    ForwardingTreeViews::ActiveParameterOutlets_UpdateToCurrentTime();
}
