/*
 * Exercises the static lights through direct edits, table calls and undo, and checks the stored
 * dictionaries along with the records made from them. Each test that needs lights builds a
 * StaticLightsTestWorld, which sets the global undo manager, fills in two lights and selects a
 * row; the direct edits act on that row, the table calls on the row they name. Undo comes in only
 * where a StaticLightsUndoStep is built before a change and committed after it.
 */
#include "Platform/Geometry/GeometryStrings.h"
#include "Stage/StaticLightsUndoStep.h"
#include "StaticLightsTestWorld.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The dictionary keeps a point as text. Read back as a rectangle, its four components can be
// compared as numbers, with z in the width and w in the height.
QRectF rectOf(const Dict& light, const char* key)
{
    return GeometryStrings::rectFromString(light.getString(key));
}

TEST(StaticLightsController, ChoosingAKindPutsTheLightInThatKindsPlace)
{
    StaticLightsTestWorld world;
    // A decay other than 1 is stored first, so the 1 expected below can only come from ChooseKind.
    world.lights.SetValueToSprite(ZTStaticLights::kTagDecayConstant, 4);
    world.lights.ChooseKind(ZTStaticLights::kSun);
    const Dict& sun = world.light(0);
    EXPECT_EQ(sun.getInt("kind"), 0);
    // By the OpenGL convention the last component, 0 here, makes the sun a direction; the spot
    // below has 1 there and so stands at a real place.
    EXPECT_EQ(rectOf(sun, "position"), QRectF(1500, 1000, 1000, 0));
    EXPECT_EQ(rectOf(sun, "target"), QRectF(0, 0, 0, 0));
    EXPECT_EQ(sun.getReal("decayConstant"), 1);
    EXPECT_EQ(sun.getReal("spotAngle"), 360);

    world.lights.SetSelectedRows({1});
    world.lights.ChooseKind(ZTStaticLights::kSpot);
    EXPECT_EQ(world.light(1).getReal("spotAngle"), 60);
    EXPECT_EQ(rectOf(world.light(1), "position"), QRectF(600, -500, 0, 1));
}

TEST(StaticLightsController, TheKindDecidesWhichControlsAreEnabled)
{
    struct Case
    {
        int tag;
        bool sun, bulb, spot;
    };
    // The columns follow the kind numbers 0, 1 and 2 passed below. A target, for example, is open
    // to the sun and the spot but not to the bulb.
    const Case cases[] = {
        {ZTStaticLights::kTagPositionX + 2, true, true, true},
        {ZTStaticLights::kTagTargetX, true, false, true},
        {ZTStaticLights::kTagSpotAngle, false, false, true},
        {ZTStaticLights::kTagFocus, false, false, true},
        {ZTStaticLights::kTagDecayConstant, false, true, true},
        {ZTStaticLights::kTagDecayQuadratic, false, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZTStaticLights::IsTagEnabledForKind(c.tag, 0), c.sun) << c.tag;
        EXPECT_EQ(ZTStaticLights::IsTagEnabledForKind(c.tag, 1), c.bulb) << c.tag;
        EXPECT_EQ(ZTStaticLights::IsTagEnabledForKind(c.tag, 2), c.spot) << c.tag;
    }
}

TEST(StaticLightsController, WithoutASelectionTheActionsDoNothing)
{
    StaticLightsTestWorld world;
    world.lights.SetSelectedRows({});
    const ZTStaticLights::Snapshot before = world.lights.snapshot();
    world.lights.ChooseOn(false);
    world.lights.ChooseKind(ZTStaticLights::kSpot);
    world.lights.ChooseColor(ZTStaticLights::kTagColorDiffuse, {1, 0, 0, 1});
    world.lights.SetValueToSprite(ZTStaticLights::kTagPositionX, 5);
    EXPECT_TRUE(world.lights.snapshot() == before);
    EXPECT_EQ(world.lights.GetTimeParameter(ZTStaticLights::kTagPositionX), 0);
}

TEST(StaticLightsController, TheTableShowsAndEditsTheLights)
{
    StaticLightsTestWorld world;
    ZTStaticLights& lights = world.lights;
    EXPECT_EQ(lights.numberOfRowsInTableView(), 2);
    EXPECT_EQ(lights.tableViewObjectValueForTableColumnRow("num", 1).toString(), "2");
    EXPECT_EQ(lights.tableViewObjectValueForTableColumnRow("icon", 0).toString(), "icn_light_bulb_big");
    EXPECT_EQ(lights.tableViewObjectValueForTableColumnRow("name", 0).toString(), "Static Light");
    EXPECT_EQ(lights.tableViewObjectValueForTableColumnRow("nothing", 0).toString(), "");

    lights.tableViewSetObjectValueForTableColumnRow(Value(QString("Key")), "name", 1);
    lights.tableViewSetObjectValueForTableColumnRow(Value(false), "on", 1);
    // Row 2 is one past the last light. The write has to be dropped without adding a light, which
    // the row count at the end confirms.
    lights.tableViewSetObjectValueForTableColumnRow(Value(QString("Lost")), "name", 2);
    EXPECT_EQ(world.light(1).getString("name"), "Key");
    EXPECT_FALSE(world.light(1).getBool("on"));
    // The switched light is sent, not the selected one.
    EXPECT_FALSE(lights.record(1).on);
    EXPECT_TRUE(lights.record(0).on);
    EXPECT_EQ(lights.numberOfRowsInTableView(), 2);
}

TEST(StaticLightsController, EveryEditAsksTheStageViewsForTheLightsAgain)
{
    StaticLightsTestWorld world;
    int asked = 0;
    // Four edits must give exactly four calls: with fewer, a view would go on showing old lights.
    world.lights.setStageNeedsLightsHandler([&] { ++asked; });
    world.lights.SetValueToSprite(ZTStaticLights::kTagPositionX, 3);
    world.lights.ChooseOn(false);
    world.lights.ChooseColor(ZTStaticLights::kTagColorAmbient, {0, 0, 1, 1});
    world.lights.ChooseColorGlobalAmbient({0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(world.light(0).getString("colorAmbient"), GeometryStrings::colorString({0, 0, 1, 1}));
}

TEST(StaticLightsController, AnUndoStepReturnsToTheLightsAmbientAndSelectionAndRedoes)
{
    StaticLightsTestWorld world(1);
    {
        // Both edits fall between the step's construction and its commit, so a single undo has to
        // bring back the deleted light, the ambient colour and the selection together.
        StaticLightsUndoStep step(world.lights);
        world.lights.DeleteStaticLight();
        world.lights.ChooseColorGlobalAmbient({1, 0, 0, 1});
        step.commit("Delete Static Light");
    }
    world.undo.closeEventGroup();
    EXPECT_EQ(world.undo.undoActionName(), "Delete Static Light");
    ASSERT_EQ(world.lights.numberOfRowsInTableView(), 1);

    ASSERT_TRUE(world.undo.undo());
    EXPECT_EQ(world.lights.numberOfRowsInTableView(), 2);
    EXPECT_EQ(world.lights.colorGlobalAmbient(), (RGBAColor{0.2f, 0.2f, 0.2f, 1}));
    EXPECT_EQ(world.lights.selectedRow(), 1);
    EXPECT_EQ(world.lights.mTotStaticLights(), 2);

    ASSERT_TRUE(world.undo.redo());
    EXPECT_EQ(world.lights.numberOfRowsInTableView(), 1);
    EXPECT_EQ(world.lights.colorGlobalAmbient(), (RGBAColor{1, 0, 0, 1}));
}

TEST(StaticLightsController, EachCommittedEditIsAStepOfItsOwn)
{
    StaticLightsTestWorld world(1);
    // The step is built before the change and destroyed when the lambda returns. Nothing closes
    // the event group between calls, yet the three steps must not merge, not even the two that
    // share a name.
    const auto edit = [&world](const QString& name, const std::function<void()>& change) {
        StaticLightsUndoStep step(world.lights);
        change();
        step.commit(name);
    };
    edit("Add Static Light", [&] { world.lights.AddStaticLight(); });
    edit("Add Static Light", [&] { world.lights.AddStaticLight(); });
    edit("Change Static Light", [&] { world.lights.SetValueToSprite(ZTStaticLights::kTagPositionX, 5); });
    ASSERT_EQ(world.lights.numberOfRowsInTableView(), 4);

    EXPECT_EQ(world.undo.undoActionName(), "Change Static Light");
    // Going back, the row count runs 4, 3, 2: the first undo takes back only the position, the
    // next two remove one added light each.
    ASSERT_TRUE(world.undo.undo());
    EXPECT_EQ(world.lights.numberOfRowsInTableView(), 4) << "only the position went back";
    EXPECT_EQ(world.undo.undoActionName(), "Add Static Light");
    ASSERT_TRUE(world.undo.undo());
    EXPECT_EQ(world.lights.numberOfRowsInTableView(), 3);
    ASSERT_TRUE(world.undo.undo());
    EXPECT_EQ(world.lights.numberOfRowsInTableView(), 2);
    EXPECT_FALSE(world.undo.canUndo());

    ASSERT_TRUE(world.undo.redo());
    EXPECT_EQ(world.lights.numberOfRowsInTableView(), 3) << "a redo brings back one step too";
    ASSERT_TRUE(world.undo.redo());
    ASSERT_TRUE(world.undo.redo());
    EXPECT_EQ(world.lights.numberOfRowsInTableView(), 4);
    EXPECT_FALSE(world.undo.canRedo());
    ASSERT_TRUE(world.undo.undo());
    EXPECT_EQ(world.lights.numberOfRowsInTableView(), 4);
}

TEST(StaticLightsController, AnEditThatChangesNothingRegistersNoStep)
{
    StaticLightsTestWorld world;
    StaticLightsUndoStep step(world.lights);
    // The light already has focus 64, so commit has to notice that nothing differs. Otherwise the
    // user would get an undo with no visible effect.
    world.lights.SetValueToSprite(ZTStaticLights::kTagFocus, 64);
    step.commit("Change Static Light");
    EXPECT_FALSE(world.undo.canUndo());
}

} // namespace
