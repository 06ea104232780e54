/*
 * Holds the stage for the lifetime of one object: construction records the selection and has the
 * stage views put up a temporary image before it clears the selection, and destruction restores
 * the selection before those images are removed.
 */
#include "ExportMovie/ExportStageHold.h"

#include "Animation/PlaybackClock.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Objects/AnimationGlobals.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLView.h"

#include <algorithm>

ExportStageHold::ExportStageHold(ZTSprites& sprites)
    : mSprites(sprites), mSelected(sprites.selection().selectedNodes()),
      mCurrent(sprites.selection().currentNode())
{
    for (ZTGLView* view : gGLViews)
        if (view)
            view->PutTemporaryImage();
    mSprites.selection().Clear();
}

ExportStageHold::~ExportStageHold()
{
    restoreSelection();
    for (ZTGLView* view : gGLViews)
        if (view)
            view->RemoveTemporaryImage();
}

void ExportStageHold::restoreSelection()
{
    if (mSelected.empty())
        return;
    // Only rows still in the document come back.
    std::vector<ZTTreeNode*> live;
    // The pointers kept in mSelected may name nodes deleted meanwhile, so they are compared by
    // address with the document's rows and not followed.
    for (ZTSprite* sprite : mSprites.SpritesDescendentOfItem(mSprites.rootNode()))
        if (std::find(mSelected.begin(), mSelected.end(), sprite->mItem()) != mSelected.end())
            live.push_back(sprite->mItem());
    std::vector<ZTTreeNode*> selected;
    // Walking mSelected keeps the order of the selection: C, A kept with A, C live gives C, A.
    for (ZTTreeNode* node : mSelected)
        if (std::find(live.begin(), live.end(), node) != live.end())
            selected.push_back(node);
    // Selecting again moves the time marker into the selected sprite's span; the user's frame stays.
    const int frame = gPlayBackTime;
    mSprites.selection().SelectNodes(selected, mCurrent);
    if (gPlayBackTime != frame) {
        gPlayBackTime = frame;
        if (gPlaybackClock)
            gPlaybackClock->SetTimeMarkerTo(float(frame));
    }
}
