/*
 * Holds an owner sprite's links to two other sprites, each with a stored hierarchical address.
 * Changes of a link go through link(), which keeps the linked sprite's owner entry, the address
 * and the mLinkChanged callback in step. Loading is split in two: readStoredIndexes only notes the
 * addresses, and relinkStored turns them into links once the sprites can be found. Writing asks
 * ObjectServices for the address afresh instead of using the stored one.
 */
#include "Objects/AimedLinkPair.h"

#include "Objects/LinkedPointProvider.h"
#include "Objects/ObjectServices.h"
#include "Objects/ObjectSprite.h"
#include "Objects/VectorMath.h"
#include "Objects/ZTGLObject.h"
#include "Platform/System/Log.h"

#include <utility>

AimedLinkPair::AimedLinkPair(std::function<ObjectSprite*()> ownerSprite, LinkChanged linkChanged,
                             ClosesLoop closesLoop)
    : mOwnerSprite(std::move(ownerSprite)), mLinkChanged(std::move(linkChanged)),
      mClosesLoop(std::move(closesLoop))
{
}

AimedLinkPair::~AimedLinkPair() = default;

const std::array<QString, 2>& AimedLinkPair::keys()
{
    // Indexed by End, so the order of the names must match the enum's values.
    static const std::array<QString, 2> names = {QStringLiteral("eyeSpriteHierarchicalIndex"),
                                                 QStringLiteral("targetSpriteHierarchicalIndex")};
    return names;
}

QString AimedLinkPair::spriteName(End end) const
{
    return mLinks[end] ? mLinks[end]->spriteName() : QString();
}

void AimedLinkPair::link(End end, ObjectSprite* sprite)
{
    ObjectSprite* owner = mOwnerSprite();
    ObjectSprite*& current = mLinks[end];
    if (current)
        current->RemoveOwner(owner);
    current = sprite;
    if (current) {
        current->AddOwner(owner);
        // The address read with the link may be one of another tree (a pasted archive's): it is the
        // sprite's own from now on, for the day the link is resolved again.
        if (auto index = ObjectServices::current().HierarchicalIndexOfSprite(current))
            mStoredIndexes[end] = index;
    } else {
        mStoredIndexes[end].reset();
    }
    // Comes last, so that the callback finds the new link and address in place; it runs even when
    // the sprite is the same as before.
    mLinkChanged(end, current);
}

bool AimedLinkPair::linkUnlessLoop(End end, ObjectSprite* sprite)
{
    // A null sprite skips the test, as unlinking cannot close a loop; a refusal leaves the present
    // link alone.
    if (sprite && mClosesLoop(sprite)) {
        ObjectSprite* owner = mOwnerSprite();
        Log::write(QStringLiteral("AimedLinkPair - link of %1 to %2 refused, it would close a loop")
                       .arg(owner ? owner->spriteName() : QString(), sprite->spriteName()));
        return false;
    }
    link(end, sprite);
    return true;
}

// Asks again about an existing link, because relinkStored and restoreUndoKeys link without the
// loop test.
bool AimedLinkPair::held(End end) const
{
    return mLinks[end] && mClosesLoop(mLinks[end]);
}

void AimedLinkPair::readStoredIndexes(const Dict& dict)
{
    for (End end : {kAimEnd, kTargetEnd})
        if (dict.contains(keys()[end]))
            mStoredIndexes[end] = HierarchicalIndex::fromValue(dict.value(keys()[end]));
}

void AimedLinkPair::relinkStored()
{
    for (End end : {kAimEnd, kTargetEnd}) {
        // Ends already linked are left alone, and an address that finds no sprite is kept, so the
        // call can be repeated once more sprites exist.
        if (mLinks[end])
            continue;
        const std::optional<HierarchicalIndex> index = mStoredIndexes[end];
        if (ObjectSprite* sprite =
                index ? ObjectServices::current().SpriteOfHierarchicalIndex(*index) : nullptr)
            link(end, sprite);
    }
}

Value AimedLinkPair::indexValue(End end) const
{
    if (!mLinks[end])
        return Value();
    const auto index = ObjectServices::current().HierarchicalIndexOfSprite(mLinks[end]);
    return index ? index->toValue() : Value();
}

void AimedLinkPair::writeCastKeys(Dict& dict) const
{
    for (End end : {kAimEnd, kTargetEnd}) {
        const Value value = indexValue(end);
        if (!value.isNull())
            dict.set(keys()[end], value);
    }
}

void AimedLinkPair::writeUndoKeys(Dict& dict, const QStringList& listed) const
{
    // An unlinked end is written as a null value, unlike in writeCastKeys, because restoreUndoKeys
    // passes over an end whose key is absent.
    for (End end : {kAimEnd, kTargetEnd})
        if (listed.contains(keys()[end]))
            dict.set(keys()[end], indexValue(end));
}

void AimedLinkPair::restoreUndoKeys(const Dict& undoDict)
{
    for (End end : {kAimEnd, kTargetEnd}) {
        if (!undoDict.contains(keys()[end]))
            continue;
        std::optional<HierarchicalIndex>& stored = mStoredIndexes[end];
        stored = HierarchicalIndex::fromValue(undoDict.value(keys()[end]));
        link(end, stored ? ObjectServices::current().SpriteOfHierarchicalIndex(*stored) : nullptr);
    }
}

void AimedLinkPair::unlinkSprite(ObjectSprite* sprite)
{
    // When the sprite is the owner itself both ends are cleared; otherwise only the ends that
    // point to it.
    for (End end : {kAimEnd, kTargetEnd})
        if (mLinks[end] && (sprite == mLinks[end] || sprite == mOwnerSprite()))
            link(end, nullptr);
}

void AimedLinkPair::unlinkAll()
{
    for (End end : {kAimEnd, kTargetEnd})
        if (mLinks[end])
            link(end, nullptr);
}

bool AimedLinkPair::addLinkedPoint(End end, int globalFrame, int offset, float* point, bool held) const
{
    ObjectSprite* linked = mLinks[end];
    if (held)
        return false;
    auto* provider = linked ? dynamic_cast<LinkedPointProvider*>(linked->castObject()) : nullptr;
    // The provider fills a local array, so a failed query leaves the caller's point unchanged; on
    // success the result is added to the point and does not replace it.
    float linkedPoint[3] = {};
    if (!provider || !provider->GetLinkedPointAtGlobalTimeOffsetLoopMode(linkedPoint, globalFrame, offset, 0))
        return false;
    Vec3Add(point, linkedPoint);
    return true;
}
