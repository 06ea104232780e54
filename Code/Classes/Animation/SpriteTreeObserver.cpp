/*
 * Keeps one unowned observer pointer, with a silent base object as fallback, so that callers can
 * notify through current() without a null check.
 */
#include "Animation/SpriteTreeObserver.h"

namespace {
SpriteTreeObserver gSilentObserver;
SpriteTreeObserver* gInstalledObserver = nullptr;
} // namespace

SpriteTreeObserver& SpriteTreeObserver::current()
{
    return gInstalledObserver ? *gInstalledObserver : gSilentObserver;
}

void SpriteTreeObserver::install(SpriteTreeObserver* observer)
{
    gInstalledObserver = observer;
}
