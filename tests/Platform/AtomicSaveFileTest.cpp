#include "Platform/System/AtomicSaveFile.h"
#include "FolderSyncRecorder.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Saves without unnamed temporaries, as on file systems that have none, while the test lasts.
class NamedTemporaries
{
public:
    NamedTemporaries() { AtomicSaveFile::setUnnamedTemporariesAllowed(false); }
    ~NamedTemporaries() { AtomicSaveFile::setUnnamedTemporariesAllowed(true); }
};

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

class AtomicSaveFileTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override { AtomicSaveFile::setUnnamedTemporariesAllowed(GetParam()); }
    void TearDown() override { AtomicSaveFile::setUnnamedTemporariesAllowed(true); }

    QTemporaryDir dir;
};

TEST_P(AtomicSaveFileTest, ACommitReplacesTheFileWholeKeepingItsPermissionsAndLeavesNothingBeside)
{
    const QString target = dir.filePath("Anim.ovx");
    TestFiles::write(target, "old");
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    {
        AtomicSaveFile file(target);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("new ", 4));
        ASSERT_TRUE(file.write("bytes", 5));
        EXPECT_EQ(TestFiles::contents(target), "old") << "nothing shows before the commit";
        ASSERT_TRUE(file.commit()) << file.errorString().toStdString();
    }
    EXPECT_EQ(TestFiles::contents(target), "new bytes");
    const QFileDevice::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                              QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_EQ(QFileInfo(target).permissions() & everyone, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(entriesOf(dir.path()), QStringList{"Anim.ovx"});

    {
        AtomicSaveFile abandoned(target);
        ASSERT_TRUE(abandoned.open());
        ASSERT_TRUE(abandoned.write("half", 4));
    }
    EXPECT_EQ(TestFiles::contents(target), "new bytes") << "a save given up changes nothing";
    EXPECT_EQ(entriesOf(dir.path()), QStringList{"Anim.ovx"});
}

// A save as a new file (a download) takes a free name only: what has the name already stays, and in
// either case nothing of the save is left beside it.
TEST_P(AtomicSaveFileTest, ACommitAsNewNeverReplacesAFileAndLeavesNothingBeside)
{
    const QString target = dir.filePath("Orvanti.dmg");
    {
        AtomicSaveFile file(target);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("first", 5));
        EXPECT_FALSE(QFileInfo::exists(target)) << "nothing shows before the commit";
        ASSERT_TRUE(file.commitAsNew()) << file.errorString().toStdString();
    }
    EXPECT_EQ(TestFiles::contents(target), "first");
    EXPECT_EQ(entriesOf(dir.path()), QStringList{"Orvanti.dmg"});

    AtomicSaveFile second(target);
    ASSERT_TRUE(second.open());
    ASSERT_TRUE(second.write("second", 6));
    EXPECT_FALSE(second.commitAsNew());
    EXPECT_FALSE(second.errorString().isEmpty());
    EXPECT_EQ(TestFiles::contents(target), "first");
    EXPECT_EQ(entriesOf(dir.path()), QStringList{"Orvanti.dmg"});
}

// A document's file runs to tens of megabytes, flushed on a thread while it is written: the commit still
// puts every byte in place, in order, and a save given up after some flushes leaves the old file and
// nothing beside it.
TEST_P(AtomicSaveFileTest, AFileFlushedWhileWrittenCommitsEveryByteAndGivenUpChangesNothing)
{
    const QString target = dir.filePath("Large.ovx");
    TestFiles::write(target, "old");
    QByteArray bytes(qsizetype(13) << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7 + i / 65521) & 0xFF);
    constexpr qsizetype kPiece = 150000;
    for (const bool committed : {false, true}) {
        {
            AtomicSaveFile file(target);
            ASSERT_TRUE(file.open());
            for (qsizetype at = 0; at < bytes.size(); at += kPiece)
                ASSERT_TRUE(file.write(bytes.constData() + at, std::min(kPiece, bytes.size() - at)));
            ASSERT_TRUE(file.writeAt(5, "head", 4));
            if (committed)
                ASSERT_TRUE(file.commit()) << file.errorString().toStdString();
        }
        if (!committed) {
            EXPECT_EQ(TestFiles::contents(target), "old");
            EXPECT_EQ(entriesOf(dir.path()), QStringList{"Large.ovx"});
        }
    }
    QByteArray expected = bytes;
    expected.replace(5, 4, "head");
    EXPECT_TRUE(TestFiles::contents(target) == expected);
    EXPECT_EQ(entriesOf(dir.path()), QStringList{"Large.ovx"});
}

// The new name is an entry of the folder: until the folder is flushed, a power loss may leave the old name
// pointing nowhere. Each commit flushes the folder once the file has its name.
TEST_P(AtomicSaveFileTest, EachCommitFlushesTheFolderOnceTheFileHasItsName)
{
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString target = folder + "/Anim.ovx";
    const QString download = folder + "/Orvanti.dmg";
    TestFiles::write(target, "old");
    QStringList seenAtFlush;
    const FolderSyncRecorder recorder([&](const QString& flushed) {
        if (flushed == folder)
            seenAtFlush.append(
                QString::fromUtf8(TestFiles::contents(target) + "|" + TestFiles::contents(download)));
    });
    AtomicSaveFile file(target);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write("new", 3));
    ASSERT_TRUE(file.commit()) << file.errorString().toStdString();
    AtomicSaveFile asNew(download);
    ASSERT_TRUE(asNew.open());
    ASSERT_TRUE(asNew.write("image", 5));
    ASSERT_TRUE(asNew.commitAsNew()) << asNew.errorString().toStdString();
    EXPECT_EQ(seenAtFlush, (QStringList{"new|", "new|image"}));
}

// The temporary's name is longer than the target's: a target named near the longest the file system takes
// is still saved, and the next cleaning still knows a killed save's temporary for one.
TEST_P(AtomicSaveFileTest, AFileWithTheLongestNameIsSaved)
{
    for (const QString& name : {QString(251, 'a') + ".ovx", QString(125, QChar(0x00E9)) + ".ovx"}) {
        const QString target = dir.filePath(name);
        TestFiles::write(target, "old");
        ASSERT_TRUE(AtomicSaveFile::writeWhole(target, "new")) << name.size();
        EXPECT_EQ(TestFiles::contents(target), "new");
        {
            AtomicSaveFile unfinished(target);
            ASSERT_TRUE(unfinished.open());
            for (const QString& entry : entriesOf(dir.path()))
                EXPECT_TRUE(entry == name || AtomicSaveFile::isTemporaryName(entry)) << entry.toStdString();
        }
        EXPECT_EQ(entriesOf(dir.path()), QStringList{name});
        ASSERT_TRUE(QFile::remove(target));
    }
}

INSTANTIATE_TEST_SUITE_P(UnnamedAndNamedTemporaries, AtomicSaveFileTest, ::testing::Bool());

// What a killed save leaves is ours to remove; a file of the user's that looks like one, a link, a folder
// and the temporary of a save still running are not.
TEST(AtomicSaveFileLeftoversTest, OnlyOurAbandonedTemporariesAreRemoved)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("Anim.ovx");
    TestFiles::write(target, "document");
    const QStringList leftovers{".Anim.ovx.orvanti-save-Ab3dE9", ".a.png.orvanti-save-zzzzzz"};
    const QStringList others{"Anim.ovx.Ab3dE9", "Anim.ovx.backup", ".Anim.ovx.orvanti-save-Ab3dE",
                             ".Anim.ovx.orvanti-save-Ab3dE9x", ".orvanti-save-Ab3dE9", "a.png"};
    for (const QString& name : leftovers + others)
        TestFiles::write(dir.filePath(name), "partial");
    ASSERT_TRUE(QDir().mkpath(dir.filePath(".Folder.orvanti-save-Ab3dE9")));
    ASSERT_TRUE(QFile::link(dir.filePath("a.png"), dir.filePath(".Linked.orvanti-save-Ab3dE9")));

    NamedTemporaries named;
    AtomicSaveFile running(target);
    ASSERT_TRUE(running.open());
    ASSERT_TRUE(running.write("new", 3));
    QString runningName;
    for (const QString& name : entriesOf(dir.path()))
        if (AtomicSaveFile::isTemporaryName(name) && !leftovers.contains(name) && !name.startsWith(".Folder") &&
            !name.startsWith(".Linked"))
            runningName = name;
    ASSERT_FALSE(runningName.isEmpty()) << entriesOf(dir.path()).join(' ').toStdString();

    EXPECT_EQ(AtomicSaveFile::removeLeftovers(dir.path()), int(leftovers.size()));
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
    for (const QString& name : others + QStringList{".Folder.orvanti-save-Ab3dE9", runningName})
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath(".Linked.orvanti-save-Ab3dE9")).isSymLink());

    ASSERT_TRUE(running.commit()) << "the running save ends as if nothing had happened";
    EXPECT_EQ(TestFiles::contents(target), "new");
    EXPECT_EQ(AtomicSaveFile::removeLeftovers(dir.path()), 0);
}

} // namespace
