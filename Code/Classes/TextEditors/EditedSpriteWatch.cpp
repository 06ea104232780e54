#include "TextEditors/EditedSpriteWatch.h"

EditedSpriteWatch::EditedSpriteWatch(const ZTSprite* sprite, std::function<void()> gone)
    : mSprite(sprite), mOnGone(std::move(gone))
{
}

void EditedSpriteWatch::UnlinkSpriteFromOwners(ZTSprite& sprite)
{
    ForwardingTreeViews::UnlinkSpriteFromOwners(sprite);
    if (mGone || !mSprite || &sprite != mSprite)
        return;
    mGone = true;
    mSprite = nullptr;
    if (mOnGone)
        mOnGone();
}
