/*
 * Keeps the one pointer that leads callers to the installed inspector hooks, or to do-nothing
 * defaults without one.
 */
#include "Animation/InspectorHooks.h"

namespace {
InspectorHooks gDefaultInspectorHooks;
InspectorHooks* gInstalledInspectorHooks = nullptr;
} // namespace

InspectorHooks& InspectorHooks::current()
{
    return gInstalledInspectorHooks ? *gInstalledInspectorHooks : gDefaultInspectorHooks;
}

void InspectorHooks::install(InspectorHooks* hooks)
{
    gInstalledInspectorHooks = hooks;
}
