#pragma once

#include "Application/ZTUtilities.h"
#include "Platform/Network/HttpsTransfer.h"

#include <QObject>
#include <QString>

#include <memory>

class DownloadOwner;
class QNetworkAccessManager;

// One file fetched over HTTPS into a given path. The bytes are kept in memory (at most the transfer's cap),
// written to the part file, and the part file is renamed to the final path, which is never overwritten: the
// final file appears whole or not at all. Nothing downloaded is opened or run.
class ZTDownload : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDownloadSucceeded = 0;
    static constexpr int kDownloadFailed = -1;

    // A download already started, or none when an argument is empty or the address is refused.
    static std::unique_ptr<ZTDownload>
    DownloadFileToLocalPathTempPathSender(const QString& link, const QString& path, const QString& tempPath,
                                          DownloadOwner* sender, QNetworkAccessManager& manager,
                                          const HttpsTransfer::Options& options = {});

    ZTDownload(const QString& path, const QString& tempPath, DownloadOwner& owner,
               QNetworkAccessManager& manager, const HttpsTransfer::Options& options);
    ~ZTDownload() override;

    bool StartDownloadFromLink(const QString& link);
    void InterruptDownload();
    void CancelConnection();
    // Ends the download with `code` (kDownloadSucceeded or kDownloadFailed) and closes the window shortly.
    void NotifyDownloadDone(int code);
    // The announced length, or -1 when unknown or refused (a refusal ends the download).
    qint64 GetDataLength(qint64 expectedLength, const QString& mimeType);

    bool isDownloading() const { return gIsDownloading; }

Q_SIGNALS:
    void downloadDone(int code);

private:
    void connectionDidReceiveResponse(qint64 expectedLength, const QString& mimeType);
    void connectionDidReceiveData(qint64 receivedBytes);
    void connectionDidEnd();
    bool writeReceivedData();

    DownloadOwner& owner;
    HttpsTransfer gConnection;
    bool gIsDownloading = false;
    QString gSourceDownload;
    QString gDestinationDownload;
    QString gTempDestinationDownload;
    qint64 gDataLength = -1;
    ZTUtilities ztManager;
};
