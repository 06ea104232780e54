#include "Application/DocumentLifeCycle.h"
#include "TestFiles.h"

#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/TexturePasteboard.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Application/DocumentFormat.h"
#include "Application/DocumentReader.h"
#include "Application/DocumentScene.h"
#include "Application/OVPurgeAnimationFolder.h"
#include "DocumentTestDoubles.h"
#include "FolderSyncRecorder.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/DocumentMediaCache.h"
#include "Objects/TextureSlot.h"
#include "Platform/PropertyList/Archive.h"
#include "Platform/PropertyList/PropertyListCodec.h"
#include "Platform/System/AtomicSaveFile.h"
#include "QtTestEnvironment.h"
#include "ScopedAlertService.h"
#include "ScriptedAlertService.h"
#include "Timeline/SpriteArchive.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <csignal>
#include <cstdlib>
#include <new>
#include <utility>

#include <sys/wait.h>
#include <unistd.h>

// The Gui kind is needed because tests below use the clipboard, which exists only with a
// QGuiApplication.
static auto* const gDocumentLifeCycleEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtTestEnvironment(QtTestEnvironment::Kind::Gui));

namespace {

// Makes the smallest tree that uses a media file: a root with one sprite whose cast lists the
// path. Tests load it so that a file of that name counts as in use when the document is saved.
Dict spriteTreeNaming(const QString& media)
{
    Dict sprite{{"name", "Sky"},
                {"kind", 3},
                {"spriteDict", Dict{{"castDict", Dict{{"className", "ZTGLRectangle"},
                                                      {"gImagePaths", ValueArray{media}}}}}}};
    return Dict{{"kind", -2}, {"name", "Root"}, {"subItems", ValueArray{sprite}}};
}

class DocumentLifeCycleTest : public ::testing::Test
{
protected:
    // The members are built in the order of their declaration: the alert scope needs the alert
    // service, and the life cycle needs the scene. The folder provider is set in the body, since
    // it calls the life cycle, which exists by then.
    DocumentLifeCycleTest()
        : mScope(alerts), scene(world.parts, world.preferences),
          documents(scene, world.preferences, world.temporaryFolders)
    {
        world.preferences.setDocumentFolderProvider([this] { return documents.DocumentFolder(); });
    }

    // An animation folder saved from a new document, with the given media files in it.
    QString savedDocument(const QString& name, const QStringList& media = {})
    {
        // Starting from a new document makes the Save As move the temporary folder to the given
        // name. The media are written straight into the folder after the save, so they were not
        // imported through the preferences, and each holds its own name as content.
        documents.FileNew();
        const QString folder = world.path(name);
        EXPECT_TRUE(documents.SaveTheFileAsFolder(folder));
        for (const QString& file : media)
            TestFiles::write(folder + "/" + file, file.toUtf8());
        return DocumentFormat::documentFileOfFolder(folder);
    }

    DocumentWorld world;
    ScriptedAlertService alerts;
    ScopedAlertService mScope;
    DocumentScene scene;
    DocumentLifeCycle documents;
};

TEST_F(DocumentLifeCycleTest, NewDocumentLivesInTheTemporaryFolder)
{
    documents.FileNew();
    EXPECT_TRUE(documents.isDocumentOpen());
    EXPECT_TRUE(documents.isTempFile());
    EXPECT_FALSE(documents.isDocumentSaved());
    EXPECT_EQ(documents.DocumentFile(), world.temporaryFolders.docFile());
    EXPECT_TRUE(QFileInfo::exists(world.temporaryFolders.docFile()));
    EXPECT_FALSE(documents.IsDocumentChanged());
    EXPECT_EQ(world.held.GetSpritesDict().getInt("kind"), -2);
    EXPECT_TRUE(world.stage.calls.contains("Title Untitled[*] - Stage"));

    // The temporary document never carries a preview, whatever the preference.
    world.stage.image = QImage(64, 32, QImage::Format_ARGB32);
    // A picture is put on the stage so that a preview could be made. That the file has none is
    // then due to its being the temporary document.
    world.stage.image.fill(Qt::red);
    ASSERT_TRUE(scene.SaveFileTo(documents.DocumentFile()));
    const std::optional<Value> file = PropertyListCodec::readFile(world.temporaryFolders.docFile(), nullptr);
    EXPECT_FALSE(file->dict().contains("quickLookDict"));
}

// Equal bytes after a reopen show two things: loading loses nothing that saving writes, and the
// same content is written in the same order. The end time of 1234 is set so that a value picked
// for this test has to survive the round trip.
TEST_F(DocumentLifeCycleTest, NewSaveReopenSaveGivesTheSameBytes)
{
    const QString file = savedDocument("Anim");
    world.held.LoadSpritesDict(spriteTreeNaming("sky.png"));
    world.held.SetEndTime(1234);
    // Clearing the recorded calls makes sure that the "Recent" entry found below comes from this
    // save and not from the Save As.
    world.stage.calls.clear();
    ASSERT_TRUE(documents.SaveTheFile());
    EXPECT_TRUE(world.stage.calls.contains("Recent " + file)) << "a saved document is a recent one";
    const QByteArray first = TestFiles::contents(file);

    ASSERT_TRUE(documents.FileClose());
    ASSERT_TRUE(documents.ApplicationOpenFile(file));
    EXPECT_FALSE(documents.IsDocumentChanged());
    ASSERT_TRUE(documents.SaveTheFile());
    EXPECT_EQ(TestFiles::contents(file), first);
    EXPECT_EQ(world.held.endTime(), 1234);
    EXPECT_TRUE(world.stage.calls.contains("Recent " + file));
    // Saved and opened documents are titled in the same order as the untitled one.
    EXPECT_TRUE(world.stage.calls.contains("Title Anim[*] - Stage"));
}

// A save writes the sprite archive first; a document whose entries stand in key order, as earlier versions
// saved them, opens unchanged all the same.
TEST_F(DocumentLifeCycleTest, ADocumentInEitherLayoutOpensUnchanged)
{
    const QString file = savedDocument("Anim");
    world.held.LoadSpritesDict(spriteTreeNaming("sky.png"));
    ASSERT_TRUE(documents.SaveTheFile());
    // The sprite archive has to be the first entry of the outermost dictionary, directly after its
    // opening tag.
    EXPECT_TRUE(TestFiles::contents(file).contains("<dict>\n\t<key>spritesDict</key>"));
    ASSERT_TRUE(documents.FileClose());
    ASSERT_TRUE(documents.ApplicationOpenFile(file));
    EXPECT_FALSE(documents.IsDocumentChanged()) << "archive first";
    ASSERT_TRUE(documents.FileClose());

    const std::optional<Value> saved = PropertyListCodec::readFile(file, nullptr);
    ASSERT_TRUE(saved);
    // Writing the dictionary that was read back gives the other layout, with the entries in key
    // order. The content is the same, so opening it must not mark the document as changed.
    ASSERT_TRUE(PropertyListCodec::writeFile(file, *saved, PropertyListCodec::Format::Xml, nullptr));
    ASSERT_TRUE(documents.ApplicationOpenFile(file));
    EXPECT_FALSE(documents.IsDocumentChanged()) << "key order";
}

TEST_F(DocumentLifeCycleTest, ATypedExtensionNamesTheFolderNotAPartOfIt)
{
    const struct
    {
        const char* typed;
        const char* folder;
    } cases[] = {
        {"walk2.ovx", "walk2"}, {"walk3.OVX", "walk3"}, {"walk4", "walk4"}, {"walk5/walk5.ovx", "walk5"}};
    // For "walk2.ovx" the document becomes walk2/walk2.ovx. For "walk5/walk5.ovx", the path of a
    // document file, the folder is walk5 and not walk5/walk5, which the empty list of subfolders
    // checks.
    for (const auto& c : cases) {
        documents.FileNew();
        alerts.answerPanel(ScriptedAlertService::PanelKind::Save, world.path(c.typed));
        ASSERT_TRUE(documents.SaveTheFileAs()) << c.typed;
        const QString folder = world.path(c.folder);
        EXPECT_EQ(documents.DocumentFile(), folder + "/" + c.folder + ".ovx") << c.typed;
        EXPECT_TRUE(QFileInfo(documents.DocumentFile()).isFile()) << c.typed;
        EXPECT_EQ(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList()) << c.typed;
    }
}

TEST_F(DocumentLifeCycleTest, PanelsStartInTheDocumentsFolderThenWhereTheLastDocumentWas)
{
    documents.FileNew();
    const QString documentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The expectation follows the machine: the standard documents folder if it exists, else the
    // home folder.
    const QString expectedFirst = QFileInfo(documentsFolder).isDir() ? documentsFolder : QDir::homePath();
    alerts.answerPanel(ScriptedAlertService::PanelKind::Save, world.path("Films/walk1"));
    ASSERT_TRUE(QDir().mkpath(world.path("Films")));
    ASSERT_TRUE(documents.SaveTheFileAs());
    alerts.answerPanel(ScriptedAlertService::PanelKind::Open, world.path("Films/walk1"));
    documents.FileOpen();

    ASSERT_EQ(alerts.panels().size(), 2u);
    EXPECT_EQ(alerts.panels()[0].directory, expectedFirst);
    // The remembered folder is the one that holds the animation folder, Films, and not Films/walk1
    // itself.
    EXPECT_EQ(alerts.panels()[1].directory, world.path("Films"));
    EXPECT_EQ(alerts.panels()[1].extensions, QStringList{"ovx"});
    EXPECT_EQ(documents.DocumentFile(), world.path("Films/walk1/walk1.ovx")) << "a document folder opens";

    // The next run of the program starts its panels there too.
    DocumentLifeCycle nextRun(scene, world.preferences, world.temporaryFolders);
    // The second life cycle shares only the preferences and the scene with the first. The panel is
    // cancelled, but the folder it was asked to start in is recorded all the same.
    alerts.answerPanel(ScriptedAlertService::PanelKind::Open, QString());
    nextRun.FileOpen();
    ASSERT_EQ(alerts.panels().size(), 3u);
    EXPECT_EQ(alerts.panels()[2].directory, world.path("Films"));
}

TEST_F(DocumentLifeCycleTest, PythonPlistlibReadsTheDocument)
{
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    const QString file = savedDocument("Anim");
    world.held.LoadSpritesDict(spriteTreeNaming("sky.png"));
    ASSERT_TRUE(documents.SaveTheFile());
    QProcess process;
    // The script prints the sorted top-level keys on one line and the sprite names from the
    // metadata on the next. The first line is compared whole, so a key added to or dropped from
    // the document has to be changed in the expected text as well.
    process.start(python, {"-c",
                           "import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); "
                           "print(' '.join(sorted(d))); print(d['metadata']['spritenames'])",
                           file});
    ASSERT_TRUE(process.waitForFinished(20000));
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(
        output.section('\n', 0, 0),
        "fileVersion g4Views gAllowInteractivity gBackground gColorGlobalAmbientStr gEndTime gPlayInLoop "
        "gStaticLights glViewSize m4ViewsDicts mCameras metadata spritesDict");
    EXPECT_EQ(output.section('\n', 1, 1), "['Sky']");
}

// One refused file: the name becomes part of the test's name, the bytes are written to Bad.ovx,
// and the title is the one the alert must show.
struct BadFileCase
{
    const char* name;
    QByteArray bytes;
    const char* title;
};

class BadDocumentFileTest : public DocumentLifeCycleTest, public ::testing::WithParamInterface<BadFileCase>
{
};

// Files of another kind are not called damaged; the alerts name the file.
const char* const kNotADocument = "\u201cBad.ovx\u201d is not an Orvanti document.";
// The test compares the expected title with this text to decide whether the alert must also give
// the path and a reason.
const char* const kDamaged = "The document \u201cBad.ovx\u201d cannot be opened because it is damaged.";

QByteArray documentBytes(const Dict& dict)
{
    return PropertyListCodec::toXml(dict);
}

TEST_P(BadDocumentFileTest, IsRefusedAndTheOpenDocumentStays)
{
    world.held.LoadSpritesDict(spriteTreeNaming("sky.png"));
    const QString current = savedDocument("Current");
    // The tree is read after the save, so it is the one that the refused file has to leave in
    // place.
    const Dict treeBefore = world.held.GetSpritesDict();
    const QString bad = world.path("Bad/Bad.ovx");
    TestFiles::write(bad, GetParam().bytes);

    alerts.answerAlert(0);
    EXPECT_FALSE(documents.ApplicationOpenFile(bad));
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].title, GetParam().title);
    if (QString(GetParam().title) == kDamaged) {
        // A damaged file is reported in exactly two lines: the first contains the full path, and
        // the second gives a reason that is not empty.
        const QStringList lines = alerts.alerts()[0].text.split('\n');
        EXPECT_TRUE(lines[0].contains(bad)) << "the alert names the file";
        EXPECT_TRUE(lines.size() == 2 && !lines[1].isEmpty()) << "and the reason";
    }
    EXPECT_TRUE(documents.isDocumentOpen());
    EXPECT_EQ(documents.DocumentFile(), current);
    // Path and tree are both compared, because a refused file must not replace any of the open
    // document.
    EXPECT_EQ(world.held.GetSpritesDict(), treeBefore);
}

// A version number alone makes a document that can be read. Half of its bytes still begin like a
// property list but break off, which is reported as damage and not as a file of another kind.
const QByteArray kValidDocument = documentBytes(Dict{{"fileVersion", 160000}});

// One group sprite an hour long, animating the given number of axes, a hundred times under the root.
QByteArray hourLongGroupAHundredTimes(int animatedAxes)
{
    // The number of animated axes sets the size: each one adds a curve that runs over the whole
    // length of the sprite.
    const char* keys[] = {"kTimeGenPosX", "kTimeGenPosY", "kTimeGenRotX", "kTimeGenRotY", "kTimeGenFade"};
    Dict timeDict;
    for (int axis = 0; axis < animatedAxes; ++axis)
        timeDict.set(keys[axis],
                     Dict{{"$class", "BezierPath"},
                          {"elements", ValueArray{ValueArray{0, 0.0, 0.0}, ValueArray{1, 216000.0, 1.0}}},
                          {"lineWidth", 0.5},
                          {"flatness", 1.0}});
    // 216000 frames are one hour at 60 frames a second, 3600 × 60.
    const Dict group{{"kind", 0},
                     {"name", "Hour"},
                     {"subItems", ValueArray()},
                     {"spriteDict", Dict{{"start", 0},
                                         {"duration", 216000},
                                         {"gTimeDict", timeDict},
                                         {"castDict", Dict{{"className", "ZTGLGroup"}}}}}};
    // A hundred groups with five axes make 100 × 5 × 216000 = 108,000,000 frames of animation. The
    // 411 MB named in the alert fits four bytes for each: 432,000,000 / 1,048,576 is 411.98. With
    // one axis the same sum gives about 82 MB, below the limit of 256 MB.
    const Dict root{{"kind", -2}, {"name", "Root"}, {"subItems", ValueArray(100, Value(group))}};
    return documentBytes(Dict{{"fileVersion", 160000}, {"spritesDict", Archive::archive(root)}});
}

QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The cases fall into groups. A file that is no dictionary with a numeric version is not a
// document. A good version with broken contents, or a file cut short, is damaged. Version 160001,
// one above the 160000 that opens, is too new, and too much animation is too large. The last
// argument builds the test names, which GoogleTest limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, BadDocumentFileTest,
    ::testing::Values(
        BadFileCase{"MissingVersion", documentBytes(Dict{{"gEndTime", 10}}), kNotADocument},
        BadFileCase{"VersionNotANumber", documentBytes(Dict{{"fileVersion", Dict()}}), kNotADocument},
        BadFileCase{"HigherVersion", documentBytes(Dict{{"fileVersion", 160001}}),
                    "The document \u201cBad.ovx\u201d was made by a newer version of Orvanti."},
        BadFileCase{"Garbage", QByteArray("\x01\x02 not a property list at all"), kNotADocument},
        BadFileCase{"Png", pngBytes(), kNotADocument},
        BadFileCase{"Truncated", kValidDocument.left(kValidDocument.size() / 2), kDamaged},
        BadFileCase{"NotADictionary", PropertyListCodec::toXml(ValueArray{1, 2}), kNotADocument},
        BadFileCase{
            "DamagedSpriteTree",
            documentBytes(Dict{{"fileVersion", 160000}, {"spritesDict", QByteArray("bplist00garbage")}}),
            kDamaged},
        BadFileCase{"SpriteTreeWithoutRoot",
                    documentBytes(Dict{{"fileVersion", 160000},
                                       {"spritesDict", Archive::archive(Dict{{"kind", kCastKindCube}})}}),
                    kDamaged},
        BadFileCase{"SpriteTreeNotArchived",
                    documentBytes(Dict{{"fileVersion", 160000}, {"spritesDict", "text"}}), kDamaged},
        BadFileCase{"DamagedBackground",
                    documentBytes(Dict{{"fileVersion", 160000}, {"gBackground", QByteArray("junk")}}),
                    kDamaged},
        BadFileCase{"AnimationsBeyondTheMemoryBudget", hourLongGroupAHundredTimes(5),
                    "The document \u201cBad.ovx\u201d is too large to open."}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

TEST_F(DocumentLifeCycleTest, AnimationsWithinTheMemoryBudgetOpenAndTooManyAreRefusedByName)
{
    const QString fits = world.path("Fits/Fits.ovx");
    TestFiles::write(fits, hourLongGroupAHundredTimes(1));
    EXPECT_TRUE(documents.ApplicationOpenFile(fits));
    // All the groups must arrive, so staying under the limit does not mean that some of them were
    // dropped.
    EXPECT_EQ(world.held.GetSpritesDict().getArray("subItems").size(), 100u);

    const QString tooLarge = world.path("Large/Large.ovx");
    TestFiles::write(tooLarge, hourLongGroupAHundredTimes(5));
    alerts.answerAlert(0);
    EXPECT_FALSE(documents.ApplicationOpenFile(tooLarge));
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].text, "Cannot open the file " + tooLarge +
                                           " because its animations would take 411 MB of memory; a document "
                                           "may take at most 256 MB.");
    // The first document stays open, as the size is found out before the open one is given up.
    EXPECT_EQ(documents.DocumentFile(), fits);
}

// A sprite tree whose building runs out of memory when asked to.
class SpriteTreeOutOfMemory : public HeldDocumentParts
{
public:
    // The exception is thrown before the base class sees the dictionary, so the tree held so far
    // stays as it was.
    bool LoadSpritesDict(Dict spritesDict) override
    {
        if (failing)
            throw std::bad_alloc();
        return HeldDocumentParts::LoadSpritesDict(std::move(spritesDict));
    }

    bool failing = false;
};

TEST(DocumentOpenOutOfMemory, FailsWithAnAlertAndTheProgramAndTheFileStay)
{
    DocumentWorld world;
    SpriteTreeOutOfMemory tree;
    // The tree is swapped in before the scene is made from the parts, so the scene loads through
    // the failing one.
    world.parts.spriteTree = &tree;
    ScriptedAlertService alerts;
    ScopedAlertService scope(alerts);
    DocumentScene scene(world.parts, world.preferences);
    DocumentLifeCycle documents(scene, world.preferences, world.temporaryFolders);
    // The document is made and saved while loading still works, which gives a file known to be
    // good.
    documents.FileNew();
    ASSERT_TRUE(documents.SaveTheFileAsFolder(world.path("Anim")));
    const QString file = documents.DocumentFile();

    tree.failing = true;
    alerts.answerAlert(0);
    EXPECT_FALSE(documents.ApplicationOpenFile(file));
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].title, "Not enough memory:");
    EXPECT_EQ(alerts.alerts()[0].text,
              "Cannot open the file " + file + " because there is not enough memory for it.");
    // A file that cannot be read leaves the old document open. Here the failure comes later, while
    // the sprite tree is being built, and the result is that no document is open.
    EXPECT_FALSE(documents.isDocumentOpen());
    EXPECT_TRUE(world.stage.calls.contains("StopRenderTimer"));

    tree.failing = false;
    // Opening the same file again shows that the failure neither harmed the file nor left the life
    // cycle unable to open one.
    EXPECT_TRUE(documents.ApplicationOpenFile(file));
    EXPECT_TRUE(documents.isDocumentOpen());
}

TEST_F(DocumentLifeCycleTest, HigherVersionAlertNamesTheVersion)
{
    documents.FileNew();
    const QString bad = world.path("Bad/Bad.ovx");
    TestFiles::write(bad, documentBytes(Dict{{"fileVersion", 160001}}));
    alerts.answerAlert(0);
    documents.ApplicationOpenFile(bad);
    EXPECT_EQ(alerts.alerts()[0].text,
              "Cannot open this file because it has been created by a higher version (160001).");
}

// A setting of the right type beyond its range is called out of range, not of the wrong type.
TEST_F(DocumentLifeCycleTest, SettingsLeftOutAreNamedWithTheirReason)
{
    // Each case puts one bad setting into an otherwise valid document. A width of 0 or a height of
    // 100000 has the right form but is out of range, while a number or the word "wide" is no size
    // at all and counts as the wrong type.
    struct Case
    {
        const char* key;
        Value value;
        const char* reason;
    };
    const Case cases[] = {
        {"glViewSize", "{0, 480}", "is out of range"},
        {"glViewSize", "{640, 100000}", "is out of range"},
        {"glViewSize", 640, "has the wrong type"},
        {"glViewSize", "wide", "has the wrong type"},
        {"m4ViewsDicts", ValueArray{Dict()}, "is out of range"},
        {"gEndTime", "soon", "has the wrong type"},
    };
    int number = 0;
    for (const Case& c : cases) {
        // From the second pass on, the document of the pass before is open, and closing it asks
        // about changes, so that answer is queued first.
        if (documents.isDocumentOpen())
            alerts.answerAlert("Don't Save");
        const QString file = world.path(QString("Keys%1/Keys%1.ovx").arg(++number));
        TestFiles::write(file, documentBytes(Dict{{"fileVersion", 160000}, {c.key, c.value}}));
        alerts.answerAlert(0);
        // The open succeeds, because a bad setting is left out with a notice and does not refuse
        // the document.
        ASSERT_TRUE(documents.ApplicationOpenFile(file)) << c.key;
        const QString expected = QString("\u201c%1\u201d (its value %2;").arg(c.key, c.reason);
        EXPECT_TRUE(alerts.alerts().back().text.contains(expected))
            << expected.toStdString() << " in " << alerts.alerts().back().text.toStdString();
    }
}

TEST_F(DocumentLifeCycleTest, MinimalAndOlderDocumentsTakeTheirDefaults)
{
    struct Case
    {
        int version;
        bool storedLightsUsed;
    };
    // The two versions stand on either side of a boundary: a file of version 901 gets the default
    // lights although it stores its own, and one of version 902 gets the stored ones.
    for (const Case c : {Case{901, false}, Case{902, true}}) {
        if (documents.isDocumentOpen())
            alerts.answerAlert("Don't Save");
        const QString file = world.path(QString("V%1/V%1.ovx").arg(c.version));
        // One file gathers several cases: background entries under older names, a negative end
        // time and a list of view settings with only one empty entry. It has no sprite tree at
        // all.
        TestFiles::write(file,
                   documentBytes(
                       Dict{{"fileVersion", c.version},
                            {"gStaticLights", ValueArray{Dict{{"name", "stored"}}}},
                            {"gBackgroundColor", "{{1, 0}, {0, 1}}"},
                            {"gBackground", Archive::archive(Dict{{"imagePath", "a.png"}, {"gFillMode", 2}})},
                            {"gEndTime", -5},
                            {"m4ViewsDicts", ValueArray{Dict()}}}));
        alerts.answerAlert(0);
        ASSERT_TRUE(documents.ApplicationOpenFile(file)) << c.version;
        EXPECT_TRUE(alerts.alerts().back().text.contains("m4ViewsDicts"))
            << "the user hears what was left out";
        EXPECT_EQ(world.lights.lights.front().dict().getString("name"),
                  c.storedLightsUsed ? "stored" : "default");
        EXPECT_EQ(world.held.GetSpritesDict().getInt("kind"), -2) << "the tree of a new document";
        const Dict background = world.held.GetCastDict();
        // The older names are translated on opening: imagePath becomes mapPath, gFillMode becomes
        // mapFillMode, and the separate gBackgroundColor becomes mColorUnique. The old key must
        // not remain beside the new one.
        EXPECT_EQ(background.getString("mapPath"), "a.png");
        EXPECT_EQ(background.getInt("mapFillMode"), 2);
        EXPECT_EQ(background.getString("mColorUnique"), "{{1, 0}, {0, 1}}");
        EXPECT_FALSE(background.contains("imagePath"));
        EXPECT_EQ(world.held.endTime(), 0) << "negative end frames are clamped";
        EXPECT_EQ(world.layout.Collect4ViewsDicts(), WindowLayouts::Default4ViewsDicts())
            << "a malformed list of view settings leaves the ones in use";
        // The scene reports the version read from the file, not the one that a save would write.
        EXPECT_EQ(scene.gCurrentFileVersion(), c.version);
    }
}

TEST_F(DocumentLifeCycleTest, SaveAsRefusesTheDocumentsOwnFolderTreeAndHome)
{
    const QString file = savedDocument("Parent/Anim");
    const QString folder = QFileInfo(file).path();
    struct Case
    {
        QString target;
        QString text;
    };
    // A Save As replaces the folder of the chosen name. A target that contains the open document
    // or the home folder would take them with it, and a target inside the document's own folder
    // would nest one document in another, so each of these is refused with its own text.
    const Case cases[] = {
        {folder + "/Inner", "Cannot save the file within the same current document folder " + folder + "."},
        {world.path("Parent"), "Cannot save the file to " + world.path("Parent") +
                                   " because that folder contains the current document or your home folder."},
        {world.dir.path(), "Cannot save the file to " + world.dir.path() +
                               " because that folder contains the current document or your home folder."},
        {QDir::homePath(), "Cannot save the file to " + QDir::homePath() +
                               " because that folder contains the current document or your home folder."},
    };
    for (const Case& c : cases) {
        alerts.answerAlert(0);
        EXPECT_FALSE(documents.SaveTheFileAsFolder(c.target)) << c.target.toStdString();
        EXPECT_EQ(alerts.alerts().back().text, c.text);
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_EQ(documents.DocumentFile(), file);
    }
    // A symbolic link naming an ancestor is the ancestor.
    ASSERT_TRUE(QFile::link(world.path("Parent"), world.path("ParentLink")));
    // The link has to be resolved before the comparison, since its path alone does not look like a
    // parent of the document.
    alerts.answerAlert(0);
    EXPECT_FALSE(documents.SaveTheFileAsFolder(world.path("ParentLink")));
    EXPECT_TRUE(QFileInfo::exists(file));

    // The folder itself saves in place.
    EXPECT_TRUE(documents.SaveTheFileAsFolder(folder));
    EXPECT_EQ(documents.DocumentFile(), file);
}

TEST_F(DocumentLifeCycleTest, SaveAsOfTheUntitledDocumentMovesItsFolder)
{
    documents.FileNew();
    // No sprite uses this file, yet it arrives in the new folder, because the untitled document's
    // folder is moved as a whole and not copied file by file.
    TestFiles::write(world.temporaryFolders.docFolder() + "/sky.png", "sky");
    const QString folder = world.path("Moved");
    ASSERT_TRUE(documents.SaveTheFileAsFolder(folder));
    EXPECT_EQ(documents.DocumentFile(), folder + "/Moved.ovx");
    EXPECT_TRUE(QFileInfo::exists(folder + "/Moved.ovx"));
    EXPECT_EQ(TestFiles::contents(folder + "/sky.png"), "sky");
    EXPECT_FALSE(QFileInfo::exists(world.temporaryFolders.docFolder()));
    EXPECT_FALSE(documents.isTempFile());
    EXPECT_TRUE(documents.isDocumentSaved());
}

TEST_F(DocumentLifeCycleTest, SaveAsOfASavedDocumentCopiesOnlyMediaInUse)
{
    // Saving a document that already has a folder of its own copies it. Only sky.png, which the
    // tree names, goes along, and the first folder keeps both files.
    const QString file = savedDocument("First", {"sky.png", "unused.png"});
    world.held.LoadSpritesDict(spriteTreeNaming("sky.png"));
    const QString second = world.path("Second");
    ASSERT_TRUE(documents.SaveTheFileAsFolder(second));
    EXPECT_TRUE(QFileInfo::exists(second + "/sky.png"));
    EXPECT_FALSE(QFileInfo::exists(second + "/unused.png"));
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(file).path() + "/unused.png"));
    EXPECT_EQ(documents.DocumentFile(), second + "/Second.ovx");
}

TEST_F(DocumentLifeCycleTest, FailedSaveAsKeepsTheDocumentPath)
{
    const QString file = savedDocument("First");
    // A plain file stands where a parent folder is needed, so creating the folder fails with the
    // system's "Not a directory".
    TestFiles::write(world.path("Blocked"), "a file where the parent folder should be");
    alerts.answerAlert(0);
    EXPECT_FALSE(documents.SaveTheFileAsFolder(world.path("Blocked/Second")));
    EXPECT_EQ(documents.DocumentFile(), file);
    EXPECT_EQ(alerts.alerts().back().text, "Cannot save the file within the folder: " +
                                               world.path("Blocked/Second") + "\nNot a directory");
}

// The untitled document is written in its temporary folder before the folder moves: when the move fails,
// the document is still unsaved, and a close asks before the temporary folder goes with the user's work.
TEST_F(DocumentLifeCycleTest, AFailedSaveAsOfTheUntitledDocumentLeavesItUnsaved)
{
    documents.FileNew();
    world.held.LoadSpritesDict(spriteTreeNaming("sky.png"));
    // An undo action that does nothing is enough to make canUndo true, which stands for work the
    // user has not saved.
    world.undo.registerUndo([] {});
    world.undo.closeEventGroup();
    TestFiles::write(world.path("Blocked"), "a file where the parent folder should be");
    alerts.answerAlert(0);
    EXPECT_FALSE(documents.SaveTheFileAsFolder(world.path("Blocked/Anim")));
    EXPECT_EQ(alerts.alerts().back().text,
              "Cannot save the file within the folder: " + world.path("Blocked/Anim") + "\nNot a directory");
    EXPECT_TRUE(documents.isTempFile());
    // The undo stack is cleared by a save that succeeds. Had the failed one cleared it, the
    // document would look saved and a close would not ask.
    EXPECT_TRUE(world.undo.canUndo());
    EXPECT_TRUE(documents.IsDocumentChanged());

    alerts.answerAlert("Cancel");
    EXPECT_FALSE(documents.FileClose());
    EXPECT_EQ(alerts.alerts().back().title,
              "Do you want to save changes to the document “Untitled” before closing?");
    EXPECT_TRUE(documents.isDocumentOpen());

    // The second attempt, with a usable path, succeeds and shows that the failed one left the tree
    // and the temporary folder in a state that can be saved.
    ASSERT_TRUE(documents.SaveTheFileAsFolder(world.path("Anim")));
    EXPECT_FALSE(world.undo.canUndo());
    EXPECT_FALSE(documents.IsDocumentChanged());
    EXPECT_EQ(world.held.GetSpritesDict(), spriteTreeNaming("sky.png"));
}

TEST_F(DocumentLifeCycleTest, ClosePromptsOnlyAfterAChange)
{
    const QString file = savedDocument("Anim");
    EXPECT_FALSE(documents.IsDocumentChanged());

    // A metadata edit registers no undo action here, so the change has to be found by looking at
    // the document itself.
    scene.SetMetadataToCurrentFile(Dict{{"title", "edited"}});
    EXPECT_TRUE(documents.IsDocumentChanged()) << "metadata is part of the document";
    ASSERT_TRUE(documents.SaveTheFile());

    // The empty undo action makes the next close ask, even though the content was just saved.
    world.undo.registerUndo([] {});
    world.undo.closeEventGroup();
    alerts.answerAlert("Cancel");
    // Cancel makes FileClose return false and leaves the document open. The Save answer further
    // down writes the document and then closes it.
    EXPECT_FALSE(documents.FileClose());
    EXPECT_TRUE(documents.isDocumentOpen());
    EXPECT_EQ(alerts.alerts().back().title, "Do you want to save changes to the document “Anim” before closing?");
    EXPECT_EQ(alerts.alerts().back().buttons, (QStringList{"Save", "Don't Save", "Cancel"}));

    alerts.answerAlert("Save");
    EXPECT_TRUE(documents.FileClose());
    EXPECT_FALSE(documents.isDocumentOpen());
    EXPECT_TRUE(documents.DocumentFile().isEmpty());
    // Undo registration must be on again after a close, or edits in the next document could not be
    // undone.
    EXPECT_TRUE(world.undo.isUndoRegistrationEnabled());
}

TEST_F(DocumentLifeCycleTest, AMissingOrShortDocumentFileCountsAsChanged)
{
    const QString file = savedDocument("Anim");
    const QByteArray bytes = TestFiles::contents(file);
    // The blanks have the same length as the document, so a comparison of file sizes alone would
    // miss the difference.
    TestFiles::write(file, QByteArray(bytes.size(), ' '));
    EXPECT_TRUE(documents.IsDocumentChanged());
    QFile::remove(file);
    EXPECT_TRUE(documents.IsDocumentChanged());
}

TEST_F(DocumentLifeCycleTest, DontSaveDeletesOnlyMediaImportedSinceTheLastSave)
{
    const QString file = savedDocument("Anim", {"kept.png"});
    world.held.LoadSpritesDict(spriteTreeNaming("kept.png"));
    ASSERT_TRUE(documents.SaveTheFile());
    const QString folder = QFileInfo(file).path();
    TestFiles::write(world.path("outside/new.png"), "new");
    // GetFinalPathName brings the outside file into the document's folder and returns the name
    // that it has there.
    EXPECT_EQ(world.preferences.GetFinalPathName(world.path("outside/new.png")), "new.png");
    world.undo.registerUndo([] {});
    world.undo.closeEventGroup();

    alerts.answerAlert("Don't Save");
    EXPECT_TRUE(documents.FileClose());
    // new.png was imported after the last save, so nothing on disk refers to it and it goes.
    // kept.png is used by the saved document and has to stay.
    EXPECT_FALSE(QFileInfo::exists(folder + "/new.png"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/kept.png"));
}

TEST_F(DocumentLifeCycleTest, SaveDeletesImportedMediaNoLongerUsed)
{
    const QString file = savedDocument("Anim");
    const QString folder = QFileInfo(file).path();
    TestFiles::write(world.path("outside/a.png"), "a");
    TestFiles::write(world.path("outside/b.png"), "b");
    world.preferences.GetFinalPathName(world.path("outside/a.png"));
    world.preferences.GetFinalPathName(world.path("outside/b.png"));
    world.held.LoadSpritesDict(spriteTreeNaming("a.png"));
    ASSERT_TRUE(documents.SaveTheFile());
    EXPECT_TRUE(QFileInfo::exists(folder + "/a.png"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/b.png"));
    // With the list emptied by the save, a.png belongs to the saved document, and a later close
    // without saving does not treat it as newly imported.
    EXPECT_TRUE(gUnsavedImportedFiles.isEmpty());
}

TEST_F(DocumentLifeCycleTest, AnInterruptedSaveLeavesTheDocumentReadable)
{
    const QString file = savedDocument("Anim");
    const QByteArray before = TestFiles::contents(file);
    // The save is cut short in a child process, so that it can die without ending the test
    // program.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The writer dies after writing and before its rename.
        QSaveFile save(file);
        if (save.open(QIODevice::WriteOnly))
            save.write(QByteArray(before.size() * 2, 'x'));
        // _exit runs no destructors, so the QSaveFile neither renames its temporary file nor
        // tidies it away, much as if the process had been killed.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(TestFiles::contents(file), before);
    ASSERT_TRUE(PropertyListCodec::readFile(file, nullptr).has_value());
    EXPECT_TRUE(documents.FileClose());
    EXPECT_TRUE(documents.ApplicationOpenFile(file));
}

Dict treeOfOneSpriteNamed(const QString& name)
{
    return Dict{{"kind", -2}, {"name", "Root"}, {"subItems", ValueArray{Dict{{"name", name}, {"kind", 3}}}}};
}

// A sprite tree of many sprites, so that one save takes long enough to be killed at any point of it.
Dict largeSpriteTree()
{
    // The 250 sprites carry 512 bytes of padding each, 128,000 bytes in all, and the fill byte
    // differs from one sprite to the next.
    ValueArray sprites;
    for (int i = 0; i < 250; ++i)
        sprites.push_back(Dict{{"name", QString("Sprite %1").arg(i)},
                               {"kind", 3},
                               {"spriteDict", Dict{{"castDict", Dict{{"gImagePaths", ValueArray{"a.png"}}}},
                                                   {"padding", QByteArray(512, char(i))}}}});
    return Dict{{"kind", -2}, {"name", "Root"}, {"subItems", sprites}};
}

TEST_F(DocumentLifeCycleTest, EveryKillDuringSavesLeavesACompleteDocument)
{
    const QString file = savedDocument("Anim");
    world.held.LoadSpritesDict(largeSpriteTree());
    // A braced list is evaluated from left to right, so the first version is taken before the end
    // time becomes 777 and the second after it. The parts in memory are left at the second
    // version.
    const Dict versions[] = {scene.GetCurrentFileMainDict(), [&] {
                                 world.held.SetEndTime(777);
                                 return scene.GetCurrentFileMainDict();
                             }()};
    // Each complete version, as written and as read back; a kill must leave exactly one of them.
    QByteArray written[2];
    for (int v = 0; v < 2; ++v) {
        // The bytes of both versions are kept, because after a kill the file is compared byte for
        // byte with each of them.
        ASSERT_TRUE(PropertyListCodec::writeFile(file, versions[v], PropertyListCodec::Format::Xml, nullptr));
        written[v] = TestFiles::contents(file);
        ASSERT_EQ(PropertyListCodec::readFile(file, nullptr), Value(versions[v]));
    }
    const QString folder = QFileInfo(file).path();
    // The listing includes hidden files, since the temporary files of a save have names that begin
    // with a dot.
    const QStringList entriesBefore = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // A fixed seed repeats the same random numbers on each run, although the delays still vary
    // with the measured time of a save.
    std::srand(36);
    for (int kill = 0; kill < 50; ++kill) {
        // The child says when it begins saving, so that the kill falls within its saves, not its start.
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Every other save runs as on a file system without unnamed temporary files, where the
            // temporary has a name all along.
            AtomicSaveFile::setUnnamedTemporariesAllowed(kill % 2 == 0);
            // The kill is drawn over two of the child's own saves, after a first one that says how long they
            // take (a new process copies its pages as it touches them, and waits for the disk).
            QElapsedTimer childTimer;
            // The time of the first save is given in microseconds and raised to at least 1000, so
            // that the delay drawn from it spans some time and the remainder taken below is not a
            // division by zero.
            childTimer.start();
            PropertyListCodec::writeFile(file, versions[0], PropertyListCodec::Format::Xml, nullptr);
            const qint64 childSave = std::max<qint64>(childTimer.nsecsElapsed() / 1000, 1000);
            (void)!write(started[1], &childSave, sizeof childSave);
            // The child writes the two versions in turn, starting with the second, until it is
            // killed. It has no other way out of this loop.
            for (int i = 1;; ++i)
                PropertyListCodec::writeFile(file, versions[i % 2], PropertyListCodec::Format::Xml, nullptr);
        }
        qint64 childSave = 0;
        // This read blocks until the child has finished its first save and reported its time, so
        // both sides work from the same figure.
        ASSERT_EQ(read(started[0], &childSave, sizeof childSave), qint64(sizeof childSave));
        close(started[0]);
        close(started[1]);
        // For a save of 3000 microseconds the delay lies between 0 and 5999, which spreads the
        // kills over about two saves.
        usleep(static_cast<useconds_t>(std::rand() % (2 * childSave)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child makes sure that it is gone before the file is read.
        waitpid(child, &status, 0);
        const QByteArray left = TestFiles::contents(file);
        ASSERT_TRUE(left == written[0] || left == written[1]) << "kill " << kill;
    }
    // The tree in memory is the second version: when the file holds the first, the user is asked first.
    const bool asked = TestFiles::contents(file) != written[1];
    // The answer is queued only when the file differs from memory. Otherwise no alert comes up, as
    // the count below checks.
    if (asked)
        alerts.answerAlert("Don't Save");
    ASSERT_TRUE(documents.ApplicationOpenFile(file));
    EXPECT_EQ(alerts.alerts().size(), asked ? 1u : 0u);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entriesBefore)
        << "the next open leaves nothing of the killed saves";
}

TEST_F(DocumentLifeCycleTest, OpeningAndSavingRemoveOnlyWhatKilledSavesLeft)
{
    const QString file = savedDocument("Anim");
    const QString name = QFileInfo(file).fileName();
    const QString folder = QFileInfo(file).path();
    // What a killed save leaves has a fixed form: a dot, the file's name, ".orvanti-save-" and six
    // letters or digits. The second entry shows that leftovers of other files in the folder are
    // removed too.
    const QStringList stale{"." + name + ".orvanti-save-Ab3dE9", ".a.png.orvanti-save-zzzzzz"};
    // Each of these misses the form: no leading dot, another ending, five characters in place of
    // six, or an ordinary file.
    const QStringList kept{name + ".Ab3dE9", name + ".backup", "." + name + ".orvanti-save-Ab3dE", "a.png"};
    for (const QString& entry : stale + kept)
        TestFiles::write(folder + "/" + entry, "partial");
    // "Folder" and "Linked" both have six letters, so these two names fit the form exactly. They
    // stay because one is a folder and the other a link, and only plain files are removed.
    QDir().mkpath(folder + "/." + name + ".orvanti-save-Folder");
    ASSERT_TRUE(QFile::link(folder + "/a.png", folder + "/." + name + ".orvanti-save-Linked"));

    ASSERT_TRUE(documents.FileClose());
    ASSERT_TRUE(documents.ApplicationOpenFile(file));
    for (const QString& entry : stale)
        EXPECT_FALSE(QFileInfo::exists(folder + "/" + entry)) << entry.toStdString();
    for (const QString& entry : kept + QStringList{"." + name + ".orvanti-save-Folder"})
        EXPECT_TRUE(QFileInfo::exists(folder + "/" + entry)) << entry.toStdString();
    EXPECT_TRUE(QFileInfo(folder + "/." + name + ".orvanti-save-Linked").isSymLink());

    // One leftover is written again, as the open has already removed the first, to check that a
    // save cleans up by itself.
    TestFiles::write(folder + "/" + stale[0], "partial");
    ASSERT_TRUE(documents.SaveTheFile());
    EXPECT_FALSE(QFileInfo::exists(folder + "/" + stale[0])) << "a save removes them too";
}

TEST_F(DocumentLifeCycleTest, ADocumentWhoseNamesXmlCannotHoldOpensAndSaves)
{
    const QString file = world.path("Odd/Odd.ovx");
    // The name is a single vertical tab, a character that XML does not allow. It gets into the
    // file inside the archived tree, which is stored as data and not as text.
    TestFiles::write(file, PropertyListCodec::toXml(Dict{
                         {"fileVersion", 160000},
                         {"spritesDict", Archive::archive(treeOfOneSpriteNamed(QStringLiteral("\x0b")))}}));
    ASSERT_TRUE(documents.ApplicationOpenFile(file));
    EXPECT_TRUE(documents.SaveTheFile());
    EXPECT_TRUE(alerts.alerts().empty());
    const std::optional<Value> saved = PropertyListCodec::readFile(file, nullptr);
    ASSERT_TRUE(saved);
    // The list of names in the metadata is plain XML text, so the character appears there as
    // U+FFFD, the replacement character.
    EXPECT_EQ(saved->dict().getDict("metadata").value("spritenames"),
              Value(ValueArray{QStringLiteral("\uFFFD")}));
}

// Save As over an existing name replaces an animation folder only, and only once the new one is written: a
// folder of the user's other files, a file or a link of that name stays, and so does the old animation when
// the new one cannot be saved.
TEST_F(DocumentLifeCycleTest, SaveAsReplacesOnlyAnAnimationFolderOnceTheNewOneIsWritten)
{
    savedDocument("First", {"sky.png"});
    world.held.LoadSpritesDict(spriteTreeNaming("sky.png"));
    TestFiles::write(world.path("Photos/holiday.jpg"), "holiday");
    TestFiles::write(world.path("notes"), "notes");
    ASSERT_TRUE(QFile::link(world.path("Photos"), world.path("PhotosLink")));
    const struct
    {
        const char* name;
        const char* reason;
    } kept[] = {{"Photos", "It is a folder that holds no document named Photos.ovx."},
                {"notes", "It is a file, not an animation folder."},
                {"PhotosLink", "It is a link, not an animation folder."}};
    // Each refusal gives the same first line and then the reason that fits: a folder without its
    // own document, a file, or a link. The contents are compared afterwards to show that nothing
    // was deleted.
    for (const auto& c : kept) {
        alerts.answerAlert(0);
        EXPECT_FALSE(documents.SaveTheFileAsFolder(world.path(c.name))) << c.name;
        ASSERT_FALSE(alerts.alerts().empty()) << c.name;
        EXPECT_EQ(alerts.alerts().back().text, "Cannot delete the existing folder " + world.path(c.name) +
                                                   " therefore cannot save the new file therein.\n" +
                                                   c.reason);
    }
    EXPECT_EQ(TestFiles::contents(world.path("Photos/holiday.jpg")), "holiday");
    EXPECT_EQ(TestFiles::contents(world.path("notes")), "notes");
    EXPECT_TRUE(QFileInfo(world.path("PhotosLink")).isSymLink());

    const QString old = world.path("Old");
    TestFiles::write(old + "/Old.ovx", "old document");
    TestFiles::write(old + "/old.png", "old");
    // The folder around the target is listed with its hidden entries, so that a half-written or
    // set-aside folder left behind would be noticed.
    const QStringList beside =
        QDir(world.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Old is a real animation folder and may be replaced, but this tree cannot be written. The
    // failure therefore comes after the target has been accepted, which is the moment when the old
    // files could be lost.
    world.held.LoadSpritesDict(treeOfOneSpriteNamed(QStringLiteral("\x0b")));
    alerts.answerAlert(0);
    EXPECT_FALSE(documents.SaveTheFileAsFolder(old)) << "a name the document cannot be written with";
    EXPECT_EQ(TestFiles::contents(old + "/Old.ovx"), "old document");
    EXPECT_EQ(TestFiles::contents(old + "/old.png"), "old");
    EXPECT_EQ(QDir(world.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              beside);

    world.held.LoadSpritesDict(spriteTreeNaming("sky.png"));
    ASSERT_TRUE(documents.SaveTheFileAsFolder(old));
    EXPECT_EQ(documents.DocumentFile(), old + "/Old.ovx");
    EXPECT_TRUE(DocumentReader::ReadDocumentFile(old + "/Old.ovx").has_value());
    // old.png is missing from the list: the folder is replaced as a whole and not merged with the
    // new files.
    EXPECT_EQ(QDir(old).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"Old.ovx", "sky.png"}));
    EXPECT_EQ(QDir(world.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              beside);
}

// The panel asks before it names an existing file; a typed name whose animation folder exists names none, so
// the replacement of that folder is asked for here.
TEST_F(DocumentLifeCycleTest, SaveAsAsksBeforeItReplacesAnAnimationFolderTheTypedNameStandsFor)
{
    savedDocument("First");
    const QString old = world.path("Old");
    TestFiles::write(old + "/Old.ovx", "old document");
    // The typed Old.ovx does not exist as a file, but the document would go to Old/Old.ovx, and
    // the folder Old is there.
    alerts.answerPanel(ScriptedAlertService::PanelKind::Save, world.path("Old.ovx"));
    alerts.answerAlert("Cancel");
    EXPECT_FALSE(documents.SaveTheFileAs());
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].title, "“Old” already exists. Do you want to replace it?");
    EXPECT_EQ(alerts.alerts()[0].text, "Replacing it deletes the folder " + old + " and everything in it.");
    EXPECT_EQ(TestFiles::contents(old + "/Old.ovx"), "old document");

    alerts.answerPanel(ScriptedAlertService::PanelKind::Save, world.path("Old.ovx"));
    alerts.answerAlert("Replace");
    ASSERT_TRUE(documents.SaveTheFileAs());
    EXPECT_EQ(documents.DocumentFile(), old + "/Old.ovx");

    // Chosen in the panel, the document file was asked about there.
    alerts.answerPanel(ScriptedAlertService::PanelKind::Save, world.path("Old/Old.ovx"));
    // The untitled document is saved over Old by way of its document file. The count stays at the
    // two alerts from before, so no further question is asked.
    documents.FileNew();
    ASSERT_TRUE(documents.SaveTheFileAs());
    EXPECT_EQ(alerts.alerts().size(), 2u);
}

// Every Save As failure names the file and the system's reason: the copy of a saved document's folder, the
// folder move of the untitled document, and a name the file system refuses.
TEST_F(DocumentLifeCycleTest, EverySaveAsFailureNamesTheFileAndTheReason)
{
    savedDocument("First", {"sky.png"});
    world.held.LoadSpritesDict(spriteTreeNaming("sky.png"));
    // 300 characters are more than the 255 bytes that common Linux file systems allow for one
    // name, so creating the folder fails.
    const QString tooLong = world.path(QString(300, 'n'));
    alerts.answerAlert(0);
    EXPECT_FALSE(documents.SaveTheFileAsFolder(tooLong));
    EXPECT_EQ(alerts.alerts().back().text,
              "Cannot save the file within the folder: " + tooLong + "\nFile name too long");
    TestFiles::write(world.path("Taken/notes"), "notes");
    alerts.answerAlert(0);
    EXPECT_FALSE(documents.SaveTheFileAsFolder(world.path("Taken")));
    EXPECT_EQ(alerts.alerts().back().text, "Cannot delete the existing folder " + world.path("Taken") +
                                               " therefore cannot save the new file therein.\n"
                                               "It is a folder that holds no document named Taken.ovx.");

    // The document has a changed tree, so File New asks about it first, and that answer has to be
    // queued before the one for the failing save.
    alerts.answerAlert("Don't Save");
    documents.FileNew();
    alerts.answerAlert(0);
    EXPECT_FALSE(documents.SaveTheFileAsFolder(tooLong));
    EXPECT_EQ(alerts.alerts().back().text,
              "Cannot save the file within the folder: " + tooLong + "\nFile name too long");
    EXPECT_TRUE(documents.isTempFile());
    EXPECT_TRUE(QFileInfo::exists(world.temporaryFolders.docFile()));

    // A folder name the file system takes, whose document file name (four letters longer) it refuses.
    const QString nearlyTooLong = world.path(QString(253, 'n'));
    // 253 characters still fit as a folder name, but with ".ovx" the document's file name has 257.
    // The folder is therefore moved first and the rename inside it fails, which is the step that
    // the alert describes.
    alerts.answerAlert(0);
    EXPECT_FALSE(documents.SaveTheFileAsFolder(nearlyTooLong));
    EXPECT_EQ(alerts.alerts().back().text.toStdString(),
              ("Cannot rename the file: " + nearlyTooLong + "/OrvantiTempFile.ovx\rto: " +
               DocumentFormat::documentFileOfFolder(nearlyTooLong) + "\nFile name too long")
                  .toStdString());

    // The move has to be taken back after the failed rename, or the untitled document would be
    // left in a folder that the program does not know about.
    EXPECT_TRUE(QFileInfo::exists(world.temporaryFolders.docFile())) << "the untitled document went back";
    EXPECT_FALSE(QFileInfo::exists(nearlyTooLong));
}

// The folder of an open document deleted or renamed behind the program's back: a save says why it fails,
// and a Save As still keeps the document (without the media that went with the folder) rather than none.
TEST_F(DocumentLifeCycleTest, ADocumentWhoseFolderWentBehindTheProgramsBackIsStillSavedAs)
{
    for (const bool renamed : {false, true}) {
        const QString file = savedDocument(renamed ? "Renamed" : "Deleted", {"sky.png"});
        world.held.LoadSpritesDict(spriteTreeNaming("sky.png"));
        const QString folder = QFileInfo(file).path();
        // One pass deletes the folder and the other renames it. In both, the path that the program
        // remembers leads nowhere.
        ASSERT_TRUE(renamed ? QDir().rename(folder, folder + " moved") : QDir(folder).removeRecursively());
        alerts.answerAlert(0);
        EXPECT_FALSE(documents.SaveTheFile());
        EXPECT_EQ(alerts.alerts().back().text, "Cannot save the file to " + file + "\nCannot write \"" +
                                                   file + "\": No such file or directory");
        // A failed save must not create the folder again, since that would leave an empty one in
        // its place.
        EXPECT_FALSE(QFileInfo::exists(folder));

        const QString second = world.path(renamed ? "SecondOfRenamed" : "SecondOfDeleted");
        ASSERT_TRUE(documents.SaveTheFileAsFolder(second)) << alerts.alerts().back().text.toStdString();
        EXPECT_EQ(documents.DocumentFile(), second + "/" + QFileInfo(second).fileName() + ".ovx");
        // Closing and reading the new file back proves that the tree reached the disk and is not
        // just still in memory.
        ASSERT_TRUE(documents.FileClose());
        ASSERT_TRUE(documents.ApplicationOpenFile(second + "/" + QFileInfo(second).fileName() + ".ovx"));
        EXPECT_EQ(world.held.GetSpritesDict(), spriteTreeNaming("sky.png"));
    }
}

// A Save As writes the new folder, and only once the folder that holds it is flushed with the new name
// does the replaced folder go: a power loss leaves the old animation or the new one, never neither.
TEST_F(DocumentLifeCycleTest, SaveAsFlushesTheNewNamesBeforeTheOldFolderGoes)
{
    // The recorder's paths are compared as text, so the base is resolved first, in case the
    // temporary folder is reached through a link.
    const QString base = QFileInfo(world.dir.path()).canonicalFilePath();
    TestFiles::write(base + "/Old/Old.ovx", "old document");
    // Tells by content and not by time which document has the name Old: the old one, the new one,
    // or none at that moment.
    const auto oldDocument = [&] {
        const QString path = base + "/Old/Old.ovx";
        return TestFiles::contents(path) == "old document" ? "old" : QFileInfo::exists(path) ? "new" : "none";
    };
    QStringList flushes;
    // The recorder is called when a folder is flushed and notes what the disk looks like then. The
    // order of the steps can be read from these notes after the save is over.
    const FolderSyncRecorder recorder([&](const QString& folder) {
        if (folder == base)
            flushes.append(QStringLiteral("parent: Anim %1, Old %2, set aside %3")
                               .arg(QFileInfo(base + "/Anim").isDir())
                               .arg(oldDocument())
                               .arg(QFileInfo::exists(base + "/.Old.orvanti-replaced")));
        if (folder == base + "/Anim")
            flushes.append(QStringLiteral("Anim: named %1").arg(QFileInfo::exists(base + "/Anim/Anim.ovx")));
    });
    documents.FileNew();
    ASSERT_TRUE(documents.SaveTheFileAsFolder(base + "/Anim"));
    // While Anim is saved, Old is not involved: it still holds the old document and nothing is set
    // aside.
    EXPECT_TRUE(flushes.contains("parent: Anim 1, Old old, set aside 0")) << flushes.join("; ").toStdString();
    EXPECT_TRUE(flushes.contains("Anim: named 1")) << flushes.join("; ").toStdString();
    flushes.clear();
    ASSERT_TRUE(documents.SaveTheFileAsFolder(base + "/Old"));
    // When the parent folder is flushed, the new document already has the name Old and the
    // replaced folder still exists beside it. Only after that may the replaced folder go, as the
    // next check shows.
    EXPECT_TRUE(flushes.contains("parent: Anim 1, Old new, set aside 1")) << flushes.join("; ").toStdString();
    EXPECT_FALSE(QFileInfo::exists(base + "/.Old.orvanti-replaced"));
}

// A program killed between setting a replaced folder aside and deleting it leaves the folder hidden beside
// the new one. The next Save As into that name, or the next open or save of the document there, settles
// it: gone when the new animation is whole, given back when nothing took its name, kept when what has the
// name is not a whole animation. Nothing that only looks like one is touched.
TEST_F(DocumentLifeCycleTest, AFolderSetAsideByAKilledSaveAsIsSettledNextTime)
{
    const QString file = savedDocument("Anim", {"sky.png"});
    const QString aside = world.path(".Anim.orvanti-replaced");
    // A set-aside folder can carry a number after the name. It still belongs to Anim, because the
    // document inside it is called Anim.ovx.
    const QString cutShort = world.path(".Anim_1.orvanti-replaced");
    TestFiles::write(aside + "/Anim.ovx", "old document");
    TestFiles::write(aside + "/old.png", "old");
    TestFiles::write(cutShort + "/Anim.ovx", "older document");
    // Each entry misses one mark of a set-aside folder: the document inside has another name,
    // there is no document, the name goes on after the ending, or the leading dot is missing.
    const QStringList lookalikes{".Anim_2.orvanti-replaced/Anim_2.ovx", ".Anim_3.orvanti-replaced/notes",
                                 ".Anim.orvanti-replaced-copy/Anim.ovx", "Anim.orvanti-replaced/Anim.ovx"};
    for (const QString& entry : lookalikes)
        TestFiles::write(world.path(entry), "the user's");
    ASSERT_TRUE(QFile::link(aside, world.path(".Anim_4.orvanti-replaced")));
    ASSERT_TRUE(documents.FileClose());
    ASSERT_TRUE(documents.ApplicationOpenFile(file));
    // Anim was opened as a whole document, so both older copies are no longer needed and go.
    EXPECT_FALSE(QFileInfo::exists(aside));
    EXPECT_FALSE(QFileInfo::exists(cutShort));
    for (const QString& entry : lookalikes)
        EXPECT_EQ(TestFiles::contents(world.path(entry)), "the user's") << entry.toStdString();
    EXPECT_TRUE(QFileInfo(world.path(".Anim_4.orvanti-replaced")).isSymLink());
    EXPECT_EQ(TestFiles::contents(world.path("Anim/sky.png")), "sky.png");

    // Killed before the new folder took the name: the old one comes back, and the user is asked about it.
    const QString old = world.path("Old");
    // Nothing is called Old here, so the hidden folder is the only copy. It gets its name back
    // before the panel's answer is looked at, and for that reason the question about replacing it
    // comes up.
    TestFiles::write(world.path(".Old.orvanti-replaced/Old.ovx"), "old document");
    alerts.answerPanel(ScriptedAlertService::PanelKind::Save, world.path("Old.ovx"));
    alerts.answerAlert("Cancel");
    EXPECT_FALSE(documents.SaveTheFileAs());
    ASSERT_FALSE(alerts.alerts().empty());
    EXPECT_EQ(alerts.alerts().back().title, "“Old” already exists. Do you want to replace it?");
    EXPECT_EQ(TestFiles::contents(old + "/Old.ovx"), "old document");
    EXPECT_FALSE(QFileInfo::exists(world.path(".Old.orvanti-replaced")));

    // Killed while the untitled folder was moving in: its work is in the new folder, not yet named after
    // it, and the old animation is the only copy of itself. Both stay.
    const QString moving = world.path("Moving");
    // The new folder holds a document only under its temporary name and not as Moving.ovx, so it
    // does not count as a whole animation, and the folder set aside must not be dropped for it.
    TestFiles::write(moving + "/OrvantiTempFile.ovx", "untitled work");
    TestFiles::write(world.path(".Moving.orvanti-replaced/Moving.ovx"), "old document");
    alerts.answerPanel(ScriptedAlertService::PanelKind::Save, world.path("Moving.ovx"));
    alerts.answerAlert(0);
    EXPECT_FALSE(documents.SaveTheFileAs());
    EXPECT_EQ(TestFiles::contents(moving + "/OrvantiTempFile.ovx"), "untitled work");
    EXPECT_EQ(TestFiles::contents(world.path(".Moving.orvanti-replaced/Moving.ovx")), "old document");
}

// An export stretches the sprite tree to its frame rate and draws its frames on the stage: a save then would
// write the stretched timings, and a close would take the tree from under the export. The stage window's
// close box bypasses the menus, so the document itself refuses both.
TEST_F(DocumentLifeCycleTest, NothingIsSavedOrClosedWhileAnExportRuns)
{
    const QString file = savedDocument("Anim");
    const QByteArray before = TestFiles::contents(file);
    // The changed end time makes the document differ from its file, so a save that went through
    // would show in the bytes compared below.
    world.held.SetEndTime(1234);
    gIsExporting = true;
    alerts.answerAlert(0);
    EXPECT_FALSE(documents.SaveTheFile());
    alerts.answerAlert(0);
    EXPECT_FALSE(documents.SaveTheFileAsFolder(world.path("Second")));
    EXPECT_FALSE(documents.FileClose());
    // The global flag is reset before the first ASSERT, which could leave the test early and make
    // the tests after it refuse to save.
    gIsExporting = false;
    // Two alerts for three calls: both saves explain themselves, while the close just returns
    // false.
    ASSERT_EQ(alerts.alerts().size(), 2u) << "the close asks nothing";
    EXPECT_EQ(alerts.alerts()[0].text,
              "Cannot save the file to " + file + "\nThe animation is being exported.");
    EXPECT_EQ(alerts.alerts()[1].text, "Cannot save the file to " + world.path("Second/Second.ovx") +
                                           "\nThe animation is being exported.");
    EXPECT_TRUE(documents.isDocumentOpen());
    EXPECT_EQ(TestFiles::contents(file), before);
    EXPECT_FALSE(QFileInfo::exists(world.path("Second")));
}

TEST_F(DocumentLifeCycleTest, ARefusedSaveSaysWhy)
{
    const QString file = savedDocument("Anim");
    // A control character as the sprite's name makes this save fail in the writing, so the second
    // line of the alert has to say so.
    world.held.LoadSpritesDict(treeOfOneSpriteNamed(QStringLiteral("\x0b")));
    alerts.answerAlert(0);
    EXPECT_FALSE(documents.SaveTheFile());
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].title, "Cannot save the file:");
    EXPECT_TRUE(alerts.alerts()[0].text.startsWith("Cannot save the file to " + file + "\n"));
    EXPECT_TRUE(alerts.alerts()[0].text.contains("control character"))
        << alerts.alerts()[0].text.toStdString();
}

// The preview's thread waits for the stage's frame: a drawing that throws reaches the caller, leaves no thread
// waiting and the file as it was.
TEST_F(DocumentLifeCycleTest, AStageThatCannotBeDrawnFailsTheSaveAndLeavesTheFile)
{
    const QString file = savedDocument("Anim");
    const QByteArray before = TestFiles::contents(file);
    // The preview is made only when this preference is set, so it has to be on for the save to
    // draw the stage at all.
    world.preferences.gPrefDict().set("expSaveQuickLookPreview", true);
    world.held.SetEndTime(1234);
    world.stage.drawingFails = true;
    // The scene is called directly, since the point is that the exception leaves SaveFileTo and is
    // not lost in the thread that makes the preview.
    EXPECT_THROW(scene.SaveFileTo(file), std::runtime_error);
    EXPECT_EQ(TestFiles::contents(file), before);

    // The same scene saves normally afterwards, which shows that the failure left nothing behind
    // that blocks the next preview.
    world.stage.drawingFails = false;
    world.stage.image = QImage(64, 32, QImage::Format_ARGB32_Premultiplied);
    world.stage.image.fill(Qt::red);
    ASSERT_TRUE(scene.SaveFileTo(file));
    const std::optional<Value> saved = PropertyListCodec::readFile(file, nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->dict().getInt("gEndTime"), 1234);
    QImage preview;
    ASSERT_TRUE(preview.loadFromData(saved->dict().getDict("quickLookDict").value("quickLookPreview").toData()));
    // The decoded picture may come back in another pixel format, so it is converted before the two
    // are compared.
    EXPECT_EQ(preview.convertToFormat(QImage::Format_ARGB32_Premultiplied), world.stage.image);
}

TEST_F(DocumentLifeCycleTest, OpeningAFolderOpensItsDocumentAndRequestsBeforeLaunchAreRemembered)
{
    const QString file = savedDocument("Anim");
    ASSERT_TRUE(documents.FileClose());
    gLaunchFinished = false;
    // Before launch a request is only noted and answered with true, even for "Other", which does
    // not exist. The later request replaces the earlier one, so Anim is the one returned.
    EXPECT_TRUE(documents.ApplicationOpenFile(world.path("Other")));
    EXPECT_TRUE(documents.ApplicationOpenFile(world.path("Anim")));
    EXPECT_FALSE(documents.isDocumentOpen());
    gLaunchFinished = true;
    const QString pending = documents.takeFileToOpenAfterLaunch();
    EXPECT_EQ(pending, world.path("Anim"));
    ASSERT_TRUE(documents.ApplicationOpenFile(pending));
    EXPECT_EQ(documents.DocumentFile(), file);
}

} // namespace

// ---- Metadata dialog, Save Sprite, pasteboard rescue, documents opened by scripts ----

namespace {

// A dialog that shows what it is given and answers a scripted edit (none: cancelled).
struct MetadataDialogDouble
{
    std::optional<Dict> operator()(const Dict& shown)
    {
        // The dictionaries shown are kept in order, so a test can look at each opening of the
        // dialog.
        this->shown.push_back(shown);
        return answer;
    }
    std::vector<Dict> shown;
    std::optional<Dict> answer;
};

} // namespace

TEST_F(DocumentLifeCycleTest, MetadataDialogEditsTheDocumentAndTheEditIsSaved)
{
    auto dialog = std::make_shared<MetadataDialogDouble>();
    // The callback holds the shared pointer and calls the double through it. A copy of the double
    // would record its calls out of the test's sight.
    documents.setMetadataDialog([dialog](const Dict& shown) { return (*dialog)(shown); });
    const QString file = savedDocument("Anim");
    EXPECT_EQ(dialog->shown.size(), 0u);

    // The answer replaces the metadata of the open document, while the preference is left alone,
    // as the last check confirms.
    dialog->answer = Dict{{"title", "Film"}, {"authors", "Bea"}};
    documents.OpenMetadataWindow();
    ASSERT_EQ(dialog->shown.size(), 1u);
    EXPECT_EQ(dialog->shown[0].getString("authors"), "Ada") << "a new document starts from the preference";
    EXPECT_TRUE(documents.IsDocumentChanged()) << "the metadata is part of the document";

    ASSERT_TRUE(documents.SaveTheFile());
    ASSERT_TRUE(documents.FileClose());
    ASSERT_TRUE(documents.ApplicationOpenFile(file));
    // Without an answer the dialog counts as cancelled, but it still records what it was shown,
    // which is what was read back from the file.
    dialog->answer.reset();
    documents.OpenMetadataWindow();
    EXPECT_EQ(dialog->shown[1].getString("title"), "Film");
    EXPECT_EQ(dialog->shown[1].getString("authors"), "Bea");
    EXPECT_EQ(dialog->shown[1].getInt("fileVersion"), 160000) << "the saved document adds its own keys";
    EXPECT_FALSE(documents.IsDocumentChanged()) << "a cancelled dialog changes nothing";
    EXPECT_EQ(world.preferences.gPrefDict().getDict("metadata").getString("authors"), "Ada");
}

TEST_F(DocumentLifeCycleTest, MetadataDialogWithoutADocumentEditsThePreference)
{
    auto dialog = std::make_shared<MetadataDialogDouble>();
    documents.setMetadataDialog([dialog](const Dict& shown) { return (*dialog)(shown); });
    dialog->answer = Dict{{"authors", "Cy"}};
    documents.OpenMetadataWindow();
    ASSERT_EQ(dialog->shown.size(), 1u);
    EXPECT_EQ(dialog->shown[0].getString("authors"), "Ada");
    // With no document open the answer becomes the preference itself, compared here as a whole
    // dictionary and not key by key.
    EXPECT_EQ(world.preferences.gPrefDict().getDict("metadata"), (Dict{{"authors", "Cy"}}));
}

class SaveSpriteTest : public DocumentLifeCycleTest
{
protected:
    SaveSpriteTest()
    {
        // The table of animatable parameters is filled before the first sprite is created from a
        // dictionary.
        AnimatableParameterTable::MakeDefaulParameterList();
        Dict item = NewObjectDefaults::ItemDictOfKind(kCastKindRectangle, 0, 100);
        item.set("name", "");
        tree = ZTTreeNode::TreeFromDictionary(Dict{{"kind", -2}, {"subItems", ValueArray{item}}});
        sprite = tree->childAtIndex(0)->sprite();
        media = world.path("sky.png");
        TestFiles::write(media, "sky");
        // Giving the sprite a texture by its full path is what makes sky.png one of the media that
        // its archive has to list.
        sprite->gCastOfSprite()->SetTexDictFaceIndexTexIndex(Dict{{"mapPath", media}}, 0,
                                                             TextureSlot::kImageUnit);
        gSpritesSelectedSprite = sprite;
        // The scripted panel notes the suggested name and returns the current choice. As long as
        // no choice is set, that means the user cancelled.
        documents.setSpriteSavePanel([this](const QString& suggested) {
            suggestedNames << suggested;
            return choice;
        });
    }
    ~SaveSpriteTest() override
    {
        // The selected sprite belongs to the tree, which is destroyed after this body has run, so
        // the global pointer is cleared first.
        gSpritesSelectedSprite = nullptr;
        gIsExporting = false;
    }

    MediaKindServices services;
    std::unique_ptr<ZTTreeNode> tree;
    ZTSprite* sprite = nullptr;
    QString media;
    QStringList suggestedNames;
    std::optional<SpriteSaveChoice> choice;
};

TEST_F(SaveSpriteTest, SavesTheSelectedSpriteWithOrWithoutItsMedia)
{
    struct Case
    {
        bool pathReferences;
        bool contentsExpected;
    };
    // With path references off, the archive carries the contents of the media as well as their
    // paths. With them on, it carries the paths alone.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        const QString file = world.path(QString("sprite-%1.ovxobj").arg(c.pathReferences));
        choice = SpriteSaveChoice{file, c.pathReferences};
        documents.SaveSprite();
        const std::optional<Dict> archive = SpriteArchive::unarchive(TestFiles::contents(file));
        ASSERT_TRUE(archive) << file.toStdString();
        EXPECT_EQ(archive->value("usedCastFiles"), Value(QStringList{media}));
        EXPECT_EQ(archive->contains("usedCastFileContents"), c.contentsExpected);
        EXPECT_EQ(archive->getDict("itemDict").getDict("spriteDict").getDict("castDict"),
                  sprite->gCastOfSprite()->GetCastDict());
    }
    EXPECT_EQ(suggestedNames, (QStringList{"SpriteObject", "SpriteObject"}));
}

TEST_F(SaveSpriteTest, NothingHappensWithoutASelectionDuringAnExportOrWhenCancelled)
{
    // No choice is set, so the first call shows the panel and is cancelled. The next two return
    // before the panel is shown, and the count stays at 1.
    documents.SaveSprite();
    EXPECT_EQ(suggestedNames.size(), 1) << "cancelled";
    gIsExporting = true;
    documents.SaveSprite();
    gIsExporting = false;
    gSpritesSelectedSprite = nullptr;
    documents.SaveSprite();
    EXPECT_EQ(suggestedNames.size(), 1);
}

TEST_F(SaveSpriteTest, AFileThatCannotBeWrittenIsReported)
{
    // The folder of the path does not exist, so the file cannot be created.
    const QString file = world.path("missing folder/s.ovxobj");
    choice = SpriteSaveChoice{file, false};
    alerts.answerAlert(0);
    documents.SaveSprite();
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].title, "Cannot save the sprite:");
    const QStringList lines = alerts.alerts()[0].text.split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "Cannot save the sprite to " + file);
    EXPECT_FALSE(lines[1].isEmpty()) << "the reason";
}

class CheckPasterboardTest : public DocumentLifeCycleTest
{
protected:
    MediaKindServices services;

    static void putOnPasteboard(const QByteArray& data)
    {
        auto* mime = new QMimeData;
        mime->setData(SpriteArchive::kPasteboardType, data);
        // The clipboard takes ownership of the data object, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(mime);
    }
    static QByteArray pasteboardData()
    {
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        return mime ? mime->data(SpriteArchive::kPasteboardType) : QByteArray();
    }
    // The list of files is passed as a plain Value, so that a test can also build an archive whose
    // list has an entry of the wrong kind.
    static Dict archiveNaming(const Value& usedCastFiles)
    {
        return Dict{{"itemDictArray", ValueArray{Dict{{"name", "Sky"}}}},
                    {"usedCastFiles", usedCastFiles},
                    {"spriteVersion", 160000}};
    }
};

TEST_F(CheckPasterboardTest, MediaOfTheUntitledDocumentAreParkedBeforeItsFolderGoes)
{
    documents.FileNew();
    const QString media = world.temporaryFolders.docFolder() + "/sky.png";
    TestFiles::write(media, "sky");
    const QString outside = world.path("elsewhere.png");
    TestFiles::write(outside, "elsewhere");
    // The pasteboard names one file in the untitled document's folder and one elsewhere.
    putOnPasteboard(SpriteArchive::archive(archiveNaming(QStringList{media, outside})));

    // A second File New makes the untitled folder afresh. Before that, both named files are copied
    // to the copy folder and the pasteboard is rewritten with the new paths, so a later paste
    // still finds them.
    documents.FileNew();
    const QString parked = world.temporaryFolders.copyFolder() + "/sky.png";
    const QString parkedOutside = world.temporaryFolders.copyFolder() + "/elsewhere.png";
    EXPECT_FALSE(QFile::exists(media)) << "the untitled folder was made afresh";
    EXPECT_EQ(TestFiles::contents(parked), "sky");
    const std::optional<Dict> archive = SpriteArchive::unarchive(pasteboardData());
    ASSERT_TRUE(archive);
    // The whole archive is compared, so apart from the paths it has to stay exactly as it was.
    EXPECT_EQ(*archive, archiveNaming(QStringList{parked, parkedOutside}));
}

// Copied from the untitled document, then another document opened: the untitled folder goes at the next
// File New all the same, and the media the pasteboard names in it are parked first.
TEST_F(CheckPasterboardTest, MediaOfTheUntitledDocumentAreParkedAfterAnotherWasOpened)
{
    const QString file = savedDocument("Anim");
    documents.FileNew();
    const QString media = world.temporaryFolders.docFolder() + "/sky.png";
    TestFiles::write(media, "sky");
    putOnPasteboard(SpriteArchive::archive(archiveNaming(QStringList{media})));
    // The untitled document is no longer the open one from here on, so the check before the next
    // File New cannot depend on which document is open.
    ASSERT_TRUE(documents.ApplicationOpenFile(file));

    documents.FileNew();
    const QString parked = world.temporaryFolders.copyFolder() + "/sky.png";
    EXPECT_FALSE(QFile::exists(media));
    EXPECT_EQ(TestFiles::contents(parked), "sky");
    const std::optional<Dict> archive = SpriteArchive::unarchive(pasteboardData());
    ASSERT_TRUE(archive);
    EXPECT_EQ(*archive, archiveNaming(QStringList{parked}));
}

TEST_F(CheckPasterboardTest, DamagedOrForeignDataAndSavedDocumentsAreLeftAlone)
{
    documents.FileNew();
    const QString media = world.temporaryFolders.docFolder() + "/sky.png";
    TestFiles::write(media, "sky");
    // The three cases are bytes that cannot be read, a list with a number among the paths, and an
    // archive without a list. Each one has to come back byte for byte.
    const QByteArray cases[] = {
        QByteArray("bplist00 damaged"),
        SpriteArchive::archive(archiveNaming(ValueArray{Value(media), Value(7)})),
        SpriteArchive::archive(Dict{{"spriteVersion", 160000}}),
    };
    for (const QByteArray& data : cases) {
        putOnPasteboard(data);
        documents.CheckPasterboard();
        EXPECT_EQ(pasteboardData(), data);
    }
    EXPECT_FALSE(QFileInfo::exists(world.temporaryFolders.copyFolder() + "/sky.png"));

    // A saved document's folder is not removed by File New, so paths into it stay valid and the
    // pasteboard needs no change.
    savedDocument("Anim", {"sky.png"});
    const QByteArray naming = SpriteArchive::archive(archiveNaming(QStringList{world.path("Anim/sky.png")}));
    putOnPasteboard(naming);
    documents.CheckPasterboard();
    EXPECT_EQ(pasteboardData(), naming) << "only the untitled document's folder goes away";
}

// A cut, then a save or a close without saving, then a paste: what the pasteboard names must still be there
// for the paste, and the purge does not offer it.
TEST_F(CheckPasterboardTest, MediaThePasteboardNamesOutliveSavesClosesAndThePurge)
{
    const QString file = savedDocument("Anim");
    const QString folder = QFileInfo(file).path();
    for (const char* name : {"cut.png", "texture.png", "copied.png", "gone.png", "unsaved.png"})
        TestFiles::write(world.path(QString("outside/") + name), name);
    // Four of the five files are imported now. unsaved.png has to wait until after the save, so
    // that it counts as imported since then.
    for (const char* name : {"cut.png", "texture.png", "copied.png", "gone.png"})
        ASSERT_EQ(world.preferences.GetFinalPathName(world.path(QString("outside/") + name)), name);
    TestFiles::write(folder + "/loose.png", "loose");

    // One pasteboard holds three kinds of data that can name media: the sprite archive with full
    // paths, a texture with a bare name, and file addresses. "TEXTURE.png" has to protect
    // texture.png, so upper and lower case make no difference.
    auto* mime = new QMimeData;
    mime->setData(
        SpriteArchive::kPasteboardType,
        SpriteArchive::archive(archiveNaming(QStringList{folder + "/cut.png", folder + "/unsaved.png"})));
    mime->setData(
        TexturePasteboard::kType,
        Archive::archive(Value(Dict{{"mapPath", "TEXTURE.png"}, {"mFaceIndex", 0}, {"mTexIndex", 0}})));
    mime->setUrls({QUrl::fromLocalFile(folder + "/copied.png")});
    QGuiApplication::clipboard()->setMimeData(mime);

    ASSERT_TRUE(documents.SaveTheFile());
    for (const char* name : {"cut.png", "texture.png", "copied.png"})
        EXPECT_TRUE(QFileInfo::exists(folder + "/" + name)) << name;
    EXPECT_FALSE(QFileInfo::exists(folder + "/gone.png")) << "imported, unused and on no pasteboard";

    // The purge lists unused files of the folder. No sprite uses any of these, yet only loose.png
    // is offered, because the others left are named by the pasteboard.
    QStringList offered;
    for (const OVPurgeAnimationFolder::PurgeRow& row : OVPurgeAnimationFolder::UnusedFiles(file, world.held))
        offered << QFileInfo(row.filePath).fileName();
    EXPECT_EQ(offered, QStringList{"loose.png"});

    // A close without saving deletes media imported since the last save, and this file would be
    // one of them if the pasteboard did not name it.
    ASSERT_EQ(world.preferences.GetFinalPathName(world.path("outside/unsaved.png")), "unsaved.png");
    world.undo.registerUndo([] {});
    world.undo.closeEventGroup();
    alerts.answerAlert("Don't Save");
    ASSERT_TRUE(documents.FileClose());
    EXPECT_TRUE(QFileInfo::exists(folder + "/unsaved.png"));
    // The clipboard is shared by the whole test program, so it is emptied for the tests that
    // follow.
    QGuiApplication::clipboard()->clear();
}

class OpenFileFromSpriteScriptTest : public DocumentLifeCycleTest
{
protected:
    // Scripts work with global playback state. The end time is remembered and the fixture's own
    // clock installed, and the destructor undoes both, so that the global pointer does not outlive
    // the clock.
    OpenFileFromSpriteScriptTest() : previousEndTime(gEndTime)
    {
        gPlaybackClock = &clock;
        gEndTime = 10000;
    }
    ~OpenFileFromSpriteScriptTest() override
    {
        gPlaybackClock = nullptr;
        gEndTime = previousEndTime;
        gIsPlaying = false;
        gPlayBackTime = 0;
    }

    // A document changed since it was saved, playing at frame 42.
    QString changedDocumentPlaying(const QString& name)
    {
        const QString file = savedDocument(name);
        // Changing the end time without an undo action is enough to make the document count as
        // changed.
        world.held.SetEndTime(5000);
        EXPECT_TRUE(documents.IsDocumentChanged());
        gPlayBackTime = 42;
        clock.PlayStopMovie();
        return file;
    }
    static void waitForPlayback()
    {
        QElapsedTimer waited;
        waited.start();
        // Playback resumes from the event loop and not inside the call, so events are processed
        // until it starts, for two seconds at most.
        while (!gIsPlaying && waited.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    int previousEndTime;
    PlaybackClock clock;
};

TEST_F(OpenFileFromSpriteScriptTest, OpensWithoutThePromptAndPlaysOn)
{
    const QString target = savedDocument("Target");
    changedDocumentPlaying("Current");
    world.stage.calls.clear();

    // The current document has unsaved changes and no answer is queued, since a script's switch of
    // documents does not ask about them.
    EXPECT_TRUE(documents.OpenFileFromSpriteScript(target));
    EXPECT_EQ(documents.DocumentFile(), target);
    EXPECT_TRUE(gUserDocumentSwitch);
    EXPECT_FALSE(gIsPlaying);
    // The stage is frozen before anything else happens and released later, and its windows are not
    // closed in between.
    EXPECT_EQ(world.stage.calls.first(), "Freeze switch 0");
    EXPECT_TRUE(world.stage.calls.contains("Unfreeze"));
    EXPECT_FALSE(world.stage.calls.contains("CloseWindows"));
    waitForPlayback();
    EXPECT_TRUE(gIsPlaying) << "playback resumes shortly after";
}

TEST_F(OpenFileFromSpriteScriptTest, AnUnreadableDocumentLeavesThePreviousOneAtItsFrame)
{
    const QString current = changedDocumentPlaying("Current");
    const QString bad = world.path("Bad/Bad.ovx");
    TestFiles::write(bad, "garbage");
    alerts.answerAlert(0);

    // The result is true although the document cannot be read: the file exists and has the right
    // extension, so the switch was tried. The refusals in the next test return false.
    EXPECT_TRUE(documents.OpenFileFromSpriteScript(bad));
    EXPECT_EQ(alerts.alerts().at(0).title, "\u201cBad.ovx\u201d is not an Orvanti document.");
    EXPECT_EQ(documents.DocumentFile(), current);
    EXPECT_EQ(world.held.endTime(), 5000) << "the previous document is unchanged";
    EXPECT_EQ(gPlayBackTime, 42);
    EXPECT_TRUE(gUserDocumentSwitch);
}

TEST_F(OpenFileFromSpriteScriptTest, OnlyExistingDocumentFilesAreOpened)
{
    const QString current = savedDocument("Current");
    const QString upper = world.path("Upper/Upper.OVX");
    ASSERT_TRUE(QDir().mkpath(world.path("Upper")));
    ASSERT_TRUE(QFile::copy(current, upper));
    QDir().mkpath(world.path("Folder.ovx"));
    TestFiles::write(world.path("notes.txt"), "text");

    // Refused are a folder with the right ending, a file of another type, a path that does not
    // exist, a bare name with no such file beside the program, and no name at all. None of them
    // may disturb the open document.
    for (const QString& refused : {world.path("Folder.ovx"), world.path("notes.txt"), world.path("none.ovx"),
                                   QString("no-such-document-near-the-program.ovx"), QString()}) {
        EXPECT_FALSE(documents.OpenFileFromSpriteScript(refused)) << refused.toStdString();
        EXPECT_EQ(documents.DocumentFile(), current);
    }
    // The extension is accepted in capitals too, and the path is kept as it was given.
    EXPECT_TRUE(documents.OpenFileFromSpriteScript(upper));
    EXPECT_EQ(documents.DocumentFile(), upper);
}

TEST_F(OpenFileFromSpriteScriptTest, ABareNameIsADocumentBesideTheProgram)
{
    // The process number in the name keeps test programs that run at the same time from using the
    // same file.
    const QString name = QString("ScriptTarget-%1.ovx").arg(QCoreApplication::applicationPid());
    const QString besideProgram = QCoreApplication::applicationDirPath() + "/" + name;
    ASSERT_TRUE(QFile::copy(savedDocument("Source"), besideProgram));
    EXPECT_TRUE(documents.OpenFileFromSpriteScript(name));
    EXPECT_EQ(documents.DocumentFile(), besideProgram);
    // This copy lies beside the program and not in the fixture's folder, so the test removes it by
    // itself.
    QFile::remove(besideProgram);
}
