#include "Timeline/ZTSpriteOutlineView.h"

#include "Animation/SpriteLinkData.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimationGlobals.h"
#include "Platform/System/ModifierKeys.h"
#include "Timeline/SpriteFileDrag.h"
#include "Timeline/SpriteOutlineDelegate.h"
#include "Timeline/SpriteOutlineModel.h"
#include "Timeline/TimelineColors.h"

#include <QDrag>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>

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
    setFrameShape(QFrame::NoFrame);
    setAllColumnsShowFocus(true);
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
    setDragDropMode(QAbstractItemView::DragOnly);
}

ZTSpriteOutlineView::~ZTSpriteOutlineView() = default;

// Linux has no promised files: the sprite file is written when the drag starts and offered as a file URL.
void ZTSpriteOutlineView::startDrag(Qt::DropActions)
{
    const ZTTreeNode* node = mModel.nodeOf(currentIndex());
    if (gIsExporting || !node || !node->sprite() || node->sprite() != gSpritesSelectedSprite)
        return;
    mDragFolder = std::make_unique<QTemporaryDir>();
    if (!mDragFolder->isValid())
        return;
    const bool includeTextures = QGuiApplication::queryKeyboardModifiers().testFlag(ModifierKeys::kOption);
    const QString path =
        SpriteFileDrag::WriteSpriteFile(*node->sprite(), node->name(), mDragFolder->path(), includeTextures);
    if (path.isEmpty())
        return;
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    // The inspector's link fields take the sprite itself.
    data->setData(SpriteLinkData::mimeType(), SpriteLinkData::encode(*node->sprite()));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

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

void ZTSpriteOutlineView::keyPressEvent(QKeyEvent* event)
{
    if (gIsExporting)
        return;
    if (state() != QAbstractItemView::EditingState && mActions.timelineKey && mActions.timelineKey(*event))
        return;
    QTreeView::keyPressEvent(event);
}

// Return ends the rename on the same row, which stays selected, with the focus back here.
void ZTSpriteOutlineView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const QModelIndex current = currentIndex();
    const bool keepRow =
        hint == QAbstractItemDelegate::SubmitModelCache || hint == QAbstractItemDelegate::NoHint;
    QTreeView::closeEditor(editor, keepRow ? QAbstractItemDelegate::NoHint : hint);
    if (keepRow && current.isValid()) {
        setCurrentIndex(current);
        setFocus(Qt::OtherFocusReason);
    }
}
