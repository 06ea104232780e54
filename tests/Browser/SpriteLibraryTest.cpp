/*
 * Tests the library folder and the preview layout directly, without a widget. Most cases lay out
 * packages with plain file calls, have the library list them with open(), then act on them and
 * compare the items in memory with the files on disk. Files made behind the library's back show up
 * only after another open(), and tests that address packages by index sort first to know the
 * order. What is to be copied or linked to lives in a second temporary directory, so that a test
 * can tell whether it was touched.
 */
#include "Browser/SpriteLibraryFolder.h"
#include "Browser/SpriteLibraryPreview.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates the file or replaces what it held. A failed ASSERT here leaves only this function, not
// the test that called it.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The marker text keeps a missing file apart from an empty one, so a comparison with the expected
// bytes fails visibly.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList namesOf(const SpriteLibraryFolder& library)
{
    QStringList names;
    for (const SpriteLibraryItem& item : library.items())
        names << item.spriteName;
    return names;
}

// A sprite whose preview is composed from a red 640 by 480 stage, which leaves white margins at
// the left and right. The tests use those margins to check the layout after a round trip through
// the file.
SpriteLibrarySprite ball()
{
    SpriteLibrarySprite sprite;
    sprite.name = QStringLiteral("Ball");
    sprite.kind = 2;
    QImage stage(640, 480, QImage::Format_RGB32);
    stage.fill(Qt::red);
    sprite.preview = SpriteLibraryPreview::compose(stage);
    sprite.writeSpriteFile = [](const QString& path, QString*) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("archived ball") > 0;
    };
    return sprite;
}

class SpriteLibraryTest : public testing::Test
{
protected:
    // Neither "Library" nor "Sprites Library" exists yet, so open() has to cope with a missing
    // path of two levels.
    void SetUp() override { ASSERT_TRUE(library.open(home.filePath("Library/Sprites Library"))); }

    // Puts a package on disk only; the library has to be opened again to list it. The sprite
    // file's text names the package it was made as, so its origin can still be read after a copy
    // or a rename. Without a kind no spriteKind.txt is written, and the item then has no kind.
    QString makePackage(const QString& folder, const QString& name, const QByteArray& kind = {})
    {
        const QString package = QDir(folder).filePath(name);
        EXPECT_TRUE(QDir().mkpath(package));
        write(package + "/sprite.ovxobj", "sprite of " + name.toUtf8());
        if (!kind.isEmpty())
            write(package + "/spriteKind.txt", kind);
        return package;
    }

    QTemporaryDir home;
    QTemporaryDir outside;
    SpriteLibraryFolder library;
};

TEST_F(SpriteLibraryTest, ListsPackagesOfAnyCaseWithTheirKinds)
{
    EXPECT_EQ(library.count(), 0);
    makePackage(library.path(), "Ball.ovxslo", "2");
    write(library.path() + "/Plain.OVXSLO", "not even a folder");
    makePackage(library.path(), ".Hidden.ovxslo", "2");
    write(library.path() + "/notes.txt", "");

    // Of the four entries two are listed: the suffix counts in any case, and "Plain" need not be a
    // folder. The hidden package and the file without the suffix are left out.
    ASSERT_TRUE(library.open(library.path()));
    library.sort();

    EXPECT_EQ(namesOf(library), QStringList({"Ball", "Plain"}));
    EXPECT_EQ(library.items()[0].spriteKind, 2);
    EXPECT_EQ(library.items()[1].spriteKind, std::nullopt);
}

// Names in bytes that are not UTF-8 ("\xE9" alone is not) cannot be listed; the packages among them are
// counted, so that the user can be told.
TEST_F(SpriteLibraryTest, PackagesNamedInBytesThatAreNotUtf8AreCounted)
{
    makePackage(library.path(), "Ball.ovxslo");
    const QByteArray folder = QFile::encodeName(library.path()) + '/';
    for (const QByteArray& name : {QByteArray("Caf\xe9.ovxslo"), QByteArray("Th\xe9.OVXSLO"),
                                   QByteArray(".Cach\xe9.ovxslo"), QByteArray("Not\xe9s.txt")})
        ASSERT_EQ(::mkdir((folder + name).constData(), 0700), 0);

    ASSERT_TRUE(library.open(library.path()));

    EXPECT_EQ(namesOf(library), QStringList({"Ball"}));
    // Two of the four raw names count: "Caf\xe9" and "Th\xe9", whose suffix is in capitals. The
    // one with a leading dot is hidden, and the one ending in .txt is no package.
    EXPECT_EQ(library.undecodablePackages(), 2);
    for (const char* name : {"Caf\xe9.ovxslo", "Th\xe9.OVXSLO", ".Cach\xe9.ovxslo", "Not\xe9s.txt"})
        ::rmdir((folder + name).constData());
}

TEST_F(SpriteLibraryTest, ATimelineSpriteStoredTwiceGetsTwoPackagesOfThreeFiles)
{
    QString error;
    // Both calls use the same name, so the second must find a free one by adding "_1" instead of
    // failing or overwriting the first package.
    const QString first = library.addSprite(ball(), &error);
    const QString second = library.addSprite(ball(), &error);
    EXPECT_EQ(error, "");

    EXPECT_EQ(QFileInfo(first).fileName(), "Ball.ovxslo");
    EXPECT_EQ(QFileInfo(second).fileName(), "Ball_1.ovxslo");
    EXPECT_EQ(namesOf(library), QStringList({"Ball", "Ball_1"}));
    for (const QString& package : {first, second}) {
        EXPECT_EQ(contents(package + "/sprite.ovxobj"), "archived ball");
        EXPECT_EQ(contents(package + "/spriteKind.txt"), "2");
        QImageReader preview(package + "/preview.tiff");
        EXPECT_EQ(preview.format(), "tiff");
        EXPECT_EQ(preview.size(), QSize(252, 156));
    }
    // A fresh listing reads back what was written.
    ASSERT_TRUE(library.open(library.path()));
    library.sort();
    EXPECT_EQ(library.items()[1].spriteKind, 2);
    // The stage covers x from 22 to 229 of the 252 pixels. The centre (126, 78) is thus red, while
    // (5, 78) lies in the left margin and is white.
    EXPECT_EQ(library.preview(1).pixelColor(126, 78), QColor(Qt::red));
    EXPECT_EQ(library.preview(1).pixelColor(5, 78), QColor(Qt::white));
}

TEST_F(SpriteLibraryTest, ASpriteThatCannotBeWrittenAddsNothingAndSaysWhy)
{
    // The reason the writer gives, or one naming the sprite when it gives none.
    for (const QString& reason : {QStringLiteral("disk full"), QString()}) {
        // A fresh sprite for each round. The first round's writer gives "disk full", which must
        // come through unchanged; the second leaves the error empty, so the library has to supply
        // its own sentence.
        SpriteLibrarySprite sprite = ball();
        sprite.writeSpriteFile = [reason](const QString&, QString* error) {
            *error = reason;
            return false;
        };
        QString error;
        EXPECT_EQ(library.addSprite(sprite, &error), "");
        EXPECT_EQ(error, reason.isEmpty() ? "The sprite file of “Ball” could not be written." : reason);
        EXPECT_EQ(library.count(), 0);
        // Nothing is left that the next start would list, nor holding the name.
        EXPECT_FALSE(QFileInfo::exists(library.path() + "/Ball.ovxslo"));
        // Opening again compares the count in memory with the disk: a half-made package left
        // behind would turn up here.
        ASSERT_TRUE(library.open(library.path()));
        EXPECT_EQ(library.count(), 0);
    }
}

TEST_F(SpriteLibraryTest, DroppedPackagesHoldingLinksSpecialFilesOrTooManyFilesAreRefusedWhole)
{
    write(outside.filePath("secret.txt"), "the user's own file");
    const QString absoluteLink = makePackage(outside.path(), "Absolute.ovxslo");
    // This link lies beside a proper sprite file, so checking the sprite file alone would not find
    // it.
    ASSERT_TRUE(QFile::link(outside.filePath("secret.txt"), absoluteLink + "/texture.png"));
    const QString relativeLink = makePackage(outside.path(), "Relative.ovxslo");
    ASSERT_TRUE(QFile::remove(relativeLink + "/sprite.ovxobj"));
    // Here the sprite file itself is the link. Its target is relative to the package, so it
    // reaches secret.txt only from the package's present place.
    ASSERT_TRUE(QFile::link("../secret.txt", relativeLink + "/sprite.ovxobj"));
    // The copy meets the FIFO after the sprite file: the part copied must not stay behind.
    const QString withFifo = makePackage(outside.path(), "Fifo.ovxslo");
    // Opening a FIFO for reading waits until something writes to it, so a copy that opened it like
    // an ordinary file would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(withFifo + "/zz.fifo").constData(), 0600), 0);
    const QString crowded = makePackage(outside.path(), "Crowded.ovxslo");
    // With the sprite file that makes 4097 files, each empty, so the number of files is what gets
    // the package refused and not their size.
    for (int index = 0; index < 4096; ++index)
        write(crowded + QStringLiteral("/%1.png").arg(index), "");

    for (const QString& package : {absoluteLink, relativeLink, withFifo, crowded}) {
        SCOPED_TRACE(package.toStdString());
        EXPECT_EQ(library.addPackage(package), "");
        // The library would use the package's own name, so this is where a partial copy would lie.
        EXPECT_FALSE(QFileInfo::exists(library.path() + '/' + QFileInfo(package).fileName()));
    }
    EXPECT_EQ(library.count(), 0);
    ASSERT_TRUE(library.open(library.path()));
    EXPECT_EQ(library.count(), 0);
    // Both links lead to this file, so it shows that neither the refusal nor the clearing up wrote
    // through them or removed their target.
    EXPECT_EQ(contents(outside.filePath("secret.txt")), "the user's own file");
}

TEST_F(SpriteLibraryTest, APackageHoldingTheLibraryIsNotCopiedIntoItself)
{
    const QString holder = makePackage(outside.path(), "Holder.ovxslo");
    SpriteLibraryFolder inner;
    // The library lies inside the package that is about to be dropped on it. Copying would put the
    // package into one of its own subfolders, and the copy would keep meeting its own output.
    ASSERT_TRUE(inner.open(holder + "/Library"));

    EXPECT_EQ(inner.addPackage(holder), "");
    EXPECT_EQ(QDir(holder + "/Library").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(inner.count(), 0);
}

TEST_F(SpriteLibraryTest, DroppedPackagesKeepTheirNameAndSpriteFilesAreMadeUnique)
{
    makePackage(library.path(), "Ball.ovxslo", "2");
    ASSERT_TRUE(library.open(library.path()));
    // The same name as the package already in the library but kind 4 instead of 2, so the kind
    // file tells which of the two is there afterwards.
    const QString foreign = makePackage(outside.path(), "Ball.ovxslo", "4");
    const QString kindless = makePackage(outside.path(), "Cube.ovxslo");
    write(outside.filePath("Ball.ovxobj"), "sprite file");

    EXPECT_EQ(library.addPackage(foreign), "");
    EXPECT_EQ(contents(library.path() + "/Ball.ovxslo/spriteKind.txt"), "2");
    const QString copied = library.addPackage(kindless);
    EXPECT_EQ(copied, library.path() + "/Cube.ovxslo");
    EXPECT_EQ(contents(copied + "/sprite.ovxobj"), "sprite of Cube.ovxslo");
    // A taken name is handled in two ways: a dropped package is refused, as above, while a loose
    // sprite file gets a new package under the next free name, here "Ball_1".
    const QString made = library.addSpriteFile(outside.filePath("Ball.ovxobj"));
    EXPECT_EQ(made, library.path() + "/Ball_1.ovxslo");
    EXPECT_EQ(contents(made + "/sprite.ovxobj"), "sprite file");

    library.sort();
    EXPECT_EQ(namesOf(library), QStringList({"Ball", "Ball_1", "Cube"}));
    // Neither a loose sprite file nor a package without a kind file brings a kind, and the library
    // must report none instead of making up a number.
    EXPECT_EQ(library.items()[1].spriteKind, std::nullopt);
    EXPECT_EQ(library.items()[2].spriteKind, std::nullopt);
}

TEST_F(SpriteLibraryTest, RenamingTakesPlainFreeNamesOnly)
{
    makePackage(library.path(), "Ball.ovxslo");
    makePackage(library.path(), "Cube.ovxslo");
    ASSERT_TRUE(library.open(library.path()));
    library.sort();

    // Refused are an empty name, names with a slash, names with a leading dot, which would hide
    // the package from the next listing, and "Cube", which is taken. The item must keep its old
    // name each time.
    for (const char* refused : {"", "../x", "a/b", ".x", "..", "Cube"}) {
        EXPECT_FALSE(library.rename(0, refused)) << refused;
        EXPECT_EQ(library.items()[0].spriteName, "Ball");
    }
    // 300 characters are more than the 255 that common file systems allow in one name.
    EXPECT_FALSE(library.rename(0, QString(300, 'n')));
    EXPECT_TRUE(QFileInfo(library.path() + "/Ball.ovxslo").isDir());
    // This is where "../x" would have ended up, one level above the library.
    EXPECT_FALSE(QFileInfo::exists(home.filePath("Library/x.ovxslo")));

    ASSERT_TRUE(library.rename(0, "Globe"));
    EXPECT_EQ(library.items()[0].filePackagePath, library.path() + "/Globe.ovxslo");
    // The text still names Ball, which shows that the package was moved with its contents and not
    // made anew.
    EXPECT_EQ(contents(library.items()[0].filePackagePath + "/sprite.ovxobj"), "sprite of Ball.ovxslo");
    EXPECT_FALSE(QFileInfo::exists(library.path() + "/Ball.ovxslo"));
}

TEST_F(SpriteLibraryTest, DeletingRemovesThePackageButNeverWhatALinkPointsTo)
{
    makePackage(library.path(), "Ball.ovxslo");
    // The target's own name lacks the package suffix; it is listed only through the link, as
    // "Linked".
    const QString target = makePackage(outside.path(), "Kept");
    ASSERT_TRUE(QFile::link(target, library.path() + "/Linked.ovxslo"));
    ASSERT_TRUE(library.open(library.path()));
    library.sort();

    // The higher index goes first, so that index 0 still means "Ball" afterwards.
    EXPECT_TRUE(library.remove(1));
    EXPECT_TRUE(library.remove(0));
    EXPECT_EQ(library.count(), 0);
    EXPECT_FALSE(QFileInfo::exists(library.path() + "/Ball.ovxslo"));
    // Asks about the link itself, because exists() follows a link and would also be false for one
    // left dangling.
    EXPECT_FALSE(QFileInfo(library.path() + "/Linked.ovxslo").isSymLink());
    EXPECT_EQ(contents(target + "/sprite.ovxobj"), "sprite of Kept");
    // The library is empty by now, so index 0 is out of range and must be refused, not followed.
    EXPECT_FALSE(library.remove(0));
}

TEST(SpriteLibraryPreviewTest, TheStageIsShrunkByItsLargerRatioAndCentred)
{
    // The ratios are 640/252, about 2.54, and 480/156, about 3.08. Dividing by the larger gives
    // 208 by 156, and (252 - 208) / 2 puts the left edge at 22.
    EXPECT_EQ(SpriteLibraryPreview::placement(QSize(640, 480)), QRect(22, 0, 208, 156));
    // Here the width decides: 500/252 is about 1.98, which makes the height 50, and (156 - 50) / 2
    // gives the top edge 53. A stage without width gets an empty rectangle.
    EXPECT_EQ(SpriteLibraryPreview::placement(QSize(500, 100)), QRect(0, 53, 252, 50));
    EXPECT_EQ(SpriteLibraryPreview::placement(QSize(0, 100)), QRect());
    EXPECT_TRUE(SpriteLibraryPreview::compose(QImage()).isNull());
}

TEST(SpriteLibraryPreviewTest, KindFilesGiveTheirLeadingNumber)
{
    // Leading blanks are skipped, a minus sign is taken, and reading stops at the first character
    // that is no digit. Text without a leading number gives 0, and a number too long for an int
    // gives 999999999 instead of overflowing.
    const std::pair<QByteArray, int> cases[] = {
        {"12", 12},
        {" 4\n", 4},
        {"19abc", 19},
        {"-3", -3},
        {"", 0},
        {"Ball", 0},
        {"99999999999999", 999999999},
    };
    for (const auto& [text, kind] : cases)
        EXPECT_EQ(SpriteLibraryFolder::parseKind(text), kind) << text.constData();
}

} // namespace
