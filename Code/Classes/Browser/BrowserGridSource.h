#pragma once

#include <QString>

#include <memory>

class OVThumbnail;

// What the browser's grid asks of its controller: the entries, their thumbnails, and what to do with them.
class BrowserGridSource
{
public:
    virtual ~BrowserGridSource() = default;

    virtual int entryCount() const = 0;
    virtual QString entryPath(int index) const = 0;
    // The cached thumbnail; when there is none yet it is asked for and the grid is told when it came.
    virtual std::shared_ptr<const OVThumbnail> thumbnailOfEntry(int index) = 0;
    // Shows the entry in the preview; an index outside the entries empties it.
    virtual void BrowseIndex(int index) = 0;
    // Opens a folder, plays a movie or sound; other files do nothing.
    virtual void openOrPlayEntry(int index) = 0;
    virtual void OpenFolder(const QString& path) = 0;
    // A modal window runs: no drag leaves the grid and nothing is dropped on it.
    virtual bool isModalSessionRunning() const = 0;
};
