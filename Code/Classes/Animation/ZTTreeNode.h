#pragma once

#include "Platform/PropertyList/BinaryPropertyListWriter.h"
#include "Platform/PropertyList/Value.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ZTSprite;

// One node of a document's sprite tree: it owns its sprite (none for the root) and its children, keeps the
// outline's flags (on/off, check box, lock, expanded) and reads and writes its ItemDict, recursively.
// A node with a children array is a group even when the array is empty; a leaf has none and takes none.
class ZTTreeNode
{
public:
    // Frame drawing pushes a matrix per level, and OpenGL's modelview stack holds only 32; deeper
    // "subItems" of outside data are left out.
    static constexpr int kMaxNestingLevels = 24;
    static constexpr int kNotFound = 0x7fffffff;

    // A node and its subtree built from an ItemDict; nullptr when a non-root dictionary has no sprite that
    // can be built. Items left out of the subtree, and values of its sprites that could not be read, are
    // described in `leftOut`, one line each, for the user.
    static std::unique_ptr<ZTTreeNode> TreeFromDictionary(const Dict& itemDict,
                                                          QStringList* leftOut = nullptr);
    // The same tree, letting go of each item's dictionary once its node is built: a document's dictionaries
    // and its sprites are never held whole at the same time. Items shared with another value stay with it.
    static std::unique_ptr<ZTTreeNode> TreeFromDictionary(Dict&& itemDict, QStringList* leftOut = nullptr);
    // Climbing the parents of each node, the fewest nodes whose subtrees hold all the given nodes.
    static std::vector<ZTTreeNode*> minimumNodeCoverFromNodesInArray(const std::vector<ZTTreeNode*>& nodes);

    ~ZTTreeNode();
    ZTTreeNode(const ZTTreeNode&) = delete;
    ZTTreeNode& operator=(const ZTTreeNode&) = delete;

    // The full ItemDict of the node and its subtree.
    Dict GetDict() const;
    // The archive of GetDict(), byte for byte, each child's dictionary made when its place comes and let go
    // once written.
    QByteArray ArchiveDict(QString* error = nullptr) const;
    // ArchiveDict() handed on to `spill` as it is made (Archive::archiveWithItemsSpilling); answers the
    // bytes before those handed on.
    std::optional<QByteArray> ArchiveDictSpilling(const BinaryPropertyListWriter::Spill& spill,
                                                  QString* error = nullptr) const;
    // Appends the names of the items below this one not already in `names`, parents before children;
    // `seen` holds the names in `names`, so that a document of thousands of sprites is not searched for each.
    void AddItemNamesBelow(QStringList& names, QSet<QString>& seen) const;
    Dict itemDict() const { return GetDict(); }
    // The node's own keys only (undo restores the flags from it).
    Dict GetItemDict() const;
    // A deep copy with new sprites and scene objects, built from the node's dictionary.
    std::unique_ptr<ZTTreeNode> copy() const;

    // Children. The insert operations answer the stored node, or nullptr (the node is then released)
    // when this node is a leaf or there was no node.
    ZTTreeNode* InsertChildAtIndex(std::unique_ptr<ZTTreeNode> child, int index);
    void InsertChildrenAtIndex(std::vector<std::unique_ptr<ZTTreeNode>> nodes, int index);
    ZTTreeNode* InsertChildDictAtIndex(const Dict& itemDict, int index);
    // Hands the child over to the caller; nullptr when it is not a child. Its parent link stays; its
    // objects are no longer boxed by the selected folders it leaves.
    std::unique_ptr<ZTTreeNode> RemoveChild(const ZTTreeNode* child);
    int numberOfChildren() const;
    ZTTreeNode* childAtIndex(int index) const;
    void childrenAndGrandchildren(std::vector<ZTTreeNode*>& into) const;
    int indexOfChild(const ZTTreeNode* child) const;
    int indexOfChildIdenticalTo(const ZTTreeNode* child) const { return indexOfChild(child); }
    // The node's own sprite (when it has one) followed by the sprites of all its descendants, depth first.
    std::vector<ZTSprite*> SpritesDescendentOfItem() const;

    // Ancestry.
    ZTTreeNode* parent() const { return mParent; }
    void setParent(ZTTreeNode* parent);
    int mHierarchyLevel() const { return mLevel; }
    bool IsRoot() const { return gIsRoot; }
    bool isDescendantOfNode(const ZTTreeNode* node) const;
    // Whether the node belongs to the document's tree (the tree under gRootNode).
    bool isInDocumentTree() const;
    bool isDescendantOfNodeInArray(const std::vector<ZTTreeNode*>& nodes) const;
    ZTTreeNode* ChildOfMaxParent(const ZTTreeNode* maxParent);
    std::vector<ZTTreeNode*> Family();
    std::vector<ZTSprite*> SpritesFamily();

    // Flags and accessors.
    void SetOnOff(bool on);
    bool onOff() const { return mOnOff; }
    void SetCheckBoxOnOffEnabled(bool enabled);
    bool checkBoxEnabled() const { return mCheckBoxEnabled; }
    void SetLocked(bool locked) { mLocked = locked; }
    bool locked() const { return mLocked; }
    void SetName(const QString& name);
    const QString& name() const { return mName; }
    void SetKind(int kind) { mSpriteKind = kind; }
    int kind() const { return mSpriteKind; }
    ZTSprite* sprite() const { return mSprite.get(); }
    bool isItemExpanded() const { return mIsItemExpanded; }
    bool isLeaf() const { return !mHasChildren; }
    bool isGroup() const { return mHasChildren; }
    bool isFolder() const { return mIsFolder; }

private:
    // The node's dictionary with its sprite's, without the children's.
    Dict GetDictWithoutChildren() const;
    // GetDict() written straight into the list being written: an item of the archive.
    BinaryPropertyListWriter::Ref WriteDict(BinaryPropertyListWriter& writer) const;
    BinaryPropertyListWriter::ItemWriter ChildWriters() const;
    // What an archive starts from: that dictionary with an empty "subItems" that the children's dictionaries,
    // made one at a time by ChildDicts(), go into.
    Dict DictAwaitingChildren() const;
    std::function<Value(size_t index)> ChildDicts() const;
    ZTTreeNode() = default;
    // `depth` counts the "subItems" levels of the dictionary being read, whatever the nodes' kinds.
    // `releasedItems`, when given, is the item's own "subItems" array, held by this reading alone: each
    // entry is emptied once its subtree is built.
    static std::unique_ptr<ZTTreeNode> initFromDictionary(const Dict& itemDict, int level, int depth,
                                                          QStringList* leftOut, ValueArray* releasedItems);
    void readFlags(const Dict& itemDict);
    bool buildSprite(const Dict& itemDict);
    void readChildren(const ValueArray& subItems, int depth, QStringList* leftOut, ValueArray* releasedItems);
    void releaseSprite();

    ZTTreeNode* mParent = nullptr;
    std::vector<std::unique_ptr<ZTTreeNode>> mChildren;
    bool mHasChildren = false;
    std::unique_ptr<ZTSprite> mSprite;
    int mSpriteKind = -2;
    bool mIsFolder = false;
    bool gIsRoot = true;
    int mLevel = 0;
    bool mOnOff = true;
    bool mLocked = false;
    QString mName;
    bool mHasName = false;
    bool mIsItemExpanded = true;
    bool mCheckBoxEnabled = true;
};

// The root of the open document's tree; set by the document's sprite tree, none between documents.
extern ZTTreeNode* gRootNode;
