/*
 * Gives callers the installed hooks or one shared default, which answers from the node's stored
 * state and the global duration.
 */
#include "Animation/TimelineHooks.h"

#include "Animation/InspectorHooks.h"
#include "Animation/SpriteRulerUnits.h"
#include "Animation/ZTTreeNode.h"

namespace {
TimelineHooks gDefaultTimelineHooks;
TimelineHooks* gInstalledTimelineHooks = nullptr;
} // namespace

TimelineHooks& TimelineHooks::current()
{
    // Chosen anew on each call, so a reference kept across install() still means the earlier
    // hooks.
    return gInstalledTimelineHooks ? *gInstalledTimelineHooks : gDefaultTimelineHooks;
}

void TimelineHooks::install(TimelineHooks* hooks)
{
    gInstalledTimelineHooks = hooks;
}

bool TimelineHooks::isItemExpanded(const ZTTreeNode& node) const
{
    return node.isItemExpanded();
}

int TimelineHooks::defaultSpriteDuration() const
{
    return gDefaultSpriteDuration;
}

void TimelineHooks::ClearBarDragState()
{
    InspectorHooks::current().AbandonValueEdit();
}
