/*
 * Runs one folder scan at a time on a private single-thread pool and passes its entries to the GUI
 * thread through queued calls. Each start or cancel raises mGeneration; a scan carries the number
 * it was started with and gives up once the two differ.
 */
#include "Browser/BrowserFolderScanner.h"

#include "Browser/BrowserFolderScan.h"

#include <QElapsedTimer>

namespace {

// A batch goes to the GUI thread this often: the grid grows a few times a second, not once per file.
constexpr qint64 kBatchMilliseconds = 30;

} // namespace

BrowserFolderScanner::BrowserFolderScanner(const BrowserServices& services, QObject* parent)
    : QObject(parent), mServices(services)
{
    mPool.setMaxThreadCount(1);
}

BrowserFolderScanner::~BrowserFolderScanner()
{
    cancel();
    // The worker uses this object and its services, so it must have ended before the members go.
    mPool.waitForDone();
}

void BrowserFolderScanner::start(const QString& folder)
{
    const int generation = ++mGeneration;
    mScanning = true;
    // Removes a scan still waiting for the thread; one already running stops at its next
    // generation check.
    mPool.clear();
    mPool.start([this, folder, generation] { scan(folder, generation); });
}

void BrowserFolderScanner::cancel()
{
    ++mGeneration;
    mScanning = false;
}

void BrowserFolderScanner::scan(const QString& folder, int generation)
{
    if (generation != mGeneration)
        return;
    BrowserFolderScan scan(folder);
    QStringList batch;
    QElapsedTimer sinceBatch;
    sinceBatch.start();
    while (!scan.atEnd()) {
        if (generation != mGeneration)
            return;
        if (std::optional<QString> entry = scan.nextEntry(mServices))
            batch << *entry;
        if (!batch.isEmpty() && sinceBatch.elapsed() >= kBatchMilliseconds) {
            deliver(generation, batch);
            batch.clear();
            sinceBatch.restart();
        }
    }
    // Sent even with an empty batch, because this call is what leads to finished().
    deliver(generation, batch, scan.undecodableEntries(mServices));
}

void BrowserFolderScanner::deliver(int generation, const QStringList& entries, int undecodable)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation, entries, undecodable] {
            // Checked again on the receiving side, because a batch may have been queued before the
            // generation changed.
            if (generation != mGeneration)
                return;
            if (!entries.isEmpty())
                Q_EMIT entriesFound(entries);
            if (undecodable >= 0) {
                mScanning = false;
                Q_EMIT finished(undecodable);
            }
        },
        Qt::QueuedConnection);
}
