#include "Stage/StageGestureNotices.h"

#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLView.h"

void StageGestureNotices::ClearBarDragState()
{
    ForwardingTreeViews::ClearBarDragState();
    for (ZTGLView* view : gGLViews) {
        if (view)
            view->abandonSpriteGestures();
    }
}
