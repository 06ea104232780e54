/*
 * Presents the sprite tree to Qt's views without copying it: each index holds a pointer to its
 * node, and data() reads that node when asked. Changes of structure arrive in pairs of observer
 * calls, one before the tree changes and one after, which become Qt's begin and end calls and must
 * stay matched. Between them mChangingStructure is set. The row cache mRows is shared by the
 * lookups and is emptied on both sides of a change.
 */
#include "Timeline/SpriteOutlineModel.h"

#include "Animation/SpriteItemCommands.h"
#include "Animation/SpriteKindIcons.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Platform/Text/VisibleText.h"
#include "Timeline/TimelineImages.h"

#include <QColor>
#include <QPixmap>

SpriteOutlineModel::SpriteOutlineModel(ZTSprites& tree, QObject* parent)
    : QAbstractItemModel(parent), mTree(tree)
{
    SpriteTreeObserver::install(this);
}

SpriteOutlineModel::~SpriteOutlineModel()
{
    // Uninstalls only itself, so another observer installed since then stays in place.
    if (&SpriteTreeObserver::current() == this)
        SpriteTreeObserver::install(nullptr);
}

ZTTreeNode* SpriteOutlineModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<ZTTreeNode*>(index.internalPointer()) : nullptr;
}

ZTTreeNode* SpriteOutlineModel::parentNodeOf(const QModelIndex& parent) const
{
    // An invalid index stands for the root, which has no row of its own.
    return parent.isValid() ? nodeOf(parent) : mTree.rootNode();
}

QModelIndex SpriteOutlineModel::indexOf(const ZTTreeNode* node, int column) const
{
    // The root has no parent and so gets the invalid index that Qt reads as the top level; this
    // check also guarantees rowOfChild() a parent to search.
    if (!node || !node->parent())
        return {};
    const int row = rowOfChild(*node);
    return row < 0 ? QModelIndex() : createIndex(row, column, const_cast<ZTTreeNode*>(node));
}

int SpriteOutlineModel::rowOfChild(const ZTTreeNode& node) const
{
    if (const auto found = mRows.find(&node); found != mRows.end())
        return found->second;
    const ZTTreeNode* parent = node.parent();
    // A miss records all the siblings in one pass, so asking for the parent index of each of 1000
    // siblings costs one walk and not 1000.
    for (int i = 0; i < parent->numberOfChildren(); ++i)
        mRows[parent->childAtIndex(i)] = i;
    const auto found = mRows.find(&node);
    return found == mRows.end() ? -1 : found->second;
}

void SpriteOutlineModel::structureChanges()
{
    // Set before the begin call that follows, because views may react to its signals at once.
    mChangingStructure = true;
    mRows.clear();
}

QModelIndex SpriteOutlineModel::index(int row, int column, const QModelIndex& parent) const
{
    // Children hang under column 0 only, as in rowCount(); the two must agree.
    if (column < 0 || column >= kColumnCount || (parent.isValid() && parent.column() != 0))
        return {};
    const ZTTreeNode* parentNode = parentNodeOf(parent);
    ZTTreeNode* child = parentNode ? parentNode->childAtIndex(row) : nullptr;
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex SpriteOutlineModel::parent(const QModelIndex& child) const
{
    const ZTTreeNode* node = nodeOf(child);
    return node ? indexOf(node->parent()) : QModelIndex();
}

int SpriteOutlineModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const ZTTreeNode* node = parentNodeOf(parent);
    return node ? node->numberOfChildren() : 0;
}

int SpriteOutlineModel::columnCount(const QModelIndex&) const
{
    return kColumnCount;
}

bool SpriteOutlineModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant SpriteOutlineModel::data(const QModelIndex& index, int role) const
{
    const ZTTreeNode* node = nodeOf(index);
    if (!node)
        return {};
    switch (index.column()) {
    case kColumnOnOff:
        if (role == Qt::CheckStateRole)
            return node->onOff() ? Qt::Checked : Qt::Unchecked;
        break;
    case kColumnLocked:
        if (role == Qt::DecorationRole)
            return TimelineImages::named(node->locked() ? "icnLock_1" : "icnLock_0");
        break;
    case kColumnName:
        // The name is shown with its control characters escaped but edited as it is, so that renaming
        // a sprite never turns its escapes into characters of its name.
        if (role == Qt::DisplayRole)
            return VisibleText::name(node->name());
        if (role == Qt::EditRole)
            return node->name();
        if (role == Qt::DecorationRole)
            return TimelineImages::named(SpriteKindIcons::IconForSpriteKind(node->kind()));
        // Black needs both the node's own switch and an enabled check box, so a sprite that is on
        // inside a folder that is off is grey too.
        if (role == Qt::ForegroundRole)
            return QColor(node->onOff() && node->checkBoxEnabled() ? Qt::black : Qt::gray);
        break;
    default:
        break;
    }
    return {};
}

bool SpriteOutlineModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The check box and lock columns can't be changed through the model.
    if (role != Qt::EditRole || index.column() != kColumnName)
        return false;
    return SpriteItemCommands::SetSpriteName(nodeOf(index), value.toString());
}

Qt::ItemFlags SpriteOutlineModel::flags(const QModelIndex& index) const
{
    const ZTTreeNode* node = nodeOf(index);
    if (!node)
        return Qt::NoItemFlags;
    // Rows are dragged (the outline moves, links and exports them) and dropped on.
    Qt::ItemFlags flags =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (index.column() == kColumnName)
        flags |= Qt::ItemIsEditable;
    return flags;
}

void SpriteOutlineModel::refreshAll()
{
    if (const ZTTreeNode* root = mTree.rootNode())
        refreshChildren(*root);
}

void SpriteOutlineModel::refreshChildren(const ZTTreeNode& parent)
{
    const int count = parent.numberOfChildren();
    // With no children the last row would be -1, which makes no valid index.
    if (count == 0)
        return;
    const QModelIndex parentIndex = indexOf(&parent);
    // One signal can cover only rows under the same parent, so each level of the tree sends its
    // own.
    Q_EMIT dataChanged(index(0, 0, parentIndex), index(count - 1, kColumnCount - 1, parentIndex));
    for (int i = 0; i < count; ++i) {
        const ZTTreeNode* child = parent.childAtIndex(i);
        if (child->numberOfChildren() > 0)
            refreshChildren(*child);
    }
}

void SpriteOutlineModel::childrenWillBeInserted(const ZTTreeNode& parent, int first, int last)
{
    structureChanges();
    // The parent's index is worked out while the tree still has its old rows, and doing so may
    // fill mRows again.
    beginInsertRows(indexOf(&parent), first, last);
}

void SpriteOutlineModel::childrenInserted(const ZTTreeNode&)
{
    // Emptied before endInsertRows(), whose signal makes views ask for rows immediately. After an
    // insertion at 0, the child cached at row 0 is really at row 1.
    mRows.clear();
    endInsertRows();
    mChangingStructure = false;
}

void SpriteOutlineModel::childWillBeRemoved(const ZTTreeNode& parent, int index)
{
    structureChanges();
    beginRemoveRows(indexOf(&parent), index, index);
}

void SpriteOutlineModel::childRemoved(const ZTTreeNode&)
{
    // Rows after the removed child have moved up by one, so the cache must go before the views are
    // told.
    mRows.clear();
    endRemoveRows();
    mChangingStructure = false;
}

void SpriteOutlineModel::treeWillBeReplaced()
{
    structureChanges();
    beginResetModel();
}

void SpriteOutlineModel::treeReplaced()
{
    mRows.clear();
    endResetModel();
    // Cleared last, so that selection changes caused by the reset still count as part of the
    // change.
    mChangingStructure = false;
}
