#include "Application/UpdateChecker.h"

#include "Application/DownloadProgressView.h"
#include "Application/ProgramVersion.h"
#include "Application/ZTDownload.h"
#include "Application/ZTPreferences.h"
#include "Application/ZTUtilities.h"
#include "Platform/PropertyList/PropertyListCodec.h"
#include "Platform/System/AlertService.h"
#include "Platform/System/Log.h"
#include "Platform/Text/VisibleText.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTimer>

namespace {

constexpr double kMsecsPerDay = 24.0 * 60 * 60 * 1000;
// Room under the 255-byte limit of Linux names for the "_<n>" that may be added and for the marks around the
// name of the download's temporary file (".<name>.orvanti-save-XXXXXX").
constexpr qsizetype kMaxDownloadNameBytes = 200;
// The server's version string is shown in an alert and in the progress window: longer, it would push their
// buttons off the screen.
constexpr qsizetype kMaxVersionStringLength = 40;
// The update info is a few lines: a server that takes longer than this to send it, a byte now and then,
// would keep the check running for ever, and every later check would only join it.
constexpr int kUpdateInfoTotalTimeoutMs = 60000;

QString replaceUnsafeCharacters(const QString& name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name)
        safe.append(c.unicode() < 0x20 || c.unicode() == 0x7f || c == '/' || c == '\\' ? QChar('_') : c);
    return safe;
}

// The kinds of file an update comes as. A name the server gives is kept only with one of these: any other
// extension could make the file a launcher or a script that a double click on the Desktop runs.
constexpr const char* kUpdateExtensions[] = {".tar.gz", ".tar.xz", ".tar.bz2", ".tgz", ".zip", ".dmg"};

QString updateExtension(const QString& name)
{
    for (const char* extension : kUpdateExtensions) {
        const QLatin1String kept(extension);
        if (name.size() > kept.size() && name.endsWith(kept, Qt::CaseInsensitive))
            return name.right(kept.size());
    }
    return QString();
}

QString shortenToFit(QString base, const QString& extension)
{
    while ((base + extension).toUtf8().size() > kMaxDownloadNameBytes && base.size() > 1)
        base.chop(base.back().isLowSurrogate() && base.size() > 2 ? 2 : 1);
    return base + extension;
}

} // namespace

UpdateChecker::UpdateChecker(ZTPreferences& preferences, QObject* parent)
    : DownloadOwner(parent), mPreferences(preferences)
{
}

UpdateChecker::~UpdateChecker() = default;

int UpdateChecker::DaysBetweenChecks(int frequencyTag)
{
    switch (frequencyTag) {
    case 0:
        return -1;
    case 2:
        return 7;
    case 3:
        return 30;
    case 4:
        return 60;
    case 5:
        return 90;
    case 6:
        return 180;
    default:
        return 1;
    }
}

bool UpdateChecker::IsTimeToCheckForUpdates(const Dict& preferences, const QDateTime& installed,
                                            const QDateTime& now)
{
    const int days = DaysBetweenChecks(preferences.getInt("updatesFrequency"));
    if (days < 0)
        return false;
    const QDateTime stored = preferences.getDate("updatesLastCheckDate");
    const QDateTime lastCheck = stored.isValid() ? stored : installed;
    // A last check after now was dated by a clock set wrong since: waiting for that date would skip every
    // check until then.
    return !lastCheck.isValid() || lastCheck > now || lastCheck.msecsTo(now) / kMsecsPerDay > days;
}

bool UpdateChecker::VerifyIsTimeToCheckForUpdates()
{
    if (!IsTimeToCheckForUpdates(mPreferences.gPrefDict(), mPreferences.environment().applicationModified,
                                 QDateTime::currentDateTimeUtc()))
        return false;
    CheckForUpdates(false);
    return true;
}

QUrl UpdateChecker::updateURL() const
{
    const QString configured = mPreferences.gPrefDict().getString("updatesServerURL");
    if (!configured.isEmpty())
        return QUrl(configured);
    // The maker's address is not known yet; a translation may name a regional server.
    return QUrl(tr("https://updates.orvanti.invalid/products/orvanti/updates.plist"));
}

QUrl UpdateChecker::RequestURL(const QUrl& updateURL, quint32 randomNumber)
{
    // The random part keeps proxies from answering with an old copy.
    return QUrl(updateURL.toString() + "?VE=" + QString::number(kCurrentVersion) + "?" +
                QString::number(randomNumber & 0x7fffffff));
}

QString UpdateChecker::DownloadName(const QUrl& url, const QString& versionShown)
{
    QString name = replaceUnsafeCharacters(url.fileName(QUrl::FullyDecoded)).trimmed();
    // A leading dot would hide the file, and "." or ".." would name a folder.
    while (name.startsWith('.'))
        name.remove(0, 1);
    name = name.trimmed();
    const QString extension = updateExtension(name);
    if (!extension.isEmpty())
        return shortenToFit(name.chopped(extension.size()), extension);
    const QString version = replaceUnsafeCharacters(versionShown).trimmed();
    return shortenToFit(version.isEmpty() ? QStringLiteral("Orvanti Update") : "Orvanti " + version,
                        QStringLiteral(".download"));
}

QString UpdateChecker::DisplayedVersionString(const QString& serverText)
{
    if (serverText.size() <= kMaxVersionStringLength)
        return VisibleText::name(serverText);
    QString shown = serverText.left(kMaxVersionStringLength);
    if (shown.back().isHighSurrogate())
        shown.chop(1);
    return VisibleText::name(shown) + QChar(0x2026);
}

void UpdateChecker::CheckForUpdates(bool userAsked)
{
    mUserAsked = mUserAsked || userAsked;
    if (isChecking())
        return;
    HttpsTransfer::Options infoOptions = mTransferOptions;
    if (infoOptions.totalTimeoutMs <= 0)
        infoOptions.totalTimeoutMs = kUpdateInfoTotalTimeoutMs;
    mInfoTransfer = std::make_unique<HttpsTransfer>(network(), infoOptions);
    connect(mInfoTransfer.get(), &HttpsTransfer::finished, this, &UpdateChecker::updateInfoReceived);
    if (!mInfoTransfer->start(RequestURL(updateURL(), QRandomGenerator::global()->generate()))) {
        Log::write("Update check: " + mInfoTransfer->errorString());
        mInfoTransfer.reset();
        answerUpdateInfo(false, QByteArray());
    }
}

void UpdateChecker::updateInfoReceived()
{
    // Released later: this runs inside the transfer's own signal.
    HttpsTransfer* transfer = mInfoTransfer.release();
    transfer->deleteLater();
    const bool fetched = transfer->succeeded();
    const QByteArray data = transfer->data();
    if (!fetched)
        Log::write("Update check: " + transfer->errorString());
    answerUpdateInfo(fetched, data);
}

void UpdateChecker::storeLastCheckDate()
{
    mPreferences.gPrefDict().set("updatesLastCheckDate", QDateTime::currentDateTimeUtc());
}

void UpdateChecker::answerUpdateInfo(bool fetched, const QByteArray& data)
{
    storeLastCheckDate();
    Dict updateInfo;
    bool found = false;
    if (fetched) {
        QString error;
        const std::optional<Value> value = PropertyListCodec::fromData(data, &error);
        found = value && value->isDict();
        if (found)
            updateInfo = value->dict();
        else
            Log::write("Update check: the update info is not a dictionary " + error);
    }

    if (!found)
        showNoUpdate(QString(), tr("Cannot find the update info. Verify you are connected to internet."));
    else if (!updateInfo.contains("latestVersion"))
        showNoUpdate(" (2)", tr("Cannot find the update info about the latest version."));
    else if (updateInfo.getInt64("latestVersion") <= kCurrentVersion)
        showNoUpdate(" (3)", tr("Your version (v.%1) is the latest version.").arg(ProgramVersion::string()));
    else
        offerUpdate(updateInfo);
    mUserAsked = false;
    Q_EMIT checkFinished();
}

void UpdateChecker::showNoUpdate(const QString& titleSuffix, const QString& text)
{
    if (mUserAsked)
        AlertService::instance().runAlert(tr("No updates found") + titleSuffix, text, {tr("OK")});
}

void UpdateChecker::offerUpdate(const Dict& updateInfo)
{
    gLatestVersionStringToDownload = DisplayedVersionString(updateInfo.getString("latestVersionString"));
    const int answer = AlertService::instance().runAlert(
        tr("New update."),
        tr("A new version of Orvanti is available (v.%1). Do you want to update to this version?")
            .arg(gLatestVersionStringToDownload),
        {tr("OK"), tr("Cancel")});
    const QString link = updateInfo.getString("latestVersionURLPath");
    if (answer == 0 && !link.isEmpty())
        startDownload(link);
}

void UpdateChecker::startDownload(const QString& link)
{
    const QUrl url(link);
    const ZTUtilities utilities;
    QString finalPath = downloadFolder() + "/" + DownloadName(url, gLatestVersionStringToDownload);
    if (!HttpsTransfer::isAcceptableUrl(url)) {
        showDownloadFailure(
            finalPath, tr("its address %1 is not an https address").arg(HttpsTransfer::displayedUrl(url)));
        return;
    }
    if (!utilities.FindUniqueNameInFolder(finalPath)) {
        Log::write("Update check: no free name for " + finalPath);
        showDownloadFailure(finalPath, tr("every name for it is taken in that folder"));
        return;
    }
    // Replacing a running download cancels it.
    mDownload = ZTDownload::DownloadFileToLocalPathSender(link, finalPath, this, network(), mTransferOptions);
    if (!mDownload)
        return;
    // The alert waits for the download's own signal to end: the download may be released meanwhile.
    connect(mDownload.get(), &ZTDownload::downloadDone, this,
            [this, finalPath, download = mDownload.get()](int code) {
                if (code != ZTDownload::kDownloadFailed)
                    return;
                QTimer::singleShot(0, this, [this, finalPath, reason = download->errorString()] {
                    showDownloadFailure(finalPath, reason);
                });
            });
}

void UpdateChecker::showDownloadFailure(const QString& finalPath, const QString& reason)
{
    AlertService::instance().runAlert(
        tr("The update could not be downloaded."),
        tr("Version %1 was not saved as %2: %3.").arg(gLatestVersionStringToDownload, finalPath, reason),
        {tr("OK")});
}

QString UpdateChecker::downloadFolder() const
{
    if (!mDownloadFolder.isEmpty())
        return mDownloadFolder;
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return !desktop.isEmpty() && QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

QString UpdateChecker::progressText(qint64 receivedBytes, qint64 totalBytes) const
{
    return tr("Download version %1: %2 of %3 KB")
        .arg(gLatestVersionStringToDownload)
        .arg(receivedBytes / 1024)
        .arg(totalBytes / 1024);
}

void UpdateChecker::OpenDownloadProgressWindow(qint64 totalBytes)
{
    if (mProgressView)
        mProgressView->openProgress(progressText(0, totalBytes), totalBytes);
}

void UpdateChecker::UpdateDownloadProgressWindowOfBytes(qint64 receivedBytes, qint64 totalBytes)
{
    if (mProgressView)
        mProgressView->updateProgress(progressText(receivedBytes, totalBytes), receivedBytes);
}

void UpdateChecker::CloseProgressWindow()
{
    if (mProgressView)
        mProgressView->closeProgress();
}

void UpdateChecker::CancelDownload()
{
    if (mDownload)
        mDownload->InterruptDownload();
    mDownload.reset();
    gLatestVersionStringToDownload.clear();
}

QNetworkAccessManager& UpdateChecker::network()
{
    if (!mNetwork)
        mNetwork = std::make_unique<QNetworkAccessManager>();
    return *mNetwork;
}
