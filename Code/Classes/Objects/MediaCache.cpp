/*
 * Holds the installed cache by plain pointer; current() substitutes the shared inert base when it
 * is null.
 */
#include "Objects/MediaCache.h"

namespace {
MediaCache* gInstalledMediaCache = nullptr;
}

MediaCache& MediaCache::current()
{
    static MediaCache empty;
    return gInstalledMediaCache ? *gInstalledMediaCache : empty;
}

void MediaCache::install(MediaCache* cache)
{
    gInstalledMediaCache = cache;
}
