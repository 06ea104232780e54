/*
 * Copies the clock globals and the sprites' timing on construction, lets stretch() scale the live
 * values, and has restore() write the copies back. It keeps plain sprite pointers, so the sprites
 * must outlive it.
 */
#include "Export/ExportTimingSnapshot.h"

#include "Animation/PlaybackClockGlobals.h"
#include "Animation/SpriteTreeViews.h"
#include "Animation/ZTSprites.h"
#include "Objects/AnimationGlobals.h"

ExportTimingSnapshot::ExportTimingSnapshot(const ZTSprites& sprites)
    : mPlayBackTime(gPlayBackTime), mEndTime(gEndTime)
{
    for (ZTSprite* sprite : sprites.SpritesDescendentOfItem(sprites.rootNode()))
        mSprites.emplace_back(sprite, sprite->GetTimingSnapshot());
}

void ExportTimingSnapshot::stretch(float factor)
{
    if (factor == 1.0f)
        return;
    mStretched = true;
    for (auto& [sprite, snapshot] : mSprites)
        sprite->StretchTimingForExport(factor);
    // Scaled from the saved end time and cut to a whole frame: 101 at factor 0.5 gives 50.
    gEndTime = static_cast<int>(mEndTime * factor);
}

void ExportTimingSnapshot::restore()
{
    if (mStretched) {
        for (const auto& [sprite, snapshot] : mSprites)
            sprite->RestoreTimingSnapshot(snapshot);
        mStretched = false;
        // The bars may have been painted stretched while the run went on.
        SpriteTreeViews::current().RedrawBars();
    }
    // The clock goes back even when nothing was stretched.
    gEndTime = mEndTime;
    gPlayBackTime = mPlayBackTime;
}
