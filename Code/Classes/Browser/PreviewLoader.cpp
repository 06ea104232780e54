#include "Browser/PreviewLoader.h"

#include <QMetaObject>

PreviewLoader::PreviewLoader(QObject* parent) : QObject(parent)
{
    mPool.setMaxThreadCount(1);
}

PreviewLoader::~PreviewLoader()
{
    cancel();
    waitForWorker();
}

void PreviewLoader::request(const QString& path)
{
    const int generation = ++mGeneration;
    mPool.start([this, path, generation] {
        if (generation != mGeneration)
            return;
        int bits = 0;
        QSize fullSize;
        const std::optional<OVThumbnail> preview =
            OVThumbnail::previewOf(path, &bits, kMaximumSide, &fullSize);
        QMetaObject::invokeMethod(
            this,
            [this, generation, path, preview, bits, fullSize] {
                if (generation == mGeneration)
                    Q_EMIT loaded(path, preview, bits, fullSize);
            },
            Qt::QueuedConnection);
    });
}

void PreviewLoader::cancel()
{
    ++mGeneration;
}

void PreviewLoader::waitForWorker()
{
    mPool.waitForDone();
}
