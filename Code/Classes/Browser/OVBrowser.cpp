/*
 * Controls the media browser, joining folder history, background scan, thumbnails and preview to
 * one pane. ScanCurrFolder empties the entries, grid and preview and starts the scanner, whose
 * batches come back through addEntries until endScan closes the scan. The grid asks for entries
 * and thumbnails by index; a missing thumbnail is requested from the maker and repainted in
 * thumbnailMade. ShowPreviewFromFile clears the old preview first and, for pictures and movies,
 * only starts a load that previewLoaded or movieLoaded completes. mEntries and the grid share
 * their indexes.
 */
#include "Browser/OVBrowser.h"

#include "Browser/BrowserFolderScan.h"
#include "Browser/BrowserFolderScanner.h"
#include "Browser/BrowserInfoLine.h"
#include "Browser/BrowserServices.h"
#include "Browser/OVBrowserImageView.h"
#include "Browser/OVBrowserMovieView.h"
#include "Browser/OVBrowserPane.h"
#include "Browser/OVBrowserSplitView.h"
#include "Browser/OVBrowserTableView.h"
#include "Browser/PreviewLoader.h"
#include "Browser/ThumbnailMaker.h"
#include "Platform/PropertyList/Value.h"
#include "Platform/System/AlertService.h"
#include "Platform/System/Log.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMenu>
#include <QStorageInfo>
#include <QToolButton>

namespace {

// Where removable and network volumes are mounted on Linux.
const QStringList kVolumeFolders = {"/media/", "/run/media/", "/mnt/"};

} // namespace

OVBrowser::OVBrowser(const BrowserServices& services, QObject* parent)
    : QObject(parent), mServices(services), mMaker(std::make_unique<ThumbnailMaker>(services)),
      mPreviews(std::make_unique<PreviewLoader>()), mScanner(std::make_unique<BrowserFolderScanner>(services))
{
    mPane = new OVBrowserPane(*this);
    connect(mMaker.get(), &ThumbnailMaker::made, this, &OVBrowser::thumbnailMade);
    connect(mPreviews.get(), &PreviewLoader::loaded, this, &OVBrowser::previewLoaded);
    connect(mPreviews.get(), &PreviewLoader::movieLoaded, this, &OVBrowser::movieLoaded);
    connect(mScanner.get(), &BrowserFolderScanner::entriesFound, this, &OVBrowser::addEntries);
    connect(mScanner.get(), &BrowserFolderScanner::finished, this, &OVBrowser::endScan);
    // The activated signal comes only from a choice by the user, so refilling the list in
    // fillFolderPopUp does not start another scan.
    connect(&mPane->folderPopUp(), &QComboBox::activated, this,
            [this](int index) { ChooseScanFolder(index); });
    connect(&mPane->backButton(), &QToolButton::clicked, this,
            [this] { ChooseGoBackForwardScannedFolders(-1); });
    connect(&mPane->forwardButton(), &QToolButton::clicked, this,
            [this] { ChooseGoBackForwardScannedFolders(1); });
    // The places menu opens as the button goes down, under the pointer.
    connect(&mPane->disksButton(), &QToolButton::pressed, this, &OVBrowser::ChooseDisk);
}

OVBrowser::~OVBrowser()
{
    mScanner->cancel();
    // CleanPreview reaches into the pane's views, so it has to run before the pane is deleted.
    if (mPane)
        CleanPreview();
    delete mPane;
}

// ---- Start and preferences ----

void OVBrowser::InitVariables(const Dict& preferences)
{
    std::optional<double> topHeight;
    if (preferences.contains("browserTopSplitViewHeight"))
        topHeight = preferences.getFloat("browserTopSplitViewHeight");
    mPane->requestTopSplitViewHeight(topHeight);
    if (preferences.contains("browserMovieViewVolume"))
        mMovieVolume = qBound(0.0f, preferences.getFloat("browserMovieViewVolume"), 1.0f);
    mPane->movieView().setVolume(mMovieVolume);
    if (preferences.contains("browserScanFolder")) {
        // Settles mFolder first, so that the history receives the cleaned path, or the home folder
        // when the saved one is gone, rather than the stored text.
        SetCurrScanFolder(preferences.getString("browserScanFolder"));
        mHistory.open(mFolder);
        ScanCurrFolder(mFolder);
    }
}

void OVBrowser::writePreferences(Dict& preferences) const
{
    preferences.set("browserTopSplitViewHeight", static_cast<double>(TopSplitViewHeight()));
    preferences.set("browserScanFolder", mFolder);
    // A loaded movie's own volume counts, since it can differ from mMovieVolume, which is only
    // brought up to date when the preview is cleaned.
    const float volume = mPane->movieView().hasMovie() ? mPane->movieView().volume() : mMovieVolume;
    preferences.set("browserMovieViewVolume", static_cast<double>(volume));
}

int OVBrowser::TopSplitViewHeight() const
{
    return mPane->topSplitViewHeight();
}

int OVBrowser::SelectedPreviewTabIndex() const
{
    return mPane->shownPage();
}

QString OVBrowser::mCurrScanFolder() const
{
    return mFolder.isEmpty() ? QDir::homePath() : mFolder;
}

// ---- Folders ----

void OVBrowser::SetCurrScanFolder(const QString& path)
{
    // Anything that is not an existing folder becomes the home folder. The path is made absolute
    // and clean because fillFolderPopUp and ChooseScanFolder climb it parent by parent.
    mFolder = !path.isEmpty() && QFileInfo(path).isDir() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath())
                                                         : QDir::homePath();
}

// One row more than is visible: with five rows on screen, six rows' worth of entries.
int OVBrowser::thumbnailsMadeAtOnce() const
{
    return mPane->grid().visibleRowCount() * OVBrowserTableView::kColumns + OVBrowserTableView::kColumns;
}

// Leaves the history alone, so callers record the folder themselves and going back or forward can
// reuse this. The old entries are gone before the scanner starts, and its batches arrive through
// the event loop, so none can come in before this method returns.
void OVBrowser::ScanCurrFolder(const QString& path)
{
    SetCurrScanFolder(path);
    fillFolderPopUp();
    mMaker->cancelPending();
    // Gives files that yielded no thumbnail another try in the new scan.
    mWithoutThumbnail.clear();
    mEntries.clear();
    mIndexOfPath.clear();
    mChildToSelect.clear();
    mPane->grid().resetGrid();
    mPane->showUndecodableCount(0);
    ShowPreviewFromFile(QString());
    mPane->grid().reloadData();
    mScanner->start(mFolder);
}

bool OVBrowser::isScanning() const
{
    return mScanner->isScanning();
}

void OVBrowser::addEntries(const QStringList& entries)
{
    const int first = int(mEntries.size());
    mEntries << entries;
    // Only entries near the top are requested ahead. With a limit of 24, a batch filling indexes
    // 20 to 49 requests 20 to 23 if uncached; the rest wait until the grid asks through
    // thumbnailOfEntry.
    const int atOnce = std::min<int>(thumbnailsMadeAtOnce(), int(mEntries.size()));
    for (int index = first; index < int(mEntries.size()); ++index) {
        // One path can stand at several indexes: a file and a link to it in the same folder both
        // resolve to the file's path.
        mIndexOfPath.insert(mEntries.at(index), index);
        // The cache outlives the scans: a file replaced since its thumbnail was made gets a new one.
        mCache.forgetIfChanged(mEntries.at(index));
        if (index < atOnce && !mCache.find(mEntries.at(index)))
            mMaker->request(mEntries.at(index));
    }
    mPane->grid().reloadData();
    // Searching from `first` is enough, as the earlier batches were searched when they came. The
    // name is dropped once found, so later batches do not move the selection.
    if (!mChildToSelect.isEmpty() && selectEntryNamed(mChildToSelect, first))
        mChildToSelect.clear();
}

void OVBrowser::endScan(int undecodable)
{
    // A child that never turned up, such as a hidden folder, is given up here.
    mChildToSelect.clear();
    mPane->showUndecodableCount(undecodable);
    Q_EMIT scanFinished();
}

// Lists the shown folder first and then each parent up to the root, so an item's index is the
// number of levels to climb. For /media/disk/photos the items are photos, disk, media and /.
void OVBrowser::fillFolderPopUp()
{
    QComboBox& popUp = mPane->folderPopUp();
    popUp.clear();
    QString folder = mFolder;
    const QFileIconProvider icons;
    while (true) {
        const QDir dir(folder);
        popUp.addItem(icons.icon(QFileInfo(folder)), dir.isRoot() ? folder : dir.dirName(), folder);
        if (dir.isRoot())
            break;
        folder = QFileInfo(folder).absolutePath();
    }
    popUp.setCurrentIndex(0);
}

void OVBrowser::OpenFolder(const QString& path)
{
    if (path.isEmpty())
        return;
    mHistory.open(path);
    ScanCurrFolder(path);
}

// The history only moves its position here; calling OpenFolder instead would cut off the forward
// part.
void OVBrowser::ChooseGoBackForwardScannedFolders(int step)
{
    if (mHistory.move(step))
        ScanCurrFolder(mHistory.current());
}

// `levels` is the index chosen in the folder list, and 0 is the folder already shown. From
// /media/disk/photos, 2 opens /media and leaves `child` at /media/disk, so "disk" is selected when
// it arrives.
void OVBrowser::ChooseScanFolder(int levels)
{
    if (levels <= 0)
        return;
    QString child = mFolder;
    for (int level = 0; level < levels; ++level) {
        child = mFolder;
        SetCurrScanFolder(QFileInfo(mFolder).absolutePath());
    }
    mHistory.open(mFolder);
    ScanCurrFolder(mFolder);
    // Must follow ScanCurrFolder, which clears the name. The batches have not been handled yet at
    // this point, so the selection still happens in addEntries.
    mChildToSelect = QFileInfo(child).fileName();
}

// Looks only at the entries that have arrived so far.
void OVBrowser::SelectChildFolder(const QString& path)
{
    selectEntryNamed(QFileInfo(path).fileName(), 0);
}

bool OVBrowser::selectEntryNamed(const QString& name, int from)
{
    for (int index = from; index < mEntries.size(); ++index) {
        if (QFileInfo(mEntries.at(index)).fileName() == name) {
            mPane->grid().selectIndex(index);
            mPane->grid().scrollIndexToVisible(index);
            mPane->grid().viewport()->update();
            return true;
        }
    }
    return false;
}

// The root comes first, then the mounted volumes sorted by path, then the favourites. The Place
// with an empty path between them is not a destination: ChooseDisk turns it into a separator.
QList<OVBrowser::Place> OVBrowser::disks() const
{
    QList<Place> places = {{QStringLiteral("/"), QStringLiteral("/")}};
    QStringList volumes;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        for (const QString& folder : kVolumeFolders) {
            // The prefixes end in a slash, so /mnt/backup is listed but a volume mounted on /mnt
            // itself is not.
            if (root.startsWith(folder) && volume.isValid() && volume.isReady())
                volumes << root;
        }
    }
    volumes.sort();
    for (const QString& root : volumes)
        places << Place{QFileInfo(root).fileName(), root};
    places << Place{};
    for (const QString& folder : mServices.favouriteFolders())
        places << Place{QFileInfo(folder).fileName(), folder};
    return places;
}

void OVBrowser::ChooseDisk()
{
    QMenu menu(mPane);
    const QFileIconProvider icons;
    for (const Place& place : disks()) {
        if (place.path.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        const QString path = place.path;
        menu.addAction(icons.icon(QFileInfo(path)), place.title, this, [this, path] { SetDisk(path); });
    }
    QToolButton& button = mPane->disksButton();
    menu.exec(button.mapToGlobal(QPoint(0, button.height())));
    // The button was pressed to open the menu, and the menu may take the mouse release, so the
    // button is raised by hand.
    button.setDown(false);
}

void OVBrowser::SetDisk(const QString& path)
{
    if (QFileInfo(path).isDir())
        OpenFolder(path);
}

// Answers the folder's path rather than a yes or no; an empty string means a file, a missing item
// or an index out of range.
QString OVBrowser::IsFolder(int index) const
{
    if (index < 0 || index >= mEntries.size())
        return QString();
    return QFileInfo(mEntries.at(index)).isDir() ? mEntries.at(index) : QString();
}

void OVBrowser::BrowseIndex(int index)
{
    // Folders and files that have disappeared since the scan empty the preview, as an index out of
    // range does.
    if (index >= 0 && index < mEntries.size() && QFileInfo::exists(mEntries.at(index)) &&
        IsFolder(index).isEmpty())
        ShowPreviewFromFile(mEntries.at(index));
    else
        ShowPreviewFromFile(QString());
}

// ---- The grid ----

int OVBrowser::entryCount() const
{
    return static_cast<int>(mEntries.size());
}

QString OVBrowser::entryPath(int index) const
{
    return mEntries.value(index);
}

std::shared_ptr<const OVThumbnail> OVBrowser::thumbnailOfEntry(int index)
{
    const QString path = mEntries.value(index);
    if (path.isEmpty())
        return nullptr;
    std::shared_ptr<const OVThumbnail> thumbnail = mCache.find(path);
    // A null answer means "not yet" or "none". Paths known to give no thumbnail are not requested
    // again, or each repaint would repeat the failed work.
    if (!thumbnail && !mWithoutThumbnail.contains(path))
        mMaker->request(path);
    return thumbnail;
}

void OVBrowser::thumbnailMade(const QString& path, const std::optional<OVThumbnail>& thumbnail)
{
    if (!thumbnail) {
        mWithoutThumbnail.insert(path);
        return;
    }
    mCache.store(path, *thumbnail, mPane->grid().pathsOnScreen());
    // A path that is no longer listed has no index here, so a late thumbnail is stored without
    // touching the grid.
    for (const int index : mIndexOfPath.values(path))
        mPane->grid().updateEntry(index);
}

void OVBrowser::openOrPlayEntry(int index)
{
    const QString folder = IsFolder(index);
    if (!folder.isEmpty()) {
        OpenFolder(folder);
        return;
    }
    const QString path = mEntries.value(index);
    if (path.isEmpty())
        return;
    if (mServices.isFileMovie(path) || mServices.isFileAudio(path)) {
        // The movie is already loaded, so it plays at once instead of being opened again.
        if (mPane->movieView().moviePath() == path) {
            PlayQTMovie();
            return;
        }
        ShowPreviewFromFile(path);
        // Set after ShowPreviewFromFile, because CleanPreview resets it. movieLoaded reads it when
        // the file is ready.
        mPlayWhenLoaded = true;
    }
}

bool OVBrowser::isModalSessionRunning() const
{
    return QApplication::activeModalWidget() != nullptr;
}

// ---- Previews ----

void OVBrowser::setNameAndInfo(const QString& name, const QString& info)
{
    mPane->splitView().SetFileNameString(name);
    mPane->splitView().SetInfoString(info);
}

void OVBrowser::CleanPreview()
{
    mPreviews->cancel();
    mPlayWhenLoaded = false;
    mPane->imageView().setImage(QImage());
    OVBrowserMovieView& movie = mPane->movieView();
    if (movie.hasMovie()) {
        // Read before the movie is cleared, so that the next one starts at the volume the user
        // left.
        mMovieVolume = movie.volume();
        movie.pause();
        movie.clearMovie();
    }
    setNameAndInfo(QString(), QString());
}

// `shown` means for pictures and movies that a load has begun, not that it succeeded. A later
// failure reaches showWithoutPreview from previewLoaded or movieLoaded instead. The first matching
// kind decides.
void OVBrowser::ShowPreviewFromFile(const QString& path)
{
    CleanPreview();
    if (!path.isEmpty()) {
        bool shown = false;
        if (mServices.isFileImage(path))
            shown = ShowPreviewFromImage(path);
        else if (mServices.isFileQuartz(path))
            shown = ShowPreviewFromQC(path);
        else if (mServices.isFileMovie(path) || mServices.isFileAudio(path))
            shown = ShowPreviewFromMovie(path);
        if (shown)
            return;
    }
    showWithoutPreview(path);
}

void OVBrowser::showWithoutPreview(const QString& path)
{
    // A listed file without a preview, such as a text file, still shows its name and leaves the
    // current page up. Other paths, and the empty one, clear the texts and return to the image
    // page.
    if (!path.isEmpty() && BrowserFolderScan::hasAllowedExtension(path)) {
        setNameAndInfo(QFileInfo(path).fileName(), QString());
        return;
    }
    setNameAndInfo(QString(), QString());
    mPane->showPage(OVBrowserPane::kImagePage);
}

// The picture is read on a worker thread: it shows when it arrives, unless another file was chosen meanwhile
// (every new preview starts with CleanPreview, which cancels the request).
bool OVBrowser::ShowPreviewFromImage(const QString& path)
{
    mPane->showPage(OVBrowserPane::kImagePage);
    mPreviews->request(path);
    return true;
}

void OVBrowser::previewLoaded(const QString& path, const std::optional<OVThumbnail>& preview, int bits,
                              const QSize& fullSize)
{
    if (!preview) {
        showWithoutPreview(path);
        return;
    }
    mPane->imageView().setImage(preview->image());
    // The line gives the picture's full size, not that of the preview image, which may be smaller.
    setNameAndInfo(QFileInfo(path).fileName(),
                   BrowserInfoLine::forImage(fullSize, bits, mServices.fileSizeString(path)));
}

// The movie is probed and opened on a worker thread: a slow or hostile file never holds the window.
bool OVBrowser::ShowPreviewFromMovie(const QString& path)
{
    mPane->showPage(OVBrowserPane::kMoviePage);
    mPreviews->requestMovie(path);
    return true;
}

void OVBrowser::movieLoaded(const QString& path, const std::shared_ptr<PreviewMovie>& loaded)
{
    if (!loaded->player) {
        Log::write(QStringLiteral("Error ShowPreviewFromMovie initWithURL: %1").arg(path));
        showWithoutPreview(path);
        return;
    }
    OVBrowserMovieView& movie = mPane->movieView();
    // The movie view was emptied when this preview was requested, so the remembered volume is
    // applied again once the new movie is set.
    movie.SetMovie(path, *loaded);
    movie.setVolume(mMovieVolume);
    const MovieInfo& info = loaded->info;
    setNameAndInfo(QFileInfo(path).fileName(),
                   BrowserInfoLine::forMovie(info.naturalSize, info.durationSeconds, info.framesPerSecond,
                                             mServices.fileSizeString(path)));
    mPane->layOutMovieView();
    if (mPlayWhenLoaded)
        PlayQTMovie();
    mPlayWhenLoaded = false;
}

bool OVBrowser::ShowPreviewFromQC(const QString& path)
{
    // No composition renders on this system (see CompositionRenderer): the load fails as for a damaged file.
    const QString name = QFileInfo(path).fileName();
    Log::write(QStringLiteral("LoadComposition mRenderer = nil for file %1").arg(name));
    AlertService::instance().beep();
    Log::write(QStringLiteral("ShowPreviewFromQC loaded = NO for file %1").arg(name));
    // False makes ShowPreviewFromFile fall back to showWithoutPreview.
    return false;
}

void OVBrowser::PlayQTMovie()
{
    mPane->movieView().play();
}

// Works directly from the file, past the cache and the maker, and returns only when the picture or
// frame is read. Sounds and other files give a null image.
QImage OVBrowser::GetThumbnailFromFileWithSize(const QString& absolutePath, const QSize& size) const
{
    if (mServices.isFileImage(absolutePath))
        return OVThumbnail::fitted(OVThumbnail::readPicture(absolutePath, qMax(size.width(), size.height())),
                                   size);
    if (mServices.isFileMovie(absolutePath))
        return OVThumbnail::fitted(OVThumbnail::movieFrame(absolutePath), size);
    return QImage();
}
