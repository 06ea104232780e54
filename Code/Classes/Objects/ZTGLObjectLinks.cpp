/*
 * Lets an object take its position from another sprite and keeps such links from running in a
 * circle. A new link is tested first by walking what the followed object itself depends on: its
 * own link, the sprites it aims at and, where asked, its enclosing folders. Only then does
 * mPositionLink take it. Changes to the link set mSpriteTime to -1, because
 * CalculatePositionAtSpriteTime skips a frame it has already worked out and would otherwise keep
 * the old position. The last functions serve the followed side, turning a global frame into a
 * local one and handing out the resulting point.
 */
#include "Objects/ZTGLObject.h"

#include "Objects/AimedSpriteLinks.h"
#include "Objects/ObjectServices.h"
#include "Objects/ObjectSprite.h"
#include "Objects/TruncatedNumbers.h"
#include "Platform/System/Log.h"

#include <algorithm>
#include <set>

bool ZTGLObject::LinkPositionsToSprite(ObjectSprite* sprite)
{
    // A null sprite skips the test and goes straight to follow(). Folders count here, so this is
    // stricter than the reading of stored links below.
    if (sprite && wouldCloseLoop(sprite, true)) {
        Log::write(QStringLiteral(
                       "ZTGLObject - LinkPositionsToSprite: link of %1 to %2 refused, it would close a loop")
                       .arg(mSprite ? mSprite->spriteName() : QString(), sprite->spriteName()));
        return false;
    }
    mPositionLink.follow(sprite, mSprite);
    mSpriteTime = -1;
    return true;
}

void ZTGLObject::LinkMeToSpritesWithDict(const HierarchicalIndex* index)
{
    // Without an index the one already stored is looked up again.
    if (index)
        mPositionLink.setStoredIndex(*index);
    const std::optional<HierarchicalIndex>& stored = mPositionLink.storedIndex();
    ObjectSprite* sprite = stored ? ObjectServices::current().SpriteOfHierarchicalIndex(*stored) : nullptr;
    // Links read from documents and undo records that loop through links are dropped, as always. One that
    // loops only through a folder stays with the document's data and is held (positionLinkHeld).
    if (sprite && wouldCloseLoop(sprite, false)) {
        Log::write(
            QStringLiteral("ZTGLObject - LinkMeToSpritesWithDict: link of %1 to %2 dropped, it closes a loop")
                .arg(mSprite ? mSprite->spriteName() : QString(), sprite->spriteName()));
        sprite = nullptr;
    }
    mPositionLink.follow(sprite, mSprite);
    mSpriteTime = -1;
    // An attached script goes to a sprite of its own choosing, named in the object's data.
    if (mCastScript)
        mCastScript->LinkMeToSpritesWithDict(nullptr);
}

void ZTGLObject::RemoveAllLinksToMe(ObjectSprite* sprite)
{
    mPositionLink.dropFor(sprite, mSprite);
    mSpriteTime = -1;
    if (mCastScript)
        mCastScript->RemoveAllLinksToMe(sprite);
}

// The object's own sprite counts as circular too, since dependsOnSprite answers true for it at
// once.
bool ZTGLObject::IsCircularLinkedSprite(ObjectSprite* sprite) const
{
    std::set<const ZTGLObject*> visited;
    return dependsOnSprite(sprite, true, visited);
}

// Tested afresh on each call, so a link held because of a folder is freed once the folders no
// longer close the loop. CalculatePositionAtSpriteTime passes the answer on to the link.
bool ZTGLObject::positionLinkHeld() const
{
    return followingClosesLoop(mPositionLink.sprite());
}

// Depth-first search through the sprites that place this object. The visited set is shared by the
// whole search, so it ends even when the existing links already form a loop that does not contain
// the sprite.
bool ZTGLObject::dependsOnSprite(ObjectSprite* sprite, bool throughFolders,
                                 std::set<const ZTGLObject*>& visited) const
{
    if (!sprite || !visited.insert(this).second)
        return false;
    if (sprite == mSprite)
        return true;
    // Entries may be null where a link is not set; the loop below skips them.
    std::vector<ObjectSprite*> placing;
    if (const auto* aimed = dynamic_cast<const AimedSpriteLinks*>(this))
        placing = {aimed->eyeSprite(), aimed->targetSprite(), aimed->sourceSprite()};
    placing.push_back(mPositionLink.sprite());
    if (throughFolders && mSprite) {
        const std::vector<ObjectSprite*> folders = mSprite->ancestorSprites();
        placing.insert(placing.end(), folders.begin(), folders.end());
    }
    for (ObjectSprite* placer : placing) {
        if (!placer)
            continue;
        if (placer == sprite)
            return true;
        const ZTGLObject* object = placer->castObject();
        if (object && object->dependsOnSprite(sprite, throughFolders, visited))
            return true;
    }
    return false;
}

bool ZTGLObject::followingClosesLoop(ObjectSprite* sprite) const
{
    return sprite && mSprite && wouldCloseLoop(sprite, true);
}

// The sprite must not be null. With A following B, a link from B to A is caught because A's object
// already depends on B's sprite. An object without a sprite can only be caught following itself,
// as nothing can be searched for.
bool ZTGLObject::wouldCloseLoop(ObjectSprite* sprite, bool throughFolders) const
{
    if (mSprite && sprite == mSprite)
        return true;
    const ZTGLObject* followed = sprite->castObject();
    if (followed == this)
        return true;
    std::set<const ZTGLObject*> visited;
    return followed && mSprite && followed->dependsOnSprite(mSprite, throughFolders, visited);
}

void ZTGLObject::SetLookAhead(int lookAhead)
{
    mPositionLink.setLookAhead(lookAhead);
    mSpriteTime = -1;
}

void ZTGLObject::SetLinkedSpriteLoopMode(int mode)
{
    // A mode that setLoopMode turns down leaves the calculated frame valid.
    if (!mPositionLink.setLoopMode(mode))
        return;
    mSpriteTime = -1;
}

QString ZTGLObject::GetPositionsLinkedSpriteName() const
{
    return mPositionLink.sprite() ? mPositionLink.sprite()->spriteName() : QString();
}

bool ZTGLObject::hasFollowers() const
{
    return mSprite && !mSprite->mOwners().empty();
}

std::optional<int> ZTGLObject::LinkedLocalFrame(int globalFrame, int start, int length, int loopMode)
{
    // Widened before subtracting, so that frames far apart cannot overflow an int.
    const long long local = static_cast<long long>(globalFrame) - start;
    switch (loopMode) {
    case kLinkLoopClamp:
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow.
        return static_cast<int>(std::clamp<long long>(local, 0, std::max(length, 0)));
    case kLinkLoopRepeat:
        // A sprite without length repeats its first frame; frames before the start repeat too.
        if (length <= 0)
            return 0;
        // The remainder of a negative number is negative, so the length is added once: start 10,
        // length 5, frame 8 gives -2, then 3.
        return static_cast<int>(((local % length) + length) % length);
    default:
        // The frame equal to the length still counts: start 10, length 5 accepts frames 10 to 15.
        if (local < 0 || local > length)
            return std::nullopt;
        return static_cast<int>(local);
    }
}

bool ZTGLObject::GetLinkedPointAtGlobalTimeOffsetLoopMode(float* point, int globalFrame, int /*offset*/,
                                                          int loopMode)
{
    if (!mSprite)
        return false;
    const int start = truncatedInt(mSprite->start());
    const std::optional<int> local =
        LinkedLocalFrame(globalFrame, start, truncatedInt(mSprite->duration()), loopMode);
    // Outside the sprite's time the caller's point stays untouched.
    if (!local)
        return false;
    // Enclosing folders take their values at the frame first, outermost first.
    const std::vector<ObjectSprite*> folders = mSprite->ancestorSprites();
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        if (ZTGLObject* object = (*folder)->castObject())
            object->CalculatePositionAtSpriteTime(&(*folder)->mParametersCode(),
                                                  globalFrame - truncatedInt((*folder)->start()));
    }
    // Inside a folder the frame is counted from the start without clamping or repeating, so the
    // loop mode then only decides whether there is a point at all.
    CalculatePositionAtSpriteTime(&mSprite->mParametersCode(),
                                  folders.empty() ? *local : globalFrame - start);
    std::copy_n(absolutePoint(), 3, point);
    return true;
}
