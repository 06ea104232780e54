/*
 * Saves sprites to files, reads them back and pastes them into other documents, checking which
 * media travel along. A sprite's dictionary holds media paths; saving lists them under
 * usedCastFiles and, if asked, adds the bytes under usedCastFileContents. Pasting works the other
 * way and brings media into a document folder. The tests share one temporary folder, one set of
 * preferences and installed object services, which decide how a stored path resolves and what kind
 * of file it names. A test that needs a document folder sets its provider before saving or
 * pasting.
 */
#include "FifoFixture.h"
#include "TestFiles.h"
#include "Timeline/SpriteArchive.h"

#include "Animation/SpritePaste.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Application/ApplicationGlobals.h"
#include "Application/ZTPreferences.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/ObjectServices.h"
#include "Objects/TextureSlot.h"
#include "Platform/PropertyList/PropertyListCodec.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace {

// Media kinds by extension, as the program's lists give them for these names; stored paths resolved by
// the preferences, as in the program.
class ExtensionKinds : public ObjectServices
{
public:
    // Installed for exactly as long as the object lives, so no test leaves its services behind for
    // the next.
    ExtensionKinds() { install(this); }
    ~ExtensionKinds() override { install(nullptr); }
    QString GetAbsolutePathName(const QString& path) const override
    {
        return gPreferencesObj->GetAbsolutePathName(path);
    }
    // Goes by the suffix alone and never looks at the file. A folder or a FIFO named like a
    // picture therefore counts as an image here, and refusing it is left to the archive code.
    int WhichFileKind(const QString& path) const override
    {
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == "png")
            return kImageFile;
        if (suffix == "mov")
            return kMovieFile;
        return kUnknownFile;
    }
};

class SpriteArchiveTest : public ::testing::Test
{
protected:
    SpriteArchiveTest()
        : preferences(
              dir.filePath("prefs.plist"),
              PreferencesDefaults::Environment{dir.path(), QDateTime::fromSecsSinceEpoch(0), "Ada", "ada"})
    {
        AnimatableParameterTable::MakeDefaulParameterList();
    }

    // A tree whose one rectangle shows the image at `texturePath` on its face (none when empty).
    ZTSprite* rectangleShowing(const QString& texturePath)
    {
        // Each call replaces the fixture's tree and destroys the one before, so a sprite from an
        // earlier call must not be used afterwards. The answer is null if the tree could not be
        // built.
        Dict root{{"kind", -2},
                  {"subItems", ValueArray{NewObjectDefaults::ItemDictOfKind(kCastKindRectangle, 0, 100)}}};
        tree = ZTTreeNode::TreeFromDictionary(root);
        ZTSprite* sprite = tree && tree->childAtIndex(0) ? tree->childAtIndex(0)->sprite() : nullptr;
        if (sprite && !texturePath.isEmpty())
            sprite->gCastOfSprite()->SetTexDictFaceIndexTexIndex(Dict{{"mapPath", texturePath}}, 0,
                                                                 TextureSlot::kImageUnit);
        return sprite;
    }

    // Writes the same saved.ovxobj each time and reads it back from disk. A file that does not
    // unarchive gives an empty Dict, in which every key is missing.
    Dict savedArchive(ZTSprite* sprite, bool includeTextures)
    {
        const QString file = dir.filePath("saved.ovxobj");
        EXPECT_TRUE(SpriteArchive::SaveSpriteToFileIncludeTextures(sprite, file, includeTextures));
        return SpriteArchive::unarchive(TestFiles::contents(file)).value_or(Dict());
    }

    // Destroyed in reverse order: the tree goes while the services are still installed, the
    // services before the preferences they ask, and the folder last because the preferences file
    // lies in it.
    QTemporaryDir dir;
    ZTPreferences preferences;
    ExtensionKinds kinds;
    std::unique_ptr<ZTTreeNode> tree;
};

TEST_F(SpriteArchiveTest, ASpriteFileCarriesItsMediaOrOnlyTheirPaths)
{
    const QString sky = dir.filePath("sky.png");
    TestFiles::write(sky, "sky bytes");
    ZTSprite* sprite = rectangleShowing(sky);
    ASSERT_TRUE(sprite);

    const Dict withTextures = savedArchive(sprite, true);
    EXPECT_EQ(withTextures.getInt("spriteVersion"), 160000);
    EXPECT_EQ(withTextures.getDict("itemDict").getString("name"), sprite->mItem()->name());
    EXPECT_EQ(withTextures.value("usedCastFiles"), Value(QStringList{sky}));
    // The bytes travel under the bare file name, without the folder they came from.
    EXPECT_EQ(withTextures.value("usedCastFileContents"),
              Value(ValueArray{Dict{{"fileName", "sky.png"}, {"contentsData", QByteArray("sky bytes")}}}));

    const Dict pathsOnly = savedArchive(sprite, false);
    EXPECT_EQ(pathsOnly.value("usedCastFiles"), Value(QStringList{sky}));
    EXPECT_FALSE(pathsOnly.contains("usedCastFileContents"));
    // Leaving the bytes out changes nothing in the sprite's own dictionary.
    EXPECT_EQ(pathsOnly.getDict("itemDict"), withTextures.getDict("itemDict"));
}

TEST_F(SpriteArchiveTest, MissingMediaAndNoMediaLeaveTheirKeysOut)
{
    const Dict missing = savedArchive(rectangleShowing(dir.filePath("gone.png")), true);
    // The path of a missing file is still listed; only its contents are left out. A sprite without
    // media, below, has neither key, rather than empty lists.
    EXPECT_EQ(missing.value("usedCastFiles"), Value(QStringList{dir.filePath("gone.png")}));
    EXPECT_FALSE(missing.contains("usedCastFileContents"));

    const Dict none = savedArchive(rectangleShowing(QString()), true);
    EXPECT_FALSE(none.contains("usedCastFiles"));
    EXPECT_FALSE(none.contains("usedCastFileContents"));
    EXPECT_TRUE(none.contains("itemDict"));
}

// Paths in a sprite come from strangers: only regular files of a media kind travel with it.
TEST_F(SpriteArchiveTest, OnlyRegularMediaFilesAreCarriedOrCopied)
{
    const QString secret = dir.filePath("passwd");
    TestFiles::write(secret, "root:x:0:0");
    const QString fifo = dir.filePath("x.png");
    ASSERT_TRUE(FifoFixture::make(fifo));
    QDir().mkpath(dir.filePath("folder.png"));
    const QString sky = dir.filePath("sky.png");
    TestFiles::write(sky, "sky");
    // One candidate for each reason to refuse, then one to accept: a regular file of no media
    // kind, a FIFO and a folder that both end in .png, and a real picture.
    const QStringList paths{secret, fifo, dir.filePath("folder.png"), sky};

    std::optional<ValueArray> contents;
    QStringList copies;
    const QString folder = dir.filePath("copies");
    QDir().mkpath(folder);
    // Opening a FIFO for reading can block until something writes to it, so both calls run under
    // returnsWithin and hand their results out by reference.
    EXPECT_TRUE(FifoFixture::returnsWithin(fifo, [&] {
        contents = SpriteArchive::GetUsedCastFilesContents(paths);
        copies = SpriteArchive::CopyCastFileBeforePasteToFolder(paths, folder);
    }));
    EXPECT_EQ(contents, (ValueArray{Dict{{"fileName", "sky.png"}, {"contentsData", QByteArray("sky")}}}));
    // A refused path comes back unchanged in its own position, so the answer still matches the
    // input one to one.
    EXPECT_EQ(copies, (QStringList{secret, fifo, dir.filePath("folder.png"), folder + "/sky.png"}));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"sky.png"});
}

TEST_F(SpriteArchiveTest, ASpriteFileNeverCarriesFilesFromOutsideTheDocumentFolder)
{
    const QString folder = dir.filePath("doc");
    QDir().mkpath(folder);
    preferences.setDocumentFolderProvider([folder] { return folder; });
    TestFiles::write(dir.filePath("outside.png"), "outside");
    TestFiles::write(folder + "/inside.png", "inside");
    // Three ways out of the document folder: a relative climb, an absolute path, and a climb long
    // enough to reach the root.
    for (const QString& stored : {QString("../outside.png"), dir.filePath("outside.png"),
                                  QString("../../../../../../../../etc/passwd")}) {
        const Dict archive = savedArchive(rectangleShowing(stored), true);
        EXPECT_FALSE(archive.contains("usedCastFiles")) << stored.toStdString();
        EXPECT_FALSE(archive.contains("usedCastFileContents")) << stored.toStdString();
        // The stored path itself stays, so the user can choose the file again and nothing is lost.
        EXPECT_TRUE(PropertyListCodec::toXml(archive.getDict("itemDict")).contains(stored.toUtf8()))
            << stored.toStdString();
    }
    const Dict inside = savedArchive(rectangleShowing("inside.png"), true);
    EXPECT_EQ(inside.value("usedCastFileContents"),
              Value(ValueArray{Dict{{"fileName", "inside.png"}, {"contentsData", QByteArray("inside")}}}));
}

// A package's sprite file copies media only from inside its package, whatever path leads elsewhere.
TEST_F(SpriteArchiveTest, APackagesSpriteFileBringsInNoMediaFromOutsideThePackage)
{
    const QString package = dir.filePath("Walk.ovxslo");
    const QString document = dir.filePath("Document");
    QDir().mkpath(package);
    QDir().mkpath(document);
    for (const char* name : {"outside.png", "parent.png", "linked.png"})
        TestFiles::write(dir.filePath(name), "the user's own picture");
    TestFiles::write(package + "/own.png", "the package's picture");
    ASSERT_TRUE(QFile::link(dir.filePath("linked.png"), package + "/link.png"));
    // The first path names a file outside, the second climbs out through "..", the third is a link
    // that lies inside but leads outside. Only own.png really belongs to the package.
    const QStringList used{dir.filePath("outside.png"), package + "/../parent.png", package + "/link.png",
                           package + "/own.png"};
    // The archive lists paths but carries no contents, so pasting has to fetch the media from
    // disk. The same bytes are written twice, and only the place of the file differs between the
    // two pastes.
    const Dict archive{{"itemDict", NewObjectDefaults::ItemDictOfKind(kCastKindRectangle, 0, 100)},
                       {"spriteVersion", SpriteArchive::kSpriteVersion},
                       {"usedCastFiles", used}};
    TestFiles::write(package + "/sprite.ovxobj", SpriteArchive::archive(archive));
    TestFiles::write(dir.filePath("Loose.ovxobj"), SpriteArchive::archive(archive));

    ZTSprites other;
    ASSERT_TRUE(other.LoadSpritesDict(Dict{{"kind", -2}, {"subItems", ValueArray()}}));
    SpritePaste::Result result = SpritePaste::PasteSpriteFile(other, package + "/sprite.ovxobj", document);
    ASSERT_EQ(result.nodes.size(), 1u) << result.refusal.toStdString();
    EXPECT_EQ(QDir(document).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"own.png"});
    // Refused media do not stop the paste: the sprite still arrives, with one problem for each of
    // the three files left behind.
    ASSERT_EQ(result.problems.size(), 3) << result.problems.join('\n').toStdString();
    for (const QString& problem : result.problems)
        EXPECT_TRUE(problem.contains("outside the package")) << problem.toStdString();

    // A loose sprite file brings in the media that lie beside it.
    result = SpritePaste::PasteSpriteFile(other, dir.filePath("Loose.ovxobj"), document);
    ASSERT_EQ(result.nodes.size(), 1u) << result.refusal.toStdString();
    EXPECT_EQ(TestFiles::contents(document + "/outside.png"), "the user's own picture");
}

TEST_F(SpriteArchiveTest, SavingLeavesTheTextAsImagePreferenceAsItWas)
{
    ZTSprite* sprite = rectangleShowing(QString());
    // Tried once with the key set and once with it absent, because putting back a default value
    // would leave a key behind that was not there before.
    preferences.gPrefDict().set("expSave2DTextAsImage", false);
    savedArchive(sprite, true);
    EXPECT_EQ(preferences.gPrefDict().value("expSave2DTextAsImage"), Value(false));
    preferences.gPrefDict().remove("expSave2DTextAsImage");
    savedArchive(sprite, true);
    EXPECT_FALSE(preferences.gPrefDict().contains("expSave2DTextAsImage"));
}

TEST_F(SpriteArchiveTest, NothingIsWrittenWithoutANodeOrAWritableFileAndTheReasonIsGiven)
{
    QString error;
    EXPECT_FALSE(
        SpriteArchive::SaveSpriteToFileIncludeTextures(nullptr, dir.filePath("none.ovxobj"), true, &error));
    EXPECT_FALSE(QFile::exists(dir.filePath("none.ovxobj")));
    EXPECT_EQ(error, "the sprite is not in the document");
    error.clear();
    EXPECT_FALSE(SpriteArchive::SaveSpriteToFileIncludeTextures(
        rectangleShowing(QString()), dir.filePath("no/such/folder/a.ovxobj"), false, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(SpriteArchiveTest, CopiesIntoAFolderAnswerOnePathPerFile)
{
    const QString folder = dir.filePath("copies");
    QDir().mkpath(folder);
    QDir().mkpath(dir.filePath("doc"));
    const QString fresh = dir.filePath("doc/fresh.png");
    const QString same = dir.filePath("doc/same.png");
    const QString clash = dir.filePath("doc/clash.png");
    const QString inside = folder + "/inside.png";
    const QString missing = dir.filePath("doc/missing.png");
    TestFiles::write(fresh, "fresh");
    TestFiles::write(same, "same");
    TestFiles::write(folder + "/same.png", "same");
    TestFiles::write(clash, "new clash");
    TestFiles::write(folder + "/clash.png", "old clash");
    TestFiles::write(inside, "inside");
    // One path for each outcome. fresh is copied; same finds equal bytes in the folder and answers
    // that file; clash finds other bytes and keeps its source path; inside is already in place;
    // missing has nothing to copy and stays as it was.
    const QStringList paths{fresh, same, clash, inside, missing};

    // A different file of the same name is never handed out in place of the source.
    EXPECT_EQ(SpriteArchive::CopyCastFileBeforePasteToFolder(paths, folder),
              (QStringList{folder + "/fresh.png", folder + "/same.png", clash, inside, missing}));
    EXPECT_EQ(TestFiles::contents(folder + "/fresh.png"), "fresh");
    EXPECT_EQ(TestFiles::contents(folder + "/clash.png"), "old clash");
    EXPECT_FALSE(QFile::exists(folder + "/missing.png"));

    // With Replace the source wins: the file in the folder is overwritten and its path is
    // answered.
    EXPECT_EQ(SpriteArchive::CopyCastFileBeforePasteToFolder({clash}, folder,
                                                             SpriteArchive::SameNameInFolder::Replace),
              QStringList{folder + "/clash.png"});
    EXPECT_EQ(TestFiles::contents(folder + "/clash.png"), "new clash");
}

TEST_F(SpriteArchiveTest, OnlyArchivedDictionariesUnarchive)
{
    // Refused in turn: no bytes at all, a damaged binary list, a readable list that archive() did
    // not write, and a list whose top is an array instead of a dictionary.
    EXPECT_FALSE(SpriteArchive::unarchive(QByteArray()));
    EXPECT_FALSE(SpriteArchive::unarchive("bplist00 damaged"));
    EXPECT_FALSE(SpriteArchive::unarchive(PropertyListCodec::toXml(Dict{{"spriteVersion", 160000}})));
    EXPECT_FALSE(SpriteArchive::unarchive(PropertyListCodec::toBinary(ValueArray{1})));
    const Dict archived{{"itemDictArray", ValueArray{}}, {"spriteVersion", 160000}};
    EXPECT_EQ(SpriteArchive::unarchive(SpriteArchive::archive(archived)), archived);
}

} // namespace

TEST_F(SpriteArchiveTest, ASavedSpriteFileLoadsIntoAnotherDocumentWithItsTreeKeysAndMedia)
{
    const QString first = dir.filePath("First");
    const QString second = dir.filePath("Second");
    QDir().mkpath(first);
    QDir().mkpath(second);
    // The sprite stores the relative path inside.png, which means the file in First while saving.
    // The provider is switched to Second before the paste, so the same stored path then means the
    // copy there.
    preferences.setDocumentFolderProvider([first] { return first; });
    TestFiles::write(first + "/inside.png", "inside bytes");
    ZTSprite* sprite = rectangleShowing("inside.png");
    ASSERT_TRUE(sprite);
    // Two keys on one axis give the sprite animation that the comparison of the dictionaries below
    // must find again after the paste.
    sprite->AddKeyFrameToAxisNoRefresh(0, 10, 5.0f);
    sprite->AddKeyFrameToAxisNoRefresh(0, 60, 9.0f);
    sprite->MakeParametersCode();
    const QString file = dir.filePath("Saved.ovxobj");
    ASSERT_TRUE(SpriteArchive::SaveSpriteToFileIncludeTextures(sprite, file, true));

    ZTSprites other;
    ASSERT_TRUE(other.LoadSpritesDict(Dict{{"kind", -2}, {"subItems", ValueArray()}}));
    preferences.setDocumentFolderProvider([second] { return second; });
    // A global shared by all tests in the program, so it is set here rather than taken as an
    // earlier test left it.
    gPlayBackTime = 0;
    const SpritePaste::Result result = SpritePaste::PasteSpriteFile(other, file, second);
    ASSERT_EQ(result.nodes.size(), 1u) << result.refusal.toStdString();
    EXPECT_TRUE(result.problems.isEmpty());
    EXPECT_EQ(result.nodes.front()->GetDict(), sprite->mItem()->GetDict());
    EXPECT_EQ(TestFiles::contents(second + "/inside.png"), "inside bytes");

    // The file is an ordinary property list that other programs read.
    QProcess python;
    // Python's plistlib reads the file independently of the program's own codec. print puts the
    // three values on one line with spaces between them, which the last check compares.
    python.start("python3", {"-c",
                             "import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); "
                             "print(d['spriteVersion'], d['itemDict']['name'], "
                             "d['usedCastFileContents'][0]['fileName'])",
                             file});
    // Skips only this last part when python3 cannot be started; the checks above have already run.
    if (!python.waitForStarted(5000))
        GTEST_SKIP() << "no python3 to read the file with";
    ASSERT_TRUE(python.waitForFinished(20000));
    EXPECT_EQ(python.readAllStandardOutput().trimmed(),
              QByteArray("160000 ") + sprite->mItem()->name().toUtf8() + " inside.png");
}
