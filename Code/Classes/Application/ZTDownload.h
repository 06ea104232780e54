#pragma once

#include "Application/ZTUtilities.h"
#include "Platform/Network/HttpsTransfer.h"

#include <QObject>
#include <QString>

#include <memory>

class DownloadOwner;
class QNetworkAccessManager;

// One file fetched over HTTPS into a given path. The bytes are kept in memory (at most the transfer's cap)
// and saved as a new file under the final path, which is never overwritten: the final file appears whole or
// not at all, and a download killed while saving leaves no part file (see AtomicSaveFile; what an earlier
// one left beside the final path goes when the next one saves). Nothing downloaded is opened or run.
class ZTDownload : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDownloadSucceeded = 0;
    static constexpr int kDownloadFailed = -1;

    // A download already started, or none when an argument is empty or the address is refused.
    static std::unique_ptr<ZTDownload>
    DownloadFileToLocalPathSender(const QString& link, const QString& path, DownloadOwner* sender,
                                  QNetworkAccessManager& manager, const HttpsTransfer::Options& options = {});

    ZTDownload(const QString& path, DownloadOwner& owner, QNetworkAccessManager& manager,
               const HttpsTransfer::Options& options);
    ~ZTDownload() override;

    bool StartDownloadFromLink(const QString& link);
    void InterruptDownload();
    void CancelConnection();
    // Ends the download with `code` (kDownloadSucceeded or kDownloadFailed) and closes the window shortly.
    void NotifyDownloadDone(int code);
    // The announced length, or -1 when unknown or refused (a refusal ends the download).
    qint64 GetDataLength(qint64 expectedLength, const QString& mimeType);

    bool isDownloading() const { return gIsDownloading; }
    // Why the download ended as kDownloadFailed; empty otherwise.
    const QString& errorString() const { return mError; }

    // Saves downloaded bytes as a new file at `path`, after removing what killed saves left beside it; on
    // failure `error` says why and nothing of this save is left.
    static bool SaveDownloadedData(const QString& path, const QByteArray& data, QString* error);

Q_SIGNALS:
    void downloadDone(int code);

private:
    void connectionDidReceiveResponse(qint64 expectedLength, const QString& mimeType);
    void connectionDidReceiveData(qint64 receivedBytes);
    void connectionDidEnd();
    bool writeReceivedData(QString* error);
    void fail(const QString& reason);

    DownloadOwner& owner;
    HttpsTransfer gConnection;
    bool gIsDownloading = false;
    // The address as logs show it (no credentials).
    QString gSourceDownload;
    QString gDestinationDownload;
    qint64 gDataLength = -1;
    QString mError;
    ZTUtilities ztManager;
};
