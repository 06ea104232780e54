/*
 * Checks how ZTPreferences builds its dictionary from a property list file and the defaults, how
 * it writes it back, and how it turns media paths into stored names and back. The settings sit
 * under "OrvantiPreferences" in the file, beside keys of other owners. Each test gets its own
 * temporary directory and a fixed environment, so results do not depend on the machine. The import
 * tests add a document folder and a folder outside it: GetFinalPathName brings a file in and notes
 * it in two global lists, and GetAbsolutePathName resolves what was stored.
 */
#include "Application/ZTPreferences.h"

#include "Application/ApplicationGlobals.h"
#include "Objects/DocumentMediaCache.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Platform/PropertyList/PropertyListCodec.h"
#include "ScopedAlertService.h"
#include "ScriptedAlertService.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <limits>

namespace {

// The values are home folder, date, full name and login name. The defaults draw on them: the home
// folder becomes browserScanFolder and the full name becomes the metadata author.
PreferencesDefaults::Environment testEnvironment()
{
    return {"/home/tester", QDateTime(QDate(2020, 5, 17), QTime(8, 0), Qt::UTC), "Ada Tester", "ada"};
}

class ZTPreferencesTest : public ::testing::Test
{
protected:
    QString filePath() const { return mDir.path() + "/org.orvanti.Orvanti.plist"; }

    // Writes a whole file, so the contents must include the outer "OrvantiPreferences" key where a
    // test wants stored settings to be found.
    void writeFile(const Dict& contents) const
    {
        ASSERT_TRUE(
            PropertyListCodec::writeFile(filePath(), contents, PropertyListCodec::Format::Xml, nullptr));
    }

    // A missing or unreadable file gives an empty dictionary, which shows up in the expectations
    // as missing values.
    Dict readFile() const
    {
        const std::optional<Value> value = PropertyListCodec::readFile(filePath(), nullptr);
        return value ? value->dict() : Dict();
    }

    QTemporaryDir mDir;
};

TEST_F(ZTPreferencesTest, AbsentFileGivesEveryDefault)
{
    // No file was written, so each value below comes from the defaults.
    ZTPreferences preferences(filePath(), testEnvironment());
    const Dict& dict = preferences.gPrefDict();

    EXPECT_EQ(dict.getString("genSelectionColorStr"), "{{1, 0.5}, {0, 1}}");
    EXPECT_EQ(dict.getString("gCurrDocStageSize"), "{1024, 640}");
    EXPECT_EQ(dict.getString("beziersBackgroundColor"), "{{0.2, 0.2}, {0.2, 1}}");
    EXPECT_EQ(dict.getInt64("exportMovieCompressionCodec"), 0x53565133);
    EXPECT_EQ(dict.getString("exportFrameFormat"), "JPG");
    EXPECT_EQ(dict.getString("browserScanFolder"), "/home/tester");
    // Some keys are deliberately absent and have no default: a check that has not happened has no
    // date.
    EXPECT_FALSE(dict.contains("updatesLastCheckDate"));
    EXPECT_TRUE(dict.getBool("expSaveQuickLookPreview"));
    EXPECT_TRUE(dict.getBool("m2DTextEditorWindowTransparent"));
    EXPECT_DOUBLE_EQ(dict.getReal("masterVolume"), 255.0);
    EXPECT_EQ(dict.getInt("exportMovieDataRate"), 716800);
    EXPECT_EQ(dict.getDict("metadata").getString("authors"), "Ada Tester");
    EXPECT_FALSE(dict.getDict("metadata").contains("url"));
    EXPECT_EQ(dict.getDict("gridDict").size(), 15u);
    EXPECT_EQ(dict.getDict("gridDict").getInt("gridZSize"), 50);
    // The version is not a default. It turns up in the file when the preferences are saved.
    EXPECT_FALSE(dict.contains("preferencesVersion"));
    // Constructing the object also publishes it through the global pointer.
    EXPECT_EQ(gPreferencesObj, &preferences);
}

TEST_F(ZTPreferencesTest, MetadataAuthorFallsBackToLoginThenEmpty)
{
    PreferencesDefaults::Environment environment = testEnvironment();
    // The names are emptied one after the other: first the login name "ada" steps in, then nothing
    // is left and the author is empty.
    environment.userFullName.clear();
    EXPECT_EQ(PreferencesDefaults::GetDefaultMetadata(environment).getString("authors"), "ada");
    environment.loginName.clear();
    EXPECT_EQ(PreferencesDefaults::GetDefaultMetadata(environment).getString("authors"), "");
}

TEST_F(ZTPreferencesTest, StoredValuesWinAndGridGainsOnlyGridKeys)
{
    // The stored grid has a single key. Merging works inside the nested dictionary too: gridXSteps
    // keeps its 3 and the 14 other grid keys are added, which makes 15 and brings in no key from
    // the outer level.
    writeFile(Dict{{"OrvantiPreferences", Dict{{"masterVolume", 12.0},
                                               {"gridDict", Dict{{"gridXSteps", 3}}},
                                               {"genWireframeLineWidth", 2.5},
                                               {"genSelectionColorStr", "{{0, 1}, {0, 1}}"}}}});
    ZTPreferences preferences(filePath(), testEnvironment());
    const Dict& dict = preferences.gPrefDict();

    EXPECT_DOUBLE_EQ(dict.getReal("masterVolume"), 12.0);
    EXPECT_TRUE(dict.getBool("m2DTextEditorWindowTransparent"));
    EXPECT_EQ(dict.getDict("gridDict").getInt("gridXSteps"), 3);
    EXPECT_EQ(dict.getDict("gridDict").size(), 15u);
    // Loading also copies the width into the global used for drawing, so the dictionary and the
    // global start out equal.
    EXPECT_FLOAT_EQ(gWireframeLineWidth, 2.5f);
}

// A value of the wrong kind, or a number that is not finite, is not read as whatever it converts to (a word
// as a zero line width, a number as a transparent selection colour): its key takes the default.
TEST_F(ZTPreferencesTest, ValuesOfTheWrongKindOrNotFiniteTakeTheirDefaults)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // Each entry but the last two breaks the rule in its own way: text, not-a-number or infinity
    // for a number, a number or an array for text, a dictionary for a flag, text for a dictionary.
    // The grid repeats it one level down.
    writeFile(
        Dict{{"OrvantiPreferences", Dict{{"genWireframeLineWidth", "wide"},
                                         {"masterVolume", std::numeric_limits<double>::quiet_NaN()},
                                         {"spritesSplitViewHeight", -infinity},
                                         {"genSelectionColorStr", 5},
                                         {"LockSizeX", Dict()},
                                         {"exportFrameFormat", ValueArray{"PNG"}},
                                         {"metadata", "Ada"},
                                         {"gridDict", Dict{{"gridXSteps", infinity}, {"gridYOn", "yes"}}},
                                         {"inspectorSelectedTabViewTag", 3},
                                         {"antialiasOn", 0}}}});
    ZTPreferences preferences(filePath(), testEnvironment());
    const Dict& dict = preferences.gPrefDict();

    EXPECT_DOUBLE_EQ(dict.getReal("genWireframeLineWidth"), 0.5);
    // The global gets the default as well. Converting "wide" to a number would have given a width
    // of 0.
    EXPECT_FLOAT_EQ(gWireframeLineWidth, 0.5f);
    EXPECT_DOUBLE_EQ(dict.getReal("masterVolume"), 255.0);
    EXPECT_DOUBLE_EQ(dict.getReal("spritesSplitViewHeight"), 240.0);
    EXPECT_EQ(dict.getString("genSelectionColorStr"), "{{1, 0.5}, {0, 1}}");
    EXPECT_TRUE(dict.getBool("LockSizeX"));
    EXPECT_EQ(dict.getString("exportFrameFormat"), "JPG");
    EXPECT_EQ(dict.getDict("metadata").getString("authors"), "Ada Tester");
    // Bad values are replaced key by key inside the grid, with 25 and false, and not by discarding
    // the whole grid.
    EXPECT_EQ(dict.getDict("gridDict").getInt("gridXSteps"), 25);
    EXPECT_FALSE(dict.getDict("gridDict").getBool("gridYOn"));
    EXPECT_EQ(dict.getInt("inspectorSelectedTabViewTag"), 3) << "values of the right kind are kept";
    // An integer 0 passes as a flag; the check for the right kind does not insist on a stored
    // boolean.
    EXPECT_FALSE(dict.getBool("antialiasOn"));
}

TEST_F(ZTPreferencesTest, IgnoringTheFileStartsFromDefaultsAndSavingOverwritesIt)
{
    writeFile(Dict{{"OrvantiPreferences", Dict{{"masterVolume", 12.0}}}});
    // The file is there and readable but is not consulted. It keeps its 12.0 until the save below
    // replaces it with 255.0.
    ZTPreferences preferences(filePath(), testEnvironment(), /*ignoreFile=*/true);
    EXPECT_DOUBLE_EQ(preferences.gPrefDict().getReal("masterVolume"), 255.0);
    ASSERT_TRUE(preferences.SavePreferences());
    EXPECT_DOUBLE_EQ(readFile().getDict("OrvantiPreferences").getReal("masterVolume"), 255.0);
}

TEST_F(ZTPreferencesTest, SaveRoundTripsKeepsForeignKeysAndRunsCollectors)
{
    // Next to the settings stands a key that belongs to someone else, which a save has to carry
    // over unchanged.
    writeFile(
        Dict{{"OrvantiPreferences", Dict{{"masterVolume", 12.0}}}, {"NSWindow Frame Stage", "0 0 10 10"}});
    {
        ZTPreferences preferences(filePath(), testEnvironment());
        // A collector runs during SavePreferences and adds to the dictionary before it is written.
        // This is how state kept elsewhere gets into the file.
        preferences.addCollector([](Dict& dict) { dict.set("gShowCameraIcon", true); });
        preferences.gPrefDict().set("staticLightsDict", Dict{{"colorGlobalAmbientStr", "{{0, 0}, {0, 1}}"}});
        ASSERT_TRUE(preferences.SavePreferences());
    }
    const Dict file = readFile();
    EXPECT_EQ(file.getString("NSWindow Frame Stage"), "0 0 10 10");
    const Dict& stored = file.getDict("OrvantiPreferences");
    // Both version numbers are stamped by the save; the test sets neither.
    EXPECT_EQ(stored.getInt("preferencesVersion"), 160000);
    EXPECT_EQ(stored.getInt("lastVersionRun"), 166000);
    EXPECT_TRUE(stored.getBool("gShowCameraIcon"));

    ZTPreferences reread(filePath(), testEnvironment());
    // Equality in both directions: the file holds the defaults too, so rereading it adds nothing,
    // and nothing is lost on the way.
    EXPECT_EQ(reread.gPrefDict(), stored);
}

TEST_F(ZTPreferencesTest, ForeignOrDamagedFileGivesDefaultsAndIsReplacedWhole)
{
    // Three ways to be unusable: a valid list without the expected key, XML that breaks off in the
    // middle, and the expected key with a value that is no dictionary.
    const std::vector<QByteArray> files = {
        PropertyListCodec::toXml(Dict{{"SomeOtherApp", 1}}),
        QByteArray("<?xml version=\"1.0\"?><plist><dict><key>Orvanti"),
        PropertyListCodec::toXml(Dict{{"OrvantiPreferences", "not a dictionary"}}),
    };
    for (const QByteArray& bytes : files) {
        QFile file(filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // The file must be closed before the preferences read it, so that the bytes are on disk.
        file.close();
        ZTPreferences preferences(filePath(), testEnvironment());
        EXPECT_DOUBLE_EQ(preferences.gPrefDict().getReal("masterVolume"), 255.0);
        ASSERT_TRUE(preferences.SavePreferences());
        // Here the foreign key "SomeOtherApp" is dropped. Foreign keys are carried over just when
        // the file also holds a proper settings dictionary, as in the round trip above.
        EXPECT_EQ(readFile().keys(), QStringList{"OrvantiPreferences"});
    }
}

// Adds a document folder and a folder outside it. The preferences learn the document folder
// through a provider function, so no document needs to be open.
class ImportPathTest : public ZTPreferencesTest
{
protected:
    void SetUp() override
    {
        // Both lists are globals and would still hold the names imported by earlier tests.
        gImportedFiles.clear();
        gUnsavedImportedFiles.clear();
        mDocumentFolder = mDir.path() + "/Animation";
        mOutside = mDir.path() + "/outside";
        QDir().mkpath(mDocumentFolder);
        QDir().mkpath(mOutside);
        mPreferences = std::make_unique<ZTPreferences>(filePath(), testEnvironment());
        mPreferences->setDocumentFolderProvider([this] { return mDocumentFolder; });
    }

    static void makeFile(const QString& path, const QByteArray& contents)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    // A file that cannot be opened reads as empty, so a copy that did not happen fails the
    // comparison.
    static QByteArray contentsOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString mDocumentFolder;
    QString mOutside;
    std::unique_ptr<ZTPreferences> mPreferences;
};

TEST_F(ImportPathTest, NewFileIsCopiedAndNoted)
{
    makeFile(mOutside + "/sky.png", "sky");
    // With the default import mode the file is copied into the document folder, and the answer is
    // the name relative to that folder, which is what a document stores.
    EXPECT_EQ(mPreferences->GetFinalPathName(mOutside + "/sky.png"), "sky.png");
    EXPECT_EQ(contentsOf(mDocumentFolder + "/sky.png"), "sky");
    EXPECT_EQ(gImportedFiles, QStringList{"sky.png"});
    // The copy is noted twice: as imported, and as a file that exists only since the last save.
    EXPECT_EQ(gUnsavedImportedFiles, QStringList{"sky.png"});
    EXPECT_EQ(mPreferences->GetAbsolutePathName("sky.png"), mDocumentFolder + "/sky.png");
}

TEST_F(ImportPathTest, FileInsideTheFolderOrIdenticalIsReused)
{
    makeFile(mDocumentFolder + "/sky.png", "sky");
    // The file already lies in the document folder, so its path is just shortened: nothing is
    // copied and nothing noted.
    EXPECT_EQ(mPreferences->GetFinalPathName(mDocumentFolder + "/sky.png"), "sky.png");
    EXPECT_TRUE(gImportedFiles.isEmpty());

    makeFile(mOutside + "/sky.png", "sky");
    // Same name and same bytes: the existing file serves for both. It counts as imported, but not
    // as unsaved, since no new file was made.
    EXPECT_EQ(mPreferences->GetFinalPathName(mOutside + "/sky.png"), "sky.png");
    EXPECT_EQ(gImportedFiles, QStringList{"sky.png"});
    EXPECT_TRUE(gUnsavedImportedFiles.isEmpty());
}

TEST_F(ImportPathTest, SameNameWithOtherContentTakesAUniqueNameAndKeepsTheExistingFile)
{
    makeFile(mDocumentFolder + "/sky.png", "old sky");
    makeFile(mOutside + "/sky.png", "new sky");
    // The contents differ, so the number goes in front of the extension, sky.png becoming
    // sky_1.png, and the file already in use is not overwritten.
    EXPECT_EQ(mPreferences->GetFinalPathName(mOutside + "/sky.png"), "sky_1.png");
    EXPECT_EQ(contentsOf(mDocumentFolder + "/sky.png"), "old sky");
    EXPECT_EQ(contentsOf(mDocumentFolder + "/sky_1.png"), "new sky");
    EXPECT_EQ(gUnsavedImportedFiles, QStringList{"sky_1.png"});
}

TEST_F(ImportPathTest, CopyFailureAlertsAndAnswersNull)
{
    ScriptedAlertService alerts;
    ScopedAlertService scope(alerts);
    // Scripts the alert by button index. The source does not exist, so the copy is bound to fail.
    alerts.answerAlert(0);
    EXPECT_TRUE(mPreferences->GetFinalPathName(mOutside + "/missing.png").isNull());
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].title, "Cannot copy the file to:");
    // The alert names the destination of the copy, not the missing source.
    EXPECT_EQ(alerts.alerts()[0].text, mDocumentFolder + "/missing.png");
}

TEST_F(ImportPathTest, OtherModesAndAbsolutePathsPassUnchanged)
{
    // Mode 1 leaves files where they are. Nothing is copied, so sky.png need not exist for this
    // test.
    mPreferences->gPrefDict().set("importFileMode", 1);
    EXPECT_EQ(mPreferences->GetFinalPathName(mOutside + "/sky.png"), mOutside + "/sky.png");
    // An outside path is accepted here because the line before passed it through GetFinalPathName.
    // A path without that step gives null, as the next test shows.
    EXPECT_EQ(mPreferences->GetAbsolutePathName(mOutside + "/sky.png"), mOutside + "/sky.png");
    EXPECT_EQ(mPreferences->GetAbsolutePathName(""), "");
    // Paths beginning with ":/" name resources built into the program, so they are not measured
    // against the document folder.
    EXPECT_EQ(mPreferences->GetAbsolutePathName(":/Stage/reflection_map_default.jpg"),
              ":/Stage/reflection_map_default.jpg");
}

// Stored paths come from strangers' documents: whatever leaves the document folder names no file.
TEST_F(ImportPathTest, StoredPathsStayInsideTheDocumentFolder)
{
    makeFile(mOutside + "/outside.png", "outside");
    makeFile(mDocumentFolder + "/sky.png", "sky");
    QDir().mkpath(mDocumentFolder + "/sub");
    // Both links lie inside the document folder but lead out of it. Comparing the path text alone
    // would let them through, so links have to be resolved.
    ASSERT_TRUE(QFile::link(mOutside, mDocumentFolder + "/escape"));
    ASSERT_TRUE(QFile::link(mOutside + "/outside.png", mDocumentFolder + "/linked.png"));
    // A path may wander as long as it ends inside: "sub/../sky.png" comes back as plain sky.png,
    // and missing.png resolves although no such file exists. Paths that end outside give nothing,
    // and so do "." and "sub/..", which name the folder itself and no file.
    const struct
    {
        QString stored;
        QString absolute;
    } cases[] = {
        {"sky.png", mDocumentFolder + "/sky.png"},
        {"sub/../sky.png", mDocumentFolder + "/sky.png"},
        {"missing.png", mDocumentFolder + "/missing.png"},
        {mDocumentFolder + "/sky.png", mDocumentFolder + "/sky.png"},
        {"../outside/outside.png", QString()},
        {"../../../../../../../../etc/passwd", QString()},
        {mOutside + "/outside.png", QString()},
        {"/etc/passwd", QString()},
        {"escape/outside.png", QString()},
        {"linked.png", QString()},
        {".", QString()},
        {"sub/..", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mPreferences->GetAbsolutePathName(c.stored), c.absolute) << c.stored.toStdString();

    // A file the user chose to use where it lies counts again.
    mPreferences->gPrefDict().set("importFileMode", 1);
    // This call is what admits the file; the same path was refused in the table above.
    EXPECT_EQ(mPreferences->GetFinalPathName(mOutside + "/outside.png"), mOutside + "/outside.png");
    EXPECT_EQ(mPreferences->GetAbsolutePathName(mOutside + "/outside.png"), mOutside + "/outside.png");
    // Admission holds for the one file. Mode 1 by itself does not open up other outside paths.
    EXPECT_TRUE(mPreferences->GetAbsolutePathName("/etc/passwd").isNull());
}

} // namespace
