// Speed of the media browser on a folder of 2,000 pictures (half JPEG, half PNG, 640 x 480): the scan of the
// folder (away from the UI thread, its entries arriving in batches), then the grid scrolled from top to
// bottom one screenful at a time, each screen waiting for its thumbnails. A zero-delay timer beats on the UI
// thread all along, from the moment the scan is asked for; the longest gap between two beats is the longest
// time the UI thread was blocked. Goal: never over 16 ms. Run under a display, e.g.
// `xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/BrowserThumbnailStalls`; with `taskset -c 0,1` in
// front for a machine of two cores.
#include "Browser/BrowserServices.h"
#include "Browser/OVBrowser.h"
#include "Browser/OVBrowserPane.h"
#include "Browser/OVBrowserTableView.h"
#include "Browser/ThumbnailCache.h"
#include "Browser/ThumbnailMaker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

constexpr int kPictures = 2000;

class PictureServices : public BrowserServices
{
public:
    bool isFileImage(const QString& path) const override { return !isFileMovie(path); }
    bool isFileMovie(const QString&) const override { return false; }
    bool isFileAudio(const QString&) const override { return false; }
    bool isFileQuartz(const QString&) const override { return false; }
    QStringList favouriteFolders() const override { return {}; }
    QString fileSizeString(const QString&) const override { return QStringLiteral("1 KB"); }
};

void writePictures(const QString& folder)
{
    QImage picture(640, 480, QImage::Format_RGB32);
    for (int index = 0; index < kPictures; ++index) {
        picture.fill(QColor::fromHsv(index * 7 % 360, 200, 220));
        QPainter(&picture).drawEllipse(index % 500, 40, 120, 120);
        const QString format = index % 2 ? QStringLiteral("png") : QStringLiteral("jpg");
        picture.save(
            QStringLiteral("%1/picture %2.%3").arg(folder).arg(index, 4, 10, QChar('0')).arg(format));
    }
}

// The longest time between two turns of the event loop while it runs.
class StallMeter
{
public:
    StallMeter()
    {
        mBeat.setInterval(0);
        QObject::connect(&mBeat, &QTimer::timeout, [this] {
            const qint64 now = mClock.nsecsElapsed();
            if (mLast >= 0)
                mLongest = std::max(mLongest, now - mLast);
            mLast = now;
        });
    }
    void start()
    {
        mClock.start();
        mLast = -1;
        mBeat.start();
    }
    double longestMilliseconds() const { return mLongest / 1e6; }

private:
    QTimer mBeat;
    QElapsedTimer mClock;
    qint64 mLast = -1;
    qint64 mLongest = 0;
};

qint64 threadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Times every event the UI thread handles in the thread's own processor time, so a long gap between beats
// can be told apart: one slow event is our work; a gap made of quick events is the thread waiting for a core
// on a busy machine.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        const qint64 start = threadCpuNanoseconds();
        const QEvent::Type type = event->type();
        const bool handled = QApplication::notify(receiver, event);
        const qint64 elapsed = threadCpuNanoseconds() - start;
        if (measuring && elapsed > longest) {
            longest = elapsed;
            longestType = type;
            longestReceiver = receiver->metaObject()->className();
        }
        return handled;
    }

    bool measuring = false;
    qint64 longest = 0;
    QEvent::Type longestType = QEvent::None;
    QByteArray longestReceiver;
};

bool waitFor(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    TimedApplication application(argc, argv);
    QTemporaryDir folder;
    std::printf("writing %d pictures...\n", kPictures);
    writePictures(folder.path());

    PictureServices services;
    OVBrowser browser(services);
    browser.pane().resize(300, 900);
    browser.pane().show();
    waitFor([] { return false; }, 300);
    int made = 0;
    QObject::connect(&browser.thumbnailMaker(), &ThumbnailMaker::made, [&made] { ++made; });
    double idleStall = 0;
    {
        StallMeter idle;
        idle.start();
        waitFor([] { return false; }, 2000);
        idleStall = idle.longestMilliseconds();
    }

    StallMeter meter;
    meter.start();
    application.measuring = true;
    QElapsedTimer clock;
    clock.start();
    browser.ScanCurrFolder(folder.path());
    const double askMilliseconds = clock.nsecsElapsed() / 1e6;
    waitFor([&] { return !browser.isScanning(); }, 60000);
    const double scanMilliseconds = clock.nsecsElapsed() / 1e6;

    OVBrowserTableView& grid = browser.pane().grid();
    QScrollBar& scroll = *grid.verticalScrollBar();
    const auto screenFilled = [&] {
        const int first = scroll.value() / OVBrowserTableView::kRowHeight * 3;
        const int last = std::min(browser.entryCount(), first + (grid.visibleRowCount() + 1) * 3);
        for (int index = first; index < last; ++index)
            if (!browser.thumbnailCache().find(browser.entryPath(index)))
                return false;
        return true;
    };
    bool complete = true;
    for (;;) {
        grid.viewport()->update();
        complete = waitFor(screenFilled, 10000) && complete;
        if (scroll.value() >= scroll.maximum())
            break;
        scroll.setValue(scroll.value() + scroll.pageStep());
    }
    const double totalSeconds = clock.nsecsElapsed() / 1e9;
    std::printf("entries listed: %d\n", browser.entryCount());
    std::printf("scan asked for (the UI thread's part): %.1f ms\n", askMilliseconds);
    std::printf("scan through, all entries in the grid: %.1f ms\n", scanMilliseconds);
    std::printf("thumbnails made while scrolling to the bottom: %d in %.2f s (%.0f per second)%s\n", made,
                totalSeconds, made / totalSeconds, complete ? "" : " (a screen was not filled within 10 s)");
    std::printf("longest UI-thread stall: %.1f ms (goal: at most 16 ms)\n", meter.longestMilliseconds());
    std::printf(
        "longest single event on the UI thread, in its processor time: %.1f ms (event type %d, to a %s)\n",
        application.longest / 1e6, int(application.longestType), application.longestReceiver.constData());
    std::printf("longest gap with nothing to do, before the scan: %.1f ms\n", idleStall);
    return meter.longestMilliseconds() <= 16.0 && complete ? 0 : 1;
}
