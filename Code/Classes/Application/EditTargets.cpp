#include "EditTargets.h"

#include "AnimationGlobals.h"
#include "ZTSprite.h"
#include "ZTSprites.h"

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
