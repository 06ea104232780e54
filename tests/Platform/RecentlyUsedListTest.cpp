/*
 * Checks that one program can record its documents in the desktop's shared list of recent files
 * without losing what other programs stored there. Most tests work in memory: bytes become a list
 * through fromXml, noteUse or forgetApplication changes it, and the output of toXml is usually
 * parsed again, so that both the written text and its second reading are checked. The refusal test
 * feeds fromXml input it must reject with a message. The last two tests call update on a real
 * path, where reading, changing and replacing the file happen in one call.
 */
#include "Platform/System/RecentlyUsedList.h"
#include "TestFiles.h"

#include "FifoFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// What a desktop program leaves in the list: a bookmark with a title, a group, a private flag and a
// command of its own, and a picture two programs used, one of them this one in the older timestamp form.
const QByteArray kDesktopList = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
>
  <bookmark href="file:///home/ada/Notes/plan%20b.txt" added="2025-03-01T09:00:00.000000Z" modified="2025-03-02T10:00:00.123456Z" visited="2025-03-02T10:00:00.123456Z">
    <title>Plan B</title>
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="text/plain"/>
        <bookmark:groups>
          <bookmark:group>Notes &amp; lists</bookmark:group>
        </bookmark:groups>
        <bookmark:applications>
          <bookmark:application name="gedit" exec="&apos;gedit %u&apos;" modified="2025-03-02T10:00:00.123456Z" count="3"/>
        </bookmark:applications>
        <bookmark:private/>
      </metadata>
    </info>
  </bookmark>
  <bookmark href="file:///home/ada/Films/Walk/Walk.ovx" added="2024-11-05T08:00:00Z" modified="2024-11-05T08:00:00Z" visited="2024-11-05T08:00:00Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="application/x-orvanti-document"/>
        <bookmark:applications>
          <bookmark:application name="gedit" exec="&apos;gedit %u&apos;" timestamp="1730793600" count="1"/>
          <bookmark:application name="Orvanti" exec="&apos;orvanti %u&apos;" timestamp="1730793600" count="1"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
</xbel>
)";

// The name matches an application entry already in kDesktopList, so noting a use of Walk.ovx has
// to update that entry instead of adding a second one.
const RecentlyUsedList::Application kOrvanti{"Orvanti", "'orvanti %u'"};
const QString kMime = "application/x-orvanti-document";

// Whole seconds let an expected attribute be written down directly: at(1760000100) has to show up
// as timestamp="1760000100" in the output.
QDateTime at(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// Keeps the order documentsOf gives, so comparing with a QStringList checks the ranking of the
// documents as well as which ones are there.
QStringList pathsOf(const RecentlyUsedList& list, const QString& application)
{
    QStringList paths;
    for (const RecentlyUsedList::Document& document : list.documentsOf(application))
        paths << document.path;
    return paths;
}

// A refused input is recorded as a failure with its reason, and an empty list is returned so that
// the calling test can run on without touching an empty optional.
RecentlyUsedList parsed(const QByteArray& bytes)
{
    QString error;
    std::optional<RecentlyUsedList> list = RecentlyUsedList::fromXml(bytes, &error);
    EXPECT_TRUE(list) << error.toStdString();
    return list.value_or(RecentlyUsedList());
}

// WriteOnly truncates a file that is already there and keeps its inode, and it does not create
// missing folders. A short write counts as failure. The file closes on return, so the caller's
// next read sees all the bytes.
bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

TEST(RecentlyUsedListTest, NotingAUseKeepsEveryOtherProgramsEntryAndReadsBackTheSame)
{
    RecentlyUsedList list = parsed(kDesktopList);
    // The %20 in the href must come back as a space, because callers compare plain file paths and
    // not URLs.
    EXPECT_EQ(pathsOf(list, "gedit"), (QStringList{"/home/ada/Notes/plan b.txt", "/home/ada/Films/Walk/Walk.ovx"}));
    EXPECT_EQ(pathsOf(list, "Orvanti"), QStringList{"/home/ada/Films/Walk/Walk.ovx"});

    // Run.ovx is new to the list, while Walk.ovx already has a record of this program. Walk is
    // noted 100 seconds later, so it must come out in front.
    list.noteUse("/home/ada/Films/Run/Run.ovx", kMime, kOrvanti, at(1760000000));
    list.noteUse("/home/ada/Films/Walk/Walk.ovx", kMime, kOrvanti, at(1760000100));
    const QByteArray written = list.toXml();
    const RecentlyUsedList again = parsed(written);

    EXPECT_EQ(pathsOf(again, "Orvanti"),
              (QStringList{"/home/ada/Films/Walk/Walk.ovx", "/home/ada/Films/Run/Run.ovx"}))
        << "most recently used first, each document once";
    EXPECT_EQ(pathsOf(again, "gedit"), pathsOf(list, "gedit")) << "the other program's documents stay";
    // The input spells the quotes in exec as &apos; but plain apostrophes are expected back. They
    // mean the same inside a double-quoted attribute, so the entry counts as kept although its
    // bytes differ.
    for (const char* kept : {"<title>Plan B</title>", "Notes &amp; lists</bookmark:group>", "<bookmark:private/>",
                             "name=\"gedit\" exec=\"'gedit %u'\" modified=\"2025-03-02T10:00:00.123456Z\" count=\"3\""})
        EXPECT_TRUE(written.contains(kept)) << kept << "\n" << written.constData();
    // Two bookmarks from the start plus Run.ovx make three; a fourth would mean that Walk.ovx had
    // been added again beside its old bookmark.
    EXPECT_EQ(written.count("<bookmark href="), 3);
    // The record goes from count 1 to 2 and stays in the timestamp form it was read in, with the
    // new time in place of 1730793600.
    EXPECT_TRUE(written.contains("name=\"Orvanti\" exec=\"'orvanti %u'\" timestamp=\"1760000100\" count=\"2\""))
        << written.constData();
    EXPECT_TRUE(written.contains("href=\"file:///home/ada/Films/Run/Run.ovx\""));
}

// What a declared encoding or a lenient parser lets through that XML cannot carry (a lone surrogate out of
// UTF-7, control characters) is replaced as it is read, so the list written back reads again, whole.
TEST(RecentlyUsedListTest, CharactersXmlCannotCarryAreReplacedAsTheyAreRead)
{
    const QByteArray utf7 = "<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n"
                            "<xbel version=\"1.0\">fr+2Ck-x\x01y"
                            "<bookmark href=\"file:///a.txt\" note=\"+2Ck-\x03\"><title>T+2Ck-</title></bookmark>"
                            "</xbel>\n";
    RecentlyUsedList list = parsed(utf7);
    list.noteUse("/films/Walk/Walk.ovx", kMime, kOrvanti, at(1760000000));
    const QByteArray written = list.toXml();
    const RecentlyUsedList again = parsed(written);
    EXPECT_EQ(pathsOf(again, "Orvanti"), QStringList{"/films/Walk/Walk.ovx"}) << written.constData();
    // Replacement is one for one: the surrogate between "fr" and "x" and the control character
    // between "x" and "y" each become a single U+FFFD, and the text around them stays.
    EXPECT_TRUE(written.contains(QString::fromUtf8("fr\uFFFDx\uFFFDy").toUtf8())) << written.constData();
    EXPECT_TRUE(written.contains(QString::fromUtf8("note=\"\uFFFD\uFFFD\"").toUtf8())) << written.constData();
    EXPECT_TRUE(written.contains(QString::fromUtf8("<title>T\uFFFD</title>").toUtf8())) << written.constData();
}

// Another program's element in a namespace whose name, read as UTF-7, holds a lone surrogate, with an
// attribute named so too: written back as read, the namespace cut the list short after the other programs'
// bookmarks.
TEST(RecentlyUsedListTest, NamesAndNamespacesXmlCannotCarryAreReplacedAsTheyAreRead)
{
    const QByteArray utf7 =
        "<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n"
        "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-"
        "bookmarks\" xmlns:odd=\"urn:x+2Ck-\"><bookmark href=\"file:///home/ada/a.txt\"><info>"
        "<metadata owner=\"http://freedesktop.org\"><bookmark:applications><bookmark:application "
        "name=\"gedit\" exec=\"gedit\" count=\"1\"/></bookmark:applications></metadata></info>"
        "</bookmark><odd:note odd:mark=\"1\" a+2Ck-b=\"2\">x</odd:note></xbel>\n";
    RecentlyUsedList list = parsed(utf7);
    list.noteUse("/films/Walk/Walk.ovx", kMime, kOrvanti, at(1760000000));
    const QByteArray written = list.toXml();
    const RecentlyUsedList again = parsed(written);
    EXPECT_EQ(pathsOf(again, "gedit"), QStringList{"/home/ada/a.txt"}) << written.constData();
    EXPECT_EQ(pathsOf(again, "Orvanti"), QStringList{"/films/Walk/Walk.ovx"}) << written.constData();
    // The match starts at the equals sign, so it holds whatever prefix the namespace is declared
    // under in the output.
    EXPECT_TRUE(written.contains(QString::fromUtf8("=\"urn:x\uFFFD\"").toUtf8())) << written.constData();
    // U+FFFD is itself allowed in XML names, so the repaired attribute name can be read again.
    EXPECT_TRUE(written.contains(QString::fromUtf8(" a\uFFFDb=\"2\"").toUtf8())) << written.constData();
}

TEST(RecentlyUsedListTest, OnlyTheNewestDocumentsOfThisProgramAreKept)
{
    RecentlyUsedList list = parsed(kDesktopList);
    // Five more than the limit: indexes 0 to 4 must fall out, which leaves F5 as the oldest kept
    // and total - 1 as the newest. This program's older record on Walk.ovx has to go as well.
    const int total = RecentlyUsedList::kMaxOwnDocuments + 5;
    for (int index = 0; index < total; ++index)
        list.noteUse(QString("/films/F%1/F%1.ovx").arg(index), kMime, kOrvanti, at(1760000000 + index));

    const QStringList own = pathsOf(list, "Orvanti");
    ASSERT_EQ(own.size(), RecentlyUsedList::kMaxOwnDocuments);
    EXPECT_EQ(own.front(), QString("/films/F%1/F%1.ovx").arg(total - 1));
    EXPECT_EQ(own.back(), "/films/F5/F5.ovx");
    // The search cannot hit a kept document by accident, since a name such as F10.ovx does not
    // contain "F0.ovx".
    EXPECT_FALSE(list.toXml().contains("F0.ovx")) << "a bookmark no other program used goes with it";
    EXPECT_TRUE(pathsOf(list, "gedit").contains("/home/ada/Films/Walk/Walk.ovx"))
        << "a bookmark another program used stays, without this program's record";
}

TEST(RecentlyUsedListTest, ForgettingThisProgramLeavesWhatOthersUsed)
{
    RecentlyUsedList list = parsed(kDesktopList);
    list.noteUse("/films/Solo/Solo.ovx", kMime, kOrvanti, at(1760000000));
    list.forgetApplication("Orvanti");
    const RecentlyUsedList again = parsed(list.toXml());
    EXPECT_TRUE(pathsOf(again, "Orvanti").isEmpty());
    // Walk.ovx was used by both programs, so it loses only this program's record and still counts
    // for gedit beside the plan; Solo.ovx had no other user and disappears.
    EXPECT_EQ(pathsOf(again, "gedit").size(), 2);
    EXPECT_FALSE(list.toXml().contains("Solo.ovx"));
}

TEST(RecentlyUsedListTest, ListsThatCannotBeRewrittenSafelyAreRefused)
{
    // With the root around them, kMaxDepth nested elements reach one level past the limit. The
    // text is well-formed, so depth is the only ground for refusing it.
    const QByteArray deep = QByteArray("<xbel>") + QByteArray("<a>").repeated(RecentlyUsedList::kMaxDepth) +
                            QByteArray("</a>").repeated(RecentlyUsedList::kMaxDepth) + "</xbel>";
    // Each case is meant to fail for its own reason. The entity case would expand to just 100
    // characters, ten times ten, so size is not what rules it out, and the oversized case is
    // well-formed and merely padded with spaces.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"not well-formed", "<xbel><bookmark href='file:///a'></xbel>"},
        {"another root", "<html><bookmark href='file:///a'/></html>"},
        {"a document type with entities",
         "<!DOCTYPE xbel [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>]>"
         "<xbel><title>&b;</title></xbel>"},
        {"an undeclared entity", "<xbel><title>&nowhere;</title></xbel>"},
        {"nested too deeply", deep},
        {"too large", QByteArray("<xbel>") + QByteArray(RecentlyUsedList::kMaxFileBytes, ' ') + "</xbel>"},
        {"text only", "just some words"},
    };
    for (const auto& item : cases) {
        // Declared inside the loop, so a message left by an earlier case cannot pass for this
        // one's.
        QString error;
        EXPECT_FALSE(RecentlyUsedList::fromXml(item.bytes, &error)) << item.name;
        EXPECT_FALSE(error.isEmpty()) << item.name;
    }
    // Blank input yields an empty list, unlike the "text only" case above, and a caller that does
    // not want the message may pass a null pointer.
    EXPECT_TRUE(RecentlyUsedList::fromXml("  \n", nullptr)) << "an empty file holds nothing to keep";
}

TEST(RecentlyUsedListTest, UpdatesReplaceTheFileWholeAndNeverWriteOverARefusedOne)
{
    QTemporaryDir folder;
    // The "share" folder does not exist yet, so the first update has to create it along with the
    // file.
    const QString path = folder.filePath("share/recently-used.xbel");
    const auto note = [](RecentlyUsedList& list) {
        list.noteUse("/films/A/A.ovx", kMime, kOrvanti, QDateTime::currentDateTimeUtc());
    };
    QString error;
    ASSERT_TRUE(RecentlyUsedList::update(path, note, &error)) << error.toStdString();
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0)
        << "a new list is its owner's alone";
    EXPECT_EQ(pathsOf(*RecentlyUsedList::read(path, nullptr), "Orvanti"), QStringList{"/films/A/A.ovx"});

    ASSERT_TRUE(write(path, kDesktopList));
    // The inode number is taken before and after the update: rewriting in place would keep it,
    // while a new file moved over the name changes it. With a replacement, a program that still
    // has the old file open goes on reading a complete list.
    struct stat before
    {
    };
    ::stat(QFile::encodeName(path).constData(), &before);
    ASSERT_TRUE(RecentlyUsedList::update(path, note, &error));
    struct stat after
    {
    };
    ::stat(QFile::encodeName(path).constData(), &after);
    EXPECT_NE(before.st_ino, after.st_ino) << "a new file took the old one's name";
    EXPECT_EQ(pathsOf(*RecentlyUsedList::read(path, nullptr), "gedit").size(), 2);

    // Cutting the list in half leaves elements unclosed, so it cannot be parsed. The update must
    // then fail before it writes anything, and the bytes on disk must be exactly the damaged ones.
    const QByteArray damaged = kDesktopList.left(kDesktopList.size() / 2);
    ASSERT_TRUE(write(path, damaged));
    EXPECT_FALSE(RecentlyUsedList::update(path, note, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(TestFiles::contents(path), damaged) << "what another program may still mend is left alone";
}

// Opening a FIFO for reading normally blocks until some process opens it for writing, so an update
// that simply opened the path could hang the program.
TEST(RecentlyUsedListTest, AFifoInPlaceOfTheListIsRefusedWithoutWaiting)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("recently-used.xbel");
    ASSERT_TRUE(FifoFixture::make(path));
    // Starts as true so that the later check for false passes only if update really returned and
    // reported failure.
    bool updated = true;
    EXPECT_TRUE(FifoFixture::returnsWithin(path, [&] {
        updated = RecentlyUsedList::update(path, [](RecentlyUsedList&) {}, nullptr);
    }));
    EXPECT_FALSE(updated);
    // The refused FIFO must not have been replaced by a regular file holding a fresh list.
    EXPECT_FALSE(QFileInfo(path).isFile());
}
