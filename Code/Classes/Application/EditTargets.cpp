#include "Application/EditTargets.h"

#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Objects/AnimationGlobals.h"

void EditTargets::DeleteSelectedItems()
{
    if (gSpritesObj)
        gSpritesObj->DeleteSelectedItems();
}

std::optional<int> EditTargets::selectedSpriteKind() const
{
    if (!gSpritesSelectedSprite)
        return std::nullopt;
    return gSpritesSelectedSprite->mSpriteKind();
}
