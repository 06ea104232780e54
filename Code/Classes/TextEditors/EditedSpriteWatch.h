#pragma once

#include "Animation/ForwardingTreeViews.h"

#include <functional>

class ZTSprite;

// Follows the sprite an editor works on while the editor is open: when the sprite goes away (deleted by a
// script, a command of another window, or with its document), the editor is told at once and forgets it, so
// that closing the editor never reaches a sprite that is no more.
class EditedSpriteWatch : public ForwardingTreeViews
{
public:
    // `sprite` may be null (a new object): nothing is followed then.
    EditedSpriteWatch(const ZTSprite* sprite, std::function<void()> gone);

    bool isGone() const { return mGone; }

    // TimelineHooks
    void UnlinkSpriteFromOwners(ZTSprite& sprite) override;

private:
    const ZTSprite* mSprite;
    std::function<void()> mOnGone;
    bool mGone = false;
};
