/*
 * Records edits of the sprite tree as closures on the undo manager, which hold addresses and
 * dictionaries and find their nodes again when they run. A value edit goes through memorize, which
 * fills mPending and pauses registration, and then registerSnapshot, which lifts the pause and
 * queues applySnapshot with a copy of mPending. Tree and key-frame edits queue their inverse at
 * once. A closure that runs registers the opposite one, so undo and redo pass through the same
 * functions in turn. Addresses are resolved against the tree as it stands, so they hold only while
 * steps are replayed in strict reverse order.
 */
#include "Animation/OVUndo.h"

#include "Animation/SpriteSelection.h"
#include "Animation/SpriteTreeViews.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/InspectorTag.h"
#include "Platform/Undo/UndoManager.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

OVUndo* gUndoObj = nullptr;

namespace {

// Keys of a snapshot: the per-sprite entries, then the selection at the time it was taken. A
// snapshot without kMultiSelection leaves the selection alone when applied.
const QString kEntries = QStringLiteral("undoSpritesDictArray");
const QString kMultiSelection = QStringLiteral("multiSelectedSpritesIndexesArray");
const QString kSelected = QStringLiteral("selectedSpriteIndexes");

// Translates in the context "OVUndo"; Qt hands back the source text when there is no translation.
QString undoText(const char* text)
{
    return QCoreApplication::translate("OVUndo", text);
}

// Ties an inclusive range of tags to one key; first equals last for a single tag, and several rows
// may hold the same tag.
struct TagKey
{
    int first;
    int last;
    const char* key;
};

// Control tags of the inspector and the scene-object keys a cast snapshot of them keeps.
namespace Tag = InspectorTag;

constexpr TagKey kUndoKeys[] = {
    {Tag::kScriptWhole, Tag::kScriptWholeLast, "scriptCastDict"},
    {Tag::kLinkedPosSprite, Tag::kLinkedPosSprite, "linkedPosSpriteHierarchicalIndex"},
    {Tag::kLookAhead, Tag::kLookAhead, "mLookAhead"},
    {Tag::kLinkLoopMode, Tag::kLinkLoopMode, "mLinkedSpriteLoopMode"},
    {Tag::kSlices, Tag::kSlices, "mSlices"},
    {Tag::kRadius, Tag::kRadius, "mRadius"},
    {Tag::kDepth, Tag::kDepth, "mDepth"},
    {Tag::kSmoothSurface, Tag::kSmoothSurface, "mSmoothSurface"},
    {Tag::kShowInternalFaces, Tag::kShowInternalFaces, "mShowInternalFaces"},
    {Tag::kReceiveLights, Tag::kReceiveLights, "mReceiveLights"},
    {Tag::kWireFrame, Tag::kWireFrame, "mWireFrame"},
    {Tag::kInvertNormals, Tag::kInvertNormals, "mInvertNormals"},
    {Tag::kScrollDirection, Tag::kScrollDirection, "mScrollingDirection"},
    {Tag::kScrollSpeed, Tag::kScrollSpeed, "mScrollingSpeed"},
    {Tag::kScrollOffset, Tag::kScrollOffset, "mScrollingOffset"},
    {Tag::kCounterScale, Tag::kCounterScale, "gParameterScale"},
    {Tag::kCounterOffset, Tag::kCounterOffset, "gParameterOffset"},
    {Tag::kLightKind, Tag::kLightKind, "kind"},
    {Tag::kLightSourceLink, Tag::kLightSourceLink, "eyeSpriteHierarchicalIndex"},
    {Tag::kCameraEyeLink, Tag::kCameraEyeLink, "eyeSpriteHierarchicalIndex"},
    {Tag::kLightTargetLink, Tag::kLightTargetLink, "targetSpriteHierarchicalIndex"},
    {Tag::kCameraTargetLink, Tag::kCameraTargetLink, "targetSpriteHierarchicalIndex"},
    {Tag::kAllFaces, Tag::kAllFaces, "mSurfacesArray"},
    {Tag::kCameraOriginX, Tag::kCameraOriginX, "originX"},
    {Tag::kCameraOriginY, Tag::kCameraOriginY, "originY"},
    // With the viewport's proportions locked either side moves the other: each snapshot keeps both.
    {Tag::kCameraWidth, Tag::kCameraHeight, "width"},
    {Tag::kCameraWidth, Tag::kCameraHeight, "height"},
    {Tag::kCameraBorder, Tag::kCameraBorder, "border"},
    {Tag::kCameraBorderColor, Tag::kCameraBorderColor, "borderColorStr"},
    {Tag::kCameraOrtho, Tag::kCameraOrtho, "ortho"},
    {Tag::kCameraDepth, Tag::kCameraDepth, "depth"},
    {Tag::kCameraClearDepthBuffer, Tag::kCameraClearDepthBuffer, "clearDepthBuffer"},
    {Tag::kPathNodeFirst, Tag::kPathNodeLast, "mPathsArray"},
};

// Reads the curve key points a sprite record carries. A missing index reads as -1, and a point
// with a negative index or an axis at or past kParameterCount is dropped.
std::vector<CurveSpot> curveSpotsOf(const Dict& record)
{
    std::vector<CurveSpot> spots;
    for (const Value& entry : record.getArray("beziersSelectedSpots")) {
        const int axis = entry.dict().getInt("mPathIndex", -1);
        const int element = entry.dict().getInt("mElemIndex", -1);
        if (axis >= 0 && axis < AnimatableParameterTable::kParameterCount && element >= 0)
            spots.push_back({axis, element});
    }
    return spots;
}

} // namespace

OVUndo::OVUndo(UndoManager& undoManager, ZTSprites& tree) : mUndoManager(undoManager), mTree(tree) {}

OVUndo::~OVUndo()
{
    mPause.reset();
    mUndoManager.removeAllActions();
    // The global is cleared only when it names this object, so another instance put there
    // meanwhile stays reachable.
    if (gUndoObj == this)
        gUndoObj = nullptr;
}

// ---- Snapshots ----

bool OVUndo::takesSpriteSnapshot(int tag)
{
    return InspectorTag::isParameter(tag) || tag == InspectorTag::kCameraDistance ||
           InspectorTag::isTiming(tag);
}

// Gathers the key of each row whose range holds the tag, in table order. kCameraWidth lies in two
// rows that both start at it, so it gives "width" and "height"; kDepth matches one row and gives
// "mDepth".
QStringList OVUndo::GetUndoKeys(int tag)
{
    QStringList keys;
    for (const TagKey& entry : kUndoKeys) {
        if (tag >= entry.first && tag <= entry.last)
            keys.append(QString::fromLatin1(entry.key));
    }
    return keys;
}

Dict OVUndo::GetUndoSpriteDicts(const std::vector<ZTSprite*>& sprites) const
{
    return snapshotOf(sprites, SnapshotKind::Sprites, {});
}

Dict OVUndo::GetUndoCastDictsKeys(const std::vector<ZTSprite*>& sprites, const QStringList& keys) const
{
    return snapshotOf(sprites, SnapshotKind::Casts, keys);
}

// Reads the present values into a new dictionary without touching mPending or the undo manager, so
// it serves phase 1, the redo of applySnapshot and records taken aside alike.
Dict OVUndo::snapshotOf(const std::vector<ZTSprite*>& sprites, SnapshotKind kind,
                        const QStringList& keys) const
{
    ValueArray entries;
    std::vector<HierarchicalIndex> seen;
    for (const ZTSprite* sprite : sprites) {
        const std::optional<HierarchicalIndex> index = mTree.HierarchicalIndexOfSprite(sprite);
        // A sprite outside the tree has no address to find it by later. A repeated one would add a
        // second entry for the same place: sprites A, B, A give entries for A and B.
        if (!index || std::find(seen.begin(), seen.end(), *index) != seen.end())
            continue;
        seen.push_back(*index);
        Dict old = kind == SnapshotKind::Sprites ? sprite->GetUndoSpriteDict()
                                                 : sprite->GetUndoCastDictWithKeys(keys);
        entries.emplace_back(Dict{{"spriteIndexes", index->toValue()}, {"spriteOldDict", std::move(old)}});
    }
    // The whole multi-selection is recorded, whichever sprites the entries name.
    ValueArray multiSelection;
    for (const ZTSprite* sprite : gMultiSelectedSprites) {
        if (const std::optional<HierarchicalIndex> index = mTree.HierarchicalIndexOfSprite(sprite))
            multiSelection.push_back(index->toValue());
    }
    Dict snapshot{{kEntries, std::move(entries)}, {kMultiSelection, std::move(multiSelection)}};
    if (const std::optional<HierarchicalIndex> index =
            mTree.HierarchicalIndexOfSprite(gSpritesSelectedSprite))
        snapshot.set(kSelected, index->toValue());
    return snapshot;
}

// ---- Value edits ----

void OVUndo::memorize(Dict snapshot)
{
    // A further phase 1 replaces the snapshot, and the raised count lets the holder of the earlier
    // one see that it is gone.
    mPending = std::move(snapshot);
    ++mMemorized;
    // One pause serves however many snapshots are memorized in a row, so a single reset in
    // endMemorizing resumes registration.
    if (!mPause)
        mPause.emplace(mUndoManager);
}

void OVUndo::MemorizeValuesForUndoWithSprites(const std::vector<ZTSprite*>& sprites)
{
    memorize(GetUndoSpriteDicts(sprites));
}

void OVUndo::MemorizeValuesForUndoWithCastsKeys(const std::vector<ZTSprite*>& sprites,
                                                const QStringList& keys)
{
    memorize(GetUndoCastDictsKeys(sprites, keys));
}

// The tag picks the kind of snapshot here and again in phase 2, so both phases must be given the
// same tag; otherwise values of one kind would be applied as the other.
void OVUndo::MemorizeValuesForUndoWithSpritesOrCastsTag(const std::vector<ZTSprite*>& sprites, int tag)
{
    if (takesSpriteSnapshot(tag))
        MemorizeValuesForUndoWithSprites(sprites);
    else
        MemorizeValuesForUndoWithCastsKeys(sprites, GetUndoKeys(tag));
}

void OVUndo::RegisterUndoSpritesWithActionName(const QString& actionName)
{
    registerSnapshot(SnapshotKind::Sprites, {}, actionName);
}

void OVUndo::RegisterUndoCastsWithActionNameKeys(const QString& actionName, const QStringList& keys)
{
    registerSnapshot(SnapshotKind::Casts, keys, actionName);
}

void OVUndo::RegisterUndoSpritesOrCastsWithActionNameTag(const QString& actionName, int tag)
{
    if (takesSpriteSnapshot(tag))
        RegisterUndoSpritesWithActionName(actionName);
    else
        RegisterUndoCastsWithActionNameKeys(actionName, GetUndoKeys(tag));
}

void OVUndo::registerSnapshot(SnapshotKind kind, const QStringList& keys, const QString& actionName)
{
    // The pause must end before registerUndo, which would be dropped under it. It ends for a null
    // name too, so a cancelled edit does not leave registration suspended.
    endMemorizing();
    if (actionName.isNull())
        return;
    // The closure gets its own copy. mPending is not cleared, so UndoDictsCount still answers for
    // this edit until the next phase 1.
    mUndoManager.registerUndo(
        [this, kind, keys, snapshot = mPending] { applySnapshot(snapshot, kind, keys); });
    mUndoManager.setActionName(actionName);
}

int OVUndo::UndoDictsCount() const
{
    return static_cast<int>(mPending.getArray(kEntries).size());
}

// Looks the entries up in the present tree. Those that lack a field or whose address leads to no
// sprite are left out, so the result may be shorter than the snapshot.
std::vector<OVUndo::ResolvedEntry> OVUndo::resolveEntries(const Dict& snapshot) const
{
    std::vector<ResolvedEntry> resolved;
    for (const Value& entry : snapshot.getArray(kEntries)) {
        const Dict& fields = entry.dict();
        if (!fields.contains("spriteIndexes") || !fields.contains("spriteOldDict"))
            continue;
        const std::optional<HierarchicalIndex> index =
            HierarchicalIndex::fromValue(fields.value("spriteIndexes"));
        ZTSprite* sprite = index ? mTree.SpriteOfHierarchicalIndex(*index) : nullptr;
        if (sprite)
            resolved.push_back({sprite, fields.getDict("spriteOldDict")});
    }
    return resolved;
}

// Serves as undo and as redo. With mDepth memorized at 2 and edited to 5, the undo registers a
// snapshot holding 5 and writes 2; the redo then registers one holding 2 and writes 5.
void OVUndo::applySnapshot(const Dict& snapshot, SnapshotKind kind, const QStringList& keys)
{
    if (!snapshot.value(kEntries).isArray())
        return;
    const std::vector<ResolvedEntry> resolved = resolveEntries(snapshot);
    std::vector<ZTSprite*> sprites;
    for (const ResolvedEntry& entry : resolved)
        sprites.push_back(entry.sprite);
    // Taken before the loop below overwrites the values; afterwards it would hold the restored
    // ones and the redo would change nothing.
    Dict redo = snapshotOf(sprites, kind, keys);
    // Selection keys the snapshot has replace those just read, so undo and redo both return to the
    // selection recorded with the edit, not to the one at the moment of the undo.
    for (const QString& key : {kMultiSelection, kSelected}) {
        if (snapshot.contains(key))
            redo.set(key, snapshot.value(key));
    }
    mUndoManager.registerUndo([this, kind, keys, redo] { applySnapshot(redo, kind, keys); });
    SpriteTreeViews& views = SpriteTreeViews::current();
    for (const ResolvedEntry& entry : resolved) {
        if (kind == SnapshotKind::Sprites)
            entry.sprite->SetUndoSpriteDict(entry.oldDict);
        else
            entry.sprite->SetUndoCastDict(entry.oldDict);
        views.UpdateRow(*entry.sprite);
    }
    // Must come before the loop below, which compares with gSpritesSelectedSprite.
    restoreSelection(snapshot);
    // A drag in the curve window records its key points here as a key-frame command does; they are places in
    // the shown sprite's curves, so they are taken up only while the window shows that sprite.
    for (const ResolvedEntry& entry : resolved) {
        if (entry.sprite == gSpritesSelectedSprite && entry.oldDict.contains("beziersSelectedSpots")) {
            views.SelectCurveSpots(curveSpotsOf(entry.oldDict));
            views.RedrawCurveCanvas();
        }
    }
}

void OVUndo::restoreSelection(const Dict& snapshot)
{
    if (!snapshot.contains(kMultiSelection))
        return;
    std::vector<ZTTreeNode*> nodes;
    ZTSprite* selected = nullptr;
    if (const auto index = HierarchicalIndex::fromValue(snapshot.value(kSelected))) {
        selected = mTree.SpriteOfHierarchicalIndex(*index);
        // The selected sprite's node leads the list, and comes a second time if the
        // multi-selection names it too.
        if (selected)
            nodes.push_back(selected->mItem());
    }
    for (const Value& value : snapshot.getArray(kMultiSelection)) {
        const auto index = HierarchicalIndex::fromValue(value);
        if (ZTSprite* sprite = index ? mTree.SpriteOfHierarchicalIndex(*index) : nullptr)
            nodes.push_back(sprite->mItem());
    }
    // A recorded multi-selection that is empty, with no selected sprite, still gets here and
    // passes an empty list.
    mTree.selection().SelectNodes(nodes);
    if (selected)
        SpriteTreeViews::current().UpdateAllWindowsWithSelectedSprite();
}

// ---- Tree edits ----

Dict OVUndo::withSelectSprite(Dict record, const ZTSprite* sprite) const
{
    // Marks the record of the sprite selected now, so that its replay selects it again. The mark
    // is removed otherwise because a dictionary handed in may carry an old one. A node without a
    // sprite is never marked.
    if (sprite && sprite == gSpritesSelectedSprite)
        record.set("selectSprite", true);
    else
        record.remove("selectSprite");
    return record;
}

void OVUndo::RegisterUndoAddItemActionName(const ZTTreeNode& node, const QString& actionName)
{
    endMemorizing();
    // Only the address is kept. The content is read by UndoAddItem when it takes the node out, so
    // a redo brings back the node as it was just before the undo.
    mUndoManager.registerUndo([this, index = mTree.NestedIndexesOfItem(&node)] { UndoAddItem(index); });
    mUndoManager.setActionName(actionName.isNull() ? undoText("Add %1").arg(node.name()) : actionName);
}

void OVUndo::UndoAddItem(const HierarchicalIndex& index)
{
    ZTTreeNode* parent = nullptr;
    ZTTreeNode* child = nullptr;
    // Without a node at the address nothing is registered either, so no redo arises for a removal
    // that did not happen.
    if (mTree.GetParentAndChildFromIndexes(parent, child, index) < 0)
        return;
    endMemorizing();
    // The node the addition left selected comes back selected by the redo, as the addition left it.
    const Dict record = withSelectSprite(child->GetDict(), child->sprite());
    // Record and serials are read while the child is still in the tree; after RemoveItem it must
    // not be used.
    mUndoManager.registerUndo([this, record, index, serials = serialsOf(*child)] {
        UndoDeleteItemWithNestedIndexes(record, index, serials);
    });
    std::vector<int> selectedRows;
    // Selected rows outside the removed one stay selected: an undo that takes several rows out one by one
    // (ungroup, paste) must not hand the selection to whichever row moves up into its place.
    std::vector<ZTTreeNode*> kept;
    for (ZTTreeNode* node : mTree.selection().selectedNodes()) {
        // Row numbers are read before the removal, which shifts the rows below the child.
        selectedRows.push_back(mTree.rowForItem(node));
        if (node != child && !node->isDescendantOfNode(child))
            kept.push_back(node);
    }
    std::sort(selectedRows.begin(), selectedRows.end());
    ZTTreeNode* current = gSpritesSelectedSprite ? gSpritesSelectedSprite->mItem() : nullptr;
    // The selected sprite stays current when its row is kept. Otherwise, or with no selected
    // sprite, the first kept node takes over.
    if (std::find(kept.begin(), kept.end(), current) == kept.end())
        current = kept.empty() ? nullptr : kept.front();
    const int row = mTree.rowForItem(child);
    mTree.RemoveItem(child);
    mTree.RefreshRowsFromRow(std::max(row, 0));
    // Nothing outside the removed item was selected, so the new selection is chosen from the old
    // row numbers.
    if (kept.empty()) {
        mTree.ReselectAfterDeletion(selectedRows);
        return;
    }
    mTree.selection().SelectNodes(kept, current);
    SpriteTreeViews::current().RedrawBars();
    SpriteTreeViews::current().EnableOutlets();
}

void OVUndo::RegisterUndoDeleteItemActionName(const ZTTreeNode& node, const QString& actionName)
{
    // A value edit still pending (a bar held in the timeline while Delete is pressed) must not swallow the
    // deletion's inverse.
    endMemorizing();
    const Dict record = withSelectSprite(node.GetDict(), node.sprite());
    mUndoManager.registerUndo(
        [this, record, index = mTree.NestedIndexesOfItem(&node), serials = serialsOf(node)] {
            UndoDeleteItemWithNestedIndexes(record, index, serials);
        });
    mUndoManager.setActionName(actionName.isNull() ? undoText("Delete %1").arg(node.name()) : actionName);
}

// Walks the owners of each leaving sprite and keeps those that are sprites themselves and stay in
// the tree, each once. If A and B leave, B follows A and C follows both, only C gets an entry.
// Called before the removal, its inverse runs after the rows are back on undo, when the links can
// be resolved again.
void OVUndo::RegisterUndoFollowersOfSprites(const std::vector<ZTSprite*>& leaving)
{
    const auto holds = [](const std::vector<ZTSprite*>& sprites, const ZTSprite* sprite) {
        return std::find(sprites.begin(), sprites.end(), sprite) != sprites.end();
    };
    std::vector<ZTSprite*> followers;
    for (const ZTSprite* sprite : leaving) {
        for (ObjectSprite* owner : sprite->mOwners()) {
            auto* follower = dynamic_cast<ZTSprite*>(owner);
            if (follower && !holds(leaving, follower) && !holds(followers, follower))
                followers.push_back(follower);
        }
    }
    if (followers.empty())
        return;
    // Taken aside of the pending snapshot, which may still belong to an edit under way.
    static const QStringList keys = GetUndoKeys(InspectorTag::kLinkedPosSprite) +
                                    GetUndoKeys(InspectorTag::kCameraEyeLink) +
                                    GetUndoKeys(InspectorTag::kCameraTargetLink) +
                                    QStringList{"parameterSpriteHierarchicalIndex",
                                                "gLinkedSpriteToGoHierarchicalIndex", "scriptCastDict"};
    Dict snapshot = snapshotOf(followers, SnapshotKind::Casts, keys);
    // The deletion's undo chooses the selection itself.
    snapshot.remove(kMultiSelection);
    snapshot.remove(kSelected);
    endMemorizing();
    // keys is static, so the closure can use it without capturing it after this call has returned.
    // No action name is set here.
    mUndoManager.registerUndo([this, snapshot] { applySnapshot(snapshot, SnapshotKind::Casts, keys); });
}

// Lists the serials in the order of SpritesDescendentOfItem. The rebuilt node is walked the same
// way, so position i means the same sprite in both lists.
std::vector<quint64> OVUndo::serialsOf(const ZTTreeNode& node)
{
    std::vector<quint64> serials;
    for (const ZTSprite* sprite : node.SpritesDescendentOfItem())
        serials.push_back(sprite->serial());
    return serials;
}

void OVUndo::UndoDeleteItemWithNestedIndexes(const Dict& record, const HierarchicalIndex& index,
                                             const std::vector<quint64>& serials)
{
    // When the insertion fails, nothing has been registered and the step ends without a redo.
    ZTTreeNode* node = mTree.InsertItemDictAtIndexes(record, index);
    if (!node)
        return;
    // The record rebuilds the same rows in the same order; a count that differs leaves the new serials.
    const std::vector<ZTSprite*> rebuilt = node->SpritesDescendentOfItem();
    if (rebuilt.size() == serials.size())
        for (size_t i = 0; i < rebuilt.size(); ++i)
            rebuilt[i]->restoreSerial(serials[i]);
    SpriteTreeViews& views = SpriteTreeViews::current();
    mTree.RefreshRowsFromRow(std::max(mTree.rowForItem(node), 0));
    // A node inside another one is shown by reopening its parent; at the top level a sprite gets
    // its own row and bar refreshed.
    if (node->parent() && !node->parent()->IsRoot()) {
        views.ReopenItem(*node->parent());
    } else if (ZTSprite* sprite = node->sprite()) {
        views.UpdateRow(*sprite);
        views.ShowBar(*sprite);
    }
    views.ExpandItems(*node);
    if (record.getBool("selectSprite"))
        selectRestoredSprite(node->sprite());
    mUndoManager.registerUndo([this, index] { UndoAddItem(index); });
    views.RedrawBars();
}

void OVUndo::selectRestoredSprite(ZTSprite* sprite)
{
    mTree.SelectSprite(sprite);
    SpriteTreeViews::current().RedrawBars();
}

void OVUndo::RegisterUndoItemActionName(const ZTTreeNode& node, const QString& actionName)
{
    const Dict record = withSelectSprite(node.GetItemDict(), node.sprite());
    mUndoManager.registerUndo([this, record, index = mTree.NestedIndexesOfItem(&node)] {
        UndoItemWithNestedIndexes(record, index);
    });
    // UndoItemWithNestedIndexes calls this without a name, which leaves the name of the step as it
    // is.
    if (!actionName.isNull())
        mUndoManager.setActionName(actionName);
}

void OVUndo::UndoItemWithNestedIndexes(const Dict& record, const HierarchicalIndex& index)
{
    ZTTreeNode* node = mTree.NodeOfHierarchicalIndex(index);
    if (!node)
        return;
    // Reads the present state for the opposite step, so it must precede the setters, and must stay
    // outside the pause below or it would be dropped.
    RegisterUndoItemActionName(*node);
    SpriteTreeViews& views = SpriteTreeViews::current();
    {
        // Whatever the setters register is dropped, since the record above already covers the
        // on/off state, lock and name. The scope ends the pause before the rows and the selection
        // are refreshed.
        UndoRegistrationPause pause(mUndoManager);
        if (record.contains("onOff") && record.getBool("onOff") != node->onOff())
            node->SetOnOff(record.getBool("onOff"));
        if (record.contains("locked") && record.getBool("locked") != node->locked()) {
            if (ZTSprite* sprite = node->sprite())
                sprite->SetLocked(record.getBool("locked"));
            else
                node->SetLocked(record.getBool("locked"));
        }
        // A new name also goes to the curve window's title: "Ball" gives "Bezier - Ball" where no
        // translation applies.
        if (record.contains("name") && record.getString("name") != node->name()) {
            node->SetName(record.getString("name"));
            views.SetCurveWindowTitle(undoText("Bezier") + " - " + node->name());
            views.SetSpriteNameInInspector(node->name());
        }
    }
    mTree.RefreshRowsFromRow(std::max(mTree.rowForItem(node), 0));
    if (record.getBool("selectSprite"))
        selectRestoredSprite(node->sprite());
    views.RedrawBars();
}

void OVUndo::RegisterUndoMoveItem(const HierarchicalIndex& from, const HierarchicalIndex& to,
                                  const QString& actionName)
{
    endMemorizing();
    // UndoMoveItem takes the node's present address first and its destination second. A move from
    // 0 to 2 is undone by the pair (2, 0), which in turn registers (0, 2).
    mUndoManager.registerUndo([this, from, to] { UndoMoveItem(to, from); });
    mUndoManager.setActionName(actionName);
}

void OVUndo::RegisterRedoSelection(const std::vector<ZTTreeNode*>& nodes)
{
    std::vector<HierarchicalIndex> indexes;
    for (const ZTTreeNode* node : nodes)
        indexes.push_back(mTree.NestedIndexesOfItem(node));
    registerRedoSelection(indexes);
}

// Undone first, this registers the redo that runs last, once the rows stand where the step leaves them.
void OVUndo::registerRedoSelection(const std::vector<HierarchicalIndex>& indexes)
{
    // The outer closure runs on undo and only registers the inner one, which thereby becomes part
    // of the redo. The inner one selects the nodes and calls this function again, so the next undo
    // and redo find the same pair.
    mUndoManager.registerUndo([this, indexes] {
        mUndoManager.registerUndo([this, indexes] {
            std::vector<ZTTreeNode*> nodes;
            for (const HierarchicalIndex& index : indexes) {
                if (ZTTreeNode* node = mTree.NodeOfHierarchicalIndex(index))
                    nodes.push_back(node);
            }
            // Addresses that lead to no node were skipped; the last node found becomes the current
            // one.
            mTree.selection().SelectNodes(nodes, nodes.empty() ? nullptr : nodes.back());
            SpriteTreeViews::current().RedrawBars();
            registerRedoSelection(indexes);
        });
    });
}

void OVUndo::UndoMoveItem(const HierarchicalIndex& from, const HierarchicalIndex& to)
{
    ZTTreeNode* node = mTree.NodeOfHierarchicalIndex(from);
    ZTTreeNode* parent = mTree.ParentOfIndexes(to);
    // A parent inside the moving node would be detached along with it, and the whole branch would
    // be lost to the tree.
    if (!node || !parent || parent->isDescendantOfNode(node))
        return;
    std::unique_ptr<ZTTreeNode> moving = node->parent()->RemoveChild(node);
    // The position counts siblings after the removal. Moving a from 0 to 2 in a, b, c, d leaves b,
    // c, d and then gives b, c, a, d, so a stands at the very address the opposite move looks up.
    parent->InsertChildAtIndex(std::move(moving), to.positions().back());
    mUndoManager.registerUndo([this, from, to] { UndoMoveItem(to, from); });
    mTree.RefreshRowsFromRow(0);
}

// ---- Key frames ----

void OVUndo::RegisterUndoSprite2DictForUndo(ZTSprite& sprite, const Dict* dictForUndo)
{
    // Without a dictionary the present values are recorded, so the call must come before the edit;
    // with one, the sprite may have changed already.
    const Dict record = withSelectSprite(dictForUndo ? *dictForUndo : sprite.GetUndoSpriteDict(), &sprite);
    const std::optional<HierarchicalIndex> index = mTree.HierarchicalIndexOfSprite(&sprite);
    // Returns before endMemorizing, so a sprite outside the tree leaves a pending value edit
    // undisturbed.
    if (!index)
        return;
    endMemorizing();
    mUndoManager.registerUndo([this, record, index = *index] { UndoSprite2ToSpriteIndex(record, index); });
}

void OVUndo::UndoSprite2ToSpriteIndex(const Dict& record, const HierarchicalIndex& index)
{
    ZTSprite* sprite = mTree.SpriteOfHierarchicalIndex(index);
    if (!sprite)
        return;
    // The opposite record is marked by the selection at this moment, which may differ from the
    // mark in the record being applied.
    RegisterUndoSprite2DictForUndo(*sprite);
    sprite->SetUndoSpriteDict(record);
    SpriteTreeViews& views = SpriteTreeViews::current();
    views.UpdateRow(*sprite);
    // A record of a sprite that was not selected restores its values and row only.
    if (!record.getBool("selectSprite"))
        return;
    views.UpdateAllWindowsWithSelectedSprite();
    // The recorded key points are places in this sprite's curves: in another sprite shown since, they would
    // pick keys the user never chose.
    if (sprite == gSpritesSelectedSprite)
        views.SelectCurveSpots(curveSpotsOf(record));
    views.RedrawBars();
    views.RedrawCurveCanvas();
}
