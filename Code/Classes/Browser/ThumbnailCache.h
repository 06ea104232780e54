#pragma once

#include "Browser/OVThumbnail.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <list>
#include <memory>

// The browser's thumbnails by path, kept while the browser lives so that folders shown again draw at once.
// Bounded: storing past the bound forgets the thumbnail used least recently that is not on screen.
class ThumbnailCache
{
public:
    static constexpr int kMaximumCount = 501;

    explicit ThumbnailCache(int maximumCount = kMaximumCount);

    // Marks the thumbnail as used.
    std::shared_ptr<const OVThumbnail> find(const QString& path);
    // `onScreen`: paths whose thumbnails are shown now and must stay.
    void store(const QString& path, OVThumbnail thumbnail, const QSet<QString>& onScreen = {});
    int count() const { return static_cast<int>(mEntries.size()); }

private:
    using Entry = std::pair<QString, std::shared_ptr<const OVThumbnail>>;

    void evictOneBesides(const QSet<QString>& onScreen);

    int mMaximumCount;
    // Most recently used first.
    std::list<Entry> mEntries;
    QHash<QString, std::list<Entry>::iterator> mByPath;
};
