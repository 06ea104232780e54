#include "Animation/SpriteTreeViews.h"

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
