/*
 * Drives a whole OVBrowser in a real window, with files made in a temporary folder, and checks its
 * grid, previews, history and preferences. A test usually writes files, scans the folder and waits
 * for the scan to finish, then clicks, presses keys or calls the browser and looks at the panes.
 * Scans, thumbnails and previews finish after the call that starts them, so their results may be
 * checked only after the matching wait. Kinds and file sizes come from ExtensionBrowserServices,
 * which is why the information lines end in "1 KB".
 */
#include "Browser/OVBrowser.h"
#include "Browser/OVBrowserImageView.h"
#include "Browser/OVBrowserMovieView.h"
#include "Browser/OVBrowserPane.h"
#include "Browser/OVBrowserSplitView.h"
#include "Browser/OVBrowserTableView.h"
#include "Browser/PreviewLoader.h"
#include "Browser/ThumbnailMaker.h"
#include "EventLoopWait.h"
#include "ExtensionBrowserServices.h"
#include "ImageComparison.h"
#include "MediaFixtures.h"
#include "Platform/PropertyList/Value.h"
#include "Platform/System/FileOperations.h"
#include "TestDataPaths.h"
#include "WidgetTestEnvironment.h"

#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Registered while statics are initialised, so that it is in place before the tests run.
// GoogleTest takes ownership of the environment and deletes it.
auto* const gBrowserEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// The default size and the 32-bit format show up in the information line some tests expect, "64 x
// 32 - 32 bits".
void savePicture(const QString& path, QSize size = QSize(64, 32))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(path));
}

class OVBrowserTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The pane has to be on screen before a test starts, because the visible rows and the cell
        // rectangles that get clicked depend on its laid-out size.
        browser = std::make_unique<OVBrowser>(services);
        browser->pane().resize(300, 600);
        browser->pane().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser->pane()));
    }

    // The browser was built on the services, so it goes before they do. It is also the last member
    // declared, which gives the same order without this call.
    void TearDown() override { browser.reset(); }

    OVBrowserTableView& grid() const { return browser->pane().grid(); }
    OVBrowserSplitView& split() const { return browser->pane().splitView(); }

    // Shows a folder and waits until its scan is through.
    void scan(const QString& path)
    {
        browser->ScanCurrFolder(path);
        waitForScan();
    }
    void waitForScan() const
    {
        // The condition is tested while the event loop runs, so the scan can go on; a plain busy
        // wait would hold up anything that needs the loop.
        ASSERT_TRUE(EventLoopWait::until([&] { return !browser->isScanning(); }));
    }

    // The picture or movie preview read on its worker thread has arrived.
    void waitForPreview() const
    {
        // Waiting for the worker is not enough, because its result reaches the widgets through a
        // queued call. Delivering the posted MetaCall events hands it over without running other
        // kinds of events.
        browser->previewLoader().waitForWorker();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }

    void press(int key, Qt::KeyboardModifiers modifiers = {})
    {
        // Sends both the press and the release; the release matters because that is when an arrow
        // key starts the preview.
        QTest::keyClick(&grid(), Qt::Key(key), modifiers);
    }

    ExtensionBrowserServices services;
    QTemporaryDir folder;
    std::unique_ptr<OVBrowser> browser;
};

TEST_F(OVBrowserTest, AFolderListsAtOnceAndItsThumbnailsFillIn)
{
    // The number is padded to two digits, so the pictures sort as 00 to 39, after "Folder".
    for (int index = 0; index < 40; ++index)
        savePicture(folder.filePath(QStringLiteral("picture %1.png").arg(index, 2, 10, QChar('0'))));
    ASSERT_TRUE(QDir(folder.path()).mkdir("Folder"));

    scan(folder.path());

    EXPECT_EQ(browser->entryCount(), 41);
    EXPECT_EQ(QFileInfo(browser->entryPath(0)).fileName(), "Folder");
    // The grid has three columns, so this is the rows in view plus one more row.
    EXPECT_EQ(browser->thumbnailsMadeAtOnce(), grid().visibleRowCount() * 3 + 3);
    // The first screenful of pictures comes without the grid asking; those below follow when scrolled to.
    EXPECT_TRUE(EventLoopWait::until([&] {
        // Index 0 is the folder, so the pictures start at 1.
        for (int index = 1; index < browser->thumbnailsMadeAtOnce(); ++index)
            if (!browser->thumbnailCache().find(browser->entryPath(index)))
                return false;
        return true;
    }));
    EXPECT_EQ(browser->thumbnailCache().find(browser->entryPath(1))->drawSize(), QSizeF(64, 32));
}

TEST_F(OVBrowserTest, AFileReplacedUnderItsNameGetsANewThumbnailWhenShownAgain)
{
    const QString picture = folder.filePath("picture.png");
    savePicture(picture, QSize(64, 32));
    const QString other = folder.filePath("other.png");
    savePicture(other, QSize(10, 10));
    scan(folder.path());
    ASSERT_TRUE(EventLoopWait::until([&] { return browser->thumbnailCache().find(picture) != nullptr; }));
    ASSERT_EQ(browser->thumbnailCache().find(picture)->drawSize(), QSizeF(64, 32));
    ASSERT_TRUE(EventLoopWait::until([&] { return browser->thumbnailCache().find(other) != nullptr; }));
    // Keeping the pointer lets the end of the test tell whether the same object is still cached.
    // It also keeps the object alive, so a new thumbnail cannot turn up at the same address and
    // pass for the old one.
    const std::shared_ptr<const OVThumbnail> unchanged = browser->thumbnailCache().find(other);

    // Saved elsewhere and moved over the old one, as editors do; then rewritten in place.
    savePicture(folder.filePath("new.png"), QSize(20, 40));
    // QFile::rename does not overwrite, so the old picture has to go first. The versions measure
    // 64 x 32, 20 x 40 and 30 x 15, so the drawing size tells which one was read.
    ASSERT_TRUE(QFile::remove(picture));
    ASSERT_TRUE(QFile::rename(folder.filePath("new.png"), picture));
    scan(folder.path());
    EXPECT_TRUE(EventLoopWait::until([&] {
        const auto thumbnail = browser->thumbnailCache().find(picture);
        return thumbnail && thumbnail->drawSize() == QSizeF(20, 40);
    }));
    savePicture(picture, QSize(30, 15));
    scan(folder.path());
    EXPECT_TRUE(EventLoopWait::until([&] {
        const auto thumbnail = browser->thumbnailCache().find(picture);
        return thumbnail && thumbnail->drawSize() == QSizeF(30, 15);
    }));
    // A file left as it was keeps its thumbnail without being read again.
    EXPECT_EQ(browser->thumbnailCache().find(other), unchanged);
}

TEST_F(OVBrowserTest, ANewerScanAbandonsTheOneBefore)
{
    // A folder large enough that its scan is still going when the user opens the next one.
    ASSERT_TRUE(QDir(folder.path()).mkdir("big"));
    ASSERT_TRUE(QDir(folder.path()).mkdir("small"));
    // Empty files are enough here, because listing goes by the suffix.
    for (int index = 0; index < 3000; ++index) {
        QFile file(folder.filePath(QStringLiteral("big/%1.png").arg(index)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    for (const char* name : {"small/one.png", "small/two.mov"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Deliberately not waited for, so that the scan of "small" begins while this one may still be
    // under way.
    browser->ScanCurrFolder(folder.filePath("big"));
    scan(folder.filePath("small"));
    // Gives anything left over from the first scan time to arrive, so that a late entry would show
    // up in the list checked below.
    EventLoopWait::runFor(300);

    const QStringList expected = {folder.filePath("small/one.png"), folder.filePath("small/two.mov")};
    // Joined into one string each, so that a mismatch prints readable paths.
    EXPECT_EQ(browser->mCurrFileList().join('\n').toStdString(), expected.join('\n').toStdString());
    EXPECT_EQ(grid().rowCount(), 1);
}

TEST_F(OVBrowserTest, KeysMoveTheSelectedCellWithinTheEntries)
{
    for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png", "f.png", "g.png"})
        savePicture(folder.filePath(name));
    scan(folder.path());
    // Seven entries in three columns make rows of 3, 3 and 1, with index 6 alone in the last row.
    ASSERT_EQ(grid().rowCount(), 3);

    grid().selectIndex(6);
    // There is no entry after the last or before the first, so the selection stays where it is
    // instead of wrapping round.
    press(Qt::Key_Right);
    EXPECT_EQ(grid().selectedIndex(), 6);
    grid().selectIndex(0);
    press(Qt::Key_Left);
    EXPECT_EQ(grid().selectedIndex(), 0);
    press(Qt::Key_Down);
    EXPECT_EQ(grid().selectedIndex(), 3);
    grid().selectIndex(2);
    // With Alt the arrows go to the ends: Down from 2 lands on 6, the last entry, and Left from
    // there on 0. Without it, Down from 2 would move by one row, to 5.
    press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(grid().selectedIndex(), 6);
    press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(grid().selectedIndex(), 0);
    // Releasing the arrow previews the selected file.
    waitForPreview();
    EXPECT_EQ(split().fileNameString(), "a.png");
    press(Qt::Key_Escape);
    EXPECT_EQ(grid().selectedIndex(), -1);
    EXPECT_EQ(split().fileNameString(), "");
}

TEST_F(OVBrowserTest, ALetterSelectsTheFirstNameFromIt)
{
    for (const char* name : {"apple.png", "Movie.mov", "zebra.png"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    scan(folder.path());
    // The key is sent without Shift and still finds "Movie.mov", so case is ignored. A character
    // that no name here answers to leaves the selection alone.
    press(Qt::Key_M);
    EXPECT_EQ(QFileInfo(browser->entryPath(grid().selectedIndex())).fileName(), "Movie.mov");
    grid().selectIndex(0);
    EXPECT_FALSE(grid().SelectRowWithChar('~'));
    EXPECT_EQ(grid().selectedIndex(), 0);
}

TEST_F(OVBrowserTest, ClicksPreviewPicturesAndMoviesWithTheirInformation)
{
    savePicture(folder.filePath("a picture.png"), QSize(64, 32));
    ASSERT_FALSE(
        MediaFixtures::makeMovie(folder.path(), "b movie.mov", QSize(64, 48), 30, 2.0, 30).isEmpty());
    savePicture(folder.filePath("c damaged.png"));
    // Cut to 10 bytes, the file keeps its name and is still listed and chosen as a picture, but it
    // can no longer be decoded.
    QFile::resize(folder.filePath("c damaged.png"), 10);
    scan(folder.path());

    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().cellRect(0).center());
    EXPECT_EQ(browser->SelectedPreviewTabIndex(), OVBrowserPane::kImagePage);
    waitForPreview();
    EXPECT_EQ(split().fileNameString(), "a picture.png");
    // The dimensions and depth come from the picture itself, the size text from the services.
    EXPECT_EQ(split().infoString(), "64 x 32 - 32 bits - 1 KB");

    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().cellRect(1).center());
    EXPECT_EQ(browser->SelectedPreviewTabIndex(), OVBrowserPane::kMoviePage);
    waitForPreview();
    EXPECT_EQ(split().fileNameString(), "b movie.mov");
    EXPECT_EQ(split().infoString(), "64 x 48 - 00:02 - 30 fps - 1 KB");
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, grid().cellRect(1).center());
    waitForPreview();
    EXPECT_TRUE(browser->pane().movieView().isPlaying());

    // A picture that cannot be read previews nothing, and the playing movie stops.
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().cellRect(2).center());
    waitForPreview();
    EXPECT_FALSE(browser->pane().movieView().hasMovie());
    EXPECT_EQ(split().fileNameString(), "");
    EXPECT_EQ(browser->SelectedPreviewTabIndex(), OVBrowserPane::kImagePage);
}

TEST_F(OVBrowserTest, AMinuteLongMovieAndASoundReadTheirDurationsAndRates)
{
    ASSERT_FALSE(MediaFixtures::makeMovie(folder.path(), "a long.mov", QSize(720, 480), 30, 65.0, 300, false)
                     .isEmpty());
    ASSERT_FALSE(MediaFixtures::makeTone(folder.path(), "b tone.wav", 440, 7.0).isEmpty());
    scan(folder.path());
    ASSERT_EQ(browser->entryCount(), 2);

    browser->BrowseIndex(0);
    waitForPreview();
    EXPECT_EQ(split().infoString(), "720 x 480 - 01:05 - 30 fps - 1 KB");
    browser->BrowseIndex(1);
    waitForPreview();
    EXPECT_EQ(split().fileNameString(), "b tone.wav");
    // A sound has neither dimensions nor a frame rate, so those parts are missing, yet it is shown
    // on the movie page.
    EXPECT_EQ(split().infoString(), "00:07 - 1 KB");
    EXPECT_EQ(browser->SelectedPreviewTabIndex(), OVBrowserPane::kMoviePage);
}

TEST_F(OVBrowserTest, AFolderSaysHowManyOfItsEntriesAreNotShownForTheirNames)
{
    const QLabel& line = browser->pane().undecodableLine();
    savePicture(folder.filePath("plain.png"));
    scan(folder.path());
    EXPECT_TRUE(line.isHidden());

    // Names in bytes that are not UTF-8 ("\xE9" alone is not): a picture and a folder.
    const QByteArray root = QFile::encodeName(folder.path()) + '/';
    const int descriptor = ::open((root + "caf\xe9.png").constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(descriptor, 0);
    ::close(descriptor);
    scan(folder.path());
    EXPECT_EQ(browser->entryCount(), 1);
    EXPECT_FALSE(line.isHidden());
    EXPECT_EQ(line.text(), "1 item is not shown: its name is not valid UTF-8.");
    // A folder counts like a picture, which makes two and switches the sentence to its plural
    // form.
    ASSERT_EQ(::mkdir((root + "dossier \xe9").constData(), 0700), 0);
    scan(folder.path());
    EXPECT_EQ(line.text(), "2 items are not shown: their names are not valid UTF-8.");

    // The temporary folder's own removal passes over such names.
    ASSERT_TRUE(FileOperations::removeFolder(folder.path()));
    // The removal took the folder itself as well, so it is made again under the same path before
    // the scan.
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    scan(folder.path());
    EXPECT_TRUE(line.isHidden());
}

TEST_F(OVBrowserTest, MoviesOpenAwayFromTheWindowAndOnlyTheLastChosenShows)
{
    ASSERT_FALSE(
        MediaFixtures::makeMovie(folder.path(), "a movie.mov", QSize(64, 48), 30, 2.0, 30).isEmpty());
    ASSERT_FALSE(MediaFixtures::makeTone(folder.path(), "b tone.wav", 440, 1.0).isEmpty());
    savePicture(folder.filePath("c picture.png"));
    scan(folder.path());
    // The same view serves all the choices below, so whatever an earlier one leaves behind would
    // be seen here.
    OVBrowserMovieView& movie = browser->pane().movieView();

    // The choice returns before the file is opened: the window never waits for a movie.
    browser->BrowseIndex(0);
    EXPECT_EQ(browser->SelectedPreviewTabIndex(), OVBrowserPane::kMoviePage);
    EXPECT_FALSE(movie.hasMovie());
    waitForPreview();
    EXPECT_EQ(movie.moviePath(), browser->entryPath(0));
    EXPECT_TRUE(movie.hasPicture());

    // Chosen one after the other before any arrives: the movie and the sound are dropped for the picture.
    browser->BrowseIndex(0);
    browser->BrowseIndex(1);
    browser->BrowseIndex(2);
    waitForPreview();
    EXPECT_FALSE(movie.hasMovie());
    EXPECT_EQ(split().fileNameString(), "c picture.png");
    EXPECT_EQ(browser->SelectedPreviewTabIndex(), OVBrowserPane::kImagePage);

    // Played before it is open: it plays once it arrives.
    browser->openOrPlayEntry(1);
    EXPECT_FALSE(movie.isPlaying());
    waitForPreview();
    EXPECT_EQ(split().fileNameString(), "b tone.wav");
    EXPECT_TRUE(movie.isPlaying());
}

TEST_F(OVBrowserTest, AMovieThatCannotBeOpenedPreviewsNothing)
{
    const QString damaged = folder.filePath("damaged.mov");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The suffix makes the browser treat this as a movie, and opening it then fails on the
    // contents. The preview must end up empty and back on the image page.
    file.write(QByteArray(4096, '\x7f'));
    file.close();
    scan(folder.path());

    browser->BrowseIndex(0);
    waitForPreview();
    EXPECT_FALSE(browser->pane().movieView().hasMovie());
    EXPECT_EQ(split().fileNameString(), "");
    EXPECT_EQ(browser->SelectedPreviewTabIndex(), OVBrowserPane::kImagePage);
}

TEST_F(OVBrowserTest, ThePopUpGoesUpAndSelectsTheFolderItCameFrom)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath("Users/ann/Movies"));
    const QString movies = folder.filePath("Users/ann/Movies");
    browser->OpenFolder(movies);
    waitForScan();
    QComboBox& popUp = browser->pane().folderPopUp();
    // How many folders lie above the temporary one depends on the system, so only a minimum can be
    // asked for.
    ASSERT_GE(popUp.count(), 4);
    EXPECT_EQ(popUp.itemText(0), "Movies");
    EXPECT_EQ(popUp.itemText(1), "ann");
    EXPECT_EQ(popUp.itemText(2), "Users");

    // Index 2 is "Users", two levels above "Movies". The entry then selected is "ann", the one
    // that leads back down to where the user was.
    browser->ChooseScanFolder(2);
    waitForScan();
    EXPECT_EQ(browser->mCurrScanFolder(), QFileInfo(folder.filePath("Users")).absoluteFilePath());
    EXPECT_EQ(browser->entryPath(grid().selectedIndex()), folder.filePath("Users/ann"));
    // Going up was recorded as a visit of its own, so one step back returns to "Movies".
    browser->ChooseGoBackForwardScannedFolders(-1);
    waitForScan();
    EXPECT_EQ(browser->mCurrScanFolder(), movies);
}

TEST_F(OVBrowserTest, AFolderDroppedOnTheGridIsOpenedAndAFileRefused)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir("Dropped"));
    savePicture(folder.filePath("file.png"));
    // Sends the enter event before the drop, as a real drag would. Entering highlights the grid
    // even for a file; acceptance is settled at the drop. The events keep a pointer to the mime
    // data, which therefore has to outlive them both.
    const auto drop = [&](const QString& path) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(grid().viewport(), &enter);
        EXPECT_TRUE(grid().isHighlighted());
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(grid().viewport(), &event);
        return event.isAccepted();
    };
    EXPECT_FALSE(drop(folder.filePath("file.png")));
    EXPECT_FALSE(grid().isHighlighted());
    EXPECT_TRUE(drop(folder.filePath("Dropped")));
    EXPECT_EQ(browser->mCurrScanFolder(), folder.filePath("Dropped"));
}

TEST_F(OVBrowserTest, TheGridStaysGreyInAWhiteWindow)
{
    QWidget window;
    QPalette white = window.palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    window.setPalette(white);
    // As a child of the window the pane would inherit its white palette, which is what the grid
    // has to withstand.
    browser->pane().setParent(&window);
    window.resize(300, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    scan(folder.path());

    const QImage shown = grid().viewport()->grab().toImage();
    // The folder is empty, so no cell covers the middle of the grid and the pixel there is plain
    // background.
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(179, 179, 179));
    // A QWidget deletes its children, and the pane belongs to the browser, so it has to leave the
    // window before that goes out of scope.
    browser->pane().setParent(nullptr);
}

TEST_F(OVBrowserTest, TheGridOfThumbnailsLooksAsItShould)
{
    // Pictures of different shapes and colours, one wider than the cell, one a single bit deep.
    savePicture(folder.filePath("a wide.png"), QSize(300, 60));
    savePicture(folder.filePath("b tall.png"), QSize(30, 90));
    QImage bits(80, 80, QImage::Format_Mono);
    bits.fill(1);
    // Every second row gets stripes ten pixels wide, x 0 to 9 being 0 and 10 to 19 being 1; the
    // rows between keep the 1 they were filled with.
    for (int y = 0; y < 80; y += 2)
        for (int x = 0; x < 80; ++x)
            bits.setPixel(x, y, (x / 10) % 2);
    ASSERT_TRUE(bits.save(folder.filePath("c bits.png")));
    QImage colours(120, 80, QImage::Format_RGB32);
    // Across, the hue runs from 0 to 119 x 3 = 357, and down, the brightness from 155 to 234, so
    // both stay within what fromHsv accepts.
    for (int x = 0; x < 120; ++x)
        for (int y = 0; y < 80; ++y)
            colours.setPixelColor(x, y, QColor::fromHsv(x * 3, 255, 155 + y));
    ASSERT_TRUE(colours.save(folder.filePath("d colours.jpg")));
    scan(folder.path());
    // The thumbnails must all be there before the grid is grabbed, or the picture would depend on
    // timing.
    ASSERT_TRUE(EventLoopWait::until([&] {
        for (int index = 0; index < browser->entryCount(); ++index)
            if (!browser->thumbnailCache().find(browser->entryPath(index)))
                return false;
        return true;
    }));
    grid().selectIndex(1);

    // Four entries in three columns take two rows, so the grab is cut to that height and the empty
    // part below does not count in the comparison.
    const QImage shown =
        grid()
            .viewport()
            ->grab(QRect(0, 0, grid().viewport()->width(), 2 * OVBrowserTableView::kRowHeight))
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(
        ImageComparison::imageMatchesFile(shown, ORVANTI_FIXTURES_DIR "/Browser/thumbnail_grid.png", 8));
}

TEST_F(OVBrowserTest, PreferencesComeBackAtTheNextStart)
{
    Dict preferences;
    preferences.set("browserScanFolder", folder.path());
    preferences.set("browserMovieViewVolume", 0.5);
    // Far more than the pane is high, so the restored height must be held to two thirds of the
    // split view.
    preferences.set("browserTopSplitViewHeight", 10000.0);
    browser->InitVariables(preferences);
    EXPECT_EQ(browser->mCurrScanFolder(), folder.path());
    // Restoring the folder makes it the one entry of the history, so there is nothing to go back
    // to.
    EXPECT_EQ(browser->history().folders(), QStringList({folder.path()}));
    const int splitHeight = split().height();
    EXPECT_NEAR(browser->TopSplitViewHeight(), splitHeight * 2 / 3, 1);

    Dict written;
    browser->writePreferences(written);
    EXPECT_EQ(written.getString("browserScanFolder"), folder.path());
    EXPECT_FLOAT_EQ(written.getFloat("browserMovieViewVolume"), 0.5f);

    // A folder that is gone shows the home folder.
    OVBrowser fresh(services);
    Dict gone;
    gone.set("browserScanFolder", folder.filePath("gone"));
    fresh.InitVariables(gone);
    EXPECT_EQ(fresh.mCurrScanFolder(), QDir::homePath());
}

// A picture is read off the window's thread, the window going on meanwhile, and no larger than the preview
// could ever need; its information gives the size in the file. A picture chosen and left before it arrives
// never shows.
TEST_F(OVBrowserTest, APreviewIsReadAsideAndBoundedInSize)
{
    // The width exceeds the largest side a preview is read at, so it alone decides the scale of
    // this very flat picture.
    savePicture(folder.filePath("a wide.png"), QSize(5000, 60));
    savePicture(folder.filePath("b small.png"), QSize(64, 32));
    scan(folder.path());

    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().cellRect(0).center());
    EXPECT_TRUE(browser->pane().imageView().image().isNull()) << "read on the window's thread";
    waitForPreview();
    const QImage shown = browser->pane().imageView().image();
    EXPECT_EQ(shown.width(), PreviewLoader::kMaximumSide);
    EXPECT_EQ(split().fileNameString(), "a wide.png");
    // The reduced image is what is shown, so the 5000 here must have been taken from the file and
    // not from the image.
    EXPECT_TRUE(split().infoString().startsWith("5000 x 60 - 32 bits")) << split().infoString().toStdString();

    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().cellRect(0).center());
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().cellRect(1).center());
    waitForPreview();
    EXPECT_EQ(browser->pane().imageView().image().size(), QSize(64, 32));
    EXPECT_EQ(split().fileNameString(), "b small.png");
}

} // namespace
