/*
 * Owns the tree of sprite nodes behind the timeline outline, and loads, archives, edits and
 * searches it. Loading builds a whole tree before any links between its sprites are resolved. New
 * items from the user pass through insertAndRecord, which places the node, resolves or defers its
 * links, refreshes the rows and registers undo; deletions record undo first, then cut links, then
 * destroy the node. Two kinds of position are in use: a row number, which counts only rows under
 * expanded folders and changes with every edit, and a path of child positions from the root, which
 * ignores expansion.
 */
#include "Animation/ZTSprites.h"

#include "Animation/FaceMediaDeletion.h"
#include "Animation/OVUndo.h"
#include "Animation/SpriteTreeObserver.h"
#include "Animation/SpriteTreeViews.h"
#include "Animation/TextContentSource.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/InspectorTag.h"
#include "Objects/SpriteObjectHooks.h"
#include "Objects/SubtreeObserver.h"
#include "Objects/ZTGLGroup.h"
#include "Objects/ZTGLObject.h"
#include "Platform/PropertyList/Archive.h"
#include "Platform/System/AlertService.h"
#include "Platform/System/Log.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <set>
#include <unordered_set>
#include <utility>

ZTSprites* gSpritesObj = nullptr;

namespace {

QString spritesText(const char* text)
{
    return QCoreApplication::translate("ZTSprites", text);
}

// Walks depth first, parent before children, and leaves out the starting node. A root holding A
// (with B and C inside) and D gives A, B, C, D while A is expanded, and A, D once it is collapsed.
void collectRows(const ZTTreeNode& node, std::vector<ZTTreeNode*>& rows)
{
    for (int i = 0; i < node.numberOfChildren(); ++i) {
        ZTTreeNode* child = node.childAtIndex(i);
        rows.push_back(child);
        if (child->isGroup() && TimelineHooks::current().isItemExpanded(*child))
            collectRows(*child, rows);
    }
}

void collectVisible(const ZTTreeNode& node, std::vector<ZTSprite*>& sprites)
{
    for (int i = 0; i < node.numberOfChildren(); ++i) {
        const ZTTreeNode* child = node.childAtIndex(i);
        // Skipping here also skips the recursion, so a node that is off hides its whole subtree,
        // even children that are on themselves.
        if (!child->onOff())
            continue;
        if (child->sprite())
            sprites.push_back(child->sprite());
        collectVisible(*child, sprites);
    }
}

// Both ends of the span count: a camera starting at frame 10 with a duration of 5 matches frames
// 10 to 15.
bool isCameraSpanningCurrentFrame(const ZTSprite& sprite)
{
    const ZTTreeNode* node = sprite.mItem();
    return sprite.mSpriteKind() == kCastKindCamera && node && node->onOff() &&
           sprite.startFrame() <= gPlayBackTime &&
           gPlayBackTime <= sprite.startFrame() + sprite.durationFrames();
}

// A path with a selected node loses that node instead of the whole sprite. The undo step keeps the
// path's nodes, as the node controls' edits do: the sprite's own values would not bring the node back. A
// locked path keeps its nodes, as a locked sprite is kept.
bool deleteSelectedPathNode(ZTSprite& selected)
{
    auto* path = dynamic_cast<SpriteObjectHooks*>(selected.gCastOfSprite());
    if (selected.mSpriteKind() != kCastKindPath || selected.GetLocked() || !path || !path->HasSelectedNode())
        return false;
    if (gUndoObj) {
        // The values have to be memorized before DeleteSelectedNode runs, as the node is gone
        // afterwards.
        gUndoObj->MemorizeValuesForUndoWithSpritesOrCastsTag({&selected}, InspectorTag::kPathNodeFirst);
        gUndoObj->RegisterUndoSpritesOrCastsWithActionNameTag(spritesText("Delete Point"),
                                                              InspectorTag::kPathNodeFirst);
    }
    path->DeleteSelectedNode();
    return true;
}

QString squeezedText(QString text)
{
    // Line breaks and tabs become spaces first, so the second replacement can fold mixed runs:
    // "a\r\n\tb" turns into three spaces between the letters, then one. The ends are not trimmed.
    text.replace(QRegularExpression("[\\r\\n\\t]"), " ");
    return text.replace(QRegularExpression(" {2,}"), " ");
}

} // namespace

ZTSprites::ZTSprites() = default;

ZTSprites::~ZTSprites()
{
    // Released explicitly, while the members that the release uses still exist and gSpritesObj
    // still has its value.
    ReleaseRootNode();
    // The global is cleared only if it still names this object, so destroying one tree does not
    // unset another that has taken its place.
    if (gSpritesObj == this)
        gSpritesObj = nullptr;
}

// ---- Document ----

bool ZTSprites::LoadSpritesDict(Dict spritesDict)
{
    // The old tree goes before the new dictionary is checked, so a call that returns false leaves
    // no tree at all.
    if (mRoot)
        ReleaseRootNode();
    if (spritesDict.getInt("kind", kCastKindRoot) != kCastKindRoot) {
        Log::write("ZTSprites LoadSpritesDict - the sprite tree has no root item");
        return false;
    }
    // A root always takes new items, so it gets a children array even when the stored tree has none.
    if (!spritesDict.value("subItems").isArray())
        spritesDict.set("subItems", ValueArray());
    mLeftOutItems.clear();
    SpriteTreeViews& views = SpriteTreeViews::current();
    // Built into a local first: if the build throws, mRoot and gRootNode stay null and the
    // observer hears nothing of a new tree.
    std::unique_ptr<ZTTreeNode> root;
    try {
        root = ZTTreeNode::TreeFromDictionary(std::move(spritesDict), &mLeftOutItems);
    } catch (...) {
        // The progress window must be closed on this path too, or it would stay open after the
        // failed load.
        views.CloseLoadingFileWindow();
        throw;
    }
    SpriteTreeObserver::current().treeWillBeReplaced();
    mRoot = std::move(root);
    // gRootNode is a plain pointer to what mRoot owns. Both are set before treeReplaced, so an
    // observer that reads them there finds the new tree.
    gRootNode = mRoot.get();
    SpriteTreeObserver::current().treeReplaced();
    views.CloseLoadingFileWindow();
    // Walks mRoot, so it can run only after the assignment above.
    LinkedOwnersToSprites();
    views.ReloadOutline();
    views.ExpandItems(*mRoot);
    // A folder's children count as rows only while it is expanded, so the outline is loaded again
    // once ExpandItems has run.
    views.ReloadOutline();
    views.ApplyTimelineZoom();
    views.RedrawBars();
    return mRoot != nullptr;
}

Dict ZTSprites::GetSpritesDict() const
{
    return mRoot ? mRoot->GetDict() : Dict();
}

QByteArray ZTSprites::ArchiveSpritesDict(QString* error) const
{
    // With no tree this archives an empty dictionary, matching what GetSpritesDict returns in that
    // case.
    return mRoot ? mRoot->ArchiveDict(error) : Archive::archive(Value(Dict()), error);
}

std::optional<QByteArray> ZTSprites::ArchiveSpritesDictSpilling(const BinaryPropertyListWriter::Spill& spill,
                                                                QString* error) const
{
    if (mRoot)
        return mRoot->ArchiveDictSpilling(spill, error);
    return DocumentSpriteTree::ArchiveSpritesDictSpilling(spill, error);
}

QStringList ZTSprites::ItemNames() const
{
    QStringList names;
    QSet<QString> seen;
    if (mRoot)
        mRoot->AddItemNamesBelow(names, seen);
    return names;
}

void ZTSprites::ReleaseRootNode()
{
    if (!mRoot)
        return;
    // The selection and the drop target refer to nodes of this tree, so both are emptied while the
    // nodes still exist.
    mSelection.Clear();
    ClearDropTarget();
    // Every link is cut before any sprite goes, so no object is left following a destroyed sprite
    // whatever order the nodes are destroyed in.
    for (ZTSprite* sprite : mRoot->SpritesDescendentOfItem()) {
        UnlinkSpriteFromOwners(*sprite);
        UnlinkDeletedSpriteFromCastScripts(*sprite);
    }
    SpriteTreeObserver::current().treeWillBeReplaced();
    // Cleared before the nodes are destroyed, and only when it points at this tree's root.
    if (gRootNode == mRoot.get())
        gRootNode = nullptr;
    mRoot.reset();
    SpriteTreeObserver::current().treeReplaced();
    SpriteTreeViews::current().ReloadOutline();
}

void ZTSprites::ShowLoadingFileWindow(const Dict& spritesDict)
{
    // Must run before UpdateLoadingFileWindow is used, since it sets the total shown there. A file
    // without items opens no window.
    mTotSpritesInFile = CountChildren(spritesDict.getArray("subItems"));
    if (mTotSpritesInFile == 0)
        return;
    mCurrentSpriteLoading = 0;
    SpriteTreeViews::current().ShowLoadingFileWindow(mTotSpritesInFile);
}

// Counts items at all depths, folders included. Two items, the first with three children, give (1
// + 3) + (1 + 0) = 5.
int ZTSprites::CountChildren(const ValueArray& items)
{
    int count = 0;
    for (const Value& item : items)
        count += 1 + CountChildren(item.dict().getArray("subItems"));
    return count;
}

void ZTSprites::UpdateLoadingFileWindow()
{
    // Raised before it is shown, so the first call after ShowLoadingFileWindow reports 1, not 0.
    ++mCurrentSpriteLoading;
    SpriteTreeViews::current().UpdateLoadingFileWindow(mCurrentSpriteLoading, mTotSpritesInFile);
}

void ZTSprites::LinkedOwnersToSprites()
{
    if (mRoot)
        relinkSubtree(mRoot.get());
}

void ZTSprites::relinkSubtree(const ZTTreeNode* node)
{
    // Links are resolved only once the whole subtree exists, because a link may name a sprite built
    // after the one that follows it. The objects refuse links that would close a loop.
    for (ZTSprite* sprite : node->SpritesDescendentOfItem()) {
        if (ZTGLObject* object = sprite->gCastOfSprite())
            object->LinkMeToSpritesWithDict(nullptr);
        // Drawing is enabled after the sprite's own links have been handled, and also for a sprite
        // that has no object.
        sprite->SetCanDraw(true);
    }
}

QStringList ZTSprites::TextContents() const
{
    QStringList texts;
    // The member function accepts a null node, so without a tree the loop does not run and the
    // list is empty.
    for (ZTSprite* sprite : SpritesDescendentOfItem(mRoot.get())) {
        const auto* source = dynamic_cast<const TextContentSource*>(sprite->gCastOfSprite());
        if (!source)
            continue;
        const QString text = squeezedText(source->plainTextContent());
        if (!text.isEmpty())
            texts.push_back(text);
    }
    return texts;
}

// ---- Outline rows ----

std::vector<ZTTreeNode*> ZTSprites::outlineRows() const
{
    // Built afresh on each call. A row number taken from it holds only until a node is added,
    // removed or moved, or a folder is opened or closed.
    std::vector<ZTTreeNode*> rows;
    if (mRoot)
        collectRows(*mRoot, rows);
    return rows;
}

// Gives -1 for null, for the root, and for a node inside a collapsed folder. The pointer is only
// compared, not followed.
int ZTSprites::rowForItem(const ZTTreeNode* node) const
{
    const std::vector<ZTTreeNode*> rows = outlineRows();
    const auto found = std::find(rows.begin(), rows.end(), node);
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

// Sorted from top to bottom, which DeleteSelectedItems relies on. Selected nodes hidden in a
// collapsed folder have no row and are left out.
std::vector<int> ZTSprites::selectedRows() const
{
    std::vector<int> rows;
    for (const ZTTreeNode* node : mSelection.selectedNodes()) {
        if (const int row = rowForItem(node); row >= 0)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// ---- Editing ----

void ZTSprites::SetDropTarget(ZTTreeNode* parent, int childIndex)
{
    // The target stays in force for later insertions until it is changed or cleared. A null parent
    // stores -1, and AddNewDataToSelection then goes by the selection.
    mDropParent = parent;
    mDropChildIndex = parent ? childIndex : -1;
}

// Chooses the place in this order: the drop target, the end of a selected expanded folder, just
// after the selected item, the end of the root. With the item at position 2 of its parent
// selected, the new one goes to 3. A selected folder that is collapsed gets the new item after it,
// not inside.
ZTTreeNode* ZTSprites::AddNewDataToSelection(const Dict& itemDict)
{
    if (!mRoot)
        return nullptr;
    if (mDropParent)
        return insertAndRecord(itemDict, mDropParent, mDropChildIndex);
    if (ZTTreeNode* selected = mSelection.firstSelectedNode()) {
        if (selected->isGroup() && TimelineHooks::current().isItemExpanded(*selected))
            return insertAndRecord(itemDict, selected, selected->numberOfChildren());
        ZTTreeNode* parent = selected->parent();
        if (parent)
            return insertAndRecord(itemDict, parent, parent->indexOfChild(selected) + 1);
    }
    return insertAndRecord(itemDict, mRoot.get(), mRoot->numberOfChildren());
}

ZTTreeNode* ZTSprites::AddNewItemWithDictToParentIndex(const Dict& itemDict, ZTTreeNode* parent, int index)
{
    if (!parent || !parent->isGroup())
        return AddNewDataToSelection(itemDict);
    const int count = parent->numberOfChildren();
    // Positions out of range mean the end: with 4 children, -1 and 9 both become 4, while 4 itself
    // already appends.
    return insertAndRecord(itemDict, parent, (index < 0 || index > count) ? count : index);
}

ZTTreeNode* ZTSprites::insertAndRecord(const Dict& itemDict, ZTTreeNode* parent, int index)
{
    ZTTreeNode* node = parent->InsertChildDictAtIndex(itemDict, index);
    if (!node)
        return nullptr;
    // Several files dropped at one place land in the order they were dropped: the place moves past each.
    if (parent == mDropParent && mDropChildIndex >= 0 && index <= mDropChildIndex)
        ++mDropChildIndex;
    // While an ArrivingLinks object exists, links wait for its destructor, so that items inserted
    // together can link to one another in any order.
    if (mArrivingLinks)
        mArrivingLinks->mNodes.push_back(node);
    else
        relinkSubtree(node);
    afterInsertion(node);
    // Registered once the node stands in the tree, so its position can be read from there.
    if (gUndoObj)
        gUndoObj->RegisterUndoAddItemActionName(*node);
    return node;
}

void ZTSprites::afterInsertion(ZTTreeNode* node)
{
    SpriteTreeViews& views = SpriteTreeViews::current();
    if (ZTSprite* sprite = node->sprite())
        sprite->SetIsVisible(true);
    // Inside a batch the refresh is put off to the end of the outermost InsertionBatch. Otherwise
    // a node in a collapsed folder, whose row is -1, refreshes from row 0.
    if (mInsertionBatches > 0)
        mBatchedInsertions.push_back(node);
    else
        RefreshRowsFromRow(std::max(rowForItem(node), 0));
    if (ZTSprite* sprite = node->sprite())
        views.SetSpriteNameFieldScale(*sprite);
}

ZTSprites::InsertionBatch::InsertionBatch(ZTSprites& tree) : mTree(tree)
{
    // A counter rather than a flag, so batches can nest and only the last one to end refreshes the
    // outline.
    ++mTree.mInsertionBatches;
}

ZTSprites::InsertionBatch::~InsertionBatch()
{
    if (--mTree.mInsertionBatches > 0 || mTree.mBatchedInsertions.empty())
        return;
    const std::vector<ZTTreeNode*> rows = mTree.outlineRows();
    const std::unordered_set<const ZTTreeNode*> inserted(mTree.mBatchedInsertions.begin(),
                                                         mTree.mBatchedInsertions.end());
    mTree.mBatchedInsertions.clear();
    // The rows run top to bottom, so the first match is the topmost inserted row, whatever the
    // order of insertion: nodes at rows 7, 3 and 5 refresh from 3. If none of them shows,
    // everything is refreshed.
    const auto first = std::find_if(rows.begin(), rows.end(),
                                    [&inserted](const ZTTreeNode* row) { return inserted.count(row) != 0; });
    mTree.RefreshRowsFromRow(first == rows.end() ? 0 : int(first - rows.begin()));
}

// These objects form a stack through mOuter, so they must end in the reverse order of their
// creation.
ZTSprites::ArrivingLinks::ArrivingLinks(ZTSprites& tree, Meaning meaning)
    : mTree(tree), mMeaning(std::move(meaning)), mOuter(tree.mArrivingLinks)
{
    mTree.mArrivingLinks = this;
}

ZTSprites::ArrivingLinks::~ArrivingLinks()
{
    // Taken off the stack first. The nodes collected are followed below, so they must still exist
    // when this object ends.
    mTree.mArrivingLinks = mOuter;
    const ArrivingLinks::Meaning* outerMeaning = mTree.mLinkMeaning;
    // During the relinking, SpriteOfHierarchicalIndex asks this object's meaning instead of
    // looking the path up in the tree. The outer value is put back afterwards for enclosing
    // scopes.
    mTree.mLinkMeaning = &mMeaning;
    for (const ZTTreeNode* node : mNodes)
        mTree.relinkSubtree(node);
    mTree.mLinkMeaning = outerMeaning;
}

void ZTSprites::RefreshRowsFromRow(int row)
{
    SpriteTreeViews& views = SpriteTreeViews::current();
    views.ReloadOutline();
    const std::vector<ZTTreeNode*> rows = outlineRows();
    // Rows above the given one keep their place and are not updated. The height further down still
    // counts all rows.
    for (size_t i = static_cast<size_t>(std::max(row, 0)); i < rows.size(); ++i) {
        if (ZTSprite* sprite = rows[i]->sprite())
            views.UpdateRow(*sprite);
    }
    views.RefreshRowsFromRow(row);
    views.SetBarsHeight(static_cast<float>(rows.size()) * kRowHeight);
    views.RedrawBars();
}

void ZTSprites::DeleteSelectedItems()
{
    if (!gSpritesSelectedSprite || !mRoot)
        return;
    // Tried in order, and the first that deletes a part of the sprite ends the command, so the
    // selected rows themselves survive.
    if (FaceMediaDeletion::DeleteSelectedFaceMedia(*gSpritesSelectedSprite) ||
        deleteSelectedPathNode(*gSpritesSelectedSprite) ||
        SpriteTreeViews::current().DeleteSelectedPartOfSprite(*gSpritesSelectedSprite))
        return;
    const std::vector<int> rowsToDelete = selectedRows();
    if (rowsToDelete.empty())
        return;
    // Later rows first: a selected child goes before its selected folder, and rows not yet handled keep
    // their numbers.
    const std::vector<ZTTreeNode*> rows = outlineRows();
    // The row list is a snapshot that still holds pointers to removed nodes. With a folder at row
    // 2 and its child at row 3 both selected, going forward would destroy the child with the
    // folder and then read it again at row 3.
    for (auto row = rowsToDelete.rbegin(); row != rowsToDelete.rend(); ++row) {
        ZTTreeNode* node = rows[*row];
        if (node->sprite() && node->sprite()->GetLocked())
            continue;
        recordAndRemove(node);
    }
    // The first entry is the topmost selected row, so refreshing from there covers the rows that
    // moved up.
    RefreshRowsFromRow(rowsToDelete.front());
    ReselectAfterDeletion(rowsToDelete);
}

void ZTSprites::DeleteItem(ZTTreeNode* node)
{
    if (!node || !mRoot || node == mRoot.get() || !node->isDescendantOfNode(mRoot.get()))
        return;
    // Row numbers are read before the removal, because the node has no row afterwards and its
    // pointer is no longer valid.
    const int row = rowForItem(node);
    std::vector<int> rowsSelected = selectedRows();
    recordAndRemove(node);
    RefreshRowsFromRow(std::max(row, 0));
    ReselectAfterDeletion(rowsSelected);
}

void ZTSprites::recordAndRemove(ZTTreeNode* node)
{
    // Undo has to record the followers and the node first: RemoveItem cuts the links and destroys
    // the node.
    if (gUndoObj) {
        gUndoObj->RegisterUndoFollowersOfSprites(node->SpritesDescendentOfItem());
        gUndoObj->RegisterUndoDeleteItemActionName(*node);
    }
    RemoveItem(node);
}

void ZTSprites::RemoveItem(ZTTreeNode* node)
{
    // The root has no parent and is therefore never removed here. This function registers no undo;
    // recordAndRemove does that.
    ZTTreeNode* parent = node ? node->parent() : nullptr;
    if (!parent)
        return;
    // Selection and drop target are cleaned up while the node is still attached, so that neither
    // keeps a pointer into the destroyed subtree.
    mSelection.RemoveSubtree(node);
    if (mDropParent && mDropParent->isDescendantOfNode(node))
        ClearDropTarget();
    for (ZTSprite* sprite : node->SpritesDescendentOfItem()) {
        UnlinkSpriteFromOwners(*sprite);
        UnlinkDeletedSpriteFromCastScripts(*sprite);
    }
    // The returned owning pointer is dropped, which destroys the node with its subtree.
    parent->RemoveChild(node);
}

// Applies the old row numbers to the new rows, so the selection falls on what moved up. With five
// rows and row 1 deleted, the former row 2 is selected. With row 4 deleted, 4 is out of range and
// the last row, now 3, is taken.
void ZTSprites::ReselectAfterDeletion(const std::vector<int>& selectedRowsBefore)
{
    const std::vector<ZTTreeNode*> rows = outlineRows();
    std::vector<ZTTreeNode*> kept;
    for (int row : selectedRowsBefore) {
        if (row >= 0 && static_cast<size_t>(row) < rows.size())
            kept.push_back(rows[row]);
    }
    if (kept.empty() && !rows.empty())
        kept.push_back(rows.back());
    mSelection.SelectNodes(kept);
    SpriteTreeViews::current().RedrawBars();
    SpriteTreeViews::current().EnableOutlets();
}

bool ZTSprites::MoveItemToParentIndex(ZTTreeNode* node, ZTTreeNode* parent, int index)
{
    // The last test stops a folder from being moved into its own subtree, where the target would
    // be detached along with it.
    if (!node || !parent || !mRoot || node == mRoot.get() || !parent->isGroup() ||
        !node->isDescendantOfNode(mRoot.get()) || !parent->isDescendantOfNode(mRoot.get()) ||
        parent->isDescendantOfNode(node))
        return false;
    if (node->sprite() && node->sprite()->GetLocked())
        return false;
    // Taken before the node is detached, as its path can be worked out only while it hangs in the
    // tree.
    const HierarchicalIndex from = NestedIndexesOfItem(node);
    std::unique_ptr<ZTTreeNode> moving = node->parent()->RemoveChild(node);
    // Counted after the removal, so the index refers to the children without the moved node.
    // Moving A within A, B, C to index 1 gives B, A, C; index 2 gives B, C, A.
    const int count = parent->numberOfChildren();
    parent->InsertChildAtIndex(std::move(moving), (index < 0 || index > count) ? count : index);
    const HierarchicalIndex to = NestedIndexesOfItem(node);
    // The move can change rows at both the old and the new place, so all rows are refreshed.
    RefreshRowsFromRow(0);
    if (gUndoObj)
        gUndoObj->RegisterUndoMoveItem(from, to, spritesText("Move %1").arg(node->name()));
    return true;
}

void ZTSprites::UnlinkSpriteFromOwners(ZTSprite& sprite)
{
    // Works on a copy, because RemoveAllLinksToMe may change the sprite's list of owners while the
    // loop runs.
    const std::vector<ObjectSprite*> owners = sprite.mOwners();
    for (ObjectSprite* owner : owners) {
        if (ZTGLObject* object = owner->castObject())
            object->RemoveAllLinksToMe(&sprite);
    }
}

void ZTSprites::UnlinkDeletedSpriteFromCastScripts(ZTSprite& sprite)
{
    // The loop over owners reaches the objects that follow the sprite; this asks the sprite's own
    // object to drop its links as well.
    if (ZTGLObject* object = sprite.gCastOfSprite())
        object->RemoveAllLinksToMe(&sprite);
}

// Puts an item at an exact path, without registering undo or refreshing rows. An empty path yields
// no parent, so back() is not reached on an empty list.
ZTTreeNode* ZTSprites::InsertItemDictAtIndexes(const Dict& itemDict, const HierarchicalIndex& index)
{
    ZTTreeNode* parent = ParentOfIndexes(index);
    if (!parent)
        return nullptr;
    ZTTreeNode* node =
        parent->InsertChildAtIndex(ZTTreeNode::TreeFromDictionary(itemDict), index.positions().back());
    if (!node)
        return nullptr;
    relinkSubtree(node);
    // Climbs from the direct parent to the root, so enclosing folders at all levels learn of the
    // new subtree, after its links are resolved. Nodes without an object give null casts and are
    // passed over.
    for (ZTTreeNode* above = parent; above; above = above->parent()) {
        ZTSprite* sprite = above->sprite();
        ZTGLObject* object = sprite ? sprite->gCastOfSprite() : nullptr;
        if (auto* observer = dynamic_cast<SubtreeObserver*>(object))
            observer->SubtreeInserted();
        // A selected folder boxes everything inside it, rows put back after it was selected too.
        if (auto* folder = dynamic_cast<ZTGLGroup*>(object);
            folder && (folder->isSelected() || folder->selectedMulti()))
            folder->SetMakeBoundingBox(true);
    }
    return node;
}

void ZTSprites::SelectSprite(ZTSprite* sprite)
{
    if (sprite && sprite->mItem())
        mSelection.SelectNodes({sprite->mItem()});
    else
        mSelection.Clear();
}

void ZTSprites::MoveSelectionRowTo(int step)
{
    const std::vector<ZTTreeNode*> rows = outlineRows();
    if (rows.empty() || (step != 1 && step != -1))
        return;
    const int current = rowForItem(mSelection.currentNode());
    // With no current row, a step down starts at the first row and a step up at the last. There is
    // no wrapping: from row 4 of five, a step of 1 gives 5 and the selection stays.
    const int target = current < 0 ? (step < 0 ? int(rows.size()) - 1 : 0) : current + step;
    if (target < 0 || target >= int(rows.size()))
        return;
    mSelection.SelectNodes({rows[size_t(target)]});
}

// ---- Addresses ----

HierarchicalIndex ZTSprites::NestedIndexesOfItem(const ZTTreeNode* node) const
{
    // Builds the path from the node upwards, putting each position in front. The third child of
    // the root's second child gives [2], then [1, 2].
    std::vector<int> positions;
    for (; node && node->parent(); node = node->parent())
        positions.insert(positions.begin(), node->parent()->indexOfChild(node));
    // The climb ends at the topmost ancestor. If that is not this tree's root, the node belongs
    // elsewhere and the path is empty; the root's own path is empty too.
    if (node != mRoot.get())
        return HierarchicalIndex();
    return HierarchicalIndex(std::move(positions));
}

ZTTreeNode* ZTSprites::ParentOfIndexes(const HierarchicalIndex& index) const
{
    if (index.isEmpty() || !mRoot)
        return nullptr;
    const std::vector<int>& positions = index.positions();
    ZTTreeNode* node = mRoot.get();
    // Follows all positions but the last, which is the place within the parent. [1, 2] stops at
    // the root's child 1, and [3] at the root itself. A null child ends the walk with null.
    for (size_t i = 0; node && i + 1 < positions.size(); ++i)
        node = node->childAtIndex(positions[i]);
    return node;
}

int ZTSprites::GetParentAndChildFromIndexes(ZTTreeNode*& parent, ZTTreeNode*& child,
                                            const HierarchicalIndex& index) const
{
    parent = ParentOfIndexes(index);
    child = parent ? parent->childAtIndex(index.positions().back()) : nullptr;
    // Both outputs are set or both are null, and -1 goes with the null case.
    if (!child) {
        parent = nullptr;
        return -1;
    }
    return index.positions().back();
}

ZTTreeNode* ZTSprites::NodeOfHierarchicalIndex(const HierarchicalIndex& index) const
{
    ZTTreeNode* parent = nullptr;
    ZTTreeNode* child = nullptr;
    GetParentAndChildFromIndexes(parent, child, index);
    return child;
}

ZTSprite* ZTSprites::SpriteOfHierarchicalIndex(const HierarchicalIndex& index) const
{
    // Set only while ArrivingLinks resolves its links, when the paths are read by its own meaning
    // rather than as positions in this tree.
    if (mLinkMeaning)
        return (*mLinkMeaning)(index);
    ZTTreeNode* node = NodeOfHierarchicalIndex(index);
    return node ? node->sprite() : nullptr;
}

std::optional<HierarchicalIndex> ZTSprites::HierarchicalIndexOfSprite(const ZTSprite* sprite) const
{
    if (!sprite || !sprite->mItem())
        return std::nullopt;
    HierarchicalIndex index = NestedIndexesOfItem(sprite->mItem());
    if (index.isEmpty())
        return std::nullopt;
    return index;
}

// ---- Queries ----

std::vector<ZTTreeNode*> ZTSprites::ChildrenOfRootNode() const
{
    std::vector<ZTTreeNode*> children;
    for (int i = 0; mRoot && i < mRoot->numberOfChildren(); ++i)
        children.push_back(mRoot->childAtIndex(i));
    return children;
}

std::vector<ZTSprite*> ZTSprites::CollectVisibleSprites() const
{
    std::vector<ZTSprite*> sprites;
    if (mRoot)
        collectVisible(*mRoot, sprites);
    return sprites;
}

std::vector<ZTSprite*> ZTSprites::SpritesDescendentOfItem(const ZTTreeNode* node) const
{
    return node ? node->SpritesDescendentOfItem() : std::vector<ZTSprite*>();
}

std::vector<ZTSprite*> ZTSprites::MeAndMyDescendentSprites(const ZTSprite* sprite) const
{
    return sprite ? SpritesDescendentOfItem(sprite->mItem()) : std::vector<ZTSprite*>();
}

// Hands back a sprite only when exactly one camera spans the current frame. With several it shows
// an alert and returns Several with a null sprite, whichever button is chosen, so the caller must
// check which case it got.
ZTSprites::CameraSprite ZTSprites::GetFirstCameraSprite()
{
    std::vector<ZTSprite*> cameras;
    for (ZTSprite* sprite : SpritesDescendentOfItem(mRoot.get())) {
        if (isCameraSpanningCurrentFrame(*sprite))
            cameras.push_back(sprite);
    }
    if (cameras.empty())
        return {};
    if (cameras.size() == 1)
        return {CameraSprite::Found::One, cameras.front()};
    const int answer = AlertService::instance().runAlert(
        spritesText("Multiple Cameras"),
        spritesText("The current frame has multiple sprite cameras, please select one."),
        {spritesText("Select Last"), spritesText("I'll do")});
    // Answer 0 is the first button, "Select Last", which changes the selection to the last camera
    // in tree order.
    if (answer == 0)
        SelectSprite(cameras.back());
    return {CameraSprite::Found::Several, nullptr};
}

std::vector<ZTSprite*> ZTSprites::GetMultiSelectionSpritesWithUniqueSprite() const
{
    std::vector<ZTSprite*> sprites;
    std::set<const ZTSprite*> taken;
    for (const ZTSprite* selected : gMultiSelectedSprites) {
        for (ZTSprite* sprite : MeAndMyDescendentSprites(selected)) {
            // The set rejects repeats while the vector keeps the order found. A sprite selected on
            // its own and also reached through a selected folder appears once.
            if (taken.insert(sprite).second)
                sprites.push_back(sprite);
        }
    }
    return sprites;
}

std::vector<ZTSprite*> ZTSprites::GetMultiSelectionSpritesWithoutAncestors() const
{
    std::vector<ZTSprite*> taken;
    const auto isTaken = [&taken](const ZTSprite* sprite) {
        return std::find(taken.begin(), taken.end(), sprite) != taken.end();
    };
    for (ZTSprite* selected : gMultiSelectedSprites) {
        if (isTaken(selected) || !selected->mItem())
            continue;
        const std::vector<ZTSprite*> family = selected->mItem()->SpritesFamily();
        // A sprite is left out if anything in its family has been taken already, so the result
        // depends on the order of gMultiSelectedSprites: of two related sprites, the earlier one
        // stays.
        if (std::none_of(family.begin(), family.end(), isTaken))
            taken.push_back(selected);
    }
    return taken;
}

std::vector<ZTSprites::SoundTrackedSprite> ZTSprites::GetMoviesAndSongsSprites() const
{
    std::vector<SoundTrackedSprite> records;
    // The lambda gets itself as an argument, since one declared with auto cannot call itself by
    // name.
    const auto walk = [&records](const auto& self, const ZTTreeNode& node) -> void {
        if (!node.onOff())
            return;
        if (ZTSprite* sprite = node.sprite(); sprite && sprite->gCastOfSprite()) {
            ZTGLObject* object = sprite->gCastOfSprite();
            if (sprite->mSpriteKind() == kCastKindSong) {
                // A song's record carries the object and no movie; the other branch carries a
                // movie and no object. An object with two movies gives two records, one with none
                // gives none.
                records.push_back({sprite, object, nullptr});
            } else {
                for (MediaTexture* movie : object->GetMovieObjArray())
                    records.push_back({sprite, nullptr, movie});
            }
        }
        for (int i = 0; i < node.numberOfChildren(); ++i)
            self(self, *node.childAtIndex(i));
    };
    if (mRoot)
        walk(walk, *mRoot);
    return records;
}
