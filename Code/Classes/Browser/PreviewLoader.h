#pragma once

#include "Browser/OVThumbnail.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <optional>

// Reads the picture the browser previews on a worker thread, so that a large image never holds the window,
// and shrinks it to at most kMaximumSide pixels on its longer side, far above what the preview shows, so that
// no picture takes more memory than that. Only the answer to the last request is delivered.
class PreviewLoader : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaximumSide = 4096;

    explicit PreviewLoader(QObject* parent = nullptr);
    ~PreviewLoader() override;

    void request(const QString& path);
    // The request not answered yet is dropped.
    void cancel();
    // Waits for the worker (tests and shutdown); its answer is delivered at the next turn of the event loop.
    void waitForWorker();

Q_SIGNALS:
    // `preview` is empty for a file that cannot be read as a picture; `bitsPerPixel` and `fullSize` are those
    // of the file.
    void loaded(const QString& path, const std::optional<OVThumbnail>& preview, int bitsPerPixel,
                const QSize& fullSize);

private:
    QThreadPool mPool;
    std::atomic<int> mGeneration{0};
};
