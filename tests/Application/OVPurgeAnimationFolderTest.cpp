/*
 * Tests the purge of unused files from an animation's folder against a real temporary folder. The
 * fixture fills the folder, names one file as used and leaves one action to undo. The tests then
 * ask for the list of unused files or run the whole task, where a callback plays the user at the
 * dialog and returns the button's result. Alert answers are scripted, so they are queued before
 * the call that raises the alert. Results are read back from the disk, the recorded alerts and the
 * undo list.
 */
#include "Application/OVPurgeAnimationFolder.h"

#include "Application/ApplicationGlobals.h"
#include "Application/HeldDocumentParts.h"
#include "Platform/Undo/UndoManager.h"
#include "ScopedAlertService.h"
#include "ScriptedAlertService.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// A file that cannot be deleted, by the immutable flag: the superuser deletes whatever the permissions say.
class UndeletableFile
{
public:
    explicit UndeletableFile(const QString& path)
        : mDescriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        mImmutable = setImmutable(true);
    }
    // The flag is cleared while the descriptor is still open, as the ioctl needs it. This object
    // must also go before the temporary folder does, or the folder's clean-up could not delete the
    // file either.
    ~UndeletableFile()
    {
        if (mImmutable)
            setImmutable(false);
        if (mDescriptor >= 0)
            ::close(mDescriptor);
    }
    UndeletableFile(const UndeletableFile&) = delete;
    UndeletableFile& operator=(const UndeletableFile&) = delete;
    // False where the file system or the user cannot set the flag.
    bool isUndeletable() const { return mImmutable; }

private:
    // Reads the flags first and changes one bit, so the file's other flags survive: 0x80000
    // becomes 0x80010 and then 0x80000 again. A failed open left the descriptor at -1, which gives
    // false here.
    bool setImmutable(bool on) const
    {
        int flags = 0;
        if (mDescriptor < 0 || ::ioctl(mDescriptor, FS_IOC_GETFLAGS, &flags) != 0)
            return false;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        return ::ioctl(mDescriptor, FS_IOC_SETFLAGS, &flags) == 0;
    }

    int mDescriptor;
    bool mImmutable = false;
};

class PurgeTest : public ::testing::Test
{
protected:
    PurgeTest() : scope(alerts)
    {
        gUndoManager = &undo;
        documentFile = dir.path() + "/Anim.ovx";
        // Created out of order, while the tests expect the list sorted by name. The document
        // itself and used.png must not appear in it.
        for (const char* name : {"Anim.ovx", "used.png", "b.mov", "a.png", "c.aif"})
            makeFile(name);
        // A folder and a symbolic link are not regular files, so neither may be listed.
        QDir(dir.path()).mkdir("folder");
        QFile::link(dir.path() + "/a.png", dir.path() + "/link.png");
        // Another directory and upper case: used.png counts as used by its file name alone.
        held.LoadSpritesDict(Dict{{"subItems", ValueArray{Dict{{"path", "/elsewhere/USED.PNG"}}}}});
        // One closed group makes canUndo() true, so a later false shows that the purge emptied the
        // list.
        undo.registerUndo([] {});
        undo.closeEventGroup();
    }
    // The global points into this fixture and would dangle after it.
    ~PurgeTest() override { gUndoManager = nullptr; }

    void makeFile(const QString& name) const
    {
        QFile file(dir.path() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Follows symbolic links, so link.png exists only as long as a.png does.
    bool exists(const QString& name) const { return QFileInfo::exists(dir.path() + "/" + name); }

    QTemporaryDir dir;
    QString documentFile;
    HeldDocumentParts held;
    UndoManager undo;
    ScriptedAlertService alerts;
    // Declared after the alert service it refers to, so it is built later and destroyed earlier.
    ScopedAlertService scope;
};

TEST_F(PurgeTest, ListsOnlyUnusedRegularFiles)
{
    const auto rows = OVPurgeAnimationFolder::UnusedFiles(documentFile, held);
    QStringList paths;
    for (const auto& row : rows) {
        EXPECT_TRUE(row.on);
        paths << QFileInfo(row.filePath).fileName();
    }
    EXPECT_EQ(paths, (QStringList{"a.png", "b.mov", "c.aif"}));
}

// A folder copied from another system may spell a name decomposed where the document composes it, or in
// another case: the file the document names is in use all the same.
TEST_F(PurgeTest, ANameInAnotherCaseOrCompositionIsInUse)
{
    // The first file name is decomposed where the document composes it. The second mixes both
    // forms and the document has each the other way round, so normalising only one side would not
    // match them.
    makeFile(QStringLiteral("cafe\u0301.png"));
    makeFile(QStringLiteral("\u00C5ngstro\u0308m.mov"));
    held.LoadSpritesDict(
        Dict{{"subItems", ValueArray{Dict{{"path", "/elsewhere/USED.PNG"}},
                                     Dict{{"path", QStringLiteral("caf\u00E9.png")}},
                                     Dict{{"path", QStringLiteral("A\u030Angstr\u00F6m.MOV")}}}}});
    QStringList paths;
    for (const auto& row : OVPurgeAnimationFolder::UnusedFiles(documentFile, held))
        paths << QFileInfo(row.filePath).fileName();
    EXPECT_EQ(paths, (QStringList{"a.png", "b.mov", "c.aif"}));
}

TEST_F(PurgeTest, DeletesTheTickedFilesAfterConfirmationAndEmptiesTheUndoList)
{
    OVPurgeAnimationFolder::PurgeAnimationFolder(documentFile, held, [this](OVPurgeAnimationFolder& dialog) {
        EXPECT_EQ(
            dialog.message(),
            "3 items in the animation folder are not used by the animation.\rDo you want to delete them?");
        // Rows follow the list order, so a.png and b.mov are unticked and c.aif stays: 3 items
        // found, 1 to delete.
        dialog.setRowOn(0, false);
        dialog.setRowOn(1, false);
        alerts.answerAlert("OK");
        return *dialog.ApplyButton(1);
    });
    EXPECT_EQ(alerts.alerts().back().text,
              "Orvanti is going to delete 1 item. This action cannot be undone. Also, "
              "the undo list will be deleted too. Do you want to continue?");
    EXPECT_TRUE(exists("a.png"));
    EXPECT_TRUE(exists("b.mov"));
    EXPECT_FALSE(exists("c.aif"));
    EXPECT_TRUE(exists("link.png"));
    EXPECT_FALSE(undo.canUndo());
}

// A purge that could not delete a file says which and why: the folder is not purged, whatever went.
TEST_F(PurgeTest, AFileThatCannotBeDeletedIsNamedWithTheReason)
{
    // b.mov lies between the other two in the list, so the loss of c.aif shows that a failure does
    // not stop the rest.
    const UndeletableFile kept(dir.path() + "/b.mov");
    if (!kept.isUndeletable())
        GTEST_SKIP() << "no immutable files here";
    // One answer confirms the deletion, the other dismisses the report of the failure.
    alerts.answerAlert("OK");
    alerts.answerAlert("OK");
    OVPurgeAnimationFolder::PurgeAnimationFolder(
        documentFile, held, [](OVPurgeAnimationFolder& dialog) { return *dialog.ApplyButton(1); });
    EXPECT_FALSE(exists("a.png"));
    EXPECT_FALSE(exists("c.aif"));
    EXPECT_TRUE(exists("b.mov"));
    EXPECT_FALSE(undo.canUndo());
    ASSERT_EQ(alerts.alerts().size(), 2u);
    EXPECT_EQ(alerts.alerts()[1].title, "Purge Animation Folder");
    EXPECT_EQ(alerts.alerts()[1].text,
              "1 item could not be deleted:\n" + dir.path() + "/b.mov: Operation not permitted");
}

TEST_F(PurgeTest, NothingTickedKeepsTheDialogAndCancelDeletesNothing)
{
    OVPurgeAnimationFolder::PurgeAnimationFolder(documentFile, held, [this](OVPurgeAnimationFolder& dialog) {
        for (int row = 0; row < dialog.numberOfRows(); ++row)
            dialog.setRowOn(row, false);
        alerts.answerAlert(0);
        // No value means that the dialog stays open; only a value ends the task, as ApplyButton(0)
        // gives below.
        EXPECT_FALSE(dialog.ApplyButton(1).has_value());
        EXPECT_EQ(alerts.alerts().back().text,
                  "Select at least one file to delete or cancel the whole task.");
        dialog.setRowOn(0, true);
        alerts.answerAlert("Cancel");
        EXPECT_FALSE(dialog.ApplyButton(1).has_value());
        return *dialog.ApplyButton(0);
    });
    EXPECT_TRUE(exists("a.png") && exists("b.mov") && exists("c.aif"));
    EXPECT_TRUE(undo.canUndo());
}

TEST_F(PurgeTest, AFolderWithNothingUnusedIsAlreadyPurged)
{
    // The document, used.png and the subfolder remain: the folder is not empty, yet has nothing to
    // list.
    for (const char* name : {"a.png", "b.mov", "c.aif", "link.png"})
        QFile::remove(dir.path() + "/" + QString(name));
    // What an interrupted save left goes without asking: it was never the user's file.
    makeFile(".Anim.ovx.orvanti-save-x7Gq2P");
    alerts.answerAlert(0);
    OVPurgeAnimationFolder::PurgeAnimationFolder(documentFile, held, [](OVPurgeAnimationFolder&) {
        ADD_FAILURE() << "no dialog expected";
        return 0;
    });
    EXPECT_EQ(alerts.alerts().back().title, "Purge Animation Folder:");
    EXPECT_EQ(alerts.alerts().back().text, "The animation folder is already purged.");
    EXPECT_FALSE(exists(".Anim.ovx.orvanti-save-x7Gq2P"));
}

} // namespace
