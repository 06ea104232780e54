/*
 * Hands out the installed views or a default instance, and passes the inspector's notices on to
 * InspectorHooks. The hooks are looked up at each call, so hooks installed later are picked up
 * without touching the views.
 */
#include "Animation/SpriteTreeViews.h"

#include "Animation/InspectorHooks.h"

namespace {
SpriteTreeViews gDefaultSpriteTreeViews;
SpriteTreeViews* gInstalledSpriteTreeViews = nullptr;
} // namespace

SpriteTreeViews& SpriteTreeViews::current()
{
    return gInstalledSpriteTreeViews ? *gInstalledSpriteTreeViews : gDefaultSpriteTreeViews;
}

void SpriteTreeViews::install(SpriteTreeViews* views)
{
    gInstalledSpriteTreeViews = views;
}

void SpriteTreeViews::SelectionChanged()
{
    InspectorHooks::current().EnableOutlets();
}

// Ends in the same inspector call as SelectionChanged(); the two differ only in what an override
// adds.
void SpriteTreeViews::UpdateAllWindowsWithSelectedSprite()
{
    InspectorHooks::current().EnableOutlets();
}

void SpriteTreeViews::EnableOutlets()
{
    InspectorHooks::current().EnableOutlets();
}

void SpriteTreeViews::ActiveParameterOutlets_UpdateToCurrentTime()
{
    InspectorHooks::current().ActiveParameterOutlets_UpdateToCurrentTime();
}

void SpriteTreeViews::SetSpriteNameInInspector(const QString& name)
{
    InspectorHooks::current().SetSpriteNameInInspector(name);
}
