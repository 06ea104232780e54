#pragma once

#include "Browser/OVThumbnail.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>

class BrowserServices;

// Makes the browser's thumbnails without blocking the user: pictures of images and movies on worker threads,
// icons (which only the GUI thread may draw) on the GUI thread between events. Every path is asked for once
// until its answer came; the answers of a folder no longer shown are dropped.
class ThumbnailMaker : public QObject
{
    Q_OBJECT

public:
    static constexpr double kThumbnailSide = 76.0;

    explicit ThumbnailMaker(const BrowserServices& services, QObject* parent = nullptr);
    ~ThumbnailMaker() override;

    void request(const QString& path);
    // Forgets every request not answered yet (another folder is shown).
    void cancelPending();
    bool isPending(const QString& path) const { return mPending.contains(path); }
    // Waits for the worker threads (tests and shutdown).
    void waitForWorkers();

Q_SIGNALS:
    // `thumbnail` is empty for a file that gets none.
    void made(const QString& path, const std::optional<OVThumbnail>& thumbnail);

private:
    enum class Kind
    {
        None,
        Icon,
        Image,
        Movie
    };

    Kind kindOf(const QString& path) const;
    void makeOnWorker(const QString& path, Kind kind);
    void makeIconSoon(const QString& path);
    void deliver(int generation, const QString& path, const std::optional<OVThumbnail>& thumbnail);

    const BrowserServices& mServices;
    QThreadPool mPool;
    QSet<QString> mPending;
    std::atomic<int> mGeneration{0};
};
