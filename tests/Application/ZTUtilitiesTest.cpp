/*
 * Exercises ZTUtilities on real files, folders and symbolic links made in a temporary directory,
 * and its path and date functions on plain values. The fixture gives a test its own directory and
 * its own utilities object, and its helpers turn names relative to that directory into full paths.
 * Many tests are tables of cases run in a loop, with the failing input printed beside the
 * mismatch. Where a call rewrites the QString passed to it, the tests check both the returned flag
 * and the string left behind.
 */
#include "Application/ZTUtilities.h"

#include "Platform/System/LogCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// GoogleTest builds a new fixture for each test, and QTemporaryDir deletes its folder when
// destroyed, so files made by one test are not seen by the next.
class ZTUtilitiesTest : public ::testing::Test
{
protected:
    QString pathOf(const QString& relative) const { return mDir.path() + "/" + relative; }

    // Creates the parent folders first, because opening a QFile for writing does not. The size is
    // set by resizing, so the contents are zero bytes. The checks are EXPECT rather than ASSERT
    // because ASSERT needs a function returning void.
    QString makeFile(const QString& relative, qint64 size = 0) const
    {
        const QString path = pathOf(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return path;
    }

    // The target is stored as given and need not exist, which lets the tests build broken and
    // circular links. Linking fails if something already has the link's name.
    QString makeLink(const QString& target, const QString& relative) const
    {
        const QString path = pathOf(relative);
        EXPECT_TRUE(QFile::link(target, path));
        return path;
    }

    QTemporaryDir mDir;
    ZTUtilities mUtilities;
};

// ---- Unique names ----

struct UniqueNameCase
{
    // Printed on failure, and also compared below to pick out the one case that must answer false,
    // so a changed text has to be changed in both places.
    const char* label;
    QStringList existing;
    QString asked;
    QString expected;
};

TEST_F(ZTUtilitiesTest, FindUniqueNameInFolderAppendsTheFirstFreeNumber)
{
    // 251 letters plus ".txt" make 255, the longest file name common Linux file systems take.
    // Adding "_1" would make 257, so no numbered name can be created.
    const QString longBase(251, 'n');
    const std::vector<UniqueNameCase> cases = {
        {"free name stays", {}, "image.tiff", "image.tiff"},
        {"first number", {"image.tiff"}, "image.tiff", "image_1.tiff"},
        {"next free number", {"image.tiff", "image_1.tiff"}, "image.tiff", "image_2.tiff"},
        {"no extension", {"README"}, "README", "README_1"},
        {"last extension only", {"archive.tar.gz"}, "archive.tar.gz", "archive.tar_1.gz"},
        {"leading dot is no extension", {".config"}, ".config", ".config_1"},
        {"name too long", {longBase + ".txt"}, longBase + ".txt", longBase + ".txt"},
    };
    for (const UniqueNameCase& c : cases) {
        // A new folder for each case keeps the files of one from counting as taken names in the
        // next.
        QTemporaryDir folder;
        // Opening for writing is enough to create the file, and the temporary QFile closes it at
        // the end of the statement.
        for (const QString& name : c.existing)
            QFile(folder.path() + "/" + name).open(QIODevice::WriteOnly);
        QString path = folder.path() + "/" + c.asked;
        const bool answer = mUtilities.FindUniqueNameInFolder(path);
        EXPECT_EQ(path, folder.path() + "/" + c.expected) << c.label;
        // The overlong name must answer false with the path left as asked. Wrapping the literal in
        // std::string makes this compare text; two char pointers would compare addresses.
        EXPECT_EQ(answer, c.label != std::string("name too long")) << c.label;
    }
}

// ---- Paths ----

TEST(ZTUtilitiesPaths, RelativePathOfForBasePath)
{
    struct Case
    {
        QString path, base, expected;
    };
    // The base is a document, so its last component is dropped before counting steps: from
    // /a/b/c/doc.ovx to /a/img.png is two folders up, giving ../../img.png. A path that is already
    // relative comes back unchanged, and /a/bc shares no component with /a/b beyond /a.
    const std::vector<Case> cases = {
        {"/a/b/c/img.png", "/a/b/doc.ovx", "c/img.png"},    {"/a/x/img.png", "/a/b/doc.ovx", "../x/img.png"},
        {"/a/img.png", "/a/b/c/doc.ovx", "../../img.png"},  {"/x/img.png", "/a/b/doc.ovx", "../../x/img.png"},
        {"/a/b/img.png", "/a/b/doc.ovx", "img.png"},        {"img.png", "/a/b/doc.ovx", "img.png"},
        {"/a/bc/img.png", "/a/b/doc.ovx", "../bc/img.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZTUtilities::RelativePathOfForBasePath(c.path, c.base), c.expected) << c.path.toStdString();
}

TEST(ZTUtilitiesPaths, IsPathInsideComparesWholeComponents)
{
    struct Case
    {
        QString path, folder;
        bool inside;
    };
    // A folder counts as inside itself, a trailing slash makes no difference and letter case
    // matters. Steps upwards are worked out first: /a/b/../c means /a/c, which lies outside /a/b.
    const std::vector<Case> cases = {
        {"/a/b/c", "/a/b", true},
        {"/a/b/c/d.png", "/a/b/", true},
        {"/a/b", "/a/b", true},
        {"/a/bc", "/a/b", false},
        {"/a/bc/d", "/a/b", false},
        {"/a", "/a/b", false},
        {"/a/b/../c", "/a/b", false},
        {"/A/b/c", "/a/b", false},
        {"/anything", "/", true},
        {"", "/a", false},
        {"/a", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZTUtilities::IsPathInside(c.path, c.folder), c.inside)
            << c.path.toStdString() << " in " << c.folder.toStdString();
}

TEST(ZTUtilitiesPaths, IsStringStartWithStringIgnoresCase)
{
    struct Case
    {
        QString string, prefix;
        bool answer;
    };
    // A null QString on either side answers false, as does a prefix longer than the string, such
    // as /Volumes/ against /Vol.
    const std::vector<Case> cases = {
        {"/Volumes/Disk", "/volumes/", true},
        {"/Volumes/Disk", "/Volumes/Disk", true},
        {"/Vol", "/Volumes/", false},
        {"/Users/x", "/Volumes/", false},
        {QString(), "/", false},
        {"/a", QString(), false},
        {"", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZTUtilities::IsStringStartWithString(c.string, c.prefix), c.answer)
            << c.string.toStdString() << " / " << c.prefix.toStdString();
}

TEST(ZTUtilitiesPaths, IsAbsoluteLink)
{
    // The http scheme is recognised in any letter case, but it has to stand at the start, and
    // https does not count.
    EXPECT_TRUE(ZTUtilities::IsAbsoluteLink("HTTP://example.org/x"));
    EXPECT_FALSE(ZTUtilities::IsAbsoluteLink("https://example.org/x"));
    EXPECT_FALSE(ZTUtilities::IsAbsoluteLink("/a/http://"));
}

// ---- Dates ----

TEST_F(ZTUtilitiesTest, ModificationDateIsWrittenAndReadBack)
{
    const QString file = makeFile("dated.txt");
    // The 250 milliseconds check that fractions of a second survive the round trip. QDateTime
    // compares instants, so the date read back may be in another time zone and still be equal.
    const QDateTime date(QDate(2021, 3, 4), QTime(5, 6, 7, 250), Qt::UTC);
    ASSERT_TRUE(mUtilities.SetModificationDateTheDate(file, date));
    EXPECT_EQ(mUtilities.GetDateWhichDate(file, ZTUtilities::kModificationDate), date);

    // This moment is -14182939.5 seconds from 1970. File times hold whole seconds plus a fraction
    // that is not negative, so it must be split into -14182940 and +0.5; rounding towards zero
    // would give -14182939 and a wrong or refused time.
    const QDateTime beforeEpoch(QDate(1969, 7, 20), QTime(20, 17, 40, 500), Qt::UTC);
    ASSERT_TRUE(mUtilities.SetModificationDateTheDate(file, beforeEpoch));
    EXPECT_EQ(mUtilities.GetDateWhichDate(file, ZTUtilities::kModificationDate), beforeEpoch);
}

TEST_F(ZTUtilitiesTest, DatesThatDoNotExistAreInvalid)
{
    const QString file = makeFile("plain.txt");
    // A date that cannot be had comes back as an invalid QDateTime, whether the kind is not
    // available, the selector is 3 or the file is missing.
    EXPECT_FALSE(mUtilities.GetDateWhichDate(file, ZTUtilities::kBackupDate).isValid());
    EXPECT_FALSE(mUtilities.GetDateWhichDate(file, 3).isValid());
    EXPECT_FALSE(mUtilities.GetDateWhichDate(pathOf("missing"), ZTUtilities::kModificationDate).isValid());
    EXPECT_EQ(mUtilities.GetDateStringWhichDate(pathOf("missing"), ZTUtilities::kModificationDate), "");
    EXPECT_FALSE(mUtilities.SetModificationDateTheDate(file, QDateTime()));
    EXPECT_FALSE(mUtilities.SetModificationDateTheDate(pathOf("missing"), QDateTime::currentDateTime()));
    // Setting a creation date fails on a regular file, although the same call on a link answers
    // true, as the next test checks.
    EXPECT_FALSE(mUtilities.SetCreationDateTheDate(file, QDateTime::currentDateTime()));
}

TEST_F(ZTUtilitiesTest, DateSettersLeaveLinksAndTheirTargetsAlone)
{
    const QString file = makeFile("target.txt");
    const QDateTime original(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    ASSERT_TRUE(mUtilities.SetModificationDateTheDate(file, original));
    const QString link = makeLink(file, "link");
    // The current time is far from the original date, so a setter that followed the link would
    // show up as a changed date on the target. Both setters still report success for the link.
    EXPECT_TRUE(mUtilities.SetModificationDateTheDate(link, QDateTime::currentDateTime()));
    EXPECT_TRUE(mUtilities.SetCreationDateTheDate(link, QDateTime::currentDateTime()));
    EXPECT_EQ(mUtilities.GetDateWhichDate(file, ZTUtilities::kModificationDate), original);
}

TEST(ZTUtilitiesDates, FixedPointCatalogDates)
{
    ZTUtilities utilities;
    // Catalog dates count from the start of 1904 in UTC, in units of 1/65536 second: one second is
    // 65536 and 1.5 seconds are 98304. Zero means no date, and a moment before 1904 also becomes
    // zero, so it cannot be converted back.
    const QDateTime epoch(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(utilities.ConvertNSDateToUTCDateTime(QDateTime()), 0u);
    EXPECT_EQ(utilities.ConvertNSDateToUTCDateTime(epoch.addSecs(1)), 65536u);
    EXPECT_EQ(utilities.ConvertNSDateToUTCDateTime(epoch.addMSecs(1500)), 98304u);
    EXPECT_EQ(utilities.ConvertNSDateToUTCDateTime(epoch.addSecs(-10)), 0u);
    EXPECT_FALSE(utilities.ConvertUTCDateTimeToNSDate(0).isValid());
    // With 900 ms added the date is 12:00:01.900, and the way back must give 12:00:01 exactly: the
    // fraction is cut off, not rounded to the next second.
    const QDateTime date(QDate(2024, 2, 29), QTime(12, 0, 1), Qt::UTC);
    EXPECT_EQ(utilities.ConvertUTCDateTimeToNSDate(utilities.ConvertNSDateToUTCDateTime(date.addMSecs(900))),
              date);
}

TEST(ZTUtilitiesDates, DateIsInDay)
{
    // The last second of a local day: in a time zone behind UTC it already falls on 7 May in UTC,
    // so the comparison has to be made in local time. The text is day, month and year, with or
    // without leading zeros, and an impossible day such as 31 February matches nothing.
    const QDateTime date(QDate(2024, 5, 6), QTime(23, 59, 59), Qt::LocalTime);
    EXPECT_TRUE(ZTUtilities::DateIsInDay(date, "6 5 2024"));
    EXPECT_TRUE(ZTUtilities::DateIsInDay(date, "06 05 2024"));
    EXPECT_FALSE(ZTUtilities::DateIsInDay(date, "7 5 2024"));
    EXPECT_FALSE(ZTUtilities::DateIsInDay(date, "31 2 2024"));
    EXPECT_FALSE(ZTUtilities::DateIsInDay(date, "garbage"));
    EXPECT_FALSE(ZTUtilities::DateIsInDay(QDateTime(), "6 5 2024"));
}

// ---- Sizes ----

TEST_F(ZTUtilitiesTest, FileSizeStringUnits)
{
    struct Case
    {
        qint64 size;
        const char* text;
    };
    // A unit is left only when its count goes above 1024, so 1024 stays in bytes and 1048576 is
    // still 1024 KB. Kilobytes are cut to whole numbers, 1536 giving 1 KB, while MB and GB keep
    // one decimal.
    const std::vector<Case> cases = {
        {0, "0 bytes"},
        {1024, "1024 bytes"},
        {1025, "1 KB"},
        {1536, "1 KB"},
        {1024 * 1024, "1024 KB"},
        {3 * 1024 * 1024, "3.0 MB"},
        {qint64(5) << 30, "5.0 GB"},
    };
    for (const Case& c : cases) {
        // Resizing writes no data, so on file systems with sparse files even the 5 GB case takes
        // hardly any space.
        const QString file = makeFile(QString("size%1").arg(c.size), c.size);
        EXPECT_EQ(mUtilities.FileSizeString(file), c.text) << c.size;
        EXPECT_EQ(mUtilities.FileSize(file), static_cast<uint64_t>(c.size));
    }
    // This formatter keeps a decimal for kilobytes too: the same 1536 bytes that read 1 KB above
    // read 1.5 KB here.
    EXPECT_EQ(ZTUtilities::FormatFileSizeToString(1536), "1.5 KB");
    EXPECT_EQ(ZTUtilities::FormatFileSizeToString(1000), "1000 bytes");
}

TEST_F(ZTUtilitiesTest, FolderSizeAddsContentsWithoutFollowingLinks)
{
    makeFile("folder/a", 100);
    makeFile("folder/sub/b", 1000);
    makeFile("folder/sub/.hidden", 10);
    const QString big = makeFile("big", 1 << 20);
    const QString link = makeLink(big, "folder/link");
    // A link's own size is the byte length of the path it stores, not the 1048576 bytes of its
    // target.
    const uint64_t linkSize = mUtilities.FileSize(link);
    EXPECT_EQ(linkSize, static_cast<uint64_t>(big.toUtf8().size()));
    // The files add up to 100 + 1000 + 10 = 1110, the hidden one included, and the folders
    // themselves add nothing. Following the link would add a megabyte instead of the length of a
    // path.
    EXPECT_EQ(mUtilities.FolderSize(pathOf("folder")), 1110 + linkSize);
    EXPECT_EQ(mUtilities.ItemSize(pathOf("folder")), 1110 + linkSize);
    EXPECT_EQ(mUtilities.ItemSize(big), 1u << 20);
    // FileSize gives 0 for a folder, whereas ItemSize above gives the sum of its contents.
    EXPECT_EQ(mUtilities.FileSize(pathOf("folder")), 0u);
    EXPECT_EQ(mUtilities.FileSizeString(pathOf("folder")), "0 bytes");
    EXPECT_EQ(mUtilities.ItemSize(pathOf("missing")), 0u);
}

// ---- Aliases ----

TEST_F(ZTUtilitiesTest, ResolveTheAliasFollowsSymbolicLinks)
{
    const QString file = makeFile("media/photo.jpg");
    const QString direct = makeLink(file, "direct");
    const QString chained = makeLink(direct, "chained");
    QDir(mDir.path()).mkdir("links");
    // A relative target is read from the folder holding the link, so it leads from links to media.
    // Resolving it against the current directory would miss the file.
    ASSERT_TRUE(QFile::link("../media/photo.jpg", pathOf("links/relative")));
    const QString broken = makeLink(pathOf("gone.jpg"), "broken");
    // The two links point at each other, so resolving has to give up rather than go round forever.
    makeLink(pathOf("loopB"), "loopA");
    makeLink(pathOf("loopA"), "loopB");

    struct Case
    {
        QString path;
        bool answer;
        QString result;
    };
    const std::vector<Case> cases = {
        {file, true, file},
        {direct, true, file},
        {chained, true, file},
        {pathOf("links/relative"), true, file},
        {broken, false, broken},
        {pathOf("loopA"), false, pathOf("loopA")},
        {pathOf("missing"), false, pathOf("missing")},
        {QString(), false, QString()},
    };
    for (const Case& c : cases) {
        // A copy, because ResolveTheAlias writes its result into the argument. When it answers
        // false the string must still be the path that was asked.
        QString path = c.path;
        EXPECT_EQ(mUtilities.ResolveTheAlias(path), c.answer) << c.path.toStdString();
        EXPECT_EQ(QDir::cleanPath(path), QDir::cleanPath(c.result)) << c.path.toStdString();
    }
    EXPECT_TRUE(mUtilities.IsAlias(direct));
    // The item itself is examined, not what it leads to, so a link to nothing is still an alias.
    EXPECT_TRUE(mUtilities.IsAlias(broken));
    EXPECT_FALSE(mUtilities.IsAlias(file));
    EXPECT_FALSE(mUtilities.IsAlias(pathOf("missing")));
}

TEST_F(ZTUtilitiesTest, AliasRecordsArePaths)
{
    const QString file = makeFile("kept.png");
    const QString link = makeLink(file, "alias");
    EXPECT_EQ(mUtilities.GetPathFromAliasData(mUtilities.GetAliasData(file)), file);
    // The record made from a link leads to the file behind it, so the link's own path is lost.
    EXPECT_EQ(mUtilities.GetPathFromAliasData(mUtilities.GetAliasData(link)), file);
    EXPECT_TRUE(mUtilities.GetAliasData(pathOf("missing")).isEmpty());

    // Created before the failing calls so that their message can be looked up afterwards.
    LogCapture log;
    EXPECT_TRUE(mUtilities.GetPathFromAliasData(QByteArray()).isNull());
    EXPECT_TRUE(mUtilities.GetPathFromAliasData("relative/path").isNull());
    EXPECT_TRUE(mUtilities.GetPathFromAliasData(QFile::encodeName(pathOf("missing"))).isNull());
    // The explicit length of 7 keeps the zero byte in the middle. Without it the array would end
    // after /tmp, a folder that normally exists, and the path would be accepted.
    EXPECT_TRUE(mUtilities.GetPathFromAliasData(QByteArray("/tmp\0/x", 7)).isNull());
    EXPECT_TRUE(log.contains("GetPathFromAliasData FSRefMakePath Err: -43"));
}

TEST_F(ZTUtilitiesTest, StringByResolvingAllAliasResolvesEveryComponent)
{
    const QString file = makeFile("real/inner/file.txt");
    makeLink(pathOf("real"), "shortcut");
    QString path = pathOf("shortcut/inner/file.txt");
    ASSERT_TRUE(mUtilities.StringByResolvingAllAlias(path));
    EXPECT_EQ(path, file);

    // Components that do not exist are no failure: the link before them is resolved and the rest
    // is kept, turning shortcut/missing/file.txt into real/missing/file.txt.
    QString broken = pathOf("shortcut/missing/file.txt");
    EXPECT_TRUE(mUtilities.StringByResolvingAllAlias(broken));
    EXPECT_EQ(broken, pathOf("real/missing/file.txt"));
}

TEST_F(ZTUtilitiesTest, FavouriteFoldersComeFromGtkBookmarks)
{
    // The environment belongs to the whole process, so the old value is kept and put back before
    // the checks; otherwise later tests would read the bookmarks of a deleted folder.
    const QByteArray savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    QDir().mkpath(pathOf("config/gtk-3.0"));
    QDir().mkpath(pathOf("Projects"));
    QFile bookmarks(pathOf("config/gtk-3.0/bookmarks"));
    ASSERT_TRUE(bookmarks.open(QIODevice::WriteOnly));
    // A GTK bookmark line is an encoded URL, optionally followed by a space and a label. The three
    // lines are a folder that exists, one that does not and a remote one; of these the first alone
    // may be returned.
    bookmarks.write(QUrl::fromLocalFile(pathOf("Projects")).toEncoded() + " My projects\n");
    bookmarks.write(QUrl::fromLocalFile(pathOf("Gone")).toEncoded() + "\n");
    bookmarks.write("sftp://server/share Remote\n");
    bookmarks.close();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(pathOf("config")));

    const QStringList favourites = mUtilities.GetFavouriteUserFolders();

    // qgetenv returns a null array for a variable that is not set, unlike one set to nothing, so
    // the variable is removed again instead of being left empty.
    if (savedConfigHome.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedConfigHome);
    EXPECT_TRUE(favourites.contains(pathOf("Projects")));
    EXPECT_FALSE(favourites.contains(pathOf("Gone")));
    for (const QString& folder : favourites)
        EXPECT_TRUE(folder.startsWith('/')) << folder.toStdString();
}

// ---- Invisibility, types, permissions ----

TEST_F(ZTUtilitiesTest, InvisibleItems)
{
    const QString dotFile = makeFile(".settings");
    const QString plain = makeFile("visible.txt");
    // The folder "never" does not exist, so with true the leading dot of the name is enough, while
    // with false this missing item is not invisible. An existing dot file is invisible even with
    // false.
    EXPECT_TRUE(mUtilities.IsInvisibleIncludeDotStart(pathOf("never/.DS_Store"), true));
    EXPECT_FALSE(mUtilities.IsInvisibleIncludeDotStart(pathOf("never/.DS_Store"), false));
    EXPECT_TRUE(mUtilities.IsInvisibleIncludeDotStart(dotFile, false));
    EXPECT_FALSE(mUtilities.IsInvisibleIncludeDotStart(plain, true));

    ASSERT_TRUE(mUtilities.SetInvisible(plain));
    EXPECT_TRUE(mUtilities.IsInvisibleIncludeDotStart(plain, false));
    // Hiding something already invisible, whether marked before or named with a dot, answers
    // false, as does a missing item.
    EXPECT_FALSE(mUtilities.SetInvisible(plain));
    EXPECT_FALSE(mUtilities.SetInvisible(dotFile));
    EXPECT_FALSE(mUtilities.SetInvisible(pathOf("missing")));
    const QString other = makeFile("other.txt");
    // Hiding a second file in the same folder must not bring the first one back into view.
    ASSERT_TRUE(mUtilities.SetInvisible(other));
    EXPECT_TRUE(mUtilities.IsInvisibleIncludeDotStart(plain, false));
    EXPECT_TRUE(mUtilities.IsInvisibleIncludeDotStart(other, false));
}

TEST_F(ZTUtilitiesTest, GetTypeReadsTheContents)
{
    const QString png = makeFile("picture.dat");
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The opening bytes of a PNG file without any picture data. The suffix .dat gives no hint, so
    // the type has to come from these bytes.
    file.write(QByteArray::fromHex("89504E470D0A1A0A0000000D49484452"));
    file.close();
    EXPECT_EQ(mUtilities.GetType(png), "image/png");
    EXPECT_EQ(mUtilities.GetType(makeLink(png, "picture-link")), "image/png");
    EXPECT_EQ(mUtilities.GetType(pathOf("missing")), "");
    EXPECT_EQ(mUtilities.GetType(mDir.path()), "");
}

TEST_F(ZTUtilitiesTest, GetPermissionsString)
{
    const QString file = makeFile("modes");
    // Owner has all three rights, group reads and executes, others read: mode 754, with a dash
    // written for each right that is missing.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther));
    EXPECT_EQ(mUtilities.GetPermissionsString(file), "rwxr-xr--");
    EXPECT_EQ(mUtilities.GetPermissionsString(pathOf("missing")), "");
}

// ---- Names and folders ----

TEST_F(ZTUtilitiesTest, CreateFolderWithFoldersInBetween)
{
    EXPECT_TRUE(mUtilities.CreateFolderWithFoldersInBetween(pathOf("one/two/three")));
    EXPECT_TRUE(QFileInfo(pathOf("one/two/three")).isDir());
    // A folder that already exists counts as success, but a regular file in its place does not,
    // and that file must survive the attempt.
    EXPECT_TRUE(mUtilities.CreateFolderWithFoldersInBetween(pathOf("one/two")));

    const QString file = makeFile("regular");
    EXPECT_FALSE(mUtilities.CreateFolderWithFoldersInBetween(file));
    EXPECT_TRUE(QFileInfo(file).isFile());

    LogCapture log;
    // Nothing can be created below a regular file, so this fails in the file system itself, and
    // the log must name the full path asked for.
    EXPECT_FALSE(mUtilities.CreateFolderWithFoldersInBetween(file + "/below"));
    EXPECT_FALSE(QFileInfo::exists(file + "/below"));
    EXPECT_TRUE(log.contains(
        "CreateFolderWithFoldersInBetween: Error from the shell when creating folder: " + file + "/below"));
}

TEST_F(ZTUtilitiesTest, RenameItemStaysInItsFolder)
{
    // The sizes tell the two files apart: taken.txt must still have 5 bytes after the refused
    // rename, and after.txt must have the 3 bytes of before.txt.
    const QString file = makeFile("before.txt", 3);
    makeFile("taken.txt", 5);
    EXPECT_FALSE(mUtilities.RenameItemNewName(file, "taken.txt"));
    EXPECT_EQ(QFileInfo(pathOf("taken.txt")).size(), 5);
    // The new name has to be a single component, because a slash or ".." would carry the item out
    // of its folder.
    EXPECT_FALSE(mUtilities.RenameItemNewName(file, "../escaped.txt"));
    EXPECT_FALSE(mUtilities.RenameItemNewName(file, ".."));
    EXPECT_FALSE(mUtilities.RenameItemNewName(file, ""));
    EXPECT_TRUE(QFileInfo::exists(file));

    EXPECT_TRUE(mUtilities.RenameItemNewName(file, "after.txt"));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(QFileInfo(pathOf("after.txt")).size(), 3);
    EXPECT_FALSE(mUtilities.RenameItemNewName(pathOf("missing"), "other"));
}

// ---- Volumes ----

TEST_F(ZTUtilitiesTest, VolumeFactsOfLocalPaths)
{
    const QString file = makeFile("on-volume.txt");
    const QString volume = mUtilities.GetVolumePathname(file);
    ASSERT_FALSE(volume.isEmpty());
    EXPECT_TRUE(ZTUtilities::IsPathInside(file, volume));
    // None of these folders exist, yet the answer must be the volume on which they would be
    // created.
    EXPECT_EQ(mUtilities.GetVolumePathname(pathOf("not/yet/there")), volume);
    EXPECT_TRUE(mUtilities.IsFolderTheVolumeRoot(volume));
    EXPECT_FALSE(mUtilities.IsFolderTheVolumeRoot(file));
    EXPECT_TRUE(mUtilities.IsFolderTheVolumeRoot("/"));
    EXPECT_TRUE(mUtilities.GetVolumeMountInfoDictionary(pathOf("missing")).empty());

    const Dict info = mUtilities.GetVolumeMountInfoDictionary(file);
    // The mount information may be empty for a volume that has none to offer, so the contents are
    // checked only when there are any.
    if (!info.empty()) {
        EXPECT_EQ(info.getString("userPassword", "x"), "");
        EXPECT_EQ(info.getString("mountPoint"), volume);
        EXPECT_TRUE(mUtilities.IsVolumeAlreadyMounted(info));
    }
}

TEST(ZTUtilitiesVolumes, IsVolumeAlreadyMountedNeedsAWholeDictionary)
{
    ZTUtilities utilities;
    const Dict root{{"volumeAddress", "/"}, {"volumeType", 2}, {"mountPoint", "/"}};
    EXPECT_TRUE(utilities.IsVolumeAlreadyMounted(root));
    Dict network = root;
    network.set("volumeType", 1);
    EXPECT_TRUE(utilities.IsVolumeAlreadyMounted(network));
    // A fresh copy loses one key at a time, so a failure can be put down to that key alone.
    for (const char* key : {"volumeAddress", "volumeType", "mountPoint"}) {
        Dict partial = root;
        partial.remove(key);
        EXPECT_FALSE(utilities.IsVolumeAlreadyMounted(partial)) << key;
    }
    Dict unknownType = root;
    unknownType.set("volumeType", 4);
    EXPECT_FALSE(utilities.IsVolumeAlreadyMounted(unknownType));
    Dict elsewhere = root;
    elsewhere.set("volumeAddress", "/no/such/volume");
    EXPECT_FALSE(utilities.IsVolumeAlreadyMounted(elsewhere));
}

} // namespace
