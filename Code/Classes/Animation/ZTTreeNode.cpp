/*
 * Builds the nodes of a sprite tree from nested dictionaries, edits the tree, and turns it back
 * into dictionaries or archive bytes. Reading alternates between initFromDictionary and
 * readChildren down the "subItems"; writing walks the same shape back, as whole values through
 * GetDict or child by child through the archive methods. A parent owns its children, while the
 * link back to the parent is a plain pointer. Insertions and removals are announced to the
 * SpriteTreeObserver before and after the change, but just for nodes under gRootNode, the shared
 * global where several upward walks also stop. A dying node releases its children first, then
 * detaches its own sprite from whatever refers to it.
 */
#include "Animation/ZTTreeNode.h"

#include "Animation/SharedCurveReads.h"
#include "Animation/SpriteReadNotes.h"
#include "Animation/SpriteTreeObserver.h"
#include "Animation/TimelineHooks.h"
#include "Animation/ZTSprite.h"
#include "Objects/CastKind.h"
#include "Objects/SharedSurfaceReads.h"
#include "Objects/ZTGLGroup.h"
#include "Platform/PropertyList/Archive.h"
#include "Platform/System/Log.h"

#include <QCoreApplication>

#include <algorithm>
#include <set>

ZTTreeNode* gRootNode = nullptr;

namespace {

QString treeNodeText(const char* text)
{
    return QCoreApplication::translate("ZTTreeNode", text);
}

// The key of a node's children in its dictionary; the archive's items are made into it.
const QString& treeNodeSubItemsKey()
{
    // Built on the first call and kept, so that archiving thousands of nodes does not make the key
    // anew for each.
    static const QString key = QStringLiteral("subItems");
    return key;
}

// Callers that want no report pass null, so the reading code can call this without testing first.
void leaveOut(QStringList* leftOut, const QString& what)
{
    if (leftOut)
        leftOut->push_back(what);
}

// The "subItems" array of a dictionary this reading alone holds, to be emptied as it is read; none when
// another value shares the dictionary, which keeps its items.
ValueArray* releasableSubItems(Value& item)
{
    if (!item.isDict() || item.sharesContainer())
        return nullptr;
    Value* subItems = item.dict().find("subItems");
    return subItems && subItems->isArray() ? &subItems->array() : nullptr;
}

void leaveBoxesOfFoldersOutside(const ZTTreeNode& subtree)
{
    // A selected folder marks every object inside it with itself, to take each one into its box as it is
    // drawn, and unmarks those it holds when it is deselected. A row taken out of it would keep the mark
    // and be drawn into the box of a folder it has left, and of one deleted meanwhile (the folder an
    // ungroup empties and deletes while it is selected). A folder that leaves with its rows keeps them.
    const std::vector<ZTSprite*> sprites = subtree.SpritesDescendentOfItem();
    // Gathered before the second pass because a folder may be met before or after the objects it
    // marks. An object marked by a folder that leaves with it must keep its mark, and that is
    // known only once the whole subtree has been seen.
    std::set<const ZTGLObject*> leaving;
    for (ZTSprite* sprite : sprites)
        leaving.insert(sprite->gCastOfSprite());
    for (ZTSprite* sprite : sprites) {
        ZTGLObject* object = sprite->gCastOfSprite();
        if (object && object->boundingBoxFolder() && !leaving.count(object->boundingBoxFolder()))
            object->SetMakeBoundingBox(nullptr);
    }
}

} // namespace

std::unique_ptr<ZTTreeNode> ZTTreeNode::TreeFromDictionary(const Dict& itemDict, QStringList* leftOut)
{
    SharedCurveReads curveReads;
    SharedSurfaceReads surfaceReads;
    // These three objects live until the recursion below has returned, so they span the reading of
    // the whole subtree rather than of one node.
    SpriteReadNotes notes(leftOut);
    return initFromDictionary(itemDict, 0, 0, leftOut, nullptr);
}

std::unique_ptr<ZTTreeNode> ZTTreeNode::TreeFromDictionary(Dict&& itemDict, QStringList* leftOut)
{
    Value* subItems = itemDict.find("subItems");
    // Points into the caller's own dictionary, which is therefore consumed: after the call its
    // "subItems" has as many entries as before, but those that were read as dictionaries are null
    // values.
    ValueArray* released = subItems && subItems->isArray() ? &subItems->array() : nullptr;
    SharedCurveReads curveReads;
    SharedSurfaceReads surfaceReads;
    SpriteReadNotes notes(leftOut);
    return initFromDictionary(itemDict, 0, 0, leftOut, released);
}

// The flags come first because the kind decides the rest: a root takes no sprite, and any other
// node must get one or is dropped. The children are read last, so a node whose sprite fails takes
// its whole subtree with it, reported as one line in `leftOut`.
std::unique_ptr<ZTTreeNode> ZTTreeNode::initFromDictionary(const Dict& itemDict, int level, int depth,
                                                           QStringList* leftOut, ValueArray* releasedItems)
{
    std::unique_ptr<ZTTreeNode> node(new ZTTreeNode);
    node->readFlags(itemDict);
    node->SetOnOff(node->mOnOff);
    node->gIsRoot = node->mSpriteKind == kCastKindRoot;
    node->mIsFolder = node->mSpriteKind == kCastKindGroup || node->mSpriteKind == kCastKindChart;
    if (node->gIsRoot) {
        // One below the first level, so that the children of the root, built with mLevel + 1,
        // stand at level 0.
        node->mLevel = -1;
    } else {
        node->mLevel = level;
        if (!node->buildSprite(itemDict)) {
            Log::write(
                QString("ZTTreeNode - the sprite \"%1\" cannot be read and is left out").arg(node->mName));
            leaveOut(leftOut, node->mName.isEmpty()
                                  ? treeNodeText("an unnamed sprite, whose data is damaged")
                                  : treeNodeText("the sprite \u201c%1\u201d, whose data is damaged").arg(node->mName));
            return nullptr;
        }
    }
    // The presence of the key, not its content, makes the node a group: an empty array still gives
    // a group that accepts children, while a missing key gives a leaf.
    if (itemDict.contains(QStringLiteral("subItems")))
        node->readChildren(itemDict.getArray(QStringLiteral("subItems")), depth + 1, leftOut, releasedItems);
    return node;
}

void ZTTreeNode::readFlags(const Dict& itemDict)
{
    mCheckBoxEnabled = itemDict.getBool(QStringLiteral("checkBoxEnabled"), true);
    mOnOff = itemDict.getBool(QStringLiteral("onOff"), true);
    mLocked = itemDict.getBool(QStringLiteral("locked"), false);
    // A missing name is kept apart from an empty one: without the key mHasName stays false, and
    // GetItemDict then writes no name either.
    if (itemDict.contains(QStringLiteral("name")))
        SetName(itemDict.getString(QStringLiteral("name")));
    // A dictionary without "kind" reads as a root. GetItemDict relies on this, as it writes no
    // kind for the root.
    mSpriteKind = itemDict.getInt(QStringLiteral("kind"), kCastKindRoot);
    mIsItemExpanded = itemDict.getBool(QStringLiteral("isItemExpanded"), true);
}

bool ZTTreeNode::buildSprite(const Dict& itemDict)
{
    const Value* spriteDict = itemDict.find(QStringLiteral("spriteDict"));
    if (!spriteDict || !spriteDict->isDict())
        return false;
    // Called before the sprite is built, so an item whose sprite then fails has been counted as
    // well.
    TimelineHooks::current().UpdateLoadingFileWindow();
    // The node already has its flags, name and level here, but no parent yet: readChildren links
    // it once its whole subtree is built.
    mSprite = ZTSprite::initWithItemSpriteDict(this, spriteDict->dict());
    return mSprite != nullptr;
}

void ZTTreeNode::readChildren(const ValueArray& subItems, int depth, QStringList* leftOut,
                              ValueArray* releasedItems)
{
    // Set before the depth test, so that a group whose items are refused for their depth remains a
    // group, only an empty one.
    mHasChildren = true;
    // The item that starts the reading has depth 0 and its children are read at depth 1. With a
    // limit of 24, items at depth 24 are still built and those at depth 25 are left out with all
    // they hold.
    if (depth > kMaxNestingLevels) {
        if (!subItems.empty()) {
            Log::write(QString("ZTTreeNode - sprites nested deeper than %1 levels are left out")
                           .arg(kMaxNestingLevels));
            leaveOut(leftOut, treeNodeText("the sprites nested deeper than %1 levels").arg(kMaxNestingLevels));
        }
        return;
    }
    mChildren.reserve(subItems.size());
    for (size_t index = 0; index < subItems.size(); ++index) {
        const Value& entry = subItems[index];
        // An entry of another type would read as an empty dictionary, that is as a second root.
        if (!entry.isDict()) {
            Log::write("ZTTreeNode - an item that is not a dictionary is left out");
            leaveOut(leftOut, treeNodeText("an item of the sprite list that is not a sprite"));
            continue;
        }
        ValueArray* releasedGrandchildren = releasedItems ? releasableSubItems((*releasedItems)[index]) : nullptr;
        // `entry` refers into the very array that is being released, so its slot may be emptied
        // only after this call has returned. Slots are emptied rather than erased, which keeps the
        // index valid for the entries that follow.
        std::unique_ptr<ZTTreeNode> child =
            initFromDictionary(entry.dict(), mLevel + 1, depth, leftOut, releasedGrandchildren);
        // The memory of the item's dictionary goes to the sprites built after it.
        if (releasedItems)
            (*releasedItems)[index] = Value();
        if (!child)
            continue;
        // Set directly instead of through setParent: the levels were already given on the way
        // down, so the subtree needs no second walk.
        child->mParent = this;
        // Under a node that is off, the child keeps the check box flag its own dictionary gave it.
        if (mOnOff)
            child->SetCheckBoxOnOffEnabled(mCheckBoxEnabled);
        mChildren.push_back(std::move(child));
    }
}

ZTTreeNode::~ZTTreeNode()
{
    // The children go first, so that the sprites of the descendants are unlinked while the sprite
    // of this node still exists.
    mChildren.clear();
    releaseSprite();
}

// Undraws, deselects and hides the sprite, then has the links to it cut, and destroys it last. The
// two unlinking hooks receive a reference to the sprite, so they must run before the reset. A node
// without a sprite, such as the root, has nothing to do.
void ZTTreeNode::releaseSprite()
{
    if (!mSprite)
        return;
    mSprite->SetCanDraw(false);
    mSprite->SetSelected(false);
    mSprite->SetIsVisible(false);
    TimelineHooks::current().UnlinkSpriteFromOwners(*mSprite);
    TimelineHooks::current().UnlinkDeletedSpriteFromCastScripts(*mSprite);
    mSprite.reset();
}

Dict ZTTreeNode::GetItemDict() const
{
    // Made in one piece, in the keys' sorted order: a document makes one per item when saved.
    Dict::Entries entries;
    // Six is the largest number of keys written below. A new key must be placed at its sorted
    // position, not at the end.
    entries.reserve(6);
    entries.emplace_back(QStringLiteral("checkBoxEnabled"), mCheckBoxEnabled);
    if (!gIsRoot) {
        // Asked of the timeline rather than taken from mIsItemExpanded, which holds the state that
        // was read from the dictionary.
        entries.emplace_back(QStringLiteral("isItemExpanded"), TimelineHooks::current().isItemExpanded(*this));
        entries.emplace_back(QStringLiteral("kind"), mSpriteKind);
        entries.emplace_back(QStringLiteral("locked"), mLocked);
    }
    if (mHasName)
        entries.emplace_back(QStringLiteral("name"), mName);
    entries.emplace_back(QStringLiteral("onOff"), mOnOff);
    return Dict(std::move(entries));
}

Dict ZTTreeNode::GetDict() const
{
    Dict dict = GetDictWithoutChildren();
    // An empty group writes an empty "subItems", without which it would come back as a leaf and
    // refuse children.
    if (mHasChildren) {
        ValueArray subItems;
        subItems.reserve(mChildren.size());
        for (const auto& child : mChildren)
            subItems.emplace_back(child->GetDict());
        dict.set(QStringLiteral("subItems"), std::move(subItems));
    }
    return dict;
}

Dict ZTTreeNode::GetDictWithoutChildren() const
{
    Dict dict = GetItemDict();
    if (!gIsRoot && mSprite)
        dict.set(QStringLiteral("spriteDict"), mSprite->GetDict());
    return dict;
}

QByteArray ZTTreeNode::ArchiveDict(QString* error) const
{
    if (!mHasChildren)
        return Archive::archive(Value(GetDictWithoutChildren()), error);
    // The dictionary goes in with an empty array under "subItems", along with the number of
    // children and two ways to obtain each one: as a value, or written straight by the node.
    return Archive::archiveWithItems(DictAwaitingChildren(), treeNodeSubItemsKey(), mChildren.size(),
                                     ChildDicts(), error, ChildWriters());
}

std::optional<QByteArray> ZTTreeNode::ArchiveDictSpilling(const BinaryPropertyListWriter::Spill& spill,
                                                          QString* error) const
{
    // A leaf is archived in one piece, and nothing is handed to `spill`.
    if (!mHasChildren)
        return Archive::madeOrNone(ArchiveDict(error));
    return Archive::archiveWithItemsSpilling(DictAwaitingChildren(), treeNodeSubItemsKey(), mChildren.size(),
                                             ChildDicts(), spill, error, ChildWriters());
}

Dict ZTTreeNode::DictAwaitingChildren() const
{
    Dict dict = GetDictWithoutChildren();
    dict.set(treeNodeSubItemsKey(), ValueArray());
    return dict;
}

std::function<Value(size_t index)> ZTTreeNode::ChildDicts() const
{
    // The function keeps a pointer to this node and indexes its children when called, so the node
    // must stay alive and its children unchanged until the archive is finished. The same goes for
    // ChildWriters.
    return [this](size_t index) { return Value(mChildren[index]->GetDict()); };
}

BinaryPropertyListWriter::ItemWriter ZTTreeNode::ChildWriters() const
{
    return [this](BinaryPropertyListWriter& writer, size_t index) {
        return mChildren[index]->WriteDict(writer);
    };
}

BinaryPropertyListWriter::Ref ZTTreeNode::WriteDict(BinaryPropertyListWriter& writer) const
{
    // Too deep for what it writes straight, the node is written as its value: nesting past the depth allowed
    // is then refused as anywhere else.
    if (!writer.nestsWithin(1 + ZTSprite::kWrittenLevels))
        return writer.writeValue(Value(GetDict()));
    const QString spriteKey = QStringLiteral("spriteDict");
    const bool withSprite = !gIsRoot && mSprite;
    // The two large entries are put in as null placeholders, so that their keys are present in the
    // dictionary. The callback then writes the real content when their turn comes, and answers
    // nullopt for the flags and the name, whose values are in the dictionary itself.
    Dict dict = GetItemDict();
    if (withSprite)
        dict.set(spriteKey, Value());
    if (mHasChildren)
        dict.set(treeNodeSubItemsKey(), Value());
    return writer.writeDict(dict, [&](const QString& key) -> std::optional<BinaryPropertyListWriter::Ref> {
        if (withSprite && key == spriteKey)
            return mSprite->WriteDict(writer);
        if (!mHasChildren || key != treeNodeSubItemsKey())
            return std::nullopt;
        // The array is opened with its exact count, so one reference must be added for each child,
        // with none skipped.
        BinaryPropertyListWriter::Container children = writer.beginArray(mChildren.size());
        for (const auto& child : mChildren)
            writer.add(children, child->WriteDict(writer));
        return writer.end(children);
    });
}

void ZTTreeNode::AddItemNamesBelow(QStringList& names, QSet<QString>& seen) const
{
    if (!mHasChildren)
        return;
    for (const auto& child : mChildren) {
        // `names` and `seen` must grow together, or a later call would repeat or lose a name.
        // Children called "Cube", "Cube" and "Text" add "Cube" and "Text".
        if (child->mHasName && !child->mName.isEmpty() && !seen.contains(child->mName)) {
            seen.insert(child->mName);
            names.append(child->mName);
        }
        // Descends even when the child's own name was skipped, since the items below it may have
        // names not met yet.
        child->AddItemNamesBelow(names, seen);
    }
}

std::unique_ptr<ZTTreeNode> ZTTreeNode::copy() const
{
    // The dictionary is a temporary, so the overload that releases items while reading is chosen.
    // The copy has no parent, and is null when the node's sprite cannot be built again.
    return TreeFromDictionary(GetDict());
}

ZTTreeNode* ZTTreeNode::InsertChildAtIndex(std::unique_ptr<ZTTreeNode> child, int index)
{
    if (!child || !mHasChildren)
        return nullptr;
    ZTTreeNode* stored = child.get();
    // A negative index or one past the end appends: with 3 children, both -1 and 7 give position
    // 3.
    const bool append = index < 0 || static_cast<size_t>(index) >= mChildren.size();
    const int position = append ? static_cast<int>(mChildren.size()) : index;
    // Asked once and kept, so that the notices before and after the change come as a pair.
    const bool told = isInDocumentTree();
    if (told)
        SpriteTreeObserver::current().childrenWillBeInserted(*this, position, position);
    stored->setParent(this);
    mChildren.insert(mChildren.begin() + position, std::move(child));
    stored->SetCheckBoxOnOffEnabled(mOnOff);
    if (told)
        SpriteTreeObserver::current().childrenInserted(*this);
    return stored;
}

void ZTTreeNode::InsertChildrenAtIndex(std::vector<std::unique_ptr<ZTTreeNode>> nodes, int index)
{
    if (!mHasChildren)
        return;
    // Here a negative index means the front, unlike in InsertChildAtIndex: with 3 children, -1
    // gives position 0, while 7 gives 3.
    size_t position = std::clamp<size_t>(static_cast<size_t>(std::max(index, 0)), 0, mChildren.size());
    // Null entries are skipped below, so they must not count in the range announced to the
    // observer: 3 nodes at position 2 are announced as 2 to 4.
    const auto count =
        std::count_if(nodes.begin(), nodes.end(), [](const auto& node) { return node != nullptr; });
    const bool told = count > 0 && isInDocumentTree();
    if (told)
        SpriteTreeObserver::current().childrenWillBeInserted(*this, static_cast<int>(position),
                                                             static_cast<int>(position + count) - 1);
    for (auto& node : nodes) {
        if (!node)
            continue;
        node->setParent(this);
        // Advancing the position with each insertion keeps the nodes in the order they were given.
        mChildren.insert(mChildren.begin() + position++, std::move(node));
    }
    // Called on this node with its own unchanged value, to pass the flag down to the new children
    // together with the old ones.
    SetCheckBoxOnOffEnabled(mCheckBoxEnabled);
    if (told)
        SpriteTreeObserver::current().childrenInserted(*this);
}

ZTTreeNode* ZTTreeNode::InsertChildDictAtIndex(const Dict& itemDict, int index)
{
    if (!mHasChildren)
        return nullptr;
    // Built before the observer is told anything, so a failed build announces no insertion. What
    // is left out of the subtree goes to the log alone, as no list is passed.
    std::unique_ptr<ZTTreeNode> child = initFromDictionary(itemDict, mLevel + 1, 0, nullptr, nullptr);
    if (!child)
        return nullptr;
    ZTTreeNode* stored = child.get();
    size_t position = std::clamp<size_t>(static_cast<size_t>(std::max(index, 0)), 0, mChildren.size());
    const bool told = isInDocumentTree();
    if (told)
        SpriteTreeObserver::current().childrenWillBeInserted(*this, static_cast<int>(position),
                                                             static_cast<int>(position));
    stored->setParent(this);
    mChildren.insert(mChildren.begin() + position, std::move(child));
    if (told)
        SpriteTreeObserver::current().childrenInserted(*this);
    return stored;
}

std::unique_ptr<ZTTreeNode> ZTTreeNode::RemoveChild(const ZTTreeNode* child)
{
    auto found = std::find_if(mChildren.begin(), mChildren.end(),
                              [child](const auto& entry) { return entry.get() == child; });
    if (found == mChildren.end())
        return nullptr;
    const bool told = isInDocumentTree();
    if (told)
        SpriteTreeObserver::current().childWillBeRemoved(*this, static_cast<int>(found - mChildren.begin()));
    // Taken out of the slot first, because erasing the slot while it still owned the node would
    // destroy it.
    std::unique_ptr<ZTTreeNode> removed = std::move(*found);
    mChildren.erase(found);
    leaveBoxesOfFoldersOutside(*removed);
    if (told)
        SpriteTreeObserver::current().childRemoved(*this);
    return removed;
}

// Climbs to the topmost node and compares it with gRootNode, so a tree being built or copied
// answers false, as does every node while gRootNode is null. A child taken by RemoveChild keeps
// its parent link, and so goes on answering as its old parent does until setParent is called.
bool ZTTreeNode::isInDocumentTree() const
{
    const ZTTreeNode* top = this;
    while (top->mParent)
        top = top->mParent;
    return gRootNode && top == gRootNode;
}

int ZTTreeNode::numberOfChildren() const
{
    // Tells a leaf, -1, from an empty group, 0.
    return mHasChildren ? static_cast<int>(mChildren.size()) : -1;
}

ZTTreeNode* ZTTreeNode::childAtIndex(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= mChildren.size())
        return nullptr;
    return mChildren[index].get();
}

void ZTTreeNode::childrenAndGrandchildren(std::vector<ZTTreeNode*>& into) const
{
    for (const auto& child : mChildren) {
        // A child is added before its own descendants: A holding B, followed by C, gives A, B, C.
        into.push_back(child.get());
        child->childrenAndGrandchildren(into);
    }
}

int ZTTreeNode::indexOfChild(const ZTTreeNode* child) const
{
    for (size_t i = 0; i < mChildren.size(); ++i) {
        if (mChildren[i].get() == child)
            return static_cast<int>(i);
    }
    // A large positive number, not -1, so results must be compared with kNotFound. A test for a
    // negative value would miss it.
    return kNotFound;
}

std::vector<ZTSprite*> ZTTreeNode::SpritesDescendentOfItem() const
{
    std::vector<ZTSprite*> sprites;
    if (mSprite)
        sprites.push_back(mSprite.get());
    std::vector<ZTTreeNode*> descendants;
    childrenAndGrandchildren(descendants);
    for (ZTTreeNode* node : descendants) {
        if (node->sprite())
            sprites.push_back(node->sprite());
    }
    return sprites;
}

// Updates the links and levels of the whole subtree, but not the child list of either parent,
// which the insert and remove methods handle. Under a parent at level 2 the node gets level 3 and
// its children level 4; without a parent it gets level 0.
void ZTTreeNode::setParent(ZTTreeNode* parent)
{
    mParent = parent;
    mLevel = parent ? parent->mLevel + 1 : 0;
    for (auto& child : mChildren)
        child->setParent(this);
}

bool ZTTreeNode::isDescendantOfNode(const ZTTreeNode* node) const
{
    // Starts at the node itself, so a node counts as its own descendant. This is what lets a move
    // into itself be recognised with one test.
    for (const ZTTreeNode* ancestor = this; ancestor; ancestor = ancestor->mParent) {
        if (ancestor == node)
            return true;
    }
    return false;
}

bool ZTTreeNode::isDescendantOfNodeInArray(const std::vector<ZTTreeNode*>& nodes) const
{
    return std::any_of(nodes.begin(), nodes.end(),
                       [this](const ZTTreeNode* node) { return isDescendantOfNode(node); });
}

ZTTreeNode* ZTTreeNode::ChildOfMaxParent(const ZTTreeNode* maxParent)
{
    ZTTreeNode* node = this;
    // Stops below `maxParent`, or below the document's root when `maxParent` is not an ancestor.
    // With the root holding A, A holding B and B holding C, C asked with A gives B. A null
    // `maxParent` gives the node itself.
    while (maxParent && node->mParent && node->mParent != maxParent && node->mParent != gRootNode)
        node = node->mParent;
    return node;
}

std::vector<ZTTreeNode*> ZTTreeNode::Family()
{
    std::vector<ZTTreeNode*> family;
    // Runs from the node up to its top-level ancestor, nearest first. The test on the kind also
    // ends the walk at the root of a tree that is not the document's.
    for (ZTTreeNode* node = this; node && node != gRootNode && node->mSpriteKind != kCastKindRoot;
         node = node->mParent)
        family.push_back(node);
    return family;
}

std::vector<ZTSprite*> ZTTreeNode::SpritesFamily()
{
    std::vector<ZTSprite*> family;
    // Needs a parent at each step, so the topmost node of a detached tree adds no sprite, whereas
    // Family includes that node unless it is a root.
    for (ZTTreeNode* node = this; node && node != gRootNode && node->mParent; node = node->mParent) {
        if (node->mSprite)
            family.push_back(node->mSprite.get());
    }
    return family;
}

std::vector<ZTTreeNode*> ZTTreeNode::minimumNodeCoverFromNodesInArray(const std::vector<ZTTreeNode*>& nodes)
{
    std::vector<ZTTreeNode*> cover;
    std::vector<ZTTreeNode*> work = nodes;
    auto removeAll = [&work](const ZTTreeNode* node) { std::erase(work, node); };
    auto inWork = [&work](const ZTTreeNode* node) {
        return std::find(work.begin(), work.end(), node) != work.end();
    };
    while (!work.empty()) {
        // Takes a node, climbs while its parent is in the list too, and keeps the node reached
        // unless the cover already holds it or an ancestor. For B, C and A, where A is the parent
        // of both: B climbs to A, A is kept, and C is then dropped as a descendant of A. Entries
        // must not be null.
        ZTTreeNode* node = work.front();
        work.erase(work.begin());
        while (node->mParent && inWork(node->mParent)) {
            removeAll(node);
            node = node->mParent;
        }
        if (!node->isDescendantOfNodeInArray(cover))
            cover.push_back(node);
        // Drops any repeated entries of the node as well, so it is not handled twice.
        removeAll(node);
    }
    return cover;
}

void ZTTreeNode::SetOnOff(bool on)
{
    mOnOff = on;
    if (mSpriteKind == kCastKindLight && mSprite)
        mSprite->SetLigthOnOff(on);
    // The children keep their own on/off state and only have their check boxes enabled or
    // disabled, so switching a group off and on again brings back the earlier states below it.
    for (auto& child : mChildren)
        child->SetCheckBoxOnOffEnabled(on);
}

void ZTTreeNode::SetCheckBoxOnOffEnabled(bool enabled)
{
    mCheckBoxEnabled = enabled;
    // A node that is off disables everything below it even when its own check box is enabled: with
    // `enabled` true and mOnOff false, the children receive false.
    for (auto& child : mChildren)
        child->SetCheckBoxOnOffEnabled(enabled && mOnOff);
}

void ZTTreeNode::SetName(const QString& name)
{
    mName = name;
    mHasName = true;
    // The sprite holds the name as well and must follow each change. While the flags are being
    // read there is no sprite yet, and the name is just stored.
    if (mSprite)
        mSprite->SetSpriteNameField(name);
}
