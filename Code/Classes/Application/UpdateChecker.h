#pragma once

#include "Application/DownloadOwner.h"
#include "Platform/Network/HttpsTransfer.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class Dict;
class DownloadProgressView;
class QNetworkAccessManager;
class ZTDownload;
class ZTPreferences;

// The update check: on the schedule of the preferences, or when the user asks, fetches the update list from
// the update server, compares its latest version with this program's, and offers to download a newer one to
// the Desktop. Fetch and download run on the event loop; alerts go through the AlertService. The server's
// address is the preference "updatesServerURL" when set, else the built-in (translatable) one; only https
// addresses are used.
class UpdateChecker : public DownloadOwner
{
    Q_OBJECT

public:
    static constexpr qint64 kCurrentVersion = 166000;

    explicit UpdateChecker(ZTPreferences& preferences, QObject* parent = nullptr);
    ~UpdateChecker() override;

    // Runs CheckForUpdates (as not asked by the user) when the schedule says so, and answers whether it did.
    bool VerifyIsTimeToCheckForUpdates();
    // Without a check yet, the days count from `installed`.
    static bool IsTimeToCheckForUpdates(const Dict& preferences, const QDateTime& installed,
                                        const QDateTime& now);
    // Days that must have passed since the last check for the "updatesFrequency" tag; -1 for never.
    static int DaysBetweenChecks(int frequencyTag);

    // The check; `userAsked` shows the "No updates found" alerts too. A call while a check runs only joins
    // it.
    void CheckForUpdates(bool userAsked);
    bool isChecking() const { return mInfoTransfer != nullptr; }

    QUrl updateURL() const;
    static QUrl RequestURL(const QUrl& updateURL, quint32 randomNumber);
    // The file name the update is saved under in the download folder: the last path component of its
    // address when that ends in the extension of an archive the update can be, else "Orvanti <version>" with
    // an extension nothing opens by itself; safe as a name either way.
    static QString DownloadName(const QUrl& url, const QString& versionShown);
    // The server's version string as shown: on one line, its invisible characters escaped, cut short.
    static QString DisplayedVersionString(const QString& serverText);

    void OpenDownloadProgressWindow(qint64 totalBytes) override;
    void UpdateDownloadProgressWindowOfBytes(qint64 receivedBytes, qint64 totalBytes) override;
    void CloseProgressWindow() override;
    // The progress window's Cancel.
    void CancelDownload();

    ZTDownload* gDownloadManager() const { return mDownload.get(); }

    // The window showing downloads (not owned); without one, downloads run unseen.
    void setProgressView(DownloadProgressView* view) { mProgressView = view; }
    // Where downloads go: the Desktop, else the home folder, unless set.
    void setDownloadFolder(const QString& folder) { mDownloadFolder = folder; }
    // Trust and time-out of both transfers (tests trust their own server through this).
    void setTransferOptions(const HttpsTransfer::Options& options) { mTransferOptions = options; }

Q_SIGNALS:
    // The check's outcome has been shown (or, for a quiet automatic check, found).
    void checkFinished();

private:
    void updateInfoReceived();
    void storeLastCheckDate();
    void answerUpdateInfo(bool fetched, const QByteArray& data);
    void showNoUpdate(const QString& titleSuffix, const QString& text);
    void offerUpdate(const Dict& updateInfo);
    void startDownload(const QString& link);
    void showDownloadFailure(const QString& finalPath, const QString& reason);
    QString downloadFolder() const;
    QString progressText(qint64 receivedBytes, qint64 totalBytes) const;
    QNetworkAccessManager& network();

    ZTPreferences& mPreferences;
    HttpsTransfer::Options mTransferOptions;
    std::unique_ptr<QNetworkAccessManager> mNetwork;
    std::unique_ptr<HttpsTransfer> mInfoTransfer;
    std::unique_ptr<ZTDownload> mDownload;
    DownloadProgressView* mProgressView = nullptr;
    QString mDownloadFolder;
    QString gLatestVersionStringToDownload;
    bool mUserAsked = false;
};
