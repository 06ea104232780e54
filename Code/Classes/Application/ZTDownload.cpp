/*
 * Fetches one address through HttpsTransfer, reports progress to a DownloadOwner and saves the
 * bytes once the transfer has succeeded. The transfer's signals drive it: the response sets
 * gDataLength, each progress step updates the owner's window, and the end either writes the file
 * or fails. Success and failure both pass through NotifyDownloadDone, which stops the transfer
 * before it emits downloadDone. An interrupted download stops without that signal.
 */
#include "Application/ZTDownload.h"

#include "Application/DownloadOwner.h"
#include "Platform/System/AtomicSaveFile.h"
#include "Platform/System/Log.h"

#include <QFileInfo>
#include <QTimer>

namespace {

constexpr int kCloseWindowDelayMs = 100;
// A QuickTime movie this small is an error page served under the movie's name.
constexpr qint64 kSmallestMovieBytes = 10240;

} // namespace

std::unique_ptr<ZTDownload> ZTDownload::DownloadFileToLocalPathSender(const QString& link,
                                                                      const QString& path,
                                                                      DownloadOwner* sender,
                                                                      QNetworkAccessManager& manager,
                                                                      const HttpsTransfer::Options& options)
{
    if (link.isEmpty() || path.isEmpty() || !sender)
        return nullptr;
    // A refused start destroys the new object and returns null; no downloadDone is emitted, and
    // the reason is only in the log.
    auto download = std::make_unique<ZTDownload>(path, *sender, manager, options);
    if (!download->StartDownloadFromLink(link))
        return nullptr;
    return download;
}

ZTDownload::ZTDownload(const QString& path, DownloadOwner& owner, QNetworkAccessManager& manager,
                       const HttpsTransfer::Options& options)
    : owner(owner), gConnection(manager, options), gDestinationDownload(path)
{
    // Connected before any start, so no signal of the transfer can be missed.
    connect(&gConnection, &HttpsTransfer::responseStarted, this, &ZTDownload::connectionDidReceiveResponse);
    connect(&gConnection, &HttpsTransfer::progressed, this, &ZTDownload::connectionDidReceiveData);
    connect(&gConnection, &HttpsTransfer::finished, this, &ZTDownload::connectionDidEnd);
}

ZTDownload::~ZTDownload() = default;

bool ZTDownload::StartDownloadFromLink(const QString& link)
{
    // Set before the start, because the refusal message below already shows it.
    gSourceDownload = HttpsTransfer::displayedUrl(QUrl(link));
    gDataLength = -1;
    mError.clear();
    if (!gConnection.start(QUrl(link))) {
        Log::write(
            QString("ZTDownload: cannot download %1 (%2)").arg(gSourceDownload, gConnection.errorString()));
        return false;
    }
    gIsDownloading = true;
    return true;
}

void ZTDownload::InterruptDownload()
{
    if (gIsDownloading)
        CancelConnection();
}

void ZTDownload::CancelConnection()
{
    // The timer captures the owner and not this, since the download may be destroyed within the
    // delay. The owner is also the timer's context, so Qt drops the call if the owner goes first.
    DownloadOwner* windowOwner = &owner;
    QTimer::singleShot(kCloseWindowDelayMs, windowOwner,
                       [windowOwner] { windowOwner->CloseProgressWindow(); });
    gConnection.cancel();
    gIsDownloading = false;
}

void ZTDownload::NotifyDownloadDone(int code)
{
    // Cancelling first means that listeners already see isDownloading() as false. The signal is
    // emitted while the calling handlers are still running, and connectionDidReceiveResponse still
    // writes gDataLength after a refusal, so a directly connected slot must not delete the
    // download.
    CancelConnection();
    Q_EMIT downloadDone(code);
}

qint64 ZTDownload::GetDataLength(qint64 expectedLength, const QString& mimeType)
{
    // Lengths above the cap never get here: the transfer refuses them first.
    if (expectedLength < 0)
        return -1;
    // A movie announced with 10239 bytes is refused and one with 10240 accepted; other types pass
    // at any size, and so does an unknown length.
    if (expectedLength < kSmallestMovieBytes && mimeType == QLatin1String("video/quicktime")) {
        Log::write(QString("ZTDownload: refused %1 (%2 bytes of %3)")
                       .arg(gSourceDownload)
                       .arg(expectedLength)
                       .arg(mimeType));
        fail(tr("the server sent a movie of %1 bytes, too small to be the file asked for")
                 .arg(expectedLength));
        return -1;
    }
    return expectedLength;
}

void ZTDownload::connectionDidReceiveResponse(qint64 expectedLength, const QString& mimeType)
{
    gDataLength = GetDataLength(expectedLength, mimeType);
    // With -1, whether the length is unknown or refused, no progress window opens, and the
    // progress handler skips its updates by the same test.
    if (gDataLength >= 0)
        owner.OpenDownloadProgressWindow(gDataLength);
}

void ZTDownload::connectionDidReceiveData(qint64 receivedBytes)
{
    if (gDataLength >= 0)
        owner.UpdateDownloadProgressWindowOfBytes(receivedBytes, gDataLength);
}

void ZTDownload::connectionDidEnd()
{
    if (!gConnection.succeeded()) {
        Log::write(
            QString("Connection failed! Error - %1 %2").arg(gConnection.errorString(), gSourceDownload));
        fail(gConnection.errorString());
        return;
    }
    QString reason;
    // The file is complete before downloadDone is emitted, so a listener can open it at once.
    if (!writeReceivedData(&reason)) {
        Log::write(QString("Cannot save file %1: %2").arg(gDestinationDownload, reason));
        fail(reason);
        return;
    }
    NotifyDownloadDone(kDownloadSucceeded);
}

void ZTDownload::fail(const QString& reason)
{
    // Set before the signal, so that listeners can read errorString().
    mError = reason;
    NotifyDownloadDone(kDownloadFailed);
}

bool ZTDownload::SaveDownloadedData(const QString& path, const QByteArray& data, QString* error)
{
    AtomicSaveFile::removeLeftovers(QFileInfo(path).absolutePath());
    // A file that appeared under the final name meanwhile stays as it is, and the save fails.
    AtomicSaveFile file(path);
    // The steps stop at the first failure, and errorString() below then describes that step.
    if (file.open() && file.write(data.constData(), data.size()) && file.commitAsNew())
        return true;
    *error = file.errorString();
    return false;
}

bool ZTDownload::writeReceivedData(QString* error)
{
    // A reference into the transfer, so the saving has to be finished before the transfer is
    // cancelled.
    const QByteArray& data = gConnection.data();
    if (data.isEmpty()) {
        *error = tr("the server sent no bytes");
        return false;
    }
    const QString folder = QFileInfo(gDestinationDownload).path();
    if (!ztManager.CreateFolderWithFoldersInBetween(folder)) {
        *error = tr("the folder %1 cannot be made").arg(folder);
        return false;
    }
    if (!SaveDownloadedData(gDestinationDownload, data, error))
        return false;
    // The server's date is applied once the file has its final name. Without a valid one the file
    // keeps the time of saving, and the outcome of this step does not change the result.
    if (gConnection.lastModified().isValid())
        ztManager.SetModificationDateTheDate(gDestinationDownload, gConnection.lastModified());
    return true;
}
