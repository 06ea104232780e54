/*
 * Pastes archived sprites into a document tree and checks the rows, start frames, undo steps and
 * media files that result. Most tests build a Dict, which paste() archives to bytes and hands to
 * SpritePaste together with the document's folder; tests of damaged data or of sprite files call
 * SpritePaste directly. The tree starts with one row, Existing, so pasted rows normally begin at
 * index 1. The document's folder lies inside a temporary folder, which lets the tests place files
 * outside it and notice changes there. The lists of imported files are global and are emptied
 * before each test.
 */
#include "Animation/SpriteMediaImport.h"
#include "Animation/SpritePaste.h"
#include "Animation/SpriteTreeViews.h"
#include "DocumentTreeFixture.h"
#include "TestFiles.h"

#include "Objects/DocumentMediaCache.h"
#include "Objects/ObjectVersionScope.h"
#include "Platform/PropertyList/Archive.h"
#include "Platform/System/LogCapture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace SpriteFixtures;

namespace {

// Media kinds by extension, as the program's lists give them for these names.
class MediaKindServices : public SpriteTreeObjectServices
{
public:
    using SpriteTreeObjectServices::SpriteTreeObjectServices;
    // Only names ending in .png count as media in these tests, so a .txt file stands for one that
    // must not be copied.
    int WhichFileKind(const QString& path) const override
    {
        return path.endsWith(".png") ? kImageFile : kUnknownFile;
    }
};

// Every file under the folder with its bytes, to show that nothing but new files appeared.
std::map<QString, QByteArray> treeOf(const QString& folder)
{
    std::map<QString, QByteArray> files;
    // Hidden and system entries are included so that a stray file of any sort shows up in the
    // comparison. Links to folders are not followed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(folder).relativeFilePath(path)] = TestFiles::contents(path);
    }
    return files;
}

QByteArray archiveOf(Dict archive)
{
    return Archive::archive(archive);
}

Dict pasteboardArchive(ValueArray items, int version = 160000)
{
    return Dict{{"itemDictArray", std::move(items)}, {"spriteVersion", version}};
}

// An item whose group object names media files the way documents store them.
Dict itemNaming(const QString& name, const QStringList& imagePaths)
{
    // The nested dictionaries are taken out, changed and set back from the inside outwards. The
    // first image also serves as songPath, so a path list and a single path can both be checked;
    // an empty list gives an empty songPath.
    Dict item = groupItem(name, groupSpriteDict(0, 10));
    Dict sprite = item.getDict("spriteDict");
    Dict cast = sprite.getDict("castDict");
    cast.set("gImagePaths", imagePaths);
    cast.set("songPath", imagePaths.value(0));
    sprite.set("castDict", cast);
    item.set("spriteDict", sprite);
    return item;
}

QStringList imagePathsOf(const Dict& item)
{
    QStringList paths;
    for (const Value& path : item.getDict("spriteDict").getDict("castDict").getArray("gImagePaths"))
        paths << path.toString();
    return paths;
}

class SpritePasteTest : public DocumentTreeFixture
{
protected:
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        // The services are built on the tree, so they can only be made after the base class has
        // set it up.
        kinds = std::make_unique<MediaKindServices>(*tree);
        ObjectServices::install(kinds.get());
        gImportedFiles.clear();
        gUnsavedImportedFiles.clear();
        load({leaf("Existing", 0, 50)});
        ASSERT_TRUE(QDir().mkpath(documentFolder()));
    }
    void TearDown() override
    {
        // Uninstalled first, because the services refer to the tree that the base class is about
        // to tear down.
        ObjectServices::install(nullptr);
        DocumentTreeFixture::TearDown();
    }

    QString documentFolder() const { return top.filePath("Anim"); }

    SpritePaste::Result paste(const Dict& archive)
    {
        SpritePaste::Result result = SpritePaste::PasteSprite(*tree, archiveOf(archive), documentFolder());
        // The event is ended before the result is returned, so what a test then reads from the
        // undo manager belongs to a finished event.
        endEvent();
        return result;
    }

    QTemporaryDir top;
    std::unique_ptr<MediaKindServices> kinds;
};

TEST_F(SpritePasteTest, TheEarliestPastedSpriteStartsAtTheCurrentFrameAndTheOthersKeepTheirDistances)
{
    // The earliest start among the pasted items is the folder's 0, so everything moves by 40 - 0 =
    // 40: A from 100 to 140, Inner from 140 to 180 and C from 250 to 290.
    gPlayBackTime = 40;
    const SpritePaste::Result result = paste(
        pasteboardArchive({leaf("A", 100, 20), folder("F", {leaf("Inner", 140, 5)}), leaf("C", 250, 30)}));
    ASSERT_TRUE(result.refusal.isEmpty()) << result.refusal.toStdString();
    ASSERT_EQ(result.nodes.size(), 3u);
    EXPECT_EQ(outline(), "Existing A F[Inner] C");
    // The folder starts at 0 in the fixture: it is the earliest, so it starts at 40 and moves its child.
    EXPECT_EQ(sprite({1})->startFrame(), 140);
    EXPECT_EQ(sprite({2})->startFrame(), 40);
    EXPECT_EQ(sprite({2, 0})->startFrame(), 180);
    EXPECT_EQ(sprite({3})->startFrame(), 290);
    EXPECT_EQ(tree->selection().selectedNodes(), result.nodes);
    EXPECT_EQ(undoManager.undoActionName(), "Paste Sprites");
    // One undo takes all the pasted rows away together, and redo must bring them back with their
    // moved frames, not those of the archive.
    undoManager.undo();
    EXPECT_EQ(outline(), "Existing");
    undoManager.redo();
    EXPECT_EQ(outline(), "Existing A F[Inner] C");
    EXPECT_EQ(sprite({3})->startFrame(), 290);
}

TEST_F(SpritePasteTest, ThreeSpritesFrom100And130And250PasteAt40And70And190)
{
    // Here the shift is negative: 40 - 100 = -60, which takes 130 to 70 and 250 to 190.
    gPlayBackTime = 40;
    paste(pasteboardArchive({leaf("A", 100), leaf("B", 130), leaf("C", 250)}));
    EXPECT_EQ(sprite({1})->startFrame(), 40);
    EXPECT_EQ(sprite({2})->startFrame(), 70);
    EXPECT_EQ(sprite({3})->startFrame(), 190);
}

// What the timeline is told after the pasted rows arrive.
class RowRecorder : public SpriteTreeViews
{
public:
    void RefreshRowsFromRow(int row) override { refreshedFrom.push_back(row); }
    void UpdateRow(ZTSprite& sprite) override { updated.push_back(sprite.name()); }
    void SetBarsHeight(float points) override { barsHeight = points; }
    std::vector<int> refreshedFrom;
    QStringList updated;
    float barsHeight = 0;
};

TEST_F(SpritePasteTest, PastedRowsAreRefreshedFromTheFirstOfThemWithTheBarsSizedForAll)
{
    load({leaf("Top"), leaf("Bottom")});
    // The selected row decides the place: the paste lands right after Top and not at the end.
    tree->selection().SelectNodes({node({0})});
    RowRecorder views;
    SpriteTreeViews::install(&views);
    paste(pasteboardArchive({leaf("A"), folder("F", {leaf("Inner")}), leaf("C")}));
    SpriteTreeViews::install(nullptr);
    EXPECT_EQ(outline(), "Top A F[Inner] C Bottom");
    ASSERT_FALSE(views.refreshedFrom.empty());
    // Top keeps row 0, so refreshing starts at row 1. The folder's child has a row of its own, and
    // Bottom is updated too because it has moved down. That makes Top, A, F, Inner, C and Bottom,
    // six rows for the height of the bars.
    EXPECT_EQ(views.refreshedFrom.front(), 1);
    EXPECT_EQ(views.updated.mid(0, 5), (QStringList{"A", "F", "Inner", "C", "Bottom"}));
    EXPECT_EQ(views.barsHeight, 6 * ZTSprites::kRowHeight);
}

TEST_F(SpritePasteTest, OneItemIsNamedInTheUndoAndASpriteFileItemWinsOverTheArray)
{
    Dict archive = pasteboardArchive({leaf("FromArray")});
    // With both keys present only itemDict is pasted. A single item puts its own name into the
    // undo text, where several give "Paste Sprites".
    archive.set("itemDict", leaf("Saved", 10));
    paste(archive);
    EXPECT_EQ(outline(), "Existing Saved");
    EXPECT_EQ(undoManager.undoActionName(), "Paste Saved");
}

TEST_F(SpritePasteTest, VersionsUpToThisProgramsArePastedAndTheProgramsVersionComesBack)
{
    struct Case
    {
        Value version;
        bool pasted;
    };
    // The program's own version and an older one are accepted. One above it, a missing one and the
    // right digits stored as a string are all refused.
    const Case cases[] = {
        {160000, true}, {150000, true}, {160001, false}, {Value(), false}, {"160000", false}};
    for (const Case& c : cases) {
        Dict archive{{"itemDictArray", ValueArray{leaf("S")}}};
        // A null version leaves the key out altogether, which is the case of an archive that
        // states no version.
        if (!c.version.isNull())
            archive.set("spriteVersion", c.version);
        LogCapture log;
        const SpritePaste::Result result = paste(archive);
        EXPECT_EQ(!result.nodes.empty(), c.pasted) << c.version.toString().toStdString();
        EXPECT_EQ(result.refusal.isEmpty(), c.pasted);
        // Pasting an archive of version 150000 must not leave that number behind in the global,
        // and neither must a refusal.
        EXPECT_EQ(gCurrentObjectVersion, ObjectVersionScope::kCurrentObjectVersion);
        EXPECT_EQ(log.contains("Cannot import this sprite because its version is 160001"),
                  c.version == Value(160001));
    }
    // The cases share one tree, so the two accepted pastes add up to two rows.
    EXPECT_EQ(outline(), "Existing S S");
}

TEST_F(SpritePasteTest, DataThatIsNoArchiveOfSpritesPastesNothing)
{
    // The inputs fail at successive depths: no bytes, a binary property list header with junk
    // after it, no items, an array at the top, an item that is a number, an array without
    // dictionaries, and a dictionary that is not a complete item.
    const QByteArray inputs[] = {QByteArray(),
                                 "bplist00 damaged",
                                 archiveOf(Dict{{"spriteVersion", 160000}}),
                                 Archive::archive(ValueArray{1, 2}),
                                 archiveOf(Dict{{"spriteVersion", 160000}, {"itemDict", 5}}),
                                 archiveOf(pasteboardArchive({Value(3), Value("x")})),
                                 archiveOf(pasteboardArchive({Dict{{"kind", 4}}}))};
    for (const QByteArray& input : inputs) {
        const SpritePaste::Result result = SpritePaste::PasteSprite(*tree, input, documentFolder());
        EXPECT_TRUE(result.nodes.empty());
        EXPECT_FALSE(result.refusal.isEmpty());
    }
    EXPECT_EQ(outline(), "Existing");
    // A refused paste must not leave an empty step in the undo list either.
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(SpritePasteTest, CarriedFilesStayInsideTheFolderAndNeverReplaceAFile)
{
    TestFiles::write(top.filePath("x.png"), "outside");
    TestFiles::write(QDir(documentFolder()).filePath("same.png"), "same bytes");
    TestFiles::write(QDir(documentFolder()).filePath("clash.png"), "the document's own");
    // The link sits in the document's folder but leads to x.png outside it. Writing to link.png
    // would change that outer file, so the name has to count as taken.
    ASSERT_TRUE(QFile::link(top.filePath("x.png"), QDir(documentFolder()).filePath("link.png")));
    const std::map<QString, QByteArray> before = treeOf(top.path());

    struct Case
    {
        QString name;
        // What the item names afterwards; empty when the file is refused.
        QString inFolder;
    };
    const Case cases[] = {{"../x.png", ""},
                          {"/etc/passwd", ""},
                          {"a/b", ""},
                          {".", ""},
                          {"..", ""},
                          {"", ""},
                          {"same.png", "same.png"},
                          {"clash.png", "clash_1.png"},
                          {"link.png", "link_1.png"},
                          {"fresh.png", "fresh.png"}};
    ValueArray carried;
    QStringList stored;
    for (const Case& c : cases) {
        // same.png carries exactly the bytes already in the folder, so the existing file is used
        // and nothing is written. clash.png differs from the file of that name and gets the next
        // free name, clash_1.png.
        carried.push_back(
            Dict{{"fileName", c.name},
                 {"contentsData", c.name == "same.png" ? QByteArray("same bytes") : QByteArray("new")}});
        stored << c.name;
    }
    Dict archive{{"itemDict", itemNaming("Media", stored)},
                 {"usedCastFileContents", carried},
                 {"spriteVersion", 160000}};
    const SpritePaste::Result result = paste(archive);
    ASSERT_EQ(result.nodes.size(), 1u);
    // One problem for each of the six refused names. The item itself is still pasted, and a
    // renamed file is not a problem.
    EXPECT_EQ(result.problems.size(), 6);

    // The snapshot covers the outer folder as well, so an escaped or overwritten file would show
    // up beside the three new ones.
    std::map<QString, QByteArray> expected = before;
    expected["Anim/clash_1.png"] = "new";
    expected["Anim/link_1.png"] = "new";
    expected["Anim/fresh.png"] = "new";
    EXPECT_EQ(treeOf(top.path()), expected);
    // same.png is absent because no file was written for it.
    EXPECT_EQ(gUnsavedImportedFiles, (QStringList{"clash_1.png", "link_1.png", "fresh.png"}));
    // A NUL cannot travel in a property list; a name holding one is refused all the same.
    EXPECT_FALSE(SpriteArchiveReader::isPlainFileName(QString::fromUtf8("n\0ul.png", 8)));
}

TEST_F(SpritePasteTest, PathsOfTheItemFollowTheFilesIntoTheFolder)
{
    SpriteMediaImport media(documentFolder());
    TestFiles::write(QDir(documentFolder()).filePath("sky.png"), "the document's sky");
    // The files must be written before the paths are rewritten, since only writing settles the
    // final names: sky.png is taken by other bytes and becomes sky_1.png, while sea.png keeps its
    // name.
    media.WriteCarriedFiles({{"sky.png", "pasted sky"}, {"sea.png", "sea"}});
    Dict item = folder(
        "F", {itemNaming("Inner", {"sky.png", "/old/place/sea.png", ":/Resources/map.jpg", "other.png"})});
    media.RewritePathsInFolder(item);
    const Dict inner = item.getArray("subItems")[0].dict();
    // A path is matched by its file name, so /old/place/sea.png becomes sea.png. The Qt resource
    // path and other.png, which was not carried, stay as they were. The item lies inside a folder,
    // so the rewriting has to reach the children.
    EXPECT_EQ(imagePathsOf(inner), (QStringList{"sky_1.png", "sea.png", ":/Resources/map.jpg", "other.png"}));
    EXPECT_EQ(inner.getDict("spriteDict").getDict("castDict").getString("songPath"), "sky_1.png");
}

TEST_F(SpritePasteTest, NamedFilesAreCopiedOnlyWhenTheyAreMediaAndNeverOverAnotherFile)
{
    const QString source = top.filePath("Other");
    ASSERT_TRUE(QDir().mkpath(source));
    TestFiles::write(QDir(source).filePath("a.png"), "a");
    TestFiles::write(QDir(source).filePath("b.png"), "b from elsewhere");
    TestFiles::write(QDir(source).filePath("notes.txt"), "text");
    TestFiles::write(QDir(documentFolder()).filePath("b.png"), "the document's b");
    TestFiles::write(QDir(documentFolder()).filePath("here.png"), "here");
    const QStringList used{QDir(source).filePath("a.png"),
                           QDir(source).filePath("b.png"),
                           QDir(source).filePath("notes.txt"),
                           QDir(source).filePath("missing.png"),
                           QDir(documentFolder()).filePath("here.png"),
                           "relative.png"};
    Dict archive = pasteboardArchive({itemNaming("M", {"a.png", "b.png", "notes.txt", "here.png"})});
    archive.set("usedCastFiles", used);
    const SpritePaste::Result result = paste(archive);
    ASSERT_EQ(result.nodes.size(), 1u);
    // Files that are skipped for not being media, for being missing, for having a relative path or
    // for lying in the document's folder already are passed over without a report.
    EXPECT_TRUE(result.problems.isEmpty());
    EXPECT_EQ(TestFiles::contents(QDir(documentFolder()).filePath("a.png")), "a");
    EXPECT_EQ(TestFiles::contents(QDir(documentFolder()).filePath("b.png")), "the document's b");
    EXPECT_EQ(TestFiles::contents(QDir(documentFolder()).filePath("b_1.png")), "b from elsewhere");
    EXPECT_FALSE(QFile::exists(QDir(documentFolder()).filePath("notes.txt")));
    EXPECT_EQ(gUnsavedImportedFiles, (QStringList{"a.png", "b_1.png"}));
}

TEST_F(SpritePasteTest, ASpriteFileIsReadOnlyWhenItIsARegularFileOfBoundedSize)
{
    const QString file = top.filePath("saved.ovxobj");
    TestFiles::write(file, archiveOf(Dict{{"itemDict", leaf("FromFile", 5)}, {"spriteVersion", 160000}}));
    gPlayBackTime = 12;
    SpritePaste::Result result = SpritePaste::PasteSpriteFile(*tree, file, documentFolder());
    ASSERT_EQ(result.nodes.size(), 1u);
    // The file's sprite starts at 5 and is moved to the current frame 12, just as from the
    // pasteboard.
    EXPECT_EQ(sprite({1})->startFrame(), 12);
    // A path that does not exist and a folder are both refused with a reason.
    for (const QString& refused : {top.filePath("missing.ovxobj"), top.path()}) {
        result = SpritePaste::PasteSpriteFile(*tree, refused, documentFolder());
        EXPECT_TRUE(result.nodes.empty());
        EXPECT_FALSE(result.refusal.isEmpty());
    }
}

// A loose sprite file brings in the media beside it, as a package brings in its own: a path it names
// elsewhere, written by anyone, would copy any picture of this machine into the document.
TEST_F(SpritePasteTest, ALooseSpriteFileBringsInOnlyTheMediaBesideIt)
{
    const QString beside = top.filePath("Shared");
    const QString elsewhere = top.filePath("Private");
    ASSERT_TRUE(QDir().mkpath(beside + "/pictures") && QDir().mkpath(elsewhere));
    TestFiles::write(beside + "/near.png", "near");
    TestFiles::write(beside + "/pictures/deeper.png", "deeper");
    TestFiles::write(elsewhere + "/secret.png", "the user's own picture");
    // The last path begins with the sprite file's folder but climbs out of it through "..", so
    // comparing the beginning of the text would not be enough to keep it out.
    const QStringList used{beside + "/near.png", beside + "/pictures/deeper.png", elsewhere + "/secret.png",
                           beside + "/../Private/secret.png"};
    const QString file = beside + "/Loose.ovxobj";
    const Dict item = itemNaming("L", {"near.png", "deeper.png", "secret.png"});
    const Dict archive{{"itemDict", item}, {"spriteVersion", 160000}, {"usedCastFiles", used}};
    TestFiles::write(file, archiveOf(archive));

    const SpritePaste::Result result = SpritePaste::PasteSpriteFile(*tree, file, documentFolder());
    ASSERT_EQ(result.nodes.size(), 1u) << result.refusal.toStdString();
    // The picture from the subfolder arrives directly in the document's folder, without its
    // subfolder.
    EXPECT_EQ(QDir(documentFolder()).entryList(QDir::Files), (QStringList{"deeper.png", "near.png"}));
    ASSERT_EQ(result.problems.size(), 2) << result.problems.join('\n').toStdString();
    for (int i = 0; i < 2; ++i) {
        // Entries 2 and 3 of the list are the two outside paths, and each is reported as it was
        // written in the archive.
        EXPECT_TRUE(result.problems[i].contains(used[i + 2])) << result.problems[i].toStdString();
        EXPECT_TRUE(result.problems[i].contains("outside the folder of the sprite file"))
            << result.problems[i].toStdString();
    }
}

} // namespace
