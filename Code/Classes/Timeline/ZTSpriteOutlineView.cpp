/*
 * Turns mouse, key, wheel and drag events on a tree of sprite rows into calls of the functions in
 * mActions, and leaves selection and renaming to QTreeView. A drag begins in startDrag, which
 * records the rows in mDraggedNodes and packs them with dragData. While it hovers, each move event
 * runs handleDrop as a trial, which finds the target with dropPositionAt, checks it and sets
 * mDropLine for paintEvent; the drop takes the same path with perform set. An empty function in
 * mActions switches its feature off, or for the wheel and keys falls back to Qt.
 */
#include "Timeline/ZTSpriteOutlineView.h"

#include "Animation/SpriteLinkData.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimationGlobals.h"
#include "Platform/System/ModifierKeys.h"
#include "Stage/StageDropTarget.h"
#include "Timeline/OVScroller.h"
#include "Timeline/SpriteArchive.h"
#include "Timeline/SpriteFileDrag.h"
#include "Timeline/SpriteOutlineDelegate.h"
#include "Timeline/SpriteOutlineModel.h"
#include "Timeline/TimelineColors.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace {

constexpr int kToggleColumnWidth = 20;

bool isToggleColumn(int column)
{
    return column == SpriteOutlineModel::kColumnOnOff || column == SpriteOutlineModel::kColumnLocked;
}

} // namespace

ZTSpriteOutlineView::ZTSpriteOutlineView(SpriteOutlineModel& model, Actions actions, QWidget* parent)
    : QTreeView(parent), mModel(model), mActions(std::move(actions))
{
    setModel(&model);
    setItemDelegate(new SpriteOutlineDelegate(this));
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setTreePosition(SpriteOutlineModel::kColumnName);
    setIndentation(14);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBar(new OVScroller(Qt::Horizontal, OVScroller::Use::ReservesSpace));
    setFrameShape(QFrame::NoFrame);
    setAllColumnsShowFocus(true);
    // A double click opens the name editor, so it must not expand or collapse the row as well.
    setExpandsOnDoubleClick(false);
    QPalette colors = palette();
    colors.setColor(QPalette::Base, TimelineColors::white70());
    // The selection is the program's, not the window's: it looks the same whether the window is active.
    colors.setColor(QPalette::Inactive, QPalette::Highlight,
                    colors.color(QPalette::Active, QPalette::Highlight));
    colors.setColor(QPalette::Inactive, QPalette::HighlightedText,
                    colors.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colors);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(SpriteOutlineModel::kColumnOnOff, QHeaderView::Fixed);
    header()->setSectionResizeMode(SpriteOutlineModel::kColumnLocked, QHeaderView::Fixed);
    header()->setSectionResizeMode(SpriteOutlineModel::kColumnName, QHeaderView::Stretch);
    header()->resizeSection(SpriteOutlineModel::kColumnOnOff, kToggleColumnWidth);
    header()->resizeSection(SpriteOutlineModel::kColumnLocked, kToggleColumnWidth);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

// Defined here, where QTemporaryDir is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
ZTSpriteOutlineView::~ZTSpriteOutlineView() = default;

// Linux has no promised files: the sprite file is written when the drag starts and offered as a file URL.
QMimeData* ZTSpriteOutlineView::dragData(const std::vector<ZTTreeNode*>& rows)
{
    auto* data = new QMimeData;
    // The format carries no bytes and only marks the drag as outline rows; handleDrop takes the
    // rows from mDraggedNodes.
    data->setData(SpriteArchive::kPasteboardType, QByteArray());
    // The outline's rows and the inspector's link fields take the first row's sprite itself.
    if (const ZTSprite* sprite = rows.front()->sprite())
        data->setData(SpriteLinkData::mimeType(), SpriteLinkData::encode(*sprite));
    // The file holds the selected sprite, which need not be the first dragged row. Without a
    // selected sprite, a usable folder or a written file, the drag still goes out, but with no
    // URL.
    const ZTTreeNode* selected = gSpritesSelectedSprite ? gSpritesSelectedSprite->mItem() : nullptr;
    if (!selected)
        return data;
    mDragFolder = std::make_unique<QTemporaryDir>();
    if (!mDragFolder->isValid())
        return data;
    const bool includeTextures = QGuiApplication::queryKeyboardModifiers().testFlag(ModifierKeys::kOption);
    const QString path = SpriteFileDrag::WriteSpriteFile(*selected->sprite(), selected->name(),
                                                         mDragFolder->path(), includeTextures);
    if (!path.isEmpty())
        data->setUrls({QUrl::fromLocalFile(path)});
    return data;
}

// Replaces Qt's own drag, which would ask the model for the data and remove the rows itself after
// a move.
void ZTSpriteOutlineView::startDrag(Qt::DropActions)
{
    if (gIsExporting)
        return;
    std::vector<ZTTreeNode*> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        if (ZTTreeNode* node = mModel.nodeOf(index))
            rows.push_back(node);
    }
    if (rows.empty())
        return;
    // exec runs its own event loop until the drag ends, and the move and drop events handled in it
    // read this list, so it is filled before and cleared after. The result of exec is not needed,
    // since moveRows has done any move by then.
    mDraggedNodes = rows;
    auto* drag = new QDrag(this);
    drag->setMimeData(dragData(rows));
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
    mDraggedNodes.clear();
}

// Splits a row into three bands. For a row 20 pixels high starting at 100 the margin is 5: 100 to
// 104 gives a drop before the row, 114 to 119 one after it, and 105 to 113 lands onto it. Indexes
// count the parent's children as they are now, with the dragged rows still among them.
ZTSpriteOutlineView::DropPosition ZTSpriteOutlineView::dropPositionAt(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    ZTTreeNode* node = mModel.nodeOf(index);
    ZTTreeNode* root = gRootNode;
    if (!node || !node->parent()) {
        // Below the last row: the end of the outline.
        return root ? DropPosition{root, root->numberOfChildren(), nullptr} : DropPosition{};
    }
    const QRect row = visualRect(index);
    const int margin = std::max(2, row.height() / 4);
    ZTTreeNode* parent = node->parent();
    if (point.y() < row.top() + margin)
        return {parent, parent->indexOfChild(node), nullptr};
    if (point.y() >= row.bottom() - margin) {
        // Under an open group the next visible row is its first child, so the lower edge means the
        // first place in the group, not the one after it.
        if (node->isGroup() && node->numberOfChildren() > 0 && isExpanded(index))
            return {node, 0, nullptr};
        return {parent, parent->indexOfChild(node) + 1, nullptr};
    }
    return {nullptr, -1, node};
}

// Refuses a target inside a dragged row's own subtree, since a node cannot become its own
// descendant. One such row refuses the whole move.
bool ZTSpriteOutlineView::isOwnMove(const DropPosition& position) const
{
    if (!position.parent || mDraggedNodes.empty())
        return false;
    return std::none_of(mDraggedNodes.begin(), mDraggedNodes.end(), [&position](const ZTTreeNode* dragged) {
        return position.parent->isDescendantOfNode(dragged);
    });
}

// Tries the payloads in order: own rows, surfaces, then local files. A drag of own rows can carry
// a file URL too, so its branch returns in either case; falling through would import the sprite as
// a file. Rows from another outline fail ownDrag and can still come in through their URL. With
// perform false nothing in the tree changes, and the answer tells whether a drop would be taken.
bool ZTSpriteOutlineView::handleDrop(const QMimeData& data, const QPoint& point, bool ownDrag, bool perform)
{
    const DropPosition position = dropPositionAt(point);
    if (position.onto) {
        showDropLine({});
        return false;
    }
    // Rows of this outline move; rows of any other drag never do.
    if (ownDrag && data.hasFormat(SpriteArchive::kPasteboardType)) {
        const bool movable = isOwnMove(position);
        showDropLine(movable ? position : DropPosition{});
        return movable && (!perform || (mActions.moveRows &&
                                        mActions.moveRows(mDraggedNodes, position.parent, position.index)));
    }
    if (data.hasFormat(StageDropTarget::kSurfacesFormat)) {
        const bool surfaces = position.parent && mActions.dropSurfaces;
        showDropLine(surfaces ? position : DropPosition{});
        return surfaces && (!perform || mActions.dropSurfaces(data.data(StageDropTarget::kSurfacesFormat),
                                                              position.parent, position.index));
    }
    QStringList paths;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile());
    }
    const bool files = !paths.isEmpty() && position.parent && mActions.dropFiles;
    showDropLine(files ? position : DropPosition{});
    return files && (!perform || mActions.dropFiles(paths, position.parent, position.index));
}

// Marks the gap before the child at the index, or below the last child when the index equals the
// count. With neither row visible, as in an empty outline, the line spans the top of the viewport.
// A position without a parent clears it.
void ZTSpriteOutlineView::showDropLine(const DropPosition& position)
{
    QRect line;
    if (position.parent) {
        const int count = position.parent->numberOfChildren();
        const ZTTreeNode* next =
            position.index < count ? position.parent->childAtIndex(position.index) : nullptr;
        const ZTTreeNode* previous =
            position.index > 0 ? position.parent->childAtIndex(position.index - 1) : nullptr;
        const QRect nextRect =
            next ? visualRect(mModel.indexOf(next, SpriteOutlineModel::kColumnName)) : QRect();
        const QRect previousRect =
            previous ? visualRect(mModel.indexOf(previous, SpriteOutlineModel::kColumnName)) : QRect();
        const int y = nextRect.isValid()       ? nextRect.top()
                      : previousRect.isValid() ? previousRect.bottom() + 1
                                               : 0;
        const int x = nextRect.isValid() ? nextRect.left() : previousRect.isValid() ? previousRect.left() : 0;
        line = QRect(x, y - 1, viewport()->width() - x, 2);
    }
    // Move events keep coming while the mouse stays in one gap, so repaint only on a change.
    if (line != mDropLine) {
        mDropLine = line;
        viewport()->update();
    }
}

void ZTSpriteOutlineView::dragEnterEvent(QDragEnterEvent* event)
{
    if (gIsExporting)
        return;
    // Qt sends move events only after an accepted enter; whether the data can be dropped is
    // decided there for each point.
    event->acceptProposedAction();
}

void ZTSpriteOutlineView::dragMoveEvent(QDragMoveEvent* event)
{
    const bool own = event->source() == this;
    if (!gIsExporting && event->mimeData() &&
        handleDrop(*event->mimeData(), event->position().toPoint(), own, false)) {
        // The source decides the action, not the proposal that came with the event: own rows move,
        // anything else is copied.
        event->setDropAction(own ? Qt::MoveAction : Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ZTSpriteOutlineView::dragLeaveEvent(QDragLeaveEvent* event)
{
    showDropLine({});
    QTreeView::dragLeaveEvent(event);
}

void ZTSpriteOutlineView::dropEvent(QDropEvent* event)
{
    const bool own = event->source() == this;
    const bool done = !gIsExporting && event->mimeData() &&
                      handleDrop(*event->mimeData(), event->position().toPoint(), own, true);
    // handleDrop has just set the line again for the drop point, so it is cleared only now.
    showDropLine({});
    if (done) {
        event->setDropAction(own ? Qt::MoveAction : Qt::CopyAction);
        event->accept();
        setFocus(Qt::OtherFocusReason);
    } else {
        event->ignore();
    }
}

void ZTSpriteOutlineView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    if (mDropLine.isEmpty())
        return;
    QPainter painter(viewport());
    painter.fillRect(mDropLine, palette().color(QPalette::Highlight));
}

// A press on a toggle column or below the rows returns before QTreeView sees it, so Qt leaves its
// selection as it was.
void ZTSpriteOutlineView::mousePressEvent(QMouseEvent* event)
{
    if (gIsExporting)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        if (event->button() == Qt::LeftButton && mActions.clearSelection)
            mActions.clearSelection();
        return;
    }
    if (event->button() == Qt::LeftButton && isToggleColumn(index.column())) {
        ZTTreeNode* node = mModel.nodeOf(index);
        if (index.column() == SpriteOutlineModel::kColumnOnOff && mActions.switchOnOff)
            mActions.switchOnOff(node);
        else if (index.column() == SpriteOutlineModel::kColumnLocked && mActions.toggleLock)
            mActions.toggleLock(node);
        return;
    }
    QTreeView::mousePressEvent(event);
}

void ZTSpriteOutlineView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (gIsExporting)
        return;
    // A double click on a check box is two switches, not a rename.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && isToggleColumn(index.column())) {
        mousePressEvent(event);
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void ZTSpriteOutlineView::wheelEvent(QWheelEvent* event)
{
    if (mActions.scrollWheel)
        mActions.scrollWheel(*event);
    else
        QTreeView::wheelEvent(event);
}

void ZTSpriteOutlineView::keyPressEvent(QKeyEvent* event)
{
    if (gIsExporting)
        return;
    // During a rename the timeline is not asked, so its shortcuts cannot take keys meant for the
    // name.
    if (state() != QAbstractItemView::EditingState && mActions.timelineKey && mActions.timelineKey(*event))
        return;
    QTreeView::keyPressEvent(event);
}

// Return ends the rename on the same row, which stays selected, with the focus back here.
void ZTSpriteOutlineView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const QModelIndex current = currentIndex();
    // Tab and Shift+Tab arrive with hints to edit the next or previous item, and Escape with the
    // one to revert; those go to Qt unchanged, and the row is not selected again here.
    const bool keepRow =
        hint == QAbstractItemDelegate::SubmitModelCache || hint == QAbstractItemDelegate::NoHint;
    QTreeView::closeEditor(editor, keepRow ? QAbstractItemDelegate::NoHint : hint);
    if (keepRow && current.isValid()) {
        setCurrentIndex(current);
        setFocus(Qt::OtherFocusReason);
    }
}
