/*
 * Answers questions about links by passing them to the sprite tree, and turns link changes into an
 * inspector notice that does not name the sprite.
 */
#include "Animation/SpriteTreeObjectServices.h"

#include "Animation/InspectorHooks.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"

std::optional<HierarchicalIndex>
SpriteTreeObjectServices::HierarchicalIndexOfSprite(ObjectSprite* sprite) const
{
    // A sprite that is not a ZTSprite reaches the tree as null.
    return mTree.HierarchicalIndexOfSprite(dynamic_cast<const ZTSprite*>(sprite));
}

ObjectSprite* SpriteTreeObjectServices::SpriteOfHierarchicalIndex(const HierarchicalIndex& index) const
{
    return mTree.SpriteOfHierarchicalIndex(index);
}

void SpriteTreeObjectServices::SetPositionsSpriteLinkOutlets(ObjectSprite* /*sprite*/)
{
    InspectorHooks::current().SpriteLinksChanged();
}
