#pragma once

#include "Browser/OVThumbnail.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <list>
#include <memory>

// The browser's thumbnails by path, kept while the browser lives so that folders shown again draw at once.
// Bounded: storing past the bound forgets the thumbnail used least recently that is not on screen. Each
// thumbnail remembers the size and times its file had when stored, so that a file replaced or rewritten under
// the same name is drawn anew rather than as it was.
class ThumbnailCache
{
public:
    static constexpr int kMaximumCount = 501;

    explicit ThumbnailCache(int maximumCount = kMaximumCount);

    // Marks the thumbnail as used.
    std::shared_ptr<const OVThumbnail> find(const QString& path);
    // `onScreen`: paths whose thumbnails are shown now and must stay.
    void store(const QString& path, OVThumbnail thumbnail, const QSet<QString>& onScreen = {});
    // Forgets the path's thumbnail when its file is no longer the one it was made from; true when it did.
    bool forgetIfChanged(const QString& path);
    int count() const { return static_cast<int>(mEntries.size()); }

private:
    struct Stamp
    {
        qint64 size = -1;
        qint64 modified = 0;
        qint64 changed = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry
    {
        QString path;
        std::shared_ptr<const OVThumbnail> thumbnail;
        Stamp stamp;
    };

    static Stamp stampOf(const QString& path);

    void evictOneBesides(const QSet<QString>& onScreen);

    int mMaximumCount;
    // Most recently used first.
    std::list<Entry> mEntries;
    QHash<QString, std::list<Entry>::iterator> mByPath;
};
