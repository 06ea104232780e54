#pragma once

#include "Browser/BrowserGridSource.h"
#include "Browser/BrowserHistory.h"
#include "Browser/ThumbnailCache.h"
#include "Objects/MediaBrowserThumbnails.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class BrowserServices;
class Dict;
class OVBrowserPane;
class QMenu;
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
    // Shows a folder; an empty path shows the home folder.
    void ScanCurrFolder(const QString& path);
    void OpenFolder(const QString& path) override;
    void ChooseGoBackForwardScannedFolders(int step);
    // Goes up `levels` folders from the shown one and selects the folder it came from.
    void ChooseScanFolder(int levels);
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

    // The grid's questions.
    int entryCount() const override;
    QString entryPath(int index) const override;
    std::shared_ptr<const OVThumbnail> thumbnailOfEntry(int index) override;
    void openOrPlayEntry(int index) override;
    bool isModalSessionRunning() const override;

    // The Quartz composition texture's question.
    QImage GetThumbnailFromFileWithSize(const QString& absolutePath, const QSize& size) const override;

private:
    // Each level of the shown folder, itself first, up to "/".
    void fillFolderPopUp();
    void thumbnailMade(const QString& path, const std::optional<OVThumbnail>& thumbnail);
    void setNameAndInfo(const QString& name, const QString& info);

    const BrowserServices& mServices;
    QPointer<OVBrowserPane> mPane;
    std::unique_ptr<ThumbnailMaker> mMaker;
    ThumbnailCache mCache;
    QSet<QString> mWithoutThumbnail;
    QString mFolder;
    QStringList mEntries;
    BrowserHistory mHistory;
    float mMovieVolume = 1.0f;
};
