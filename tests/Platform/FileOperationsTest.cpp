#include "Platform/System/FileOperations.h"
#include "FolderSyncRecorder.h"
#include "PinnedFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(FileOperationsTest, ContainmentComparesCanonicalComponents)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    QDir().mkpath(base + "/Anim/Media");
    QDir().mkpath(base + "/Animation");
    ASSERT_TRUE(QFile::link(base + "/Anim", base + "/AnimLink"));
    struct Case
    {
        QString path;
        QString folder;
        bool inside;
    };
    const Case cases[] = {
        {base + "/Anim", base + "/Anim", true},
        {base + "/Anim/Media", base + "/Anim", true},
        {base + "/Animation", base + "/Anim", false},
        {base + "/AnimLink/Media", base + "/Anim", true},
        {base + "/Anim/../Animation", base + "/Anim", false},
        {base + "/Anim/NotYet/Deeper", base + "/AnimLink", true},
        {base, base + "/Anim", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileOperations::isSameOrInside(c.path, c.folder), c.inside) << c.path.toStdString();
}

TEST(FileOperationsTest, RemoveFolderRefusesHomeRootAndLinks)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/target");
    ASSERT_TRUE(QFile::link(dir.path() + "/target", dir.path() + "/link"));
    EXPECT_FALSE(FileOperations::removeFolder("/"));
    EXPECT_FALSE(FileOperations::removeFolder(QDir::homePath()));
    QString reason;
    EXPECT_FALSE(FileOperations::removeFolder(dir.path() + "/link", &reason));
    EXPECT_TRUE(reason.contains(dir.path() + "/link")) << reason.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/target"));
    EXPECT_TRUE(FileOperations::removeFolder(dir.path() + "/target"));
}

// Names the folder listings pass over (bytes that are not UTF-8) go with the rest: a folder holding one is
// deleted whole, links inside are deleted as links.
TEST(FileOperationsTest, RemoveFolderDeletesNamesThatAreNotUtf8AndLinksAsLinks)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    TestFiles::write(outside.path() + "/kept.txt", "kept");
    const QString folder = dir.path() + "/Package";
    TestFiles::write(folder + "/sprite.ovxobj", "sprite");
    const QByteArray raw = QFile::encodeName(folder) + "/caf\xe9";
    ASSERT_EQ(::mkdir(raw.constData(), 0700), 0);
    const int fd =
        ::open((raw + "/r\xe9sum\xe9.txt").constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_TRUE(QFile::link(outside.path(), folder + "/outside"));

    QString reason;
    EXPECT_TRUE(FileOperations::removeFolder(folder, &reason)) << reason.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(outside.path() + "/kept.txt"));
}

// What refuses to go is named, with the system's reason, while everything else goes.
TEST(FileOperationsTest, RemoveFolderNamesWhatRefusedToGo)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/Package";
    TestFiles::write(folder + "/pinned.txt", "pinned");
    TestFiles::write(folder + "/Inner/loose.txt", "loose");
    const PinnedFile pin(folder + "/pinned.txt");
    if (!pin.pinned())
        GTEST_SKIP() << "this system lets every file go";

    QString reason;
    EXPECT_FALSE(FileOperations::removeFolder(folder, &reason));
    EXPECT_TRUE(reason.contains(folder + "/pinned.txt")) << reason.toStdString();
    EXPECT_TRUE(reason.contains(pin.reason())) << reason.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + "/Inner"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/pinned.txt"));
}

TEST(FileOperationsTest, CopyAndCompareFiles)
{
    QTemporaryDir dir;
    const QString a = dir.path() + "/a";
    QFile file(a);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(300000, 'x'));
    file.close();
    EXPECT_TRUE(FileOperations::copyFile(a, dir.path() + "/b"));
    EXPECT_TRUE(FileOperations::filesEqual(a, dir.path() + "/b"));
    EXPECT_FALSE(FileOperations::copyFile(a, dir.path() + "/b")) << "never over an existing file";
    EXPECT_FALSE(FileOperations::filesEqual(a, dir.path() + "/missing"));
    EXPECT_EQ(FileOperations::uniquePathInFolder(a), dir.path() + "/a_1");
}

// A Save As moves the untitled document's folder: a failure says why, and a move that worked has the folders
// that hold the old and the new name flushed, so that a power loss cannot leave the folder under neither.
TEST(FileOperationsTest, AFolderMoveSaysWhyItFailedAndFlushesBothNames)
{
    QTemporaryDir dir;
    const QString base = QFileInfo(dir.path()).canonicalFilePath();
    QDir().mkpath(base + "/Untitled");
    QDir().mkpath(base + "/Taken");
    QDir().mkpath(base + "/Saved");
    TestFiles::write(base + "/Untitled/Untitled.ovx", "document");
    TestFiles::write(base + "/AFile", "file");
    const struct
    {
        QString source;
        QString target;
        const char* reason;
    } failures[] = {{base + "/Untitled", base + "/Taken", "File exists"},
                    {base + "/Missing", base + "/Elsewhere", "No such file or directory"},
                    {base + "/Untitled", base + "/AFile/Anim", "Not a directory"}};
    for (const auto& c : failures) {
        QString reason;
        EXPECT_FALSE(FileOperations::moveFolder(c.source, c.target, &reason)) << c.target.toStdString();
        EXPECT_EQ(reason, c.reason) << c.target.toStdString();
    }
    EXPECT_EQ(TestFiles::contents(base + "/Untitled/Untitled.ovx"), "document");

    QStringList whereAtFlush;
    const FolderSyncRecorder recorder([&](const QString& folder) {
        whereAtFlush.append(folder.mid(base.size()) +
                            (QFileInfo::exists(base + "/Saved/Anim") ? " moved" : ""));
    });
    QString reason;
    ASSERT_TRUE(FileOperations::moveFolder(base + "/Untitled", base + "/Saved/Anim", &reason))
        << reason.toStdString();
    EXPECT_EQ(whereAtFlush, (QStringList{"/Saved moved", " moved"}));
    EXPECT_EQ(TestFiles::contents(base + "/Saved/Anim/Untitled.ovx"), "document");
}

// Across file systems the folder is copied: the source goes only once every copied file and folder is
// flushed under its name.
TEST(FileOperationsTest, AFolderMovedAcrossFileSystemsIsOnTheDiskBeforeTheSourceGoes)
{
    QTemporaryDir dir;
    QTemporaryDir other(QStringLiteral("/dev/shm/orvanti-move-XXXXXX"));
    if (!other.isValid() || QFileInfo(dir.path()).canonicalFilePath().startsWith("/dev/shm"))
        GTEST_SKIP() << "no second file system";
    const QString source = QFileInfo(other.path()).canonicalFilePath() + "/Untitled";
    const QString target = QFileInfo(dir.path()).canonicalFilePath() + "/Anim";
    TestFiles::write(source + "/Untitled.ovx", "document");
    TestFiles::write(source + "/Media/sky.png", "sky");
    QStringList flushedWhileSourceStood;
    const FolderSyncRecorder recorder([&](const QString& folder) {
        if (QFileInfo::exists(source + "/Untitled.ovx"))
            flushedWhileSourceStood.append(folder);
    });
    QString reason;
    ASSERT_TRUE(FileOperations::moveFolder(source, target, &reason)) << reason.toStdString();
    for (const QString& folder : {target, target + "/Media", QFileInfo(target).path()})
        EXPECT_TRUE(flushedWhileSourceStood.contains(folder)) << folder.toStdString();
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(TestFiles::contents(target + "/Media/sky.png"), "sky");
}

// A new folder never takes a name something already has (a file, a folder, a dangling link), and its name is
// flushed with the folder that holds it before anything goes in.
TEST(FileOperationsTest, ANewFolderTakesOnlyAFreeNameAndIsFlushedWithItsParent)
{
    QTemporaryDir dir;
    const QString base = QFileInfo(dir.path()).canonicalFilePath();
    TestFiles::write(base + "/file", "bytes");
    QDir().mkpath(base + "/folder");
    ASSERT_TRUE(QFile::link(base + "/nowhere", base + "/dangling"));
    for (const QString name : {"file", "folder", "dangling"}) {
        QString reason;
        EXPECT_FALSE(FileOperations::makeNewFolder(base + "/" + name, &reason)) << name.toStdString();
        EXPECT_TRUE(reason.contains(base + "/" + name)) << reason.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(base + "/nowhere"));

    const FolderSyncRecorder recorder;
    QString reason;
    ASSERT_TRUE(FileOperations::makeNewFolder(base + "/Saved/Anim", &reason)) << reason.toStdString();
    EXPECT_TRUE(QFileInfo(base + "/Saved/Anim").isDir());
    EXPECT_TRUE(recorder.flushedFolders().contains(base + "/Saved")) << recorder.flushedFolders().join(", ").toStdString();
}

// A name whose bytes are not valid UTF-8 has no file name the program can open or copy under: a folder
// holding one is not copied, nor moved across file systems, and the reason names it, so that nothing is left
// behind unseen. Moved within its file system it goes whole.
TEST(FileOperationsTest, ANameThatIsNotValidUtf8StopsACopyAndIsNamed)
{
    QTemporaryDir dir;
    QTemporaryDir other(QStringLiteral("/dev/shm/orvanti-names-XXXXXX"));
    const QString source = QFileInfo(dir.path()).canonicalFilePath() + "/Untitled";
    TestFiles::write(source + "/Untitled.ovx", "document");
    TestFiles::write(source + "/Media/sky.png", "sky");
    const QByteArray raw = QFile::encodeName(source + "/Media/") + "sky\xff\xfe.png";
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "raw", 3), 3);
    ::close(fd);

    QString reason;
    EXPECT_FALSE(FileOperations::copyFolder(source, dir.path() + "/Copy", &reason));
    EXPECT_TRUE(reason.contains("sky\\xFF\\xFE.png")) << reason.toStdString();
    EXPECT_TRUE(reason.contains(source + "/Media")) << reason.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/Copy"));

    if (other.isValid() && !QFileInfo(dir.path()).canonicalFilePath().startsWith("/dev/shm")) {
        const QString target = QFileInfo(other.path()).canonicalFilePath() + "/Anim";
        reason.clear();
        EXPECT_FALSE(FileOperations::moveFolder(source, target, &reason));
        EXPECT_TRUE(reason.contains("sky\\xFF\\xFE.png")) << reason.toStdString();
        EXPECT_EQ(::access(raw.constData(), F_OK), 0) << "the source stays whole";
        EXPECT_FALSE(QFileInfo::exists(target));
    }
    ASSERT_TRUE(FileOperations::moveFolder(source, dir.path() + "/Renamed", &reason)) << reason.toStdString();
    EXPECT_EQ(
        ::access((QFile::encodeName(dir.path() + "/Renamed/Media/") + "sky\xff\xfe.png").constData(), F_OK),
        0);
    // The temporary folder's own removal passes over such names.
    EXPECT_TRUE(FileOperations::removeFolder(dir.path() + "/Renamed"));
}

} // namespace
