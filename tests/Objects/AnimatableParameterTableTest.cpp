/*
 * Checks the table that gives each animatable parameter index its stored key and its display name.
 * A list is text whose lines hold a number, a key and a name separated by tabs; loadFromText
 * either fills gParameterKeys and gParameterNames or returns a log line and leaves both empty.
 * MakeDefaulParameterList loads the compiled-in list or one from a given path, and reports a
 * failure with beeps, a log line and an alert. The lookups of current keys answer from the list
 * loaded last. Old keys have a separate lookup by position.
 */
#include "Objects/AnimatableParameterTable.h"
#include "Platform/System/AlertService.h"
#include "Platform/System/LogCapture.h"
#include "ScopedAlertService.h"
#include "ScriptedAlertService.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Every time key names a curve in stored documents: none of them may ever change.
const char* const kExpectedKeys[AnimatableParameterTable::kParameterCount] = {"kTimeGenPosX",
                                                                              "kTimeGenPosY",
                                                                              "kTimeGenPosZ",
                                                                              "kTimeGenRotX",
                                                                              "kTimeGenRotY",
                                                                              "kTimeGenRotZ",
                                                                              "kTimeGenSizX",
                                                                              "kTimeGenSizY",
                                                                              "kTimeGenSizZ",
                                                                              "kTimeGenCenX",
                                                                              "kTimeGenCenY",
                                                                              "kTimeGenCenZ",
                                                                              "kTimeGenAncX",
                                                                              "kTimeGenAncY",
                                                                              "kTimeGenAncZ",
                                                                              "kTimeGenFade",
                                                                              "kTimeGenVolu",
                                                                              "kTimeCamEyeX",
                                                                              "kTimeCamEyeY",
                                                                              "kTimeCamEyeZ",
                                                                              "kTimeCamTarX",
                                                                              "kTimeCamTarY",
                                                                              "kTimeCamTarZ",
                                                                              "kTimeCamLens",
                                                                              "kTimeCamFade",
                                                                              "kTimeLigSouX",
                                                                              "kTimeLigSouY",
                                                                              "kTimeLigSouZ",
                                                                              "kTimeLigTarX",
                                                                              "kTimeLigTarY",
                                                                              "kTimeLigTarZ",
                                                                              "kTimeLigAngl",
                                                                              "kTimeLigFocu",
                                                                              "kTimeLigDeca",
                                                                              "kTimeLigColAmbR",
                                                                              "kTimeLigColAmbG",
                                                                              "kTimeLigColAmbB",
                                                                              "kTimeLigColAmbA",
                                                                              "kTimeLigColDifR",
                                                                              "kTimeLigColDifG",
                                                                              "kTimeLigColDifB",
                                                                              "kTimeLigColDifA",
                                                                              "kTimeLigColSpeR",
                                                                              "kTimeLigColSpeG",
                                                                              "kTimeLigColSpeB",
                                                                              "kTimeLigColSpeA",
                                                                              "kTimeParSphereStartHAngle",
                                                                              "kTimeParSphereHAngle",
                                                                              "kTimeParSphereStartVAngle",
                                                                              "kTimeParSphereVAngle",
                                                                              "kTimeParSphereInternalRadius",
                                                                              "kTimeParPieStartAngle",
                                                                              "kTimeParPieAngle",
                                                                              "kTimeParPieInternalRadius",
                                                                              "kTimeParConeStartAngle",
                                                                              "kTimeParConeAngle",
                                                                              "kTimeParConeSmallRadius",
                                                                              "kTimeParTubeInternalRadius",
                                                                              "kTimeParStarInternalRadius",
                                                                              "kTimeParStarEmboss",
                                                                              "kTimeParStarExtrusion",
                                                                              "kTimeParTorusStartAngle",
                                                                              "kTimeParTorusAngle",
                                                                              "kTimeParTorusInternalRadius",
                                                                              "kTimeParCounterValue",
                                                                              "kTimeParRevolveStartAngle",
                                                                              "kTimeParRevolveAngle",
                                                                              "kTimeParRevolveStep",
                                                                              "kTimeCamRoll",
                                                                              "kTimePathTravel",
                                                                              "kTimePathStripStart",
                                                                              "kTimePathStripEnd",
                                                                              "kTimePathStripWidth",
                                                                              "kTimeTexOffsetX",
                                                                              "kTimeTexOffsetY",
                                                                              "kTimeLinkOffset"};

// A well-formed list of `lines` lines joined by `separator`, with the names "Name <i>".
QString listText(int lines, const QString& separator = "\n")
{
    QStringList rows;
    // One arg call replaces all three %1 marks, so i = 3 gives the number 3, the key kTimeKey3 and
    // the name Name 3.
    for (int i = 0; i < lines; ++i)
        rows << QString("%1\tkTimeKey%1\tName %1").arg(i);
    // join puts separators between rows but none after the last, so 76 rows split back into
    // exactly 76 lines.
    return rows.join(separator);
}

class AnimatableParameterTableTest : public ::testing::Test
{
protected:
    // The tables are global, so they are emptied here. TearDown also runs after a failed assertion
    // in the test body, so a failing test does not leave its list to the next one.
    void TearDown() override { AnimatableParameterTable::clear(); }
};

TEST_F(AnimatableParameterTableTest, CompiledInListHoldsEveryKeyAtItsIndex)
{
    AnimatableParameterTable::MakeDefaulParameterList();
    // The sizes are asserted, not just expected, because the loop below indexes both lists and an
    // index past the end of a QList is invalid.
    ASSERT_EQ(gParameterKeys.size(), AnimatableParameterTable::kParameterCount);
    ASSERT_EQ(gParameterNames.size(), AnimatableParameterTable::kParameterCount);
    for (int i = 0; i < AnimatableParameterTable::kParameterCount; ++i) {
        EXPECT_EQ(gParameterKeys[i], kExpectedKeys[i]) << "index " << i;
        // Names are display text and may be translated, so the loop asks only that they are not
        // empty. The first and last entries are compared in full below, to catch a shifted list.
        EXPECT_FALSE(gParameterNames[i].isEmpty()) << "index " << i;
    }
    EXPECT_EQ(gParameterNames[0], "Position X");
    EXPECT_EQ(gParameterNames[75], "Link Offset");
}

// One list that has to be rejected: a label for the failure output, the text itself and the exact
// line that loadFromText returns for it.
struct RefusedList
{
    const char* description;
    QString text;
    QString logLine;
};

// The line count is the number of pieces after splitting at CR and at LF. A final break adds an
// empty 77th piece. With CR LF, the 75 separators between 76 rows add an empty piece each, 76 + 75
// = 151. Empty text still splits into one piece, so it counts 1 and not 0.
TEST_F(AnimatableParameterTableTest, RefusesListsThatDoNotSplitIntoExactly76Lines)
{
    // Lines are numbered from 0 in the messages, like the rows of listText. Cutting the name off
    // row 3 leaves 2 fields. Emptying row 40 keeps its line break, so the line count stays 76 and
    // the field check is the one that fails, with 1 field.
    const RefusedList cases[] = {
        {"final line break", listText(76) + "\n", "MakeDefaulParameterList totNames = 77 != 76"},
        {"CR LF line ends", listText(76, "\r\n"), "MakeDefaulParameterList totNames = 151 != 76"},
        {"one line short", listText(75), "MakeDefaulParameterList totNames = 75 != 76"},
        {"empty text", QString(), "MakeDefaulParameterList totNames = 1 != 76"},
        {"line without name field", listText(76).replace("\tkTimeKey3\tName 3", "\tkTimeKey3"),
         "MakeDefaulParameterList line 3 has 2 fields != 3"},
        {"empty line", listText(76).replace("40\tkTimeKey40\tName 40", ""),
         "MakeDefaulParameterList line 40 has 1 fields != 3"},
    };
    for (const RefusedList& refused : cases) {
        SCOPED_TRACE(refused.description);
        // A good list goes in first, so the empty tables below show that the refused list cleared
        // them and not that nothing had been loaded.
        ASSERT_TRUE(AnimatableParameterTable::loadFromText(listText(76)).isEmpty());
        EXPECT_EQ(AnimatableParameterTable::loadFromText(refused.text), refused.logLine);
        EXPECT_TRUE(gParameterKeys.isEmpty());
        EXPECT_TRUE(gParameterNames.isEmpty());
        // Each lookup has its own answer for "not found": a null string for the key, -1 for the
        // single index and a null pointer for the list of indexes.
        EXPECT_TRUE(AnimatableParameterTable::TimeKeyFromIndex(0).isNull());
        EXPECT_EQ(AnimatableParameterTable::TimeIndexFromKey("kTimeKey0"), -1);
        EXPECT_EQ(AnimatableParameterTable::TimeIndexesOfKey("kTimeKey0"), nullptr);
    }
}

// Sprites find their stored axes through this lookup: it must answer what comparing every key answers,
// repeated keys included, and follow the loaded list through reloads and clearing.
TEST_F(AnimatableParameterTableTest, IndexesOfKeyFollowTheLoadedList)
{
    // Turns the null pointer of an unknown key into {-1}, so found and unknown keys can be
    // compared in one way. The list is copied out, so the result does not depend on the table
    // after a reload.
    const auto indexesOf = [](const QString& key) {
        const QList<int>* indexes = AnimatableParameterTable::TimeIndexesOfKey(key);
        return indexes ? *indexes : QList<int>{-1};
    };
    // The tab in the searched text confines the change to the key field of row 60. Afterwards
    // kTimeKey7 stands at rows 7 and 60, and kTimeKey60 stands nowhere.
    ASSERT_TRUE(AnimatableParameterTable::loadFromText(listText(76).replace("kTimeKey60\t", "kTimeKey7\t"))
                    .isEmpty());
    // A repeated key gives its indexes in ascending order. The match is case-sensitive, and an
    // empty or null key finds nothing.
    const std::pair<QString, QList<int>> cases[] = {
        {"kTimeKey0", {0}},  {"kTimeKey75", {75}}, {"kTimeKey7", {7, 60}}, {"kTimeKey60", {-1}},
        {"ktimekey0", {-1}}, {"", {-1}},           {QString(), {-1}},
    };
    for (const auto& [key, indexes] : cases)
        EXPECT_EQ(indexesOf(key), indexes) << key.toStdString();

    // Loading again has to rebuild the lookup from scratch: if entries were added to the old ones,
    // kTimeKey7 would still list row 60.
    ASSERT_TRUE(AnimatableParameterTable::loadFromText(listText(76)).isEmpty());
    EXPECT_EQ(indexesOf("kTimeKey7"), QList<int>{7});
    EXPECT_EQ(indexesOf("kTimeKey60"), QList<int>{60});
    AnimatableParameterTable::clear();
    EXPECT_EQ(indexesOf("kTimeKey7"), QList<int>{-1});
}

TEST_F(AnimatableParameterTableTest, CarriageReturnsAloneSeparateLinesAndExtraFieldsAreIgnored)
{
    // A lone CR is one separator, so 76 rows give 76 lines, unlike the CR LF pairs refused above.
    QString text = listText(76, "\r");
    // "Name 5" is also the start of Name 50 to Name 59, so eleven rows get two more fields. Row
    // 50, for example, ends in "Name 5", "extra" and "fields0". All of them have five fields and
    // still load, with the third taken as the name.
    text.replace("Name 5", "Name 5\textra\tfields");
    ASSERT_TRUE(AnimatableParameterTable::loadFromText(text).isEmpty());
    EXPECT_EQ(gParameterKeys[75], "kTimeKey75");
    EXPECT_EQ(gParameterNames[5], "Name 5");
}

TEST_F(AnimatableParameterTableTest, UntranslatedDisplayNameKeyIsStoredUnchanged)
{
    // The search text also matches the start of Name 70 to Name 75, which become "No Such
    // Translation0" to "No Such Translation5". Only row 7 carries the plain text that is checked.
    ASSERT_TRUE(AnimatableParameterTable::loadFromText(listText(76).replace("Name 7", "No Such Translation"))
                    .isEmpty());
    EXPECT_EQ(gParameterNames[7], "No Such Translation");
}

TEST_F(AnimatableParameterTableTest, LooksUpKeysByIndexAndIndexesByExactKey)
{
    AnimatableParameterTable::MakeDefaulParameterList();
    // -1 and 76 are the nearest values on either side of the valid range 0 to 75. Both have to
    // give a null string instead of reading outside the list.
    const struct
    {
        int index;
        QString key; // null: no key at that index
    } byIndex[] = {{-1, QString()}, {0, "kTimeGenPosX"}, {75, "kTimeLinkOffset"}, {76, QString()}};
    for (const auto& entry : byIndex) {
        const QString key = AnimatableParameterTable::TimeKeyFromIndex(entry.index);
        EXPECT_EQ(key, entry.key) << "index " << entry.index;
        // QString treats a null and an empty string as equal in ==, so the line above cannot tell
        // "no key" from an empty key. The null state is compared separately.
        EXPECT_EQ(key.isNull(), entry.key.isNull()) << "index " << entry.index;
    }
    // The misses are near ones: one letter in another case, a trailing space, an empty key, and
    // kXPosValue, which is an old key and has to stay unknown to this lookup.
    const struct
    {
        QString key;
        int index;
    } byKey[] = {{"kTimeCamRoll", 68},  {"kTimeCamroll", -1}, {"kTimeLinkOffset", 75}, {"", -1},
                 {"kTimeGenPosX ", -1}, {"kXPosValue", -1}};
    for (const auto& entry : byKey)
        EXPECT_EQ(AnimatableParameterTable::TimeIndexFromKey(entry.key), entry.index)
            << entry.key.toStdString();
}

TEST_F(AnimatableParameterTableTest, OldKeysMapToTheirPositionsAndBack)
{
    // No list is loaded here and TearDown has cleared any earlier one, so the old keys must not
    // depend on the loaded table. The round trip alone would also pass with two keys swapped,
    // which is why the lines after the loop tie positions 0 and 22 to their names.
    for (int position = 0; position < AnimatableParameterTable::kOldParameterCount; ++position) {
        const QString key = AnimatableParameterTable::OldKeyFromPosIndex(position);
        EXPECT_EQ(AnimatableParameterTable::OldPosIndexFromKey(key), position) << key.toStdString();
    }
    EXPECT_EQ(AnimatableParameterTable::OldKeyFromPosIndex(0), "kXPosValue");
    EXPECT_EQ(AnimatableParameterTable::OldPosIndexFromKey("kParameter6Value"), 22);
    EXPECT_EQ(AnimatableParameterTable::OldPosIndexFromKey("kTimeGenPosX"), -1);
    EXPECT_EQ(AnimatableParameterTable::OldPosIndexFromKey("kxPosValue"), -1);
    // 22 is the last old position, so 23 and -1 are the first ones outside. Both give a null key.
    EXPECT_TRUE(AnimatableParameterTable::OldKeyFromPosIndex(23).isNull());
    EXPECT_TRUE(AnimatableParameterTable::OldKeyFromPosIndex(-1).isNull());
}

// A damaged installation must not end the program (the user's open work would be lost with it): the table
// stays empty and the user is told, besides the beeps and the log line.
TEST_F(AnimatableParameterTableTest, DamagedOrMissingListKeepsRunningWithEmptyTablesAndAlerts)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString damaged = folder.filePath("ParametersList");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The extra line feed after the last row is the damage: it makes a 77th, empty line.
    file.write(listText(76).toUtf8() + "\n");
    // Closing writes out what QFile still buffers, so the table finds the whole text when it opens
    // the file itself.
    file.close();

    struct Case
    {
        QString path;
        QString logLine;
    };
    // A file that cannot be read is logged with 0 lines, whereas empty text given to loadFromText
    // counts 1.
    const Case cases[] = {{damaged, "MakeDefaulParameterList totNames = 77 != 76"},
                          {folder.filePath("missing"), "MakeDefaulParameterList totNames = 0 != 76"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // The compiled-in list is loaded first, before alerts and log are captured. The tables are
        // therefore full when the bad file is read, and what is recorded belongs to that second
        // load alone.
        AnimatableParameterTable::MakeDefaulParameterList();
        ScriptedAlertService alerts;
        ScopedAlertService scope(alerts);
        // The answer has to be in place before the load below, which raises the alert while it
        // runs.
        alerts.answerAlert(0);
        LogCapture log;
        AnimatableParameterTable::MakeDefaulParameterList(c.path);
        EXPECT_EQ(alerts.beepCount(), 3);
        EXPECT_TRUE(log.contains(c.logLine));
        // Asserted because the next lines read the first alert, which does not exist if none was
        // shown.
        ASSERT_EQ(alerts.alerts().size(), 1u);
        EXPECT_EQ(alerts.alerts()[0].title, "The installation is damaged");
        // The alert has to name the file concerned, so the user can tell which part of the
        // installation to repair.
        EXPECT_TRUE(alerts.alerts()[0].text.contains(c.path));
        EXPECT_TRUE(gParameterKeys.isEmpty());
        EXPECT_TRUE(gParameterNames.isEmpty());
        EXPECT_EQ(AnimatableParameterTable::TimeKeyFromIndex(0), QString());
    }
}

} // namespace
