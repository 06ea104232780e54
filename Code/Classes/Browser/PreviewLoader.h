#pragma once

#include "Browser/OVThumbnail.h"
#include "Browser/PreviewMovie.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <optional>

// Reads the picture or opens the movie the browser previews on a worker thread, so that a large image or a
// slow or hostile movie never holds the window. A picture is shrunk to at most kMaximumSide pixels on its
// longer side, far above what the preview shows, so that no picture takes more memory than that; a movie is
// probed and its first frame decoded, no more. One file is read at a time, and only the answer to the last
// request is delivered: requests made meanwhile are dropped unread as soon as a newer one comes.
class PreviewLoader : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaximumSide = 4096;

    explicit PreviewLoader(QObject* parent = nullptr);
    ~PreviewLoader() override;

    void request(const QString& path);
    void requestMovie(const QString& path);
    // The request not answered yet is dropped.
    void cancel();
    // Waits for the worker (tests and shutdown); its answer is delivered at the next turn of the event loop.
    void waitForWorker();

Q_SIGNALS:
    // `preview` is empty for a file that cannot be read as a picture; `bitsPerPixel` and `fullSize` are those
    // of the file.
    void loaded(const QString& path, const std::optional<OVThumbnail>& preview, int bitsPerPixel,
                const QSize& fullSize);
    // `movie` holds no player when the file cannot be played, with the reason in its `error`.
    void movieLoaded(const QString& path, const std::shared_ptr<PreviewMovie>& movie);

private:
    // `load` runs on the worker unless a newer request came first; `deliver` gets its result on the GUI
    // thread unless one came since.
    template <typename Load, typename Deliver> void run(Load load, Deliver deliver);

    QThreadPool mPool;
    std::atomic<int> mGeneration{0};
};
