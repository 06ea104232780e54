/*
 * Keeps thumbnails in a list ordered by last use, with a hash leading from each path to its list
 * node. Splicing moves a node without invalidating its iterator, which is what lets the hash keep
 * pointing at it. A lookup does not check the file, so an outdated thumbnail is returned until the
 * change check is run for its path.
 */
#include "Browser/ThumbnailCache.h"

#include <QDateTime>
#include <QFileInfo>

ThumbnailCache::ThumbnailCache(int maximumCount) : mMaximumCount(maximumCount) {}

ThumbnailCache::Stamp ThumbnailCache::stampOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    // A file moved over another keeps its modification time; the change time tells it from the one before.
    return {info.size(), info.lastModified().toMSecsSinceEpoch(),
            info.metadataChangeTime().toMSecsSinceEpoch()};
}

std::shared_ptr<const OVThumbnail> ThumbnailCache::find(const QString& path)
{
    const auto found = mByPath.constFind(path);
    if (found == mByPath.constEnd())
        return nullptr;
    mEntries.splice(mEntries.begin(), mEntries, found.value());
    return mEntries.front().thumbnail;
}

void ThumbnailCache::store(const QString& path, OVThumbnail thumbnail, const QSet<QString>& onScreen)
{
    auto shared = std::make_shared<const OVThumbnail>(std::move(thumbnail));
    const Stamp stamp = stampOf(path);
    if (const auto found = mByPath.constFind(path); found != mByPath.constEnd()) {
        found.value()->thumbnail = std::move(shared);
        found.value()->stamp = stamp;
        mEntries.splice(mEntries.begin(), mEntries, found.value());
        return;
    }
    // The test for an empty list ends the loop when the maximum is zero or less; the new entry is
    // then stored all the same.
    while (count() >= mMaximumCount && count() > 0)
        evictOneBesides(onScreen);
    mEntries.push_front({path, std::move(shared), stamp});
    mByPath.insert(path, mEntries.begin());
}

bool ThumbnailCache::forgetIfChanged(const QString& path)
{
    const auto found = mByPath.constFind(path);
    // A missing file has the default stamp with size -1, so deleting a file also makes its
    // thumbnail count as changed.
    if (found == mByPath.constEnd() || found.value()->stamp == stampOf(path))
        return false;
    mEntries.erase(found.value());
    mByPath.erase(found);
    return true;
}

void ThumbnailCache::evictOneBesides(const QSet<QString>& onScreen)
{
    // Walks from the least recently used end and needs a non-empty list. If every entry is on
    // screen, the walk stops at the front and that entry goes, so the bound still holds.
    auto victim = std::prev(mEntries.end());
    while (victim != mEntries.begin() && onScreen.contains(victim->path))
        --victim;
    mByPath.remove(victim->path);
    mEntries.erase(victim);
}
