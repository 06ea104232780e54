#pragma once

#include "Animation/ForwardingTreeViews.h"

// What sprites tell the stage views: a sprite was made or went away, so every view's drag of the selection
// or of a camera sprite lets go of the sprites it held, and a double click forgets the sprite selected
// before its first click. The scene manager makes it with the stage, before the
// timeline windows, which pass every notice on to it; every notice also goes on to what was installed before.
class StageGestureNotices : public ForwardingTreeViews
{
public:
    // TimelineHooks
    void ClearBarDragState() override;
};
