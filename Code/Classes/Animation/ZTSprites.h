#pragma once

#include "Animation/DocumentSpriteTree.h"
#include "Animation/SpriteSelection.h"
#include "Objects/HierarchicalIndex.h"
#include "Platform/PropertyList/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MediaTexture;
class ZTGLObject;
class ZTSprite;
class ZTTreeNode;

// The sprite tree of the open document: built from and written to the document's "spritesDict", it takes
// the new item of every creation and import command where the selection says, deletes selected items with
// undo, and answers the queries other subsystems ask about the document's sprites. The timeline shows it
// (outline rows, bars) and drives its selection; this object holds no widget. One instance, `gSpritesObj`.
class ZTSprites : public DocumentSpriteTree
{
public:
    // The answer of GetFirstCameraSprite.
    struct CameraSprite
    {
        enum class Found
        {
            None,
            One,
            // Several cameras span the current frame; the caller stops.
            Several
        };
        Found found = Found::None;
        ZTSprite* sprite = nullptr;
    };

    // A sprite whose sound goes into an exported movie: a song, or one movie of the sprite's object.
    struct SoundTrackedSprite
    {
        ZTSprite* sprite = nullptr;
        ZTGLObject* song = nullptr;
        MediaTexture* movie = nullptr;
    };

    static constexpr float kRowHeight = 20.0f;

    ZTSprites();
    ~ZTSprites() override;
    ZTSprites(const ZTSprites&) = delete;
    ZTSprites& operator=(const ZTSprites&) = delete;

    // ---- Document (DocumentSpriteTree) ----

    // Replaces the tree; false (and no tree) when the dictionary is not a root item.
    bool LoadSpritesDict(Dict spritesDict) override;
    // The root's dictionary; empty without a tree.
    Dict GetSpritesDict() const override;
    // A sprite at a time: a document's tree is never held whole as values.
    QByteArray ArchiveSpritesDict(QString* error = nullptr) const override;
    std::optional<QByteArray> ArchiveSpritesDictSpilling(const BinaryPropertyListWriter::Spill& spill,
                                                         QString* error = nullptr) const override;
    QStringList ItemNames() const override;
    void ReleaseRootNode() override;
    void ShowLoadingFileWindow(const Dict& spritesDict) override;
    QStringList TextContents() const override;
    QStringList LeftOutItems() const override { return mLeftOutItems; }

    // Nodes described by the items, recursively (each counts 1 plus its own "subItems").
    static int CountChildren(const ValueArray& items);
    // One more node built from a dictionary.
    void UpdateLoadingFileWindow();
    int gTotSpritesInFile() const { return mTotSpritesInFile; }
    int gCurrentSpriteLoading() const { return mCurrentSpriteLoading; }
    // Resolves the links that every sprite's object read as hierarchical indexes, and lets it draw.
    void LinkedOwnersToSprites();

    ZTTreeNode* rootNode() const { return mRoot.get(); }
    SpriteSelection& selection() { return mSelection; }
    const SpriteSelection& selection() const { return mSelection; }

    // ---- The outline's rows: the root's children, and the children of expanded groups, depth first ----

    std::vector<ZTTreeNode*> outlineRows() const;
    // -1 for a node that has no row.
    int rowForItem(const ZTTreeNode* node) const;

    // ---- Editing ----

    // Where an outline drop happens, new items go (set around an import of dropped files).
    void SetDropTarget(ZTTreeNode* parent, int childIndex);
    void ClearDropTarget() { SetDropTarget(nullptr, -1); }
    ZTTreeNode* gDropParentItem() const { return mDropParent; }
    int gDropChildIndex() const { return mDropChildIndex; }

    // Inserts the item where the selection says (see the .cpp) and records "Add <name>" for undo; the new
    // node, or nullptr when no node could be built. Selecting it is left to the caller. Every creation and
    // import command adds its item through this.
    ZTTreeNode* AddNewDataToSelection(const Dict& itemDict);
    // Under a given group at a given position (clamped: negative or past the end appends); without a
    // group, as AddNewDataToSelection.
    ZTTreeNode* AddNewItemWithDictToParentIndex(const Dict& itemDict, ZTTreeNode* parent, int index);
    // The Delete and Cut commands: the selected rows, later rows first; locked sprites stay.
    void DeleteSelectedItems();
    // Deletes one node whatever its lock.
    void DeleteItem(ZTTreeNode* node);
    // Moves a node (with its sprite and subtree) under `parent` at `index` (clamped), recorded for undo
    // as "Move <name>". False when the move is impossible (into itself, the root, a leaf).
    bool MoveItemToParentIndex(ZTTreeNode* node, ZTTreeNode* parent, int index);

    // A sprite is going away: the objects that follow it drop their links, and it drops its own.
    static void UnlinkSpriteFromOwners(ZTSprite& sprite);
    static void UnlinkDeletedSpriteFromCastScripts(ZTSprite& sprite);

    // After a structural change: outline reloaded, rows refreshed from `row`, bars sized and redrawn.
    void RefreshRowsFromRow(int row);
    // While one is alive, new nodes wait for their rows: when the last one ends, the rows are refreshed
    // once, from the first new node's row. A paste of many sprites then walks and reloads the outline
    // once rather than once per sprite.
    class InsertionBatch
    {
    public:
        explicit InsertionBatch(ZTSprites& tree);
        ~InsertionBatch();
        InsertionBatch(const InsertionBatch&) = delete;
        InsertionBatch& operator=(const InsertionBatch&) = delete;

    private:
        ZTSprites& mTree;
    };
    // While one is alive, the links of new nodes wait, for items inserted one after the other may follow
    // each other. When it ends, the links of those nodes are resolved, the addresses they name read through
    // `meaning` (the sprite an address means, null for none) rather than against the tree. Nothing may take
    // a node out of the tree meanwhile.
    class ArrivingLinks
    {
    public:
        using Meaning = std::function<ZTSprite*(const HierarchicalIndex&)>;
        ArrivingLinks(ZTSprites& tree, Meaning meaning);
        ~ArrivingLinks();
        ArrivingLinks(const ArrivingLinks&) = delete;
        ArrivingLinks& operator=(const ArrivingLinks&) = delete;

    private:
        friend class ZTSprites;
        ZTSprites& mTree;
        Meaning mMeaning;
        ArrivingLinks* mOuter;
        std::vector<const ZTTreeNode*> mNodes;
    };
    // The selection after rows went away: the rows still selected keep their numbers; without any, the
    // last row; without rows, none.
    void ReselectAfterDeletion(const std::vector<int>& selectedRows);

    // ---- Addresses of nodes ----

    // Child positions from the root down; empty for the root or a node of no tree.
    HierarchicalIndex NestedIndexesOfItem(const ZTTreeNode* node) const;
    // The node reached by all positions but the last; nullptr for an empty index or a missing node.
    ZTTreeNode* ParentOfIndexes(const HierarchicalIndex& index) const;
    // Fills parent and child and answers the last position; -1 (and nullptrs) when a node is missing.
    int GetParentAndChildFromIndexes(ZTTreeNode*& parent, ZTTreeNode*& child,
                                     const HierarchicalIndex& index) const;
    ZTTreeNode* NodeOfHierarchicalIndex(const HierarchicalIndex& index) const;
    ZTSprite* SpriteOfHierarchicalIndex(const HierarchicalIndex& index) const;
    std::optional<HierarchicalIndex> HierarchicalIndexOfSprite(const ZTSprite* sprite) const;

    // ---- Queries ----

    std::vector<ZTTreeNode*> ChildrenOfRootNode() const;
    // Sprites reachable from the root through nodes that are on, parents before children.
    std::vector<ZTSprite*> CollectVisibleSprites() const;
    // The node's sprite (when it has one), then those of its descendants; the root gives every sprite.
    std::vector<ZTSprite*> SpritesDescendentOfItem(const ZTTreeNode* node) const;
    std::vector<ZTSprite*> MeAndMyDescendentSprites(const ZTSprite* sprite) const;
    // The camera sprite of the current frame. Several: the "Multiple Cameras" alert, whose "Select Last"
    // selects the last of them.
    CameraSprite GetFirstCameraSprite();
    // The multi-selected sprites each followed by its descendants, every sprite once.
    std::vector<ZTSprite*> GetMultiSelectionSpritesWithUniqueSprite() const;
    // The multi-selected sprites none of whose ancestors' sprites is already taken.
    std::vector<ZTSprite*> GetMultiSelectionSpritesWithoutAncestors() const;
    std::vector<SoundTrackedSprite> GetMoviesAndSongsSprites() const;

    // Selects the node's sprite as the stage does (the outline selects its row alone); none clears.
    void SelectSprite(ZTSprite* sprite);
    // The up and down arrows: the row `step` (+1 or -1) from the selected sprite's row, alone; without a
    // selected row, -1 takes the last row and +1 the first. Nothing past the first or last row.
    void MoveSelectionRowTo(int step);

    // ---- Changes without undo, for the undo model ----

    // Builds a node from the item and puts it at the address; its links are resolved. Nullptr when the
    // parent is missing or no node could be built.
    ZTTreeNode* InsertItemDictAtIndexes(const Dict& itemDict, const HierarchicalIndex& index);
    // Takes the node out of the selection, cuts every link to and from its sprites and destroys it.
    void RemoveItem(ZTTreeNode* node);

private:
    ZTTreeNode* insertAndRecord(const Dict& itemDict, ZTTreeNode* parent, int index);
    void afterInsertion(ZTTreeNode* node);
    void recordAndRemove(ZTTreeNode* node);
    void relinkSubtree(const ZTTreeNode* node);
    std::vector<int> selectedRows() const;

    std::unique_ptr<ZTTreeNode> mRoot;
    QStringList mLeftOutItems;
    SpriteSelection mSelection;
    ZTTreeNode* mDropParent = nullptr;
    int mDropChildIndex = -1;
    int mTotSpritesInFile = 0;
    int mCurrentSpriteLoading = 0;
    int mInsertionBatches = 0;
    // Compared by address only: a node inserted and removed within the batch is simply not found.
    std::vector<const ZTTreeNode*> mBatchedInsertions;
    ArrivingLinks* mArrivingLinks = nullptr;
    // Set while the links of arrived nodes are resolved.
    const ArrivingLinks::Meaning* mLinkMeaning = nullptr;
};

// The document's sprite tree of the running program (the timeline controller sets it).
extern ZTSprites* gSpritesObj;
