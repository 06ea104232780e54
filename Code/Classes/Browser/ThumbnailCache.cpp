#include "Browser/ThumbnailCache.h"

ThumbnailCache::ThumbnailCache(int maximumCount) : mMaximumCount(maximumCount) {}

std::shared_ptr<const OVThumbnail> ThumbnailCache::find(const QString& path)
{
    const auto found = mByPath.constFind(path);
    if (found == mByPath.constEnd())
        return nullptr;
    mEntries.splice(mEntries.begin(), mEntries, found.value());
    return mEntries.front().second;
}

void ThumbnailCache::store(const QString& path, OVThumbnail thumbnail, const QSet<QString>& onScreen)
{
    auto shared = std::make_shared<const OVThumbnail>(std::move(thumbnail));
    if (const auto found = mByPath.constFind(path); found != mByPath.constEnd()) {
        found.value()->second = std::move(shared);
        mEntries.splice(mEntries.begin(), mEntries, found.value());
        return;
    }
    while (count() >= mMaximumCount && count() > 0)
        evictOneBesides(onScreen);
    mEntries.emplace_front(path, std::move(shared));
    mByPath.insert(path, mEntries.begin());
}

void ThumbnailCache::evictOneBesides(const QSet<QString>& onScreen)
{
    auto victim = std::prev(mEntries.end());
    while (victim != mEntries.begin() && onScreen.contains(victim->first))
        --victim;
    mByPath.remove(victim->first);
    mEntries.erase(victim);
}
