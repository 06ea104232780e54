/*
 * Checks the default dictionaries for new objects against a table with one row per kind. Each row
 * is expanded into the complete time and cast dictionaries it implies, which are compared with
 * what NewObjectDefaults returns. A second test checks the item dictionary wrapped around those
 * two, and a third that kinds without defaults give empty results. The time keys are also looked
 * up in the ParametersList resource, so a misspelt key fails even if table and code agree on it.
 */
#include "ObjectKinds/NewObjectDefaults.h"
#include "Objects/CastKind.h"
#include "TestDataPaths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QStringList>

#include <map>
#include <optional>

namespace {

// Expected kTimeGenSizX, kTimeGenSizY and kTimeGenSizZ of a kind. Flat kinds such as Rectangle and
// Circle have a z of 0, which is still expected as a written key.
struct DefaultSizes
{
    float x, y, z;
};

// One row of expectations. It holds only what differs between kinds; the values common to them are
// added in EveryKindWritesExactlyItsValues, so a new common key belongs there and not in each row.
struct DefaultsCase
{
    int kind;
    const char* className;
    const char* name;
    std::optional<DefaultSizes> sizes; // the general block, when the kind writes it
    // Time values beyond the general block. A size, anchor, fade or volume key listed here would
    // be overwritten by the general block when sizes is set.
    std::map<QString, float> ownTimeValues;
    // Cast keys beyond className and newObject, which the test adds itself.
    Dict ownCastKeys;
};

// Wraps each bool in a Value, keeping the order, so that the array can be compared element by
// element as part of a whole cast dictionary.
ValueArray flags(std::initializer_list<bool> list)
{
    ValueArray array;
    for (bool b : list)
        array.push_back(Value(b));
    return array;
}

// The expected defaults, one row per kind. Empty braces mean that the kind adds nothing of its
// own, and the test then fails if an extra key turns up. Camera and Light have no sizes, so the
// general block must be absent from their time dictionaries.
std::vector<DefaultsCase> cases()
{
    return {
        {kCastKindGroup, "ZTGLGroup", "New Folder", DefaultSizes{100, 100, 100}, {}, {}},
        {kCastKindSphere,
         "ZTGLSphere",
         "Sphere",
         DefaultSizes{300, 300, 300},
         {{"kTimeParSphereStartHAngle", 90},
          {"kTimeParSphereHAngle", 360},
          {"kTimeParSphereStartVAngle", 0},
          {"kTimeParSphereVAngle", 180},
          {"kTimeParSphereInternalRadius", 0}},
         {{"mShowInternalFaces", Value(false)},
          {"gMapOnArray", flags({true, false, false, false, false, false})}}},
        {kCastKindRectangle, "ZTGLImage", "Rectangle", DefaultSizes{300, 200, 0}, {}, {{"mSlices", Value(16)}}},
        {kCastKindCube, "ZTGLCube", "Cube", DefaultSizes{200, 200, 200}, {}, {}},
        {kCastKindCylinder,
         "ZTGLCylinder",
         "Cylinder",
         DefaultSizes{100, 100, 200},
         {},
         {{"mSlices", Value(-1)}, {"gMapOnArray", flags({true, true, true, true, false, true})}}},
        {kCastKindTube, "ZTGLTube", "Tube", DefaultSizes{300, 300, 300}, {{"kTimeParTubeInternalRadius", 120}}, {}},
        {kCastKindPie,
         "ZTGLCake",
         "Pie",
         DefaultSizes{300, 300, 50},
         {{"kTimeParPieStartAngle", 0}, {"kTimeParPieAngle", 270}},
         {}},
        {kCastKindCone,
         "ZTGLCone",
         "Cone",
         DefaultSizes{300, 300, 300},
         {{"kTimeParConeStartAngle", 90}, {"kTimeParConeAngle", 360}, {"kTimeParConeSmallRadius", 0}},
         {{"gMapOnArray", flags({true, true, false, false, true, false})}}},
        {kCastKindTorus,
         "ZTGLTorus",
         "Torus",
         DefaultSizes{300, 300, 300},
         {{"kTimeParTorusStartAngle", 0}, {"kTimeParTorusAngle", 360}, {"kTimeParTorusInternalRadius", 30}},
         {}},
        {kCastKindCircle, "ZTGLDisk", "Circle", DefaultSizes{300, 300, 0}, {}, {}},
        {kCastKindStar,
         "ZTGLStar",
         "Star",
         DefaultSizes{300, 300, 100},
         {{"kTimeParStarInternalRadius", 50}, {"kTimeParStarEmboss", 100}, {"kTimeParStarExtrusion", 0}},
         {{"mSlices", Value(5)}}},
        {kCastKindCamera,
         "ZTGLCamera",
         "Camera",
         std::nullopt,
         {{"kTimeCamEyeX", 0},
          {"kTimeCamEyeY", 0},
          {"kTimeCamEyeZ", 928},
          {"kTimeCamTarX", 0},
          {"kTimeCamTarY", 0},
          {"kTimeCamTarZ", 0},
          {"kTimeCamLens", 45},
          {"kTimeCamFade", 100},
          {"kTimeCamRoll", 0}},
         {}},
        {kCastKindLight,
         "ZTGLLight",
         "Light",
         std::nullopt,
         {{"kTimeLigSouX", -1000},  {"kTimeLigSouY", 1000},   {"kTimeLigSouZ", 1000},
          {"kTimeLigTarX", 0},      {"kTimeLigTarY", 0},      {"kTimeLigTarZ", 0},
          {"kTimeLigAngl", 360},    {"kTimeLigFocu", 64},     {"kTimeLigDeca", 1},
          {"kTimeLigColAmbR", 40},  {"kTimeLigColAmbG", 40},  {"kTimeLigColAmbB", 40},
          {"kTimeLigColAmbA", 100}, {"kTimeLigColDifR", 100}, {"kTimeLigColDifG", 100},
          {"kTimeLigColDifB", 100}, {"kTimeLigColDifA", 100}, {"kTimeLigColSpeR", 100},
          {"kTimeLigColSpeG", 100}, {"kTimeLigColSpeB", 100}, {"kTimeLigColSpeA", 100}},
         {{"kind", Value(1)}}},
        {kCastKindPath,
         "ZTGLPath",
         "Path",
         DefaultSizes{100, 100, 100},
         {{"kTimeGenPosX", 0},
          {"kTimeGenPosY", 0},
          {"kTimeGenRotX", 0},
          {"kTimeGenRotY", 0},
          {"kTimeGenRotZ", 0},
          {"kTimeGenCenX", 0},
          {"kTimeGenCenY", 0},
          {"kTimeGenCenZ", 0},
          {"kTimePathStripEnd", 100}},
         {{"mShowInternalFaces", Value(true)}, {"mSlices", Value(32)}}},
        {kCastKindPathExtrusion,
         "ZTGLPathExtrude",
         "Extrusion",
         DefaultSizes{100, 100, 100},
         {},
         {{"mShowInternalFaces", Value(false)}}},
        {kCastKindPathRevolution,
         "ZTGLPathRevolve",
         "Revolution",
         DefaultSizes{100, 100, 100},
         {{"kTimeParRevolveAngle", 360}},
         {{"mShowInternalFaces", Value(true)}}},
    };
}

// Collects the second tab-separated field of each line in the resource; lines with fewer than two
// fields are passed over. If the file can't be opened the set stays empty, and the key checks of
// the caller fail as well.
QSet<QString> parameterListKeys()
{
    QFile file(QStringLiteral(ORVANTI_SOURCE_DIR "/Resources/ParametersList"));
    // EXPECT and not ASSERT, because a fatal GoogleTest assertion can only be used in a function
    // returning void.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QSet<QString> keys;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split('\t');
        if (fields.size() >= 2)
            keys.insert(fields[1]);
    }
    return keys;
}

TEST(NewObjectDefaults, EveryKindWritesExactlyItsValues)
{
    const QSet<QString> knownKeys = parameterListKeys();
    for (const DefaultsCase& c : cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(NewObjectDefaults::HasDefaultsForKind(c.kind));
        std::map<QString, float> expected = c.ownTimeValues;
        // The general block is eight keys: three sizes, three anchors, fade and volume. Cube has
        // no values of its own and so expects 8 keys, Sphere 5 + 8 = 13, and Camera, without the
        // block, just its own 9.
        if (c.sizes) {
            expected["kTimeGenSizX"] = c.sizes->x;
            expected["kTimeGenSizY"] = c.sizes->y;
            expected["kTimeGenSizZ"] = c.sizes->z;
            expected["kTimeGenAncX"] = expected["kTimeGenAncY"] = expected["kTimeGenAncZ"] = 50;
            expected["kTimeGenFade"] = 100;
            expected["kTimeGenVolu"] = 255;
        }
        const Dict timeDict = NewObjectDefaults::TimeDictOfKind(c.kind);
        // Equal sizes together with the presence of each expected key below mean that the
        // dictionary has no others.
        EXPECT_EQ(timeDict.size(), expected.size());
        for (const auto& [key, value] : expected) {
            ASSERT_TRUE(timeDict.contains(key)) << key.toStdString();
            // The stored type is checked apart from the number, so a default written as an integer
            // fails even where its value is right.
            EXPECT_TRUE(timeDict.value(key).isReal()) << key.toStdString();
            EXPECT_FLOAT_EQ(timeDict.getFloat(key), value) << key.toStdString();
        }
        for (const QString& key : timeDict.keys())
            EXPECT_TRUE(knownKeys.contains(key)) << "not a time key: " << key.toStdString();

        // Whole dictionaries are compared, so a surplus cast key fails just as a missing or
        // different one does.
        Dict expectedCast = c.ownCastKeys;
        expectedCast.set("className", QString::fromLatin1(c.className));
        expectedCast.set("newObject", Value(true));
        EXPECT_EQ(NewObjectDefaults::CastDictOfKind(c.kind), expectedCast);
    }
}

TEST(NewObjectDefaults, ItemStartsAtTheGivenFrameForTheGivenDuration)
{
    for (const DefaultsCase& c : cases()) {
        SCOPED_TRACE(c.name);
        // Start and duration differ, so exchanging the two arguments would show up in the sprite
        // checks below.
        const Dict item = NewObjectDefaults::ItemDictOfKind(c.kind, 250, 720);
        EXPECT_TRUE(item.getBool("onOff"));
        EXPECT_TRUE(item.getBool("checkBoxEnabled"));
        // Presence is checked separately, since a stored false must be told apart from an absent
        // key.
        EXPECT_TRUE(item.contains("locked"));
        EXPECT_FALSE(item.getBool("locked", true));
        EXPECT_EQ(item.value("kind"), Value(c.kind));
        EXPECT_EQ(item.getString("name"), QString::fromLatin1(c.name));
        // Holds in both directions: a group must have the key, and the other kinds must not.
        EXPECT_EQ(item.contains("subItems"), c.kind == kCastKindGroup);
        const Dict& sprite = item.getDict("spriteDict");
        EXPECT_EQ(sprite.value("start"), Value(250));
        EXPECT_EQ(sprite.value("duration"), Value(720));
        // The nested dictionaries must equal those the two functions return on their own, which
        // extends the exact checks of the previous test to the items.
        EXPECT_EQ(sprite.getDict("gTimeDict"), NewObjectDefaults::TimeDictOfKind(c.kind));
        EXPECT_EQ(sprite.getDict("castDict"), NewObjectDefaults::CastDictOfKind(c.kind));
    }
    EXPECT_TRUE(NewObjectDefaults::MakeGroupDict(0, 800).getArray("subItems").empty());
}

TEST(NewObjectDefaults, KindsBuiltElsewhereHaveNoTable)
{
    // The casts give the list elements one type, which a loop over a braced list needs once plain
    // integers stand beside the constants.
    for (int kind : {int(kCastKindSong), int(kCastKind3DText), int(kCastKind2DText), int(kCastKindScript),
                     int(kCastKindChart), int(kCastKindCounter), int(kCastKindFilter), 7, -2}) {
        EXPECT_FALSE(NewObjectDefaults::HasDefaultsForKind(kind)) << kind;
        EXPECT_TRUE(NewObjectDefaults::ItemDictOfKind(kind, 0, 800).empty()) << kind;
        EXPECT_TRUE(NewObjectDefaults::CastDictOfKind(kind).empty()) << kind;
    }
}

} // namespace
