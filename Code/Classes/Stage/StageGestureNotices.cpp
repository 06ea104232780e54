/*
 * Passes the notice to the base class first, then forgets the previous selection and abandons each
 * view's sprite gestures.
 */
#include "Stage/StageGestureNotices.h"

#include "Stage/StageClickSelection.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLView.h"

void StageGestureNotices::ClearBarDragState()
{
    ForwardingTreeViews::ClearBarDragState();
    gPreviousSelectedSprite = nullptr;
    for (ZTGLView* view : gGLViews) {
        if (view)
            view->abandonSpriteGestures();
    }
}
