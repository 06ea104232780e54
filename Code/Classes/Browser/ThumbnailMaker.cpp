/*
 * Sorts each requested path into an icon job on the object's own thread or a picture job on the
 * pool, and announces the result by signal. Paths awaiting an answer are kept in a set that worker
 * code does not touch; workers share only the atomic generation number. Cancelling raises that
 * number, and results carrying an older one are dropped at the next check they meet.
 */
#include "Browser/ThumbnailMaker.h"

#include "Browser/BrowserFolderScan.h"
#include "Browser/BrowserServices.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QTimer>

namespace {

const QSizeF kPreferred(ThumbnailMaker::kThumbnailSide, ThumbnailMaker::kThumbnailSide);

} // namespace

ThumbnailMaker::ThumbnailMaker(const BrowserServices& services, QObject* parent)
    : QObject(parent), mServices(services)
{
    // Two pictures at a time keep a core for the user and the stage.
    mPool.setMaxThreadCount(2);
}

ThumbnailMaker::~ThumbnailMaker()
{
    // Cancelling first removes the queued jobs, so the wait covers only those already running. The
    // wait is needed because the jobs use this object.
    cancelPending();
    waitForWorkers();
}

void ThumbnailMaker::waitForWorkers()
{
    mPool.waitForDone();
}

ThumbnailMaker::Kind ThumbnailMaker::kindOf(const QString& path) const
{
    // The order decides between overlapping answers: a folder named like a picture gets an icon,
    // and a file accepted as both audio and movie is not opened as a movie.
    if (QFileInfo(path).isDir())
        return Kind::Icon;
    if (mServices.isFileImage(path))
        return Kind::Image;
    if (mServices.isFileQuartz(path))
        return Kind::Movie;
    if (mServices.isFileAudio(path) || BrowserFolderScan::hasAllowedExtension(path))
        return Kind::Icon;
    if (mServices.isFileMovie(path))
        return Kind::Movie;
    return Kind::None;
}

void ThumbnailMaker::request(const QString& path)
{
    if (mPending.contains(path))
        return;
    const Kind kind = kindOf(path);
    if (kind == Kind::None)
        return;
    mPending.insert(path);
    if (kind == Kind::Icon)
        makeIconSoon(path);
    else
        makeOnWorker(path, kind);
}

void ThumbnailMaker::cancelPending()
{
    // Clearing the pool removes only jobs not yet started; running ones finish and are recognised
    // by their old generation.
    ++mGeneration;
    mPool.clear();
    mPending.clear();
}

void ThumbnailMaker::makeOnWorker(const QString& path, Kind kind)
{
    const int generation = mGeneration;
    mPool.start([this, path, kind, generation] {
        if (generation != mGeneration)
            return;
        bool pictureless = false;
        std::optional<OVThumbnail> thumbnail =
            kind == Kind::Image ? OVThumbnail::fromImageFile(path, kPreferred)
                                : OVThumbnail::fromMovieFile(path, kPreferred, &pictureless);
        QMetaObject::invokeMethod(
            this,
            [this, generation, path, thumbnail, pictureless] {
                // A sound or a picture-less composition: its icon stands for it.
                if (pictureless && generation == mGeneration) {
                    // The path stays pending during this detour, so a second request for it is
                    // still ignored.
                    makeIconSoon(path);
                    return;
                }
                deliver(generation, path, thumbnail);
            },
            Qt::QueuedConnection);
    });
}

void ThumbnailMaker::makeIconSoon(const QString& path)
{
    const int generation = mGeneration;
    QTimer::singleShot(0, this, [this, generation, path] {
        if (generation != mGeneration)
            return;
        deliver(generation, path,
                OVThumbnail::fromIcon(QFileIconProvider().icon(QFileInfo(path)), kPreferred));
    });
}

void ThumbnailMaker::deliver(int generation, const QString& path, const std::optional<OVThumbnail>& thumbnail)
{
    // A stale answer must not touch the pending set, because the same path may have been requested
    // again since the cancellation.
    if (generation != mGeneration)
        return;
    // Removed before the signal, so that a receiver can request the same path again at once.
    mPending.remove(path);
    Q_EMIT made(path, thumbnail);
}
