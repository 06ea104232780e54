#pragma once

#include "Objects/HierarchicalIndex.h"
#include "Platform/PropertyList/Value.h"
#include "Platform/Undo/UndoRegistrationPause.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class UndoManager;
class ZTSprite;
class ZTSprites;
class ZTTreeNode;

// The undo model of every user edit, on the program's undo manager. Value edits use a two-phase bracket:
// phase 1 memorizes the values of the sprites concerned (or chosen keys of their scene objects) and
// suspends registration, so that whatever the edit registers itself is dropped; phase 2 registers the
// inverse under an action name and resumes registration. Structural edits of the tree and key-frame
// edits register their inverses directly. Every inverse registers its own redo first. Records name sprites
// and nodes by their hierarchical index and look them up again when applied, so they survive the
// destruction and re-creation of nodes. One instance, `gUndoObj`.
//
// A null action name (QString()) means "nil": the edit is not recorded.
class OVUndo
{
public:
    OVUndo(UndoManager& undoManager, ZTSprites& tree);
    // Empties the undo manager: its records point into this object.
    ~OVUndo();
    OVUndo(const OVUndo&) = delete;
    OVUndo& operator=(const OVUndo&) = delete;

    UndoManager& undoManager() const { return mUndoManager; }

    // ---- Value edits, phase 1: the pending snapshot is replaced and registration suspended ----

    void MemorizeValuesForUndoWithSprites(const std::vector<ZTSprite*>& sprites);
    void MemorizeValuesForUndoWithCastsKeys(const std::vector<ZTSprite*>& sprites, const QStringList& keys);
    void MemorizeValuesForUndoWithSpritesOrCastsTag(const std::vector<ZTSprite*>& sprites, int tag);

    // ---- Value edits, phase 2: registration resumes; the inverse is registered unless the name is null ----

    void RegisterUndoSpritesWithActionName(const QString& actionName);
    void RegisterUndoCastsWithActionNameKeys(const QString& actionName, const QStringList& keys);
    void RegisterUndoSpritesOrCastsWithActionNameTag(const QString& actionName, int tag);
    // Entries of the pending snapshot; 0 when none was taken.
    int UndoDictsCount() const;
    const Dict& mUndoDicts() const { return mPending; }
    // Between phase 1 and phase 2.
    bool isMemorizing() const { return mPause.has_value(); }
    // Snapshots memorized so far: an edit's snapshot is still the pending one while memorizing goes on and
    // this count is the one after its phase 1.
    std::uint64_t memorizedCount() const { return mMemorized; }

    // ---- Tree edits ----

    // After the node was inserted; the name defaults to "Add <node name>".
    void RegisterUndoAddItemActionName(const ZTTreeNode& node, const QString& actionName = QString());
    // Before the node is removed; the name defaults to "Delete <node name>".
    void RegisterUndoDeleteItemActionName(const ZTTreeNode& node, const QString& actionName = QString());
    // Before sprites leave the tree: the sprites outside them whose objects follow one of them (position,
    // eye, target, counter source or go-to links) lose those links; undoing the step gives them back.
    void RegisterUndoFollowersOfSprites(const std::vector<ZTSprite*>& leaving);
    // Before the node's on/off state, lock or name changes; the caller names the action when no name is
    // given.
    void RegisterUndoItemActionName(const ZTTreeNode& node, const QString& actionName = QString());
    // Last in a step whose undo puts rows back one by one: its redo ends with the nodes selected as they are
    // now, not with the rows that came into the places the redo empties.
    void RegisterRedoSelection(const std::vector<ZTTreeNode*>& nodes);
    // After a node moved from one address to another.
    void RegisterUndoMoveItem(const HierarchicalIndex& from, const HierarchicalIndex& to,
                              const QString& actionName);

    // ---- Key-frame edits: the sprite's present timing and curves, or the given snapshot ----

    void RegisterUndoSprite2DictForUndo(ZTSprite& sprite, const Dict* dictForUndo = nullptr);

    // ---- Snapshots ----

    // The sprite snapshot route: parameter indexes 0-75, 7001 and the timing tags 1101-1103.
    static bool takesSpriteSnapshot(int tag);
    // The scene-object keys of a control tag; empty for a tag without keys.
    static QStringList GetUndoKeys(int tag);
    Dict GetUndoSpriteDicts(const std::vector<ZTSprite*>& sprites) const;
    Dict GetUndoCastDictsKeys(const std::vector<ZTSprite*>& sprites, const QStringList& keys) const;

private:
    enum class SnapshotKind
    {
        Sprites,
        Casts
    };
    struct ResolvedEntry
    {
        ZTSprite* sprite;
        Dict oldDict;
    };

    void memorize(Dict snapshot);
    void endMemorizing() { mPause.reset(); }
    void registerSnapshot(SnapshotKind kind, const QStringList& keys, const QString& actionName);
    Dict snapshotOf(const std::vector<ZTSprite*>& sprites, SnapshotKind kind, const QStringList& keys) const;
    void applySnapshot(const Dict& snapshot, SnapshotKind kind, const QStringList& keys);
    std::vector<ResolvedEntry> resolveEntries(const Dict& snapshot) const;
    void restoreSelection(const Dict& snapshot);
    void registerRedoSelection(const std::vector<HierarchicalIndex>& indexes);
    void selectRestoredSprite(ZTSprite* sprite);

    void UndoAddItem(const HierarchicalIndex& index);
    // `serials` are those of the deleted sprites, given back to the rebuilt ones in the same order.
    void UndoDeleteItemWithNestedIndexes(const Dict& record, const HierarchicalIndex& index,
                                         const std::vector<quint64>& serials);
    static std::vector<quint64> serialsOf(const ZTTreeNode& node);
    void UndoItemWithNestedIndexes(const Dict& record, const HierarchicalIndex& index);
    void UndoMoveItem(const HierarchicalIndex& from, const HierarchicalIndex& to);
    void UndoSprite2ToSpriteIndex(const Dict& record, const HierarchicalIndex& index);

    Dict withSelectSprite(Dict record, const ZTSprite* sprite) const;

    UndoManager& mUndoManager;
    ZTSprites& mTree;
    Dict mPending;
    std::uint64_t mMemorized = 0;
    std::optional<UndoRegistrationPause> mPause;
};

// The undo model of the running program; none before the application made it.
extern OVUndo* gUndoObj;
