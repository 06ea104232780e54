/*
 * Checks the list of static lights: built-in and saved defaults, reading documents of several
 * versions, writing back, and editing by row. Lights come in as dictionaries in a ValueArray, and
 * SetStaticLights either takes the list or puts the two built-in lights in its place. The selected
 * row decides which light the time parameter calls and DeleteStaticLight act on, so tests select
 * before they edit. Results are read from the dictionaries and, for some values, from the record
 * kept beside them.
 */
#include "Objects/ZTStaticLights.h"
#include "Objects/ObjectVersionScope.h"
#include "Objects/OpenGLLightAllocator.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "ScopedAlertService.h"
#include "ScriptedAlertService.h"

#include <gtest/gtest.h>

namespace {

// Four-number values such as a position are stored as rectangle text, so the third and fourth
// numbers appear as width and height.
QRectF rectOf(const Value& light, const char* key)
{
    return GeometryStrings::rectFromString(light.dict().getString(key));
}

// Builds a light in the older form, with a single decay value in place of the constant, linear and
// quadratic ones.
Dict oldLight(double decay)
{
    Dict light = ZTStaticLights::BuiltInLight1();
    light.remove("decayConstant");
    light.remove("decayLinear");
    light.remove("decayQuadratic");
    light.set("decay", decay);
    return light;
}

TEST(ZTStaticLights, ANewDocumentWithoutSavedDefaultsHasTheTwoBuiltInBulbs)
{
    ZTStaticLights lights;
    lights.SetDefaultColorGlobalAmbient();
    // An empty dictionary means that no defaults were saved.
    lights.SetDefaultLights(Dict{});
    const ValueArray& list = lights.GetStaticLights();
    ASSERT_EQ(list.size(), 2u);
    for (const Value& light : list) {
        EXPECT_TRUE(light.dict().getBool("on"));
        EXPECT_EQ(light.dict().getInt("kind"), 1);
    }
    EXPECT_EQ(rectOf(list[0], "position"), QRectF(-1000, 1000, 1000, 1));
    EXPECT_EQ(rectOf(list[1], "position"), QRectF(600, -500, 0, 1));
    EXPECT_EQ(lights.colorGlobalAmbient(), (RGBAColor{0.2f, 0.2f, 0.2f, 1}));
    // The allocator is shared by the whole program, and its count has to follow the list.
    EXPECT_EQ(OpenGLLightAllocator::shared().staticLightCount(), 2);
}

TEST(ZTStaticLights, SavedDefaultsGiveTheirLightsAndAmbient)
{
    ZTStaticLights saved;
    saved.SetDefaultLights(Dict{});
    // Deleting the second bulb leaves one light, so the saved defaults can be told from the two
    // built-in ones.
    saved.SetSelectedRows({1});
    saved.DeleteStaticLight();
    saved.SetColorGlobalAmbient("{{0.5, 0.25}, {0, 1}}");
    Dict preferences;
    saved.ChooseSaveToDefault(preferences);

    ZTStaticLights lights;
    lights.SetDefaultLights(preferences);
    ASSERT_EQ(lights.GetStaticLights().size(), 1u);
    // The text holds red and green in the first pair, blue and alpha in the second.
    EXPECT_EQ(lights.colorGlobalAmbient(), (RGBAColor{0.5f, 0.25f, 0, 1}));
    // Option-restore brings the built-in lights back whatever the preferences hold.
    lights.ChooseRestoreDefaultStaticLights(preferences, true);
    EXPECT_EQ(lights.GetStaticLights().size(), 2u);
}

TEST(ZTStaticLights, MigratesOldDecayByVersion)
{
    struct Case
    {
        int version;
        double decay;
        double expectedConstant;
    };
    // An old decay of 0.5 becomes the constant part. A decay of 0 becomes 1, since OpenGL divides
    // by the sum of the three parts and they would all be 0. For 160000 the list is refused and
    // the expected constant is not used.
    const Case cases[] = {{155000, 0.5, 0.5}, {150000, 0.0, 1.0}, {160000, 0.5, 0.0}};
    for (const Case& c : cases) {
        ZTStaticLights lights;
        ObjectVersionScope scope(c.version);
        const bool accepted =
            lights.SetStaticLights({Value(oldLight(c.decay)), Value(oldLight(c.decay))}, Dict{});
        if (c.version >= 160000) {
            // A current document must carry every key: the defaults take its place.
            EXPECT_FALSE(accepted);
            EXPECT_EQ(lights.GetStaticLights().size(), 2u);
            EXPECT_EQ(rectOf(lights.GetStaticLights()[1], "position"), QRectF(600, -500, 0, 1));
            continue;
        }
        ASSERT_TRUE(accepted) << c.version;
        for (const Value& light : lights.GetStaticLights()) {
            EXPECT_DOUBLE_EQ(light.dict().getReal("decayConstant"), c.expectedConstant) << c.version;
            EXPECT_DOUBLE_EQ(light.dict().getReal("decayLinear"), 0.0);
            EXPECT_DOUBLE_EQ(light.dict().getReal("decayQuadratic"), 0.0);
        }
    }
}

TEST(ZTStaticLights, AFirstLightWithRotationGetsATarget)
{
    Dict light = ZTStaticLights::BuiltInLight1();
    light.remove("target");
    light.set("rotation", "{{1, 2}, {3, 4}}");
    ZTStaticLights lights;
    ASSERT_TRUE(lights.SetStaticLights({Value(light)}, Dict{}));
    const Dict& read = lights.GetStaticLights()[0].dict();
    EXPECT_FALSE(read.contains("rotation"));
    // The target starts at zero; the numbers of the rotation are not carried over.
    EXPECT_EQ(GeometryStrings::rectFromString(read.getString("target")), QRectF(0, 0, 0, 0));
}

TEST(ZTStaticLights, AnEmptyListIsAcceptedAndADamagedOneIsNot)
{
    ZTStaticLights lights;
    EXPECT_TRUE(lights.SetStaticLights({}, Dict{}));
    EXPECT_TRUE(lights.GetStaticLights().empty());
    // A number is no light. The refused list leaves the two built-in lights, not the empty list
    // accepted before.
    EXPECT_FALSE(lights.SetStaticLights({Value(42)}, Dict{}));
    EXPECT_EQ(lights.GetStaticLights().size(), 2u);
}

TEST(ZTStaticLights, OnlyDocumentsOfVersion902AndLaterBringTheirOwnLights)
{
    Dict light = ZTStaticLights::BuiltInLight1();
    light.set("kind", 0);
    for (int version : {901, 902}) {
        Dict document{{"gStaticLights", Value(ValueArray{Value(light)})},
                      {"gColorGlobalAmbientStr", "{{0.1, 0.1}, {0.1, 1}}"},
                      {"fileVersion", version}};
        ZTStaticLights lights;
        lights.ReadFromDocument(document, Dict{});
        // At 901 the document's one light is passed over for the two built-in ones, while the
        // ambient colour is read at both versions.
        EXPECT_EQ(lights.GetStaticLights().size(), version == 901 ? 2u : 1u) << version;
        EXPECT_EQ(lights.colorGlobalAmbient(), (RGBAColor{0.1f, 0.1f, 0.1f, 1})) << version;
    }
}

TEST(ZTStaticLights, WrittenAndReadBackTheSame)
{
    ZTStaticLights lights;
    lights.SetDefaultLights(Dict{});
    lights.SetSelectedRows({0});
    lights.SetTimeParameterTo(ZTStaticLights::kTagPositionX + 2, 55);
    lights.SetTimeParameterTo(ZTStaticLights::kTagDecayLinear, 1000);
    lights.SetColorGlobalAmbient("{{0.3, 0.3}, {0.3, 1}}");
    // Reading back depends on this version: below 902 the document's lights would not be used.
    Dict document{{"fileVersion", 160000}};
    lights.WriteToDocument(document);

    ZTStaticLights reread;
    reread.ReadFromDocument(document, Dict{});
    EXPECT_EQ(reread.GetStaticLights(), lights.GetStaticLights());
    EXPECT_EQ(reread.GetColorGlobalAmbient(), lights.GetColorGlobalAmbient());
    // The values are read through the selected row, so the second object needs a selection of its
    // own.
    reread.SetSelectedRows({0});
    EXPECT_DOUBLE_EQ(reread.GetTimeParameter(ZTStaticLights::kTagPositionX + 2), 55);
    EXPECT_DOUBLE_EQ(reread.GetTimeParameter(ZTStaticLights::kTagDecayLinear), 1000);
}

TEST(ZTStaticLights, AKindOutsideTheThreeIsASpotInTheRecordAndTheTableAndKeepsItsStoredValue)
{
    for (int stored : {-1, 3, 1000}) {
        Dict light = ZTStaticLights::BuiltInLight1();
        light.set("kind", stored);
        ZTStaticLights lights;
        ASSERT_TRUE(lights.SetStaticLights({Value(light)}, Dict{}));
        EXPECT_EQ(ZTStaticLights::KindOf(light), ZTStaticLights::kSpot) << stored;
        EXPECT_EQ(lights.record(0).kind, ZTStaticLights::kSpot) << stored;
        EXPECT_EQ(lights.tableViewObjectValueForTableColumnRow("icon", 0), Value(QString("icn_light_spot")))
            << stored;
        // The spot is only how the value is read; the dictionary keeps the number, so writing the
        // document does not change it.
        EXPECT_EQ(lights.GetStaticLights()[0].dict().getInt("kind"), stored);
    }
}

TEST(ZTStaticLights, AddingANinthLightBeeps)
{
    ScriptedAlertService alerts;
    ScopedAlertService scope(alerts);
    ZTStaticLights lights;
    // Starts from an empty list, so eight additions fill it and the ninth is the one refused.
    lights.SetStaticLights({}, Dict{});
    for (int i = 0; i < 9; ++i)
        lights.AddStaticLight();
    EXPECT_EQ(lights.GetStaticLights().size(), 8u);
    EXPECT_EQ(alerts.beepCount(), 1);
    // The last light added stays selected; the refused addition does not move the selection.
    EXPECT_EQ(lights.selectedRow(), 7);
}

TEST(ZTStaticLights, DeletingRowsMovesLaterLightsDown)
{
    ZTStaticLights lights;
    lights.SetStaticLights({}, Dict{});
    for (int i = 0; i < 4; ++i) {
        lights.AddStaticLight();
        // Adding selects the new light, so each one gets its original row number as its focus.
        lights.SetTimeParameterTo(ZTStaticLights::kTagFocus, i);
    }
    lights.SetSelectedRows({1, 2});
    lights.DeleteStaticLight();
    ASSERT_EQ(lights.GetStaticLights().size(), 2u);
    // The light from row 3 is now in row 1, and the dictionary and the record must both have
    // moved.
    EXPECT_DOUBLE_EQ(lights.GetStaticLights()[1].dict().getReal("focus"), 3);
    EXPECT_FLOAT_EQ(lights.record(1).focus, 3);
    EXPECT_EQ(lights.selectedRow(), 1);
}

TEST(ZTStaticLights, RestoreDefaultsSelectsRowZeroForARowOfTwoOrMore)
{
    ZTStaticLights lights;
    lights.SetStaticLights({}, Dict{});
    for (int i = 0; i < 4; ++i)
        lights.AddStaticLight();
    lights.SetSelectedRows({3});
    // Restoring leaves two lights, so the selected row 3 no longer exists and the selection goes
    // to row 0.
    lights.ChooseRestoreDefaultStaticLights(Dict{}, false);
    EXPECT_EQ(lights.selectedRow(), 0);
}

TEST(ZTStaticLights, WithoutSelectionValuesAreZero)
{
    ZTStaticLights lights;
    lights.SetDefaultLights(Dict{});
    // The list holds two lights, so the null and the zero come from the missing selection and not
    // from an empty list.
    EXPECT_EQ(lights.GetSelectedLightDict(), nullptr);
    EXPECT_EQ(lights.GetTimeParameter(ZTStaticLights::kTagFocus), 0.0);
}

} // namespace
