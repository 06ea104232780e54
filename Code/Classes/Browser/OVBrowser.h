#pragma once

#include "Browser/BrowserGridSource.h"
#include "Browser/BrowserHistory.h"
#include "Browser/ThumbnailCache.h"
#include "Objects/MediaBrowserThumbnails.h"

#include <QMultiHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class BrowserFolderScanner;
class BrowserServices;
class Dict;
class OVBrowserPane;
class QMenu;
class PreviewLoader;
struct PreviewMovie;
class ThumbnailMaker;

// The media browser: shows a folder of the machine as a grid of thumbnails, keeps the folders shown as a
// history, previews the selected file, and hands files to the animation by drag and drop. It lives for the
// whole run; its pane goes into the inspector. "browserTopSplitViewHeight", "browserScanFolder" and
// "browserMovieViewVolume" are kept in the preferences.
class OVBrowser : public QObject, public BrowserGridSource, public MediaBrowserThumbnails
{
    Q_OBJECT

public:
    struct Place
    {
        QString title;
        QString path;
    };

    explicit OVBrowser(const BrowserServices& services, QObject* parent = nullptr);
    ~OVBrowser() override;

    OVBrowserPane& pane() const { return *mPane; }

    void InitVariables(const Dict& preferences);
    void writePreferences(Dict& preferences) const;

    // An existing folder, else the home folder; nothing is scanned.
    void SetCurrScanFolder(const QString& path);
    // Shows a folder; an empty path shows the home folder. The grid empties at once and fills as the scan,
    // which runs away from the GUI thread, finds the entries.
    void ScanCurrFolder(const QString& path);
    bool isScanning() const;
    void OpenFolder(const QString& path) override;
    void ChooseGoBackForwardScannedFolders(int step);
    // Goes up `levels` folders from the shown one and selects the folder it came from.
    void ChooseScanFolder(int levels);
    // Selects the entry of that name when it is listed.
    void SelectChildFolder(const QString& path);
    // The root, the mounted volumes, then the user's favourite folders (an empty path stands for the
    // separator).
    QList<Place> disks() const;
    void ChooseDisk();
    void SetDisk(const QString& path);
    QString IsFolder(int index) const;
    void BrowseIndex(int index) override;

    // Previews.
    void ShowPreviewFromFile(const QString& path);
    void CleanPreview();
    bool ShowPreviewFromImage(const QString& path);
    bool ShowPreviewFromMovie(const QString& path);
    bool ShowPreviewFromQC(const QString& path);
    void PlayQTMovie();

    QString mCurrScanFolder() const;
    const QStringList& mCurrFileList() const { return mEntries; }
    const BrowserHistory& history() const { return mHistory; }
    float mMovieViewVolume() const { return mMovieVolume; }
    int TopSplitViewHeight() const;
    int SelectedPreviewTabIndex() const;
    // Thumbnails made when a folder is shown, before the grid asks: the visible rows and one more.
    int thumbnailsMadeAtOnce() const;
    ThumbnailCache& thumbnailCache() { return mCache; }
    ThumbnailMaker& thumbnailMaker() const { return *mMaker; }
    PreviewLoader& previewLoader() const { return *mPreviews; }

    // The grid's questions.
    int entryCount() const override;
    QString entryPath(int index) const override;
    std::shared_ptr<const OVThumbnail> thumbnailOfEntry(int index) override;
    void openOrPlayEntry(int index) override;
    bool isModalSessionRunning() const override;

    // The composition texture's question.
    QImage GetThumbnailFromFileWithSize(const QString& absolutePath, const QSize& size) const override;

Q_SIGNALS:
    // The shown folder is listed in full.
    void scanFinished();

private:
    void addEntries(const QStringList& entries);
    void endScan(int undecodable);
    bool selectEntryNamed(const QString& name, int from);
    // Each level of the shown folder, itself first, up to "/".
    void fillFolderPopUp();
    void thumbnailMade(const QString& path, const std::optional<OVThumbnail>& thumbnail);
    void setNameAndInfo(const QString& name, const QString& info);
    // The name of a file that has no preview, when the browser lists it for its kind; else nothing.
    void showWithoutPreview(const QString& path);
    void previewLoaded(const QString& path, const std::optional<OVThumbnail>& preview, int bits,
                       const QSize& fullSize);
    void movieLoaded(const QString& path, const std::shared_ptr<PreviewMovie>& loaded);

    const BrowserServices& mServices;
    QPointer<OVBrowserPane> mPane;
    std::unique_ptr<ThumbnailMaker> mMaker;
    std::unique_ptr<PreviewLoader> mPreviews;
    // The movie asked of mPreviews starts playing when it arrives (a double-click or Return asked for it).
    bool mPlayWhenLoaded = false;
    std::unique_ptr<BrowserFolderScanner> mScanner;
    ThumbnailCache mCache;
    QSet<QString> mWithoutThumbnail;
    QString mFolder;
    QStringList mEntries;
    QMultiHash<QString, int> mIndexOfPath;
    // The folder to select once the scan lists it (going up selects the folder it came from).
    QString mChildToSelect;
    BrowserHistory mHistory;
    float mMovieVolume = 1.0f;
};
