/*
 * Turns commands on the selected timeline rows into edits of the sprite tree, with undo records
 * whenever an undo object exists. Commands that change the structure work on rows that lie inside
 * no other chosen row, insert, move or remove nodes, then name the undo step and select the
 * result. Grouping, ungrouping and outline drops share moveNodes, which records each row before it
 * leaves its parent and after it arrives. Value commands hand the sprites one by one to a
 * KeyFrameEditor, with copied values held in global clipboards. The selection and the undo object
 * are globals too, so recording, changing, naming and selecting have to keep their order.
 */
#include "Animation/SpriteCommands.h"

#include "Animation/KeyFrameEditor.h"
#include "Animation/OVUndo.h"
#include "Animation/SpriteLinkAddresses.h"
#include "Animation/SpriteSelection.h"
#include "Animation/SpriteTreeViews.h"
#include "Animation/UngroupPlacement.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/InspectorTag.h"
#include "Objects/ObjectVersionScope.h"
#include "Objects/ZTGLObject.h"
#include "Platform/Undo/UndoManager.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

namespace {

QString spriteCommandsText(const char* text)
{
    // The lookup goes by this context name plus the source text, so changing either one loses the
    // translation and the source text is shown instead.
    return QCoreApplication::translate("SpriteCommands", text);
}

bool isLocked(const ZTTreeNode& node)
{
    // The sprite's flag wins when the row has one; the node's own flag counts only for rows
    // without a sprite.
    return node.sprite() ? node.sprite()->GetLocked() : node.locked();
}

// The nodes that lie inside none of the others, each once, in order: a row travels with its folder.
std::vector<ZTTreeNode*> outermostNodes(const std::vector<ZTTreeNode*>& nodes)
{
    std::vector<ZTTreeNode*> outermost;
    for (ZTTreeNode* node : nodes) {
        // A node listed twice must not count as lying inside itself, hence the identity test
        // before the ancestor test.
        const bool inside = std::any_of(nodes.begin(), nodes.end(), [node](const ZTTreeNode* other) {
            return other != node && node->isDescendantOfNode(other);
        });
        // With F, a, b, b given, where a lies in F and b does not, the result is F, b: the first
        // test drops a and the search drops the second b.
        if (!inside && std::find(outermost.begin(), outermost.end(), node) == outermost.end())
            outermost.push_back(node);
    }
    return outermost;
}

// A copy of the node at `source` going in at `position` of its parent; the rows of that parent from
// `position` on (the source's own included when it comes later) then lie `rows` further down.
SpriteLinkAddresses::Copy copyAt(const HierarchicalIndex& source, int position, int rows)
{
    // The copy's address is the source's with its last step replaced. For a source whose last step
    // is 3 and a third copy going in at 5, the first moved row is min(5, 3) = 3 and `rows` is 3.
    // An empty address has no last step, so it is left empty and counts from 0.
    std::vector<int> copy = source.positions();
    if (!copy.empty())
        copy.back() = position;
    const int firstMoved = copy.empty() ? 0 : std::min(position, source.positions().back());
    return {source, HierarchicalIndex(std::move(copy)), firstMoved, rows};
}

// Keep the result in a named local: the pause lasts as long as the returned object, and a
// discarded one ends at once. It is empty when there is no undo object, so callers need no test of
// their own.
std::optional<UndoRegistrationPause> pauseUndo()
{
    if (!gUndoObj)
        return std::nullopt;
    return std::optional<UndoRegistrationPause>(std::in_place, gUndoObj->undoManager());
}

} // namespace

void SpriteCommands::setActionName(const QString& name) const
{
    // A later call within one command replaces the name given by an earlier one, which the
    // commands built from smaller steps rely on.
    if (gUndoObj)
        gUndoObj->undoManager().setActionName(name);
}

std::vector<ZTSprite*> SpriteCommands::selectionWithoutAncestors() const
{
    return mTree.GetMultiSelectionSpritesWithoutAncestors();
}

void SpriteCommands::selectNodes(const std::vector<ZTTreeNode*>& nodes)
{
    // The last node of the list becomes the selected one and the rest join the multi-selection, so
    // the order of `nodes` matters to callers.
    mTree.selection().SelectNodes(nodes, nodes.empty() ? nullptr : nodes.back());
    SpriteTreeViews::current().RedrawBars();
}

// ---- Duplicates ----

ZTSprite* SpriteCommands::DuplicateSingleSprite(ZTSprite& sprite)
{
    ZTTreeNode* source = sprite.mItem();
    // The copy goes in as a sibling, so a sprite without a row, or whose row has no parent, can't
    // be duplicated.
    ZTTreeNode* parent = source ? source->parent() : nullptr;
    if (!parent)
        return nullptr;
    // The copy is data of this program, read as such whatever an earlier read left behind.
    ObjectVersionScope version(ObjectVersionScope::kCurrentObjectVersion);
    // Position and address are read before the insertion, which shifts the rows after the source.
    // A source at 3 gets its copy at 4, and the row that stood at 4 goes to 5.
    const int position = parent->indexOfChild(source);
    Dict item = source->GetDict();
    SpriteLinkAddresses::RewriteForCopy(item, copyAt(mTree.NestedIndexesOfItem(source), position + 1, 1));
    ZTTreeNode* copy = mTree.AddNewItemWithDictToParentIndex(item, parent, position + 1);
    if (!copy || !copy->sprite())
        return nullptr;
    setActionName(spriteCommandsText("Duplicate Sprite %1").arg(copy->name()));
    SpriteTreeViews::current().ExpandItems(*copy);
    return copy->sprite();
}

std::vector<ZTSprite*> SpriteCommands::DuplicateSprite()
{
    std::vector<ZTSprite*> copies;
    if (!gSpritesSelectedSprite)
        return copies;
    std::vector<ZTTreeNode*> nodes;
    // This walks a separate list and the selection is changed only after the loop, so inserting
    // copies doesn't disturb it.
    for (ZTSprite* sprite : selectionWithoutAncestors()) {
        if (ZTSprite* copy = DuplicateSingleSprite(*sprite)) {
            copies.push_back(copy);
            nodes.push_back(copy->mItem());
        }
    }
    // Each single duplicate has already named the step after its own sprite; the plural replaces
    // that name only when there are several copies.
    if (copies.size() > 1)
        setActionName(spriteCommandsText("Duplicate Sprites"));
    if (!nodes.empty())
        selectNodes(nodes);
    return copies;
}

bool SpriteCommands::DuplicateSpriteMultiple(const MultipleDuplicate& values)
{
    // The total counts the source, so 2 is the smallest value that makes a copy.
    if (!gSpritesSelectedSprite || values.total < 2 || values.total > kMaxTotalSprites)
        return false;
    ObjectVersionScope version(ObjectVersionScope::kCurrentObjectVersion);
    const std::vector<ZTSprite*> sources = selectionWithoutAncestors();
    std::vector<ZTTreeNode*> copies;
    // Held in an optional so that the batch can be closed before the copies are selected, not at
    // the end of the function.
    std::optional<ZTSprites::InsertionBatch> rows(std::in_place, mTree);
    for (ZTSprite* source : sources) {
        ZTTreeNode* node = source->mItem();
        ZTTreeNode* parent = node ? node->parent() : nullptr;
        if (!parent)
            continue;
        const Dict item = node->GetDict();
        const HierarchicalIndex address = mTree.NestedIndexesOfItem(node);
        // Start and duration are read once from the source, so offsets grow from its values and
        // not from the copy before. A start of 10 with a delay of 5 and a total of 4 gives copies
        // at 15, 20 and 25.
        const int start = source->startFrame();
        const int duration = source->durationFrames();
        const int first = parent->indexOfChild(node);
        // A source at index 2 with a total of 4 gets copies at 2, 3 and 4 and ends at 5 itself.
        for (int k = 1; k < values.total; ++k) {
            // Copy k lands before the source, after the copies before it: the rows from the source's on lie
            // k rows further down by then.
            Dict copyItem = item;
            // The rewrite changes the dictionary, so every copy begins from a fresh duplicate of
            // `item`; reusing one would rewrite links that were already rewritten.
            SpriteLinkAddresses::RewriteForCopy(copyItem, copyAt(address, first + k - 1, k));
            ZTTreeNode* copy = mTree.AddNewItemWithDictToParentIndex(copyItem, parent, first + k - 1);
            ZTSprite* sprite = copy ? copy->sprite() : nullptr;
            if (!sprite)
                continue;
            // The inserted copy is recorded as it is; what changes it now travels with it in the record.
            const std::optional<UndoRegistrationPause> pause = pauseUndo();
            if (values.startDelay != 0)
                sprite->SetTimingTo(ZTSprite::kTagStart, float(start + k * values.startDelay));
            if (values.durationDelay != 0)
                sprite->SetTimingTo(ZTSprite::kTagDuration, float(duration + k * values.durationDelay));
            // Axes the sprite doesn't use are passed over, so an offset never brings one into use.
            // An offset of 0.5 adds 1.5 to copy 3.
            for (const auto& [axis, offset] : values.parameterOffsets) {
                if (offset != 0.0f && sprite->isAxisUsed(axis))
                    sprite->SetTimeParameterTo(axis, sprite->GetTimeParameter(axis) + offset * float(k));
            }
            // The shift is along time only: the vertical delta is 0, so the curve keeps its
            // values.
            for (const auto& [axis, delay] : values.curveDelays) {
                if (delay != 0.0f && sprite->isAxisUsed(axis))
                    sprite->TranslateBezierAxisDeltaXDeltaY(axis, delay * float(k), 0.0f);
            }
            SpriteTreeViews::current().SetSpriteNameFieldScale(*sprite);
            copies.push_back(copy);
        }
    }
    // Ends the batch on every path, including the one where nothing was made, before names and
    // selection are dealt with.
    rows.reset();
    if (copies.empty())
        return false;
    // The plural depends on how many sources there are: ten copies of one sprite still carry that
    // sprite's name.
    setActionName(sources.size() > 1 ? spriteCommandsText("Duplicate Sprites")
                                     : spriteCommandsText("Duplicate Sprite %1").arg(sources.front()->name()));
    selectNodes(copies);
    return true;
}

// ---- Groups and moves ----

std::vector<ZTTreeNode*> SpriteCommands::moveNodes(const std::vector<ZTTreeNode*>& nodes, ZTTreeNode* parent,
                                                   int index)
{
    // Owns the rows while they are out of the tree. The plain pointers in `moved` stay valid
    // because the nodes change owner but are not rebuilt. Callers must pass nodes that have a
    // parent and that neither are nor contain the target.
    std::vector<std::unique_ptr<ZTTreeNode>> taken;
    std::vector<ZTTreeNode*> moved;
    std::vector<ZTSprite*> movedSprites;
    for (ZTTreeNode* node : nodes) {
        // `index` counts the target's children before the move, so each row taken from in front of
        // it lowers it by one. Moving A and C of A B C D to index 3 brings it to 2, then to 1, and
        // gives B A C D.
        if (node->parent() == parent && parent->indexOfChild(node) < index)
            --index;
        const std::vector<ZTSprite*> sprites = node->SpritesDescendentOfItem();
        movedSprites.insert(movedSprites.end(), sprites.begin(), sprites.end());
        // Undo takes the rows out of their new place and builds them again where they were, which cuts
        // the links of the sprites that follow them: the records give those links back. They are taken
        // while the row is still selected, so that undo selects it again where it was.
        if (gUndoObj) {
            gUndoObj->RegisterUndoFollowersOfSprites(sprites);
            gUndoObj->RegisterUndoDeleteItemActionName(*node);
        }
        // Comes after the records and before the row leaves its parent, so the selection never
        // holds a row that is outside the tree.
        mTree.selection().RemoveSubtree(node);
        moved.push_back(node);
        taken.push_back(node->parent()->RemoveChild(node));
    }
    parent->InsertChildrenAtIndex(std::move(taken), index);
    // The followers of the moved rows took their points where the rows stood, and a link the move made loop
    // through a folder is held only from the next placement: the frame on show is placed again.
    for (ZTSprite* sprite : movedSprites)
        sprite->ResetSpriteTime();
    // Arrivals are recorded only when all rows stand in their new place.
    if (gUndoObj) {
        for (ZTTreeNode* node : moved)
            gUndoObj->RegisterUndoAddItemActionName(*node);
        // And redo the links as the move leaves them.
        gUndoObj->RegisterUndoFollowersOfSprites(movedSprites);
    }
    // Rows may have come from anywhere in the outline, so the refresh starts at the top.
    mTree.RefreshRowsFromRow(0);
    return moved;
}

ZTTreeNode* SpriteCommands::ChooseGroupSprites(const Dict& groupItemDict)
{
    if (!gSpritesSelectedSprite)
        return nullptr;
    std::vector<ZTTreeNode*> members;
    // The span runs from the earliest start to the latest end. Sprites at 10 for 30 frames and at
    // 25 for 50 give 10 and 75, so a duration of 65. The starting values are never used, since an
    // empty set returns first.
    int earliest = INT_MAX;
    int latest = 0;
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        ZTTreeNode* node = sprite->mItem();
        if (!node || !node->parent() || isLocked(*node))
            continue;
        earliest = std::min(earliest, sprite->startFrame());
        latest = std::max(latest, sprite->startFrame() + sprite->durationFrames());
        members.push_back(node);
    }
    // Selected sprites inside a selected folder count towards the span but are not moved on their
    // own, which would pull them out of that folder.
    const std::vector<ZTTreeNode*> cover = outermostNodes(members);
    if (cover.empty())
        return nullptr;
    // Where the first grouped row was, so that the group is never made inside a row it takes in.
    ZTTreeNode* parent = cover.front()->parent();
    ZTTreeNode* group =
        mTree.AddNewItemWithDictToParentIndex(groupItemDict, parent, parent->indexOfChild(cover.front()));
    if (!group || !group->isGroup() || !group->sprite())
        return nullptr;
    group->SetName(spriteCommandsText("Grouped Objects"));
    {
        // The empty group is recorded as made; its span travels with it in the record.
        const std::optional<UndoRegistrationPause> pause = pauseUndo();
        group->sprite()->SetTimingTo(ZTSprite::kTagStart, float(earliest));
        group->sprite()->SetTimingTo(ZTSprite::kTagDuration, float(latest - earliest));
    }
    // The pause has ended by now, so these moves are recorded, unlike the span set above.
    moveNodes(cover, group, 0);
    setActionName(spriteCommandsText("Group Sprites"));
    selectNodes({group});
    return group;
}

int SpriteCommands::ChooseUngroupSprites()
{
    if (!gSpritesSelectedSprite)
        return 0;
    // Gathered before the tree changes. No group here lies inside another, so removing one can't
    // destroy a later entry.
    std::vector<ZTTreeNode*> groups;
    for (ZTSprite* sprite : selectionWithoutAncestors()) {
        ZTTreeNode* node = sprite->mItem();
        if (node && node->isGroup() && node->parent() && !isLocked(*node))
            groups.push_back(node);
    }
    std::vector<ZTTreeNode*> freed;
    for (ZTTreeNode* group : groups) {
        // The children are listed first because moving them empties the group that would be
        // walked.
        std::vector<ZTTreeNode*> children;
        for (int i = 0; i < group->numberOfChildren(); ++i)
            children.push_back(group->childAtIndex(i));
        ZTTreeNode* parent = group->parent();
        // The rows go in just before the group. With the group at 2 and three children, they land
        // at 2, 3 and 4, the group slides to 5, and its removal leaves them in its place.
        const int index = parent->indexOfChild(group);
        const std::vector<ZTTreeNode*> moved = moveNodes(children, parent, index);
        // Each row was recorded as it was before it moved, so undo brings its own values back.
        if (ZTSprite* folder = group->sprite()) {
            // Has to happen while the folder still exists, since its values are read from it.
            for (ZTTreeNode* row : moved)
                if (ZTSprite* sprite = row->sprite())
                    UngroupPlacement::CarryFolderIntoRow(*folder, *sprite);
        }
        freed.insert(freed.end(), moved.begin(), moved.end());
        if (gUndoObj) {
            // The sprites that follow the folder lose their links as it goes.
            if (ZTSprite* folder = group->sprite())
                gUndoObj->RegisterUndoFollowersOfSprites({folder});
            gUndoObj->RegisterUndoDeleteItemActionName(*group);
        }
        // The group is empty by now, so only the folder itself goes. Its pointer must not be used
        // after this; the return value needs just the count.
        mTree.RemoveItem(group);
    }
    // Leaves before naming, so that a command which changed nothing doesn't rename the previous
    // undo step.
    if (groups.empty())
        return 0;
    mTree.RefreshRowsFromRow(0);
    setActionName(spriteCommandsText("Ungroup Sprites"));
    selectNodes(freed);
    return int(groups.size());
}

bool SpriteCommands::MoveNodesToParentIndex(const std::vector<ZTTreeNode*>& nodes, ZTTreeNode* parent,
                                            int index)
{
    // The target must be a group of this tree: the root itself or something below it.
    if (!parent || !parent->isGroup() || !mTree.rootNode() ||
        !(parent == mTree.rootNode() || parent->isDescendantOfNode(mTree.rootNode())))
        return false;
    std::vector<ZTTreeNode*> movable;
    for (ZTTreeNode* node : outermostNodes(nodes)) {
        // One such row refuses the whole drop, and since nothing has moved yet the tree is left as
        // it was.
        if (node == parent || parent->isDescendantOfNode(node))
            return false;
        // Locked rows stay where they are without stopping the others.
        if (node->parent() && !isLocked(*node))
            movable.push_back(node);
    }
    if (movable.empty())
        return false;
    // Kept as a copy because moveNodes takes moved rows out of the selection; it is put back
    // afterwards and recorded for redo.
    const std::vector<ZTTreeNode*> selected = mTree.selection().selectedNodes();
    // An index past the end appends and a negative one goes to the front: with 4 children, 9
    // becomes 4.
    moveNodes(movable, parent, std::clamp(index, 0, parent->numberOfChildren()));
    selectNodes(selected);
    if (gUndoObj)
        gUndoObj->RegisterRedoSelection(selected);
    setActionName(spriteCommandsText("Hierarchical Change"));
    return true;
}

bool SpriteCommands::ChooseSelectAllBrothers()
{
    std::vector<ZTTreeNode*> parents;
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        ZTTreeNode* parent = sprite->mItem() ? sprite->mItem()->parent() : nullptr;
        // Each parent is taken once, so its children are not gathered again for every selected row
        // among them.
        if (parent && std::find(parents.begin(), parents.end(), parent) == parents.end())
            parents.push_back(parent);
    }
    std::vector<ZTTreeNode*> brothers;
    for (ZTTreeNode* parent : parents) {
        for (int i = 0; i < parent->numberOfChildren(); ++i)
            brothers.push_back(parent->childAtIndex(i));
    }
    if (brothers.empty())
        return false;
    // Parents were gathered in selection order, so the rows need sorting to follow the outline.
    std::stable_sort(brothers.begin(), brothers.end(), [this](const ZTTreeNode* a, const ZTTreeNode* b) {
        return mTree.rowForItem(a) < mTree.rowForItem(b);
    });
    // Unlike selectNodes, this keeps the current selected sprite and doesn't hand that role to the
    // last row.
    mTree.selection().SelectNodes(brothers,
                                  gSpritesSelectedSprite ? gSpritesSelectedSprite->mItem() : nullptr);
    SpriteTreeViews::current().RedrawBars();
    return true;
}

bool SpriteCommands::canSelectAllBrothers()
{
    const ZTTreeNode* node = gSpritesSelectedSprite ? gSpritesSelectedSprite->mItem() : nullptr;
    // The count includes the sprite itself, so 2 means one brother. Only the selected sprite is
    // looked at, not the rest of the multi-selection.
    return node && node->parent() && node->parent()->numberOfChildren() >= 2;
}

// ---- Values ----

void SpriteCommands::ChooseCopyFrameValues()
{
    if (gSpritesSelectedSprite)
        KeyFrameEditor(*gSpritesSelectedSprite).CopyPositions();
}

void SpriteCommands::ChoosePasteFrameValues()
{
    if (!gSpritesSelectedSprite || gFrameValuesClipboard.empty())
        return;
    // A name with nothing recorded would rename the step before, which undo would then take back.
    bool pasted = false;
    // The loop runs over a copy, so a change to the global list during a paste can't upset it. The
    // paste stands before `|| pasted`: the other way round, the first success would skip every
    // later sprite.
    for (ZTSprite* sprite : std::vector<ZTSprite*>(gMultiSelectedSprites))
        pasted = KeyFrameEditor(*sprite).PastePositions() || pasted;
    if (pasted)
        setActionName(spriteCommandsText("Paste Frame Values"));
    SpriteTreeViews::current().UpdateAllWindowsWithSelectedSprite();
}

void SpriteCommands::ChooseCopySpriteValues()
{
    if (gSpritesSelectedSprite)
        KeyFrameEditor(*gSpritesSelectedSprite).CopySpriteValues();
}

bool SpriteCommands::canPasteSpriteValues()
{
    // The null test must come first, as the other two read through the clipboard.
    return gSpriteValuesClipboard &&
           gSpriteValuesClipboard->value("objectVersion") ==
               Value(ObjectVersionScope::kCurrentObjectVersion) &&
           !gSpriteValuesClipboard->getArray("parametersFlags").empty();
}

std::vector<int> SpriteCommands::copiedAnimatedParameters()
{
    std::vector<int> parameters;
    if (!canPasteSpriteValues())
        return parameters;
    const ValueArray& flags = gSpriteValuesClipboard->getArray("parametersFlags");
    // The position of a flag is the parameter's index: flags off, on, off, on give 1 and 3. Flags
    // beyond the known axes are ignored.
    for (int i = 0; i < int(flags.size()) && i < ZTSprite::kAxisCount; ++i) {
        if (flags[size_t(i)].toBool())
            parameters.push_back(i);
    }
    return parameters;
}

void SpriteCommands::ChoosePasteSpriteValues(const std::vector<int>& parameters, bool changeStart,
                                             bool changeDuration, bool changeResample)
{
    if (!gSpritesSelectedSprite || !canPasteSpriteValues())
        return;
    // PasteSpriteValues takes no arguments, so the dialog's choices travel inside the clipboard.
    // All four entries are written on each paste, so none is left from the one before.
    ValueArray tags;
    for (int parameter : parameters)
        tags.emplace_back(parameter);
    gSpriteValuesClipboard->set("paramTagsToPaste", std::move(tags));
    gSpriteValuesClipboard->set("changeStart", changeStart);
    gSpriteValuesClipboard->set("changeDuration", changeDuration);
    gSpriteValuesClipboard->set("changeResample", changeResample);
    bool pasted = false;
    for (ZTSprite* sprite : std::vector<ZTSprite*>(gMultiSelectedSprites))
        pasted = KeyFrameEditor(*sprite).PasteSpriteValues() || pasted;
    if (pasted)
        setActionName(spriteCommandsText("Paste Sprite Values"));
    SpriteTreeViews::current().UpdateAllWindowsWithSelectedSprite();
    SpriteTreeViews::current().RedrawBars();
}

void SpriteCommands::ChooseInvertAnimation(int kind, const QString& actionName)
{
    if (!gSpritesSelectedSprite)
        return;
    std::vector<ZTSprite*> sprites;
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        if (!sprite->GetLocked())
            sprites.push_back(sprite);
    }
    if (sprites.empty())
        return;
    // The values have to be memorized before the first curve is mirrored; the step is registered
    // at the end, once every sprite has changed.
    if (gUndoObj)
        gUndoObj->MemorizeValuesForUndoWithSprites(sprites);
    for (ZTSprite* sprite : sprites) {
        KeyFrameEditor editor(*sprite);
        for (int axis = 0; axis < ZTSprite::kAxisCount; ++axis)
            editor.MirrorBezierOffsetKind(axis, kind);
        // Mirroring moves keys in time, so the marker positions are gathered again after the last
        // axis.
        sprite->CollectKeyFrameMarkerLocations();
    }
    SpriteTreeViews::current().UpdateAllWindowsWithSelectedSprite();
    if (gUndoObj)
        gUndoObj->RegisterUndoSpritesWithActionName(actionName);
}

void SpriteCommands::ChooseKeyFrameMenu(int tag, int superTag)
{
    // A tag is either a plain parameter index or one of the menu's own numbers, 7098 to 7111 with
    // both ends included; 7112 does nothing.
    const bool isParameter = tag >= 0 && tag < ZTSprite::kAxisCount;
    if (!gSpritesSelectedSprite || (!isParameter && (tag < 7098 || tag > 7111)))
        return;
    for (ZTSprite* sprite : std::vector<ZTSprite*>(gMultiSelectedSprites))
        KeyFrameEditor(*sprite).ExecuteActionFromKeyFramePopUpSuperMenuTag(tag, superTag);
}
