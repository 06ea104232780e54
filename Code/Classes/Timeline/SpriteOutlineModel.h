#pragma once

#include "Animation/SpriteTreeObserver.h"

#include <QAbstractItemModel>

#include <unordered_map>

class ZTSprites;
class ZTTreeNode;

// The document's sprite tree as an item model for the outline: one row per node, the node's children under
// it; columns for the on/off check box, the lock and the name with the kind's icon. An index carries its
// node, and the model hears of every insertion and removal before it happens (SpriteTreeObserver), so no
// index outlives its node. Renaming goes through the undoable rename.
class SpriteOutlineModel : public QAbstractItemModel, public SpriteTreeObserver
{
    Q_OBJECT

public:
    enum Column
    {
        kColumnOnOff = 0,
        kColumnLocked = 1,
        kColumnName = 2,
        kColumnCount = 3
    };

    explicit SpriteOutlineModel(ZTSprites& tree, QObject* parent = nullptr);
    ~SpriteOutlineModel() override;

    ZTTreeNode* nodeOf(const QModelIndex& index) const;
    // The index of a node of the tree (column 0), invalid for the root or no node.
    QModelIndex indexOf(const ZTTreeNode* node, int column = kColumnOnOff) const;
    // The rows show their nodes' names and flags afresh.
    void refreshAll();

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // SpriteTreeObserver
    void childrenWillBeInserted(const ZTTreeNode& parent, int first, int last) override;
    void childrenInserted(const ZTTreeNode& parent) override;
    void childWillBeRemoved(const ZTTreeNode& parent, int index) override;
    void childRemoved(const ZTTreeNode& parent) override;
    void treeWillBeReplaced() override;
    void treeReplaced() override;

    // Whether rows are being inserted or removed now (the selection the view reports meanwhile is not the
    // user's).
    bool isChangingStructure() const { return mChangingStructure; }

private:
    ZTTreeNode* parentNodeOf(const QModelIndex& parent) const;
    // The node's position among its parent's children; the views ask for parents all the time, and a
    // folder may hold thousands of children.
    int rowOfChild(const ZTTreeNode& node) const;
    void structureChanges();
    void refreshChildren(const ZTTreeNode& parent);

    ZTSprites& mTree;
    bool mChangingStructure = false;
    // Positions of children, filled a parent at a time and emptied at every change of the tree.
    mutable std::unordered_map<const ZTTreeNode*, int> mRows;
};
