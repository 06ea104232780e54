/*
 * Paints the sprite bars straight from the tree and turns mouse, keys and dropped files into
 * selection, bar drags and imports. relayout reads the rows and sizes the view; painting and hit
 * tests then work from mRows and the zoom factor. A left press on a bar fills mPress and the first
 * move after it makes mDrag. stepDrag feeds that drag from mouse moves, modifier changes and the
 * autoscroll timer, and endPress takes press and drag down together. Horizontal positions handed
 * to the drag are frames, vertical ones are points.
 */
#include "Timeline/ZTSpritesView.h"

#include "Animation/PlaybackClockGlobals.h"
#include "Animation/SpriteBarDrag.h"
#include "Animation/SpriteLinkData.h"
#include "Animation/TimelineZoom.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Platform/System/ModifierKeys.h"
#include "Timeline/SongBarDrop.h"
#include "Timeline/SpriteBarPainter.h"
#include "Timeline/SpriteBarToolTip.h"
#include "Timeline/TimelineColors.h"
#include "Timeline/TimelineImages.h"
#include "Timeline/ZTSpritesDarkView.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <utility>

// Written by modifiersChanged and read by zoneAt and showZoneAt, so zones follow the last reported
// state, not the keyboard itself.
extern bool gOptionKeyDown;

namespace {

// Frames of room after the end frame.
constexpr int kRoomAfterEnd = 50;
constexpr unsigned char kNoKey = 0xFF;

// The clamp comes first because converting a double outside the range of int is undefined.
// Fractions go toward zero: 65.9 gives 65 and -0.5 gives 0.
int truncatedInt(double value)
{
    return int(std::trunc(std::clamp(value, -1.0e9, 1.0e9)));
}

bool canTakeDrops()
{
    return !gIsExporting && !QApplication::activeModalWidget();
}

// Data that carries rows is turned down even if it has URLs as well.
bool offersFiles(const QMimeData& data)
{
    return data.hasUrls() && !SpriteLinkData::carriesRows(data);
}

} // namespace

ZTSpritesView::ZTSpritesView(ZTSprites& tree, Actions actions, QWidget* parent)
    : QWidget(parent), mTree(tree), mActions(std::move(actions)), mDarkView(new ZTSpritesDarkView(this)),
      mToolTip(new SpriteBarToolTip(this)), mSnapLines(this)
{
    // Qt no longer clears the background, so paintRows has to fill the whole dirty rectangle
    // before anything else is drawn.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only while a button is held, and the hover cursor and
    // tip would not follow the pointer.
    setMouseTracking(true);
    setAcceptDrops(true);
    connect(&mAutoscroll, &QTimer::timeout, this, [this] { autoscrollStep(); });
}

// Defined here because the header only declares SpriteBarDrag, and the unique_ptr needs the
// complete type to delete it.
ZTSpritesView::~ZTSpritesView() = default;

// A zero, negative, infinite or NaN factor counts as 1.0, which keeps the division in xOfFrame
// valid.
double ZTSpritesView::framesPerPoint() const
{
    return gZoomSpriteViewFactor > 0.0 && std::isfinite(gZoomSpriteViewFactor) ? gZoomSpriteViewFactor : 1.0;
}

// A linear search that compares pointers and never follows the node, so an unknown one simply
// gives -1.
int ZTSpritesView::rowOf(const ZTTreeNode* node) const
{
    const auto found = std::find(mRows.begin(), mRows.end(), node);
    return found == mRows.end() ? -1 : int(found - mRows.begin());
}

QRectF ZTSpritesView::barRect(const ZTSprite& sprite) const
{
    const int row = rowOf(sprite.mItem());
    return row < 0 ? QRectF() : SpriteBarPainter(framesPerPoint()).barRect(sprite, row);
}

// In frames, which may be more than an int holds: the end frame may be the largest one.
double ZTSpritesView::neededWidthInFrames(int visibleWidth) const
{
    // The widest of three needs wins. With an end frame of 60, a sprite starting at 100 for 30
    // frames, and 400 visible points at 0.5 frames per point, they are 110, 131 and 200, so 200 is
    // returned.
    double needed = double(gEndTime) + kRoomAfterEnd;
    for (const ZTTreeNode* node : mTree.ChildrenOfRootNode()) {
        if (const ZTSprite* sprite = node->sprite())
            needed = std::max(needed, std::trunc(double(sprite->start()) + sprite->duration() + 1.0));
    }
    return std::max(needed, std::trunc(visibleWidth * framesPerPoint()));
}

void ZTSpritesView::relayout(int visibleWidth)
{
    // mRows holds plain pointers and is filled only here, so relayout must run after the tree's
    // rows change and before painting or the mouse uses them again.
    mRows = mTree.outlineRows();
    // Capped while still a double, since a huge end frame at a fine zoom exceeds an int:
    // 2,000,000,000 frames at 0.1 frames per point would be 20,000,000,000 points.
    const int width = int(std::min(neededWidthInFrames(visibleWidth) / framesPerPoint(), kMaxWidth));
    resize(std::max(width, 1), int(mRows.size()) * kRowHeight);
    // The same cap as for the width; an end frame beyond it leaves the dark view with zero width.
    const int darkStart = int(std::min(xOfFrame(gEndTime), double(width)));
    mDarkView->setGeometry(darkStart, 0, std::max(0, width - darkStart), std::max(0, height() - 2));
    mDarkView->raise();
    update();
}

// ---- Painting ----

void ZTSpritesView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    paintRows(painter, event->rect());
    paintBars(painter, event->rect());
}

void ZTSpritesView::paintRows(QPainter& painter, const QRect& dirty) const
{
    painter.fillRect(dirty, TimelineColors::white70());
    const int selectedRow = rowOf(mTree.selection().currentNode());
    if (selectedRow >= 0) {
        const QRect row(0, selectedRow * kRowHeight, width(), kRowHeight);
        painter.fillRect(row, TimelineColors::white87());
        if (mDropHighlight) {
            painter.setPen(QColor(255, 140, 0));
            // With a one-pixel pen drawRect reaches one pixel past the rectangle's right and
            // bottom, so both are pulled in to keep the frame within the row.
            painter.drawRect(row.adjusted(0, 0, -1, -1));
        }
    }
    const int first = std::max(0, dirty.top() / kRowHeight);
    // Goes one row too far on purpose: a separator's grey line lies on the last pixel of the row
    // above it, so the boundary below the dirty area must be drawn too. A dirty area from 45 to 70
    // draws the boundaries at 40, 60, 80 and 100, if the view is that high.
    const int last = dirty.bottom() / kRowHeight + 1;
    // A grey and a light line between rows.
    for (int y = first * kRowHeight; y <= std::min(height(), (last + 1) * kRowHeight); y += kRowHeight) {
        painter.setPen(TimelineColors::gray());
        painter.drawLine(dirty.left(), y - 1, dirty.right(), y - 1);
        painter.setPen(TimelineColors::white82());
        painter.drawLine(dirty.left(), y, dirty.right(), y);
    }
}

void ZTSpritesView::paintBars(QPainter& painter, const QRect& dirty) const
{
    const SpriteBarPainter bars(framesPerPoint());
    const int first = std::max(0, dirty.top() / kRowHeight);
    // With no rows this is -1 and the loop does not run.
    const int last = std::min(int(mRows.size()) - 1, dirty.bottom() / kRowHeight);
    const SpriteSelection& selection = mTree.selection();
    for (int row = first; row <= last; ++row) {
        const ZTTreeNode* node = mRows[size_t(row)];
        const ZTSprite* sprite = node->sprite();
        if (!sprite || !bars.barRect(*sprite, row).intersects(dirty))
            continue;
        bars.paint(painter, *sprite, row, sprite->isSelected() || selection.isSelected(node));
        if (sprite == mSongDropBar)
            bars.paintDropHighlight(painter, *sprite, row);
    }
    // Drawn after the bars so that the inserted or deleted stretch lies on top of them.
    if (mDrag && mDrag->mode() == SpriteBarDrag::Mode::InsertFrames) {
        const ZTSprite& leader = mDrag->leader();
        if (const int row = rowOf(leader.mItem()); row >= 0) {
            const int from = mDrag->insertionPoint();
            bars.paintInsertion(painter, leader, row, from, mDrag->insertedFrames());
        }
    }
}

// ---- Zones and tips ----

ZTSprite* ZTSpritesView::spriteOfRowAt(QPointF point) const
{
    // Tested before the conversion, because a negative double has no valid size_t value. Below the
    // last row, and on a row whose node has no sprite, the answer is null as well.
    if (point.y() < 0.0)
        return nullptr;
    const size_t row = size_t(point.y()) / kRowHeight;
    return row < mRows.size() ? mRows[row]->sprite() : nullptr;
}

ZTSpritesView::Zone ZTSpritesView::zoneAt(QPointF point) const
{
    const ZTSprite* sprite = spriteOfRowAt(point);
    if (!sprite)
        return Zone::None;
    const QRectF bar = barRect(*sprite);
    if (!bar.contains(point))
        return Zone::None;
    // The left edge is tested first and wins where the zones overlap. On a bar from 100 to 112, x
    // = 105 is the left edge and x = 110 the right one.
    if (point.x() < bar.left() + kEdgeZoneWidth)
        return Zone::LeftEdge;
    if (point.x() >= bar.right() - kEdgeZoneWidth)
        return Zone::RightEdge;
    // None in the middle of a bar only means there is no special cursor; a press there still
    // starts a drag.
    return gOptionKeyDown ? Zone::Inside : Zone::None;
}

void ZTSpritesView::showZoneAt(QPointF point)
{
    // While a bar is pressed, the cursor and the tip belong to the press and its drag.
    if (mPress)
        return;
    switch (zoneAt(point)) {
    case Zone::LeftEdge:
    case Zone::RightEdge:
        setCursor(gOptionKeyDown ? TimelineImages::resizeNoResampleCursor()
                                 : TimelineImages::resizeResampleCursor());
        mToolTip->hide();
        return;
    case Zone::Inside:
        setCursor(TimelineImages::insideCursor());
        // The sprite cannot be null here, since zoneAt answers Inside only for a point within a
        // bar.
        mToolTip->showInsertion(*spriteOfRowAt(point), truncatedInt(frameAtX(point.x())), 0,
                                mapToGlobal(point.toPoint()));
        return;
    case Zone::None:
        unsetCursor();
        mToolTip->hide();
        return;
    }
}

void ZTSpritesView::hideTips()
{
    mToolTip->hide();
    mSnapLines.hide();
}

void ZTSpritesView::modifiersChanged(Qt::KeyboardModifiers modifiers)
{
    if (gIsExporting)
        return;
    gOptionKeyDown = modifiers.testFlag(ModifierKeys::kOption);
    // A running drag takes only Command from here, and steps at once from the stored pointer
    // position. Its Option state was fixed in beginDrag.
    if (mDrag) {
        mDragCommand = modifiers.testFlag(ModifierKeys::kCommand);
        stepDrag();
        return;
    }
    if (mHover)
        showZoneAt(*mHover);
    update();
}

void ZTSpritesView::leaveEvent(QEvent* event)
{
    mHover.reset();
    // With the button held, moves keep coming from outside the view, so a press keeps its tip and
    // snap lines.
    if (!mPress) {
        unsetCursor();
        hideTips();
    }
    QWidget::leaveEvent(event);
}

// ---- Mouse ----

void ZTSpritesView::mousePressEvent(QMouseEvent* event)
{
    if (gIsExporting || event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QPointF point = event->position();
    const int row = int(point.y()) / kRowHeight;
    // The sign of y is tested by itself because truncation would put a point at -5 into row 0.
    if (point.y() < 0 || row >= int(mRows.size())) {
        if (mActions.clearSelection)
            mActions.clearSelection();
        return;
    }
    ZTTreeNode* node = mRows[size_t(row)];
    ZTSprite* sprite = node->sprite();
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    // The row is selected when the press misses its bar or the sprite is not yet in the multiple
    // selection. A press on one of several selected bars therefore leaves the group together for
    // the drag. A row without a sprite selects nothing.
    if (sprite && mActions.selectRow &&
        (!barRect(*sprite).contains(point) ||
         std::find(gMultiSelectedSprites.begin(), gMultiSelectedSprites.end(), sprite) ==
             gMultiSelectedSprites.end()))
        mActions.selectRow(node, shift);
    if (sprite && barRect(*sprite).contains(point)) {
        const bool insertCursor = zoneAt(point) == Zone::Inside;
        // The x is stored in frames and the y in points: a press at x = 130 with 0.5 frames per
        // point stores 65.
        mPress = Press{sprite, truncatedInt(frameAtX(point.x())), truncatedInt(point.y()), insertCursor};
        const QPoint global = event->globalPosition().toPoint();
        if (insertCursor)
            mToolTip->showInsertion(*sprite, mPress->clickX, 0, global);
        else
            mToolTip->showTiming(*sprite, global);
    }
    update();
}

// Qt sends the second press of a double click here instead of to mousePressEvent, so mPress stays
// empty and moving on with the button held drags nothing.
void ZTSpritesView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (gIsExporting || event->button() != Qt::LeftButton)
        return;
    ZTSprite* sprite = spriteOfRowAt(event->position());
    if (sprite && barRect(*sprite).contains(event->position()) && mActions.openSprite)
        mActions.openSprite(*sprite);
}

void ZTSpritesView::mouseMoveEvent(QMouseEvent* event)
{
    if (!event->buttons().testFlag(Qt::LeftButton)) {
        mHover = event->position();
        showZoneAt(*mHover);
        return;
    }
    // mPress is empty after a press beside a bar, after a refused drag and after abandonPress;
    // moves are then ignored until a new press.
    if (!mPress || gIsExporting)
        return;
    // Kept in global coordinates because autoscrolling moves the view under a pointer that stands
    // still.
    mDragPointer = event->globalPosition().toPoint();
    mDragCommand = event->modifiers().testFlag(ModifierKeys::kCommand);
    if (!mDrag)
        beginDrag(event->modifiers());
    stepDrag();
}

void ZTSpritesView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    endDrag();
    mHover = event->position();
    // Reads the keys anew, since Option may have changed during the drag, and refreshes the cursor
    // and tip for the spot of the release.
    modifiersChanged(QGuiApplication::queryKeyboardModifiers());
}

void ZTSpritesView::beginDrag(Qt::KeyboardModifiers modifiers)
{
    SpriteBarDrag::Start start;
    start.clickX = mPress->clickX;
    start.clickY = mPress->clickY;
    start.framesPerPoint = framesPerPoint();
    // The insert cursor is the one shown at the press, while the modifiers are those of the first
    // move.
    start.insertCursor = mPress->insertCursor;
    start.option = modifiers.testFlag(ModifierKeys::kOption);
    start.control = modifiers.testFlag(ModifierKeys::kControl);
    start.shift = modifiers.testFlag(Qt::ShiftModifier);
    mDrag = std::make_unique<SpriteBarDrag>(mTree, *mPress->sprite, start);
    if (mDrag->isActive())
        return;
    // A locked bar stays where it is.
    mDrag.reset();
    mPress.reset();
    hideTips();
}

void ZTSpritesView::stepDrag()
{
    // beginDrag may just have dropped the drag of a locked bar.
    if (!mDrag)
        return;
    const QPointF point = mapFromGlobal(QPointF(mDragPointer));
    mDrag->dragTo(truncatedInt(frameAtX(point.x())), truncatedInt(point.y()), mDragCommand);
    showDragTip();
    update();
    const QWidget* visibleArea = parentWidget();
    if (!visibleArea)
        return;
    const QRect visible(visibleArea->mapToGlobal(QPoint(0, 0)), visibleArea->size());
    if (!visible.contains(mDragPointer)) {
        // Started only when idle: restarting it at each move outside the visible part would keep
        // putting off the next step.
        if (!mAutoscroll.isActive())
            mAutoscroll.start(kAutoscrollDelayMs);
    } else {
        mAutoscroll.stop();
    }
}

void ZTSpritesView::showDragTip()
{
    const ZTSprite& leader = mDrag->leader();
    const QPoint anchor = mapToGlobal(QPoint(int(xOfFrame(mDrag->toolTipX())), int(barRect(leader).top())));
    if (mDrag->mode() == SpriteBarDrag::Mode::InsertFrames)
        mToolTip->showInsertion(leader, mDrag->insertionPoint(), mDrag->insertedFrames(), anchor);
    else
        mToolTip->showTiming(leader, anchor);
    showSnapLines();
}

// A line stands at each end the drag moves while that end is in sight (up to one frame before the right
// border); an insert drag moves no end.
void ZTSpritesView::showSnapLines()
{
    const QWidget* visibleArea = parentWidget();
    const SpriteBarDrag::Mode mode = mDrag->mode();
    if (!visibleArea || mode == SpriteBarDrag::Mode::InsertFrames) {
        mSnapLines.hide();
        return;
    }
    const QRectF bar = barRect(mDrag->leader());
    const QRect visible(mapFrom(visibleArea, QPoint(0, 0)), visibleArea->size());
    // One frame's width short of the right border: 400 visible points at 2 points per frame,
    // scrolled to 0, show a line up to x = 398.
    const double lastVisible = visible.left() + visible.width() - xOfFrame(1.0);
    const auto shownEnd = [&](double x, bool moving) -> std::optional<int> {
        if (!moving || x < visible.left() || x > lastVisible)
            return std::nullopt;
        return mapToGlobal(QPoint(int(std::floor(x)), 0)).x();
    };
    const QWidget* span = mSnapLineArea ? mSnapLineArea : visibleArea;
    const int top = span->mapToGlobal(QPoint(0, 0)).y();
    const int bottom = visibleArea->mapToGlobal(QPoint(0, visibleArea->height())).y();
    // Resizing one end passes nothing for the other, so one line shows; moving the whole bar can
    // show both.
    mSnapLines.follow(shownEnd(bar.left(), mode != SpriteBarDrag::Mode::RightEdge),
                      shownEnd(bar.right(), mode != SpriteBarDrag::Mode::LeftEdge), top, bottom - top);
}

// The visible part scrolls toward the pointer by as far as the pointer is outside it.
void ZTSpritesView::autoscrollStep()
{
    // The timer was started with the longer delay; from the first step on it runs at the shorter
    // period.
    mAutoscroll.setInterval(kAutoscrollPeriodMs);
    const QWidget* visibleArea = parentWidget();
    auto* scrollArea =
        visibleArea ? qobject_cast<QAbstractScrollArea*>(visibleArea->parentWidget()) : nullptr;
    if (!mDrag || !scrollArea) {
        mAutoscroll.stop();
        return;
    }
    const QRect visible(visibleArea->mapToGlobal(QPoint(0, 0)), visibleArea->size());
    // With the visible part spanning 200 to 599, a pointer at 611 scrolls by 12 and one at 195 by
    // -5. Farther out means faster, and the scroll bars limit the value to their range.
    const int dx = mDragPointer.x() < visible.left()    ? mDragPointer.x() - visible.left()
                   : mDragPointer.x() > visible.right() ? mDragPointer.x() - visible.right()
                                                        : 0;
    const int dy = mDragPointer.y() < visible.top()      ? mDragPointer.y() - visible.top()
                   : mDragPointer.y() > visible.bottom() ? mDragPointer.y() - visible.bottom()
                                                         : 0;
    scrollArea->horizontalScrollBar()->setValue(scrollArea->horizontalScrollBar()->value() + dx);
    scrollArea->verticalScrollBar()->setValue(scrollArea->verticalScrollBar()->value() + dy);
    // The same pointer now lies over other frames, so the drag must step again; this also stops
    // the timer once the pointer is back inside.
    stepDrag();
}

std::unique_ptr<SpriteBarDrag> ZTSpritesView::endPress()
{
    mAutoscroll.stop();
    mAutoscroll.setInterval(kAutoscrollDelayMs);
    mPress.reset();
    hideTips();
    // Moving out empties mDrag before the caller finishes or abandons the drag, so code reached
    // from there finds no drag in progress.
    return std::move(mDrag);
}

void ZTSpritesView::endDrag()
{
    // After a plain click there is no drag, and only the press and its tip go away.
    if (std::unique_ptr<SpriteBarDrag> drag = endPress())
        drag->finish();
    update();
}

void ZTSpritesView::abandonPress()
{
    if (!mPress && !mDrag)
        return;
    if (std::unique_ptr<SpriteBarDrag> drag = endPress())
        drag->abandon();
    update();
}

// ---- Keys ----

void ZTSpritesView::keyPressEvent(QKeyEvent* event)
{
    if (gIsExporting)
        return;
    // Keys the timeline does not take go to QWidget, which ignores them so that Qt offers them to
    // the parent.
    if (!mActions.timelineKey || !mActions.timelineKey(*event))
        QWidget::keyPressEvent(event);
}

void ZTSpritesView::keyReleaseEvent(QKeyEvent* event)
{
    // Key repeat can send releases while the key is still down; these must not clear the pressed
    // key.
    if (!event->isAutoRepeat())
        gPressedKey = kNoKey;
    QWidget::keyReleaseEvent(event);
}

// ---- Dropped files ----

void ZTSpritesView::dragEnterEvent(QDragEnterEvent* event)
{
    // Taken whenever files come, so that every move is seen: each move says whether that spot takes them.
    if (canTakeDrops() && offersFiles(*event->mimeData()))
        event->acceptProposedAction();
}

// Over a bar only a song's takes the drop, and only a sound; elsewhere the files become new sprites.
void ZTSpritesView::dragMoveEvent(QDragMoveEvent* event)
{
    const ZTSprite* bar = barAt(event->position());
    // The last test runs only over a bar; beside the bars any offered file URL is enough to accept
    // the move.
    const bool takes = canTakeDrops() && offersFiles(*event->mimeData()) &&
                       (!bar || SongBarDrop::accepts(*bar, droppedPaths(*event->mimeData())));
    showDropTarget(takes && !bar, takes ? bar : nullptr);
    if (takes)
        event->acceptProposedAction();
    else
        event->ignore();
}

void ZTSpritesView::dragLeaveEvent(QDragLeaveEvent*)
{
    showDropTarget(false, nullptr);
}

void ZTSpritesView::dropEvent(QDropEvent* event)
{
    showDropTarget(false, nullptr);
    if (!canTakeDrops() || !offersFiles(*event->mimeData()))
        return;
    const QStringList paths = droppedPaths(*event->mimeData());
    // Happens when none of the URLs is a local file, for instance with links from a web page.
    if (paths.isEmpty())
        return;
    bool taken = false;
    if (ZTSprite* bar = barAt(event->position())) {
        taken = SongBarDrop::drop(*bar, paths);
    } else if (mActions.importFiles) {
        // Copy only means that the source allows no other action; copy together with move gives 0.
        const double mode = event->possibleActions() == Qt::CopyAction ? -1.0 : 0.0;
        taken = mActions.importFiles(paths, QPointF(mode, event->position().y()));
    }
    if (taken) {
        event->acceptProposedAction();
        setFocus(Qt::OtherFocusReason);
    }
}

ZTSprite* ZTSpritesView::barAt(QPointF point) const
{
    ZTSprite* sprite = spriteOfRowAt(point);
    return sprite && barRect(*sprite).contains(point) ? sprite : nullptr;
}

QStringList ZTSpritesView::droppedPaths(const QMimeData& data)
{
    QStringList paths;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

void ZTSpritesView::showDropTarget(bool row, const ZTSprite* bar)
{
    // Drag moves arrive in quick succession, so the view is repainted only when the target
    // changes.
    if (row == mDropHighlight && bar == mSongDropBar)
        return;
    mDropHighlight = row;
    mSongDropBar = bar;
    update();
}
