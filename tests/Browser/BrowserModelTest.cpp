/*
 * Checks the parts of the browser that work without a window: listing a folder, the history of
 * opened folders, the information lines, thumbnail pictures and the bounded thumbnail cache. The
 * folder tests make real entries in a temporary directory and judge their kind through
 * ExtensionBrowserServices, by suffix, so one byte of content is enough. The thumbnail tests save
 * real pictures, because those have to be decoded.
 */
#include "Browser/BrowserFolderScan.h"
#include "Browser/BrowserHistory.h"
#include "Browser/BrowserInfoLine.h"
#include "Browser/OVThumbnail.h"
#include "Browser/ThumbnailCache.h"
#include "ExtensionBrowserServices.h"
#include "Platform/System/FileOperations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The single byte makes no valid picture, so the same helper also serves for a damaged image.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

QStringList fileNamesOf(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names << QFileInfo(path).fileName();
    return names;
}

TEST(BrowserFolderScanTest, ListsFoldersMediaAndKnownFilesSortedWithLinksResolved)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    ASSERT_TRUE(QDir(root).mkdir("sub"));
    for (const char* name :
         {"notes.TXT", "clip.mov", ".hidden.png", "data.xyz", "apple.png", "Zebra.obj", "layers.psd"})
        touch(root + "/" + name);
    ASSERT_TRUE(QFile::link(root + "/sub", root + "/link to sub"));
    ASSERT_TRUE(QFile::link(root + "/gone.png", root + "/broken.png"));

    const QStringList entries = BrowserFolderScan::entriesOf(root, ExtensionBrowserServices());

    // Sorting ignores case, and "link to sub" takes its place by its own name, between
    // "layers.psd" and "notes.TXT", although its target is what is listed. Hence "sub" appears
    // twice, the first time for the link. The hidden file, the unknown suffix and the broken link
    // are left out.
    EXPECT_EQ(fileNamesOf(entries),
              QStringList({"apple.png", "clip.mov", "layers.psd", "sub", "notes.TXT", "sub", "Zebra.obj"}));
    // The link is listed under its target's path.
    EXPECT_EQ(entries.at(3), QFileInfo(root + "/sub").canonicalFilePath());
}

// A name given as bytes, which need not be valid UTF-8 ("\xE9" alone is not).
void touchBytes(const QByteArray& path)
{
    // The system call takes the name as raw bytes, which a QString could not carry. O_EXCL makes
    // it fail rather than reuse an existing file.
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(descriptor, 0);
    ::close(descriptor);
}

TEST(BrowserFolderScanTest, EntriesNamedInBytesThatAreNotUtf8AreCountedWhenTheyWouldBeListed)
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path()) + '/';
    touch(dir.path() + "/plain.png");
    touchBytes(root + "caf\xe9.png");
    touchBytes(root + "caf\xe9 2.PNG");
    // Neither would be listed whatever their names: a kind the browser does not list, a hidden name.
    touchBytes(root + "caf\xe9.xyz");
    touchBytes(root + ".caf\xe9.png");
    ASSERT_EQ(::mkdir((root + "dossier \xe9").constData(), 0700), 0);
    // This link leads nowhere, and a broken link is not listed under any name, so it must not be
    // counted.
    ASSERT_EQ(::symlink((root + "gone.png").constData(), (root + "bris\xe9.png").constData()), 0);

    const ExtensionBrowserServices services;
    BrowserFolderScan scan(dir.path());
    QStringList entries;
    // An entry that is not listed gives no value, so the loop has to end on atEnd and not on the
    // first empty result. The count below is read once the scan is through.
    while (!scan.atEnd())
        if (std::optional<QString> entry = scan.nextEntry(services))
            entries << *entry;

    EXPECT_EQ(fileNamesOf(entries), QStringList({"plain.png"}));
    // Two pictures, the suffix being compared without regard to case, and one folder.
    EXPECT_EQ(scan.undecodableEntries(services), 3);
    EXPECT_EQ(BrowserFolderScan("/no/such/folder").undecodableEntries(services), 0);
    // The temporary folder's own removal passes over such names.
    EXPECT_TRUE(FileOperations::removeFolder(dir.path()));
}

TEST(BrowserFolderScanTest, TheRootListsNoSystemFileSystems)
{
    const QStringList entries = BrowserFolderScan::entriesOf("/", ExtensionBrowserServices());
    for (const char* hidden : {"/proc", "/sys", "/dev", "/run"})
        EXPECT_FALSE(entries.contains(hidden)) << hidden;
    // Where /home is a link it would be listed under its target's path, so it is expected only as
    // a real folder.
    if (QFileInfo("/home").isDir() && !QFileInfo("/home").isSymLink()) {
        EXPECT_TRUE(entries.contains("/home"));
    }
}

TEST(BrowserFolderScanTest, AnUnreadableFolderListsNothing)
{
    EXPECT_TRUE(BrowserFolderScan::entriesOf("/no/such/folder", ExtensionBrowserServices()).isEmpty());
}

TEST(BrowserHistoryTest, GoingBackThenOpeningDropsTheForwardPart)
{
    BrowserHistory history;
    EXPECT_FALSE(history.move(-1));
    for (const char* folder : {"A", "B", "C"})
        history.open(folder);
    EXPECT_TRUE(history.move(-1));
    EXPECT_TRUE(history.move(-1));
    EXPECT_EQ(history.current(), "A");
    EXPECT_FALSE(history.move(-1));
    // A, B and C were opened and A is current again. Opening D drops B and C, leaving A and D with
    // nothing ahead to move to.
    history.open("D");
    EXPECT_EQ(history.folders(), QStringList({"A", "D"}));
    EXPECT_FALSE(history.move(1));
    EXPECT_EQ(history.current(), "D");
}

TEST(BrowserInfoLineTest, WritesTheLinesOfImagesMoviesAndSounds)
{
    // A part that is not known is left out with its separator: a depth of 0 drops the bits, and an
    // invalid size or a rate of 0 drops those parts for sounds.
    EXPECT_EQ(BrowserInfoLine::forImage(QSize(640, 480), 32, "292 KB"), "640 x 480 - 32 bits - 292 KB");
    EXPECT_EQ(BrowserInfoLine::forImage(QSize(640, 480), 0, "292 KB"), "640 x 480 - 292 KB");
    EXPECT_EQ(BrowserInfoLine::forMovie(QSize(720, 480), 65.2, 30.0, "4.1 MB"),
              "720 x 480 - 01:05 - 30 fps - 4.1 MB");
    EXPECT_EQ(BrowserInfoLine::forMovie(QSize(720, 480), 65.0, 29.97, "4.1 MB"),
              "720 x 480 - 01:05 - 29.97 fps - 4.1 MB");
    EXPECT_EQ(BrowserInfoLine::forMovie(QSize(), 7.0, 0.0, "1.2 MB"), "00:07 - 1.2 MB");
}

TEST(BrowserInfoLineTest, DurationsKeepMinutesAndSecondsAndDropLeadingZeros)
{
    // 90061 seconds are one day (86400), one hour (3600), one minute (60) and one second, written
    // 1:01:01:01. Hours and days appear only when needed, minutes and seconds even for zero.
    const std::pair<double, const char*> cases[] = {
        {5.0, "00:05"}, {65.0, "01:05"}, {3723.0, "01:02:03"}, {90061.0, "1:01:01:01"}, {0.0, "00:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(BrowserInfoLine::durationText(seconds), text) << seconds;
}

TEST(OVThumbnailTest, DrawingSizesKeepProportionsAndNeverEnlarge)
{
    const QSizeF preferred(76, 76);
    EXPECT_EQ(OVThumbnail::drawingSize(QSizeF(30, 20), preferred), QSizeF(30, 20));
    // The width is the tighter limit, so both sides are scaled by 76/300 and the height becomes
    // 100 x 76 / 300 = 25.33.
    const QSizeF wide = OVThumbnail::drawingSize(QSizeF(300, 100), preferred);
    EXPECT_DOUBLE_EQ(wide.width(), 76.0);
    EXPECT_NEAR(wide.height(), 25.33, 0.01);
    EXPECT_EQ(OVThumbnail::drawingSize(QSizeF(100, 300), preferred).toSize(), QSize(25, 76));
    EXPECT_EQ(OVThumbnail::drawingSize(QSizeF(200, 200), preferred), preferred);
}

TEST(OVThumbnailTest, FittedPicturesAreCentredWhole)
{
    QImage wide(40, 10, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    const QImage fitted = OVThumbnail::fitted(wide, QSize(20, 20));
    ASSERT_EQ(fitted.size(), QSize(20, 20));
    // 20 wide and 5 high, from y 7.5.
    EXPECT_EQ(qAlpha(fitted.pixel(10, 2)), 0);
    // The band ends at y 12.5, so row 10 lies in it while rows 2 and 17 fall in the transparent
    // margins.
    EXPECT_EQ(QColor(fitted.pixel(10, 10)), QColor(Qt::red));
    EXPECT_EQ(qAlpha(fitted.pixel(10, 17)), 0);
    EXPECT_TRUE(OVThumbnail::fitted(QImage(), QSize(20, 20)).isNull());
}

TEST(OVThumbnailTest, ImageFilesAreReadAtTheSizeTheyAreShown)
{
    QTemporaryDir dir;
    // Scaled by 76/600, this picture becomes 76 x 38.
    QImage big(600, 300, QImage::Format_RGB32);
    big.fill(Qt::blue);
    ASSERT_TRUE(big.save(dir.filePath("big.png")));
    const std::optional<OVThumbnail> thumbnail =
        OVThumbnail::fromImageFile(dir.filePath("big.png"), {76, 76});
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->image().size(), QSize(76, 38));
    // A one-bit picture shrinks to its colour (read scaled, it would come out black).
    QImage palette(320, 200, QImage::Format_Mono);
    // Index 0 is blue, so filling with 0 makes the whole picture blue.
    palette.setColorTable({qRgb(0, 0, 255), qRgb(255, 255, 255)});
    palette.fill(0);
    ASSERT_TRUE(palette.save(dir.filePath("palette.png")));
    const std::optional<OVThumbnail> blue = OVThumbnail::fromImageFile(dir.filePath("palette.png"), {76, 76});
    ASSERT_TRUE(blue);
    for (const QPoint at : {QPoint(0, 0), QPoint(37, 23), QPoint(75, 46)})
        EXPECT_EQ(blue->image().pixel(at), qRgb(0, 0, 255)) << at.x() << "," << at.y();
    EXPECT_FALSE(OVThumbnail::fromImageFile(dir.path(), {76, 76}));
    touch(dir.filePath("damaged.png"));
    EXPECT_FALSE(OVThumbnail::fromImageFile(dir.filePath("damaged.png"), {76, 76}));
}

// The picture is written once, into a static folder that lasts until the program ends, and read
// again on each call. The result is dereferenced unchecked, so the picture must have been saved
// and be readable.
OVThumbnail smallThumbnail()
{
    static const QTemporaryDir dir;
    const QString path = dir.filePath("small.png");
    if (!QFileInfo::exists(path)) {
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.save(path);
    }
    return *OVThumbnail::fromImageFile(path, {76, 76});
}

TEST(ThumbnailCacheTest, StaysWithinItsBoundForgettingTheLeastRecentlyUsedOffScreen)
{
    ThumbnailCache cache(3);
    for (const char* path : {"a", "b", "c"})
        cache.store(path, smallThumbnail());
    // Looking a thumbnail up counts as using it, so "a" becomes the most recent, leaving "b" the
    // oldest and "c" next.
    ASSERT_TRUE(cache.find("a"));
    // "b" is the least recently used, but on screen: "c" goes.
    cache.store("d", smallThumbnail(), {"b"});
    EXPECT_EQ(cache.count(), 3);
    EXPECT_TRUE(cache.find("a"));
    EXPECT_TRUE(cache.find("b"));
    EXPECT_FALSE(cache.find("c"));
    EXPECT_TRUE(cache.find("d"));

    ThumbnailCache bounded;
    // More distinct paths than the default bound allows, so the count has to stop exactly there.
    for (int index = 0; index < 600; ++index)
        bounded.store(QString::number(index), smallThumbnail());
    EXPECT_EQ(bounded.count(), ThumbnailCache::kMaximumCount);
}

} // namespace
