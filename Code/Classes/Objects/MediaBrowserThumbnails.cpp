/*
 * Keeps a plain pointer to the installed thumbnails and falls back to one shared default that
 * answers null images.
 */
#include "Objects/MediaBrowserThumbnails.h"

namespace {
MediaBrowserThumbnails* gInstalledThumbnails = nullptr;
}

MediaBrowserThumbnails& MediaBrowserThumbnails::current()
{
    static MediaBrowserThumbnails none;
    return gInstalledThumbnails ? *gInstalledThumbnails : none;
}

void MediaBrowserThumbnails::install(MediaBrowserThumbnails* thumbnails)
{
    gInstalledThumbnails = thumbnails;
}
