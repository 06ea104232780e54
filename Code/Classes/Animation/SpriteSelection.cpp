/*
 * Holds the selected tree nodes in order and mirrors them into global lists of sprites and casts.
 * SelectNodes clears the flags of the old sprites, stores the new nodes, publishes them, moves the
 * time marker if needed and then tells the tree views; RemoveSubtree goes through it too. The old
 * flags are cleared through the global pointers, so nodes have to leave the selection before their
 * sprites are destroyed.
 */
#include "Animation/SpriteSelection.h"

#include "Animation/PlaybackClock.h"
#include "Animation/SpriteTreeViews.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"

#include <algorithm>

std::vector<ZTSprite*> gMultiSelectedSprites;
std::vector<ZTGLObject*> gMultiSelectedCasts;

namespace {

bool hasHandlesOnStage(const ZTSprite& sprite)
{
    const int kind = sprite.mSpriteKind();
    return kind == kCastKindCamera || kind == kCastKindLight || kind == kCastKindPath;
}

} // namespace

SpriteSelection::~SpriteSelection()
{
    // The globals must not outlive the nodes they name.
    mNodes.clear();
    mCurrent = nullptr;
    gMultiSelectedSprites.clear();
    gMultiSelectedCasts.clear();
    gSpritesSelectedSprite = nullptr;
}

void SpriteSelection::SelectNodes(const std::vector<ZTTreeNode*>& nodes, const ZTTreeNode* current)
{
    std::vector<ZTTreeNode*> unique;
    for (ZTTreeNode* node : nodes) {
        // Drops nulls and repeats, the first occurrence keeping its place: A, null, B, A becomes
        // A, B.
        if (node && std::find(unique.begin(), unique.end(), node) == unique.end())
            unique.push_back(node);
    }
    // Has to happen before publish, which empties the list these sprites are reached through.
    for (ZTSprite* sprite : gMultiSelectedSprites)
        sprite->SetSelectedMultiSprite(false);
    if (gSpritesSelectedSprite)
        gSpritesSelectedSprite->SetSelected(false);
    const auto currentAt = std::find(unique.begin(), unique.end(), current);
    // A current node outside the new selection gives way to the first selected one, or to null
    // when nothing is selected.
    mCurrent = currentAt != unique.end() ? *currentAt : (unique.empty() ? nullptr : unique.front());
    mNodes = std::move(unique);
    publish();
    SetTimeMarkerToStartSelectedSprite();
    SpriteTreeViews::current().SelectionChanged();
}

void SpriteSelection::publish()
{
    gMultiSelectedSprites.clear();
    gMultiSelectedCasts.clear();
    for (ZTTreeNode* node : mNodes) {
        ZTSprite* sprite = node->sprite();
        if (!sprite)
            continue;
        gMultiSelectedSprites.push_back(sprite);
        // A row switched off shows no handles on the stage.
        if (node->onOff() && hasHandlesOnStage(*sprite) && sprite->gCastOfSprite())
            gMultiSelectedCasts.push_back(sprite->gCastOfSprite());
    }
    gSpritesSelectedSprite = mCurrent ? mCurrent->sprite() : nullptr;
    // Needs the finished list, since the flag is set only when at least two sprites are selected.
    for (ZTSprite* sprite : gMultiSelectedSprites)
        sprite->SetSelectedMultiSprite(gMultiSelectedSprites.size() > 1);
    if (gSpritesSelectedSprite)
        gSpritesSelectedSprite->SetSelected(true);
}

void SpriteSelection::SetTimeMarkerToStartSelectedSprite()
{
    const ZTSprite* sprite = gSpritesSelectedSprite;
    if (!sprite)
        return;
    const int start = sprite->startFrame();
    // Both ends count as inside: with start 100 and duration 50, frames 100 to 150 stay and 151
    // goes back to 100.
    if (gPlayBackTime >= start && gPlayBackTime <= start + sprite->durationFrames())
        return;
    gPlayBackTime = start;
    if (gPlaybackClock)
        gPlaybackClock->SetTimeMarkerTo(float(start));
}

void SpriteSelection::RemoveSubtree(const ZTTreeNode* node)
{
    const auto inSubtree = [node](const ZTTreeNode* selected) { return selected->isDescendantOfNode(node); };
    // Leaving early spares an unaffected selection the marker move and the view update.
    if (!node || std::none_of(mNodes.begin(), mNodes.end(), inSubtree))
        return;
    std::vector<ZTTreeNode*> kept;
    std::copy_if(mNodes.begin(), mNodes.end(), std::back_inserter(kept),
                 [&inSubtree](const ZTTreeNode* selected) { return !inSubtree(selected); });
    // If the current node was among those removed, SelectNodes makes the first kept one current.
    SelectNodes(kept, mCurrent);
}

bool SpriteSelection::isSelected(const ZTTreeNode* node) const
{
    return std::find(mNodes.begin(), mNodes.end(), node) != mNodes.end();
}
