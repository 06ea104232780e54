/*
 * Drives a recent-documents menu from noted documents to a chosen entry. The fixture makes
 * documents in a temporary folder and notes them. It then emits the menu's aboutToShow signal and
 * compares the titles that result. Triggering an item calls back into the fixture, which collects
 * the path in `opened`. The list file is real, so the tests also look at what the menu leaves in
 * it: entries of another program, or a damaged text.
 */
#include "Application/RecentDocumentsMenu.h"

#include "Platform/System/RecentlyUsedList.h"
#include "WidgetTestEnvironment.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Googletest takes ownership of the environment. It must be registered before the tests run, which
// initialising a global does.
auto* const gRecentDocumentsMenuEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// The menu over a list file of its own, with documents made on disk.
class RecentDocumentsMenuTest : public ::testing::Test
{
protected:
    RecentDocumentsMenuTest()
        : recent(menu, [this](const QString& path) { opened << path; }, folder.filePath("recently-used.xbel"))
    {
    }

    // Each document lies in a folder of its own name: ("Films", "Walk") gives Films/Walk/Walk.ovx,
    // an empty file. Two documents can so share a name while their places differ.
    QString document(const QString& place, const QString& name) const
    {
        const QString documentFolder = folder.filePath(place + "/" + name);
        QDir().mkpath(documentFolder);
        const QString path = documentFolder + "/" + name + ".ovx";
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        return path;
    }

    // The menu as it shows when opened: each item's title, enabled or not.
    QStringList shown()
    {
        // The menu never pops up here, so the signal a real opening would send is emitted by hand.
        Q_EMIT menu.aboutToShow();
        QStringList titles;
        for (const QAction* item : menu.actions())
            if (!item->isSeparator())
                titles << (item->isEnabled() ? "" : "(off) ") + item->text();
        return titles;
    }

    // Matches the full text as the menu stores it, doubled ampersands included; null when no item
    // has it.
    QAction* item(const QString& title) const
    {
        for (QAction* candidate : menu.actions())
            if (candidate->text() == title)
                return candidate;
        return nullptr;
    }

    // The order matters: `recent` is given the menu, a path in the folder and a callback that
    // fills `opened`, so it is declared last, built last and destroyed first.
    QTemporaryDir folder;
    QMenu menu;
    QStringList opened;
    RecentDocumentsMenu recent;
};

} // namespace

TEST_F(RecentDocumentsMenuTest, OffersTheDocumentsOpenedAndSavedNewestFirstAndOpensTheChosenOne)
{
    EXPECT_EQ(shown(), (QStringList{"(off) No Recent Documents", "(off) Clear Menu"}));
    const QString walk = document("Films", "Walk");
    const QString run = document("Films", "Run");
    const QString otherWalk = document("Old", "Walk");
    const QString gone = document("Films", "Gone");
    for (const QString& path : {gone, walk, otherWalk, run}) {
        recent.noteDocument(path);
        QThread::msleep(2); // each use at a time of its own
    }
    // Removed only after it was noted, so the list still holds an entry whose file is gone.
    QFile::remove(gone);

    const QString films = QDir::toNativeSeparators(folder.filePath("Films"));
    const QString old = QDir::toNativeSeparators(folder.filePath("Old"));
    // Noted in the order Walk in Films, Walk in Old, Run, so they show in reverse. The place named
    // is the folder above the document's own folder.
    EXPECT_EQ(shown(), (QStringList{"Run", "Walk — " + old, "Walk — " + films, "Clear Menu"}))
        << "a document no longer on disk is not offered; two of one name say where they are";
    item("Walk — " + films)->trigger();
    EXPECT_EQ(opened, QStringList{walk});

    recent.noteDocument(walk);
    EXPECT_EQ(recent.documents().front(), walk) << "opened again, it comes first";
}

// A document folder named by a stranger shows its control characters escaped, and still opens.
TEST_F(RecentDocumentsMenuTest, ANameWithControlCharactersIsShownEscaped)
{
    const QString hostile = document("Films", "Walk\x1b[2J\tA&B");
    recent.noteDocument(hostile);

    // The ampersand is doubled because a single one in an action's text would mark a shortcut
    // letter and not show.
    EXPECT_EQ(shown(), (QStringList{"Walk\\x1b[2J\\tA&&B", "Clear Menu"}));
    QAction* entry = item("Walk\\x1b[2J\\tA&&B");
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->toolTip().contains(QChar(0x1b)));
    entry->trigger();
    EXPECT_EQ(opened, QStringList{hostile});
}

TEST_F(RecentDocumentsMenuTest, NothingOpensWhileUnavailableAndClearingLeavesOtherProgramsEntries)
{
    const QString listPath = folder.filePath("recently-used.xbel");
    ASSERT_TRUE(RecentlyUsedList::update(
        listPath,
        [](RecentlyUsedList& list) {
            list.noteUse("/notes/plan.txt", "text/plain", {"gedit", "'gedit %u'"}, QDateTime::currentDateTimeUtc());
        },
        nullptr));
    recent.noteDocument(document("Films", "Walk"));
    bool available = false;
    // The flag is captured by reference, so setting it to true later is enough; the menu is then
    // shown again before an item is triggered.
    recent.setAvailability([&available] { return available; });
    EXPECT_EQ(shown(), (QStringList{"(off) Walk", "(off) Clear Menu"}));
    item("Walk")->trigger();
    EXPECT_TRUE(opened.isEmpty());

    available = true;
    shown();
    item("Clear Menu")->trigger();
    EXPECT_EQ(shown(), (QStringList{"(off) No Recent Documents", "(off) Clear Menu"}));
    EXPECT_EQ(RecentlyUsedList::read(listPath, nullptr)->documentsOf("gedit").size(), 1u);
}

TEST_F(RecentDocumentsMenuTest, ADamagedListIsNeitherShownNorWrittenOver)
{
    const QString listPath = folder.filePath("recently-used.xbel");
    // The bookmark is never closed, so this is not well-formed XML.
    const QByteArray damaged = "<xbel><bookmark href='file:///a.ovx'>";
    QFile file(listPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();
    recent.noteDocument(document("Films", "Walk"));
    EXPECT_EQ(shown(), (QStringList{"(off) No Recent Documents", "(off) Clear Menu"}));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);
}
