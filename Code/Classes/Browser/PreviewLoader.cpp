/*
 * Runs one job at a time on the pool and reports its result by signal. Both request functions go
 * through run, which gives each job the next value of mGeneration; a job whose number is no longer
 * current is dropped before loading or before delivery. cancel just raises the number.
 */
#include "Browser/PreviewLoader.h"

#include <QMetaObject>

PreviewLoader::PreviewLoader(QObject* parent) : QObject(parent)
{
    mPool.setMaxThreadCount(1);
}

PreviewLoader::~PreviewLoader()
{
    // Cancelling first lets queued jobs return without loading. The wait is needed because a job
    // reads mGeneration, which is destroyed before mPool.
    cancel();
    waitForWorker();
}

template <typename Load, typename Deliver> void PreviewLoader::run(Load load, Deliver deliver)
{
    const int generation = ++mGeneration;
    mPool.start([this, generation, load, deliver] {
        if (generation != mGeneration)
            return;
        auto result = load();
        QMetaObject::invokeMethod(
            this,
            [this, generation, deliver, result] {
                if (generation == mGeneration)
                    deliver(result);
            },
            Qt::QueuedConnection);
    });
}

void PreviewLoader::request(const QString& path)
{
    struct Picture
    {
        std::optional<OVThumbnail> preview;
        int bits = 0;
        QSize fullSize;
    };
    run(
        [path] {
            Picture picture;
            picture.preview = OVThumbnail::previewOf(path, &picture.bits, kMaximumSide, &picture.fullSize);
            return picture;
        },
        [this, path](const Picture& picture) {
            Q_EMIT loaded(path, picture.preview, picture.bits, picture.fullSize);
        });
}

void PreviewLoader::requestMovie(const QString& path)
{
    run([path] { return std::make_shared<PreviewMovie>(PreviewMovie::open(path)); },
        [this, path](const std::shared_ptr<PreviewMovie>& movie) { Q_EMIT movieLoaded(path, movie); });
}

void PreviewLoader::cancel()
{
    ++mGeneration;
}

void PreviewLoader::waitForWorker()
{
    mPool.waitForDone();
}
