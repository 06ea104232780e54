/*
 * Exercises the values behind the preferences window without showing a window. Opening reads the
 * preference dictionary into a plain set of values. A colour or line width chosen meanwhile goes
 * straight to the drawing globals, and applying then stores the edited values or, on cancel, puts
 * the globals back. The tests therefore open first, then choose, then apply. The globals are
 * shared by the whole test process, so the fixture restores them.
 */
#include "Application/PreferencesWindowSettings.h"

#include "Application/ApplicationGlobals.h"
#include "Application/ZTPreferences.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/SelectionColors.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <optional>

namespace {

// A fixed home folder, date and user, so that nothing taken from them depends on the machine or on
// who runs the tests.
PreferencesDefaults::Environment settingsTestEnvironment()
{
    return {"/home/tester", QDateTime(QDate(2020, 5, 17), QTime(8, 0), Qt::UTC), "Ada Tester", "ada"};
}

RGBAColor liveSelectionColor()
{
    return RGBAColor{gSelectionColor[0], gSelectionColor[1], gSelectionColor[2], gSelectionColor[3]};
}

class PreferencesWindowSettingsTest : public ::testing::Test
{
protected:
    ~PreferencesWindowSettingsTest() override
    {
        std::copy(mSavedSelectionColor, mSavedSelectionColor + 4, gSelectionColor);
        gWireframeLineWidth = mSavedLineWidth;
        gIsExporting = false;
    }

    QTemporaryDir mDir;
    // Members are initialised in the order declared, so the globals are saved before the
    // preferences and the settings below are built, and the destructor also undoes whatever those
    // two do to them.
    float mSavedSelectionColor[4] = {gSelectionColor[0], gSelectionColor[1], gSelectionColor[2],
                                     gSelectionColor[3]};
    float mSavedLineWidth = gWireframeLineWidth;
    ZTPreferences mPreferences{mDir.path() + "/prefs.plist", settingsTestEnvironment()};
    PreferencesWindowSettings mSettings{mPreferences};
};

TEST_F(PreferencesWindowSettingsTest, OpenShowsTheStoredValues)
{
    Dict& dict = mPreferences.gPrefDict();
    dict.set("genScrollSpriteDuringPlayback", true);
    dict.set("genSpritesRulerUnits", 1);
    // The string holds two pairs, red with green and blue with alpha, so this one reads back as
    // 0.25, 0.5, 0.75, 1.
    dict.set("genSelectionColorStr", "{{0.25, 0.5}, {0.75, 1}}");
    dict.set("genWireframeLineWidth", 2.5);
    dict.set("importFileMode", 1);
    dict.set("expSave2DTextAsImage", true);
    dict.set("expSaveQuickLookPreview", false);
    dict.set("updatesFrequency", 3);

    const PreferencesWindowSettings::Values values = mSettings.OpenPreferencesWindow();

    EXPECT_TRUE(values.scrollSpriteDuringPlayback);
    EXPECT_EQ(values.spritesRulerUnits, 1);
    EXPECT_EQ(values.selectionColor, (RGBAColor{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_FLOAT_EQ(values.wireframeLineWidth, 2.5f);
    EXPECT_EQ(values.importFileMode, 1);
    EXPECT_TRUE(values.save2DTextAsImage);
    EXPECT_FALSE(values.saveQuickLookPreview);
    EXPECT_EQ(values.updatesFrequency, 3);
    // Never checked: no date to show, whatever the installation's date.
    EXPECT_FALSE(values.updatesLastCheckDate.isValid());
    EXPECT_EQ(PreferencesWindowSettings::LastCheckDateText(values.updatesLastCheckDate), "");
}

TEST_F(PreferencesWindowSettingsTest, OKStoresEveryControlAndTheLiveColour)
{
    // Optional, to tell a receiver that was never called from one that was told 0.
    std::optional<int> rulerUnits;
    mSettings.setSpriteRulerUnitsReceiver([&](int units) { rulerUnits = units; });
    PreferencesWindowSettings::Values values = mSettings.OpenPreferencesWindow();
    values.scrollSpriteDuringPlayback = true;
    values.spritesRulerUnits = 1;
    // Set only in the values and not through ChooseWireframeLineWidth, so OK itself has to bring
    // the global up to date.
    values.wireframeLineWidth = 3.0f;
    values.importFileMode = 1;
    values.save2DTextAsImage = true;
    values.saveQuickLookPreview = false;
    values.updatesFrequency = 2;
    // The values still hold the colour from opening, so the string stored below shows that OK
    // takes the live colour instead.
    mSettings.ChooseSelectionColor({0.0f, 0.5f, 1.0f, 1.0f});

    mSettings.PreferencesApply(PreferencesWindowSettings::kOKTag, values);

    const Dict& dict = mPreferences.gPrefDict();
    EXPECT_TRUE(dict.getBool("genScrollSpriteDuringPlayback"));
    EXPECT_EQ(dict.getInt("genSpritesRulerUnits"), 1);
    EXPECT_EQ(dict.getString("genSelectionColorStr"), "{{0, 0.5}, {1, 1}}");
    EXPECT_DOUBLE_EQ(dict.getReal("genWireframeLineWidth"), 3.0);
    EXPECT_FLOAT_EQ(gWireframeLineWidth, 3.0f);
    EXPECT_EQ(dict.getInt("importFileMode"), 1);
    EXPECT_TRUE(dict.getBool("expSave2DTextAsImage"));
    EXPECT_FALSE(dict.getBool("expSaveQuickLookPreview"));
    EXPECT_EQ(dict.getInt("updatesFrequency"), 2);
    EXPECT_EQ(rulerUnits, 1);
}

TEST_F(PreferencesWindowSettingsTest, LiveChangesTakeEffectAtOnceAndCancelTakesThemBack)
{
    const PreferencesWindowSettings::Values values = mSettings.OpenPreferencesWindow();
    // Taken by value: a reference would compare the dictionary with itself at the end.
    const Dict before = mPreferences.gPrefDict();
    bool rulerUnitsTold = false;
    mSettings.setSpriteRulerUnitsReceiver([&](int) { rulerUnitsTold = true; });

    mSettings.ChooseSelectionColor({0.0f, 1.0f, 0.0f, 1.0f});
    mSettings.ChooseWireframeLineWidth(4.0f);
    EXPECT_EQ(liveSelectionColor(), (RGBAColor{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(gWireframeLineWidth, 4.0f);

    PreferencesWindowSettings::Values edited = values;
    // An edit to the values alone, which cancel must keep out of the dictionary.
    edited.importFileMode = 1;
    mSettings.PreferencesApply(PreferencesWindowSettings::kCancelTag, edited);

    // Nothing was stored in this fresh preferences file, so these are the default colour and width
    // that were live before the two choices.
    EXPECT_EQ(liveSelectionColor(), (RGBAColor{1.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(gWireframeLineWidth, 0.5f);
    EXPECT_EQ(mPreferences.gPrefDict(), before);
    EXPECT_FALSE(rulerUnitsTold);
}

TEST_F(PreferencesWindowSettingsTest, MenuItemIsDisabledOnlyForThePreferencesItemDuringExport)
{
    struct Case
    {
        int tag;
        bool exporting;
        bool enabled;
    };
    // Export disables the preferences item alone: tags 1002 and 0 stay enabled while it runs.
    const Case cases[] = {{PreferencesWindowSettings::kPreferencesMenuItemTag, false, true},
                          {PreferencesWindowSettings::kPreferencesMenuItemTag, true, false},
                          {1002, true, true},
                          {0, true, true}};
    for (const Case& c : cases) {
        gIsExporting = c.exporting;
        EXPECT_EQ(PreferencesWindowSettings::validateMenuItem(c.tag), c.enabled)
            << c.tag << " " << c.exporting;
    }
}

TEST(PreferencesWindowSettingsDateTest, LastCheckFieldShowsMonthDayYearOrNothing)
{
    // Local time at noon, well away from midnight, where a shift between time zones could change
    // the day. 7 March 2024 gives 03/07/24, month first and padded with zeros.
    const QDateTime localNoon(QDate(2024, 3, 7), QTime(12, 0));
    EXPECT_EQ(PreferencesWindowSettings::LastCheckDateText(localNoon), "03/07/24");
    EXPECT_EQ(PreferencesWindowSettings::LastCheckDateText(QDateTime()), "");
}

} // namespace
