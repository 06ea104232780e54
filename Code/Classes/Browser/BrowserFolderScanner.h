#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>

class BrowserServices;

// Scans folders for the browser away from the GUI thread: a folder of thousands of files on a slow disk takes
// long enough to freeze the window. The entries come back on the GUI thread in batches, in listing order, so
// the grid fills while the scan goes on. Starting a scan abandons the one before: nothing of it arrives any
// more. The worker asks the services only which media kind a file is, so those answers must be safe to give
// from any thread; it touches no widget.
class BrowserFolderScanner : public QObject
{
    Q_OBJECT

public:
    explicit BrowserFolderScanner(const BrowserServices& services, QObject* parent = nullptr);
    ~BrowserFolderScanner() override;

    void start(const QString& folder);
    // Nothing more of the running scan arrives.
    void cancel();
    bool isScanning() const { return mScanning; }

Q_SIGNALS:
    void entriesFound(const QStringList& entries);
    // `undecodable`: the entries left out because their names are not valid UTF-8.
    void finished(int undecodable);

private:
    void scan(const QString& folder, int generation);
    // `undecodable` is given with the last batch, -1 before.
    void deliver(int generation, const QStringList& entries, int undecodable = -1);

    const BrowserServices& mServices;
    QThreadPool mPool;
    std::atomic<int> mGeneration{0};
    bool mScanning = false;
};
