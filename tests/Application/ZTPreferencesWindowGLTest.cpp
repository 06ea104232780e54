/*
 * Drives the preferences window through its named controls and watches the dictionary, the file
 * and the live drawing globals. Opening fills the controls from the dictionary; accept writes them
 * back and saves the file. The line width and the selection colour are different: editing them
 * changes the globals at once, and closing in any other way has to restore them. The fixture
 * chains preferences, settings and window, each built on the one before, and puts the globals back
 * after each test.
 */
#include "Application/ZTPreferencesWindow.h"

#include "Application/ApplicationGlobals.h"
#include "Application/ZTPreferences.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/SelectionColors.h"
#include "Platform/PropertyList/PropertyListCodec.h"
#include "WidgetTestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>

#include <optional>

namespace {

auto* const gPreferencesWindowEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

PreferencesDefaults::Environment windowTestEnvironment()
{
    return {"/home/tester", QDateTime(QDate(2020, 5, 17), QTime(12, 0)), "Ada Tester", "ada"};
}

class ZTPreferencesWindowTest : public ::testing::Test
{
protected:
    // A test that ends with accept leaves its width and colour in the globals. This body runs
    // before the members are destroyed, so the saved values are still available.
    ~ZTPreferencesWindowTest() override
    {
        std::copy(mSavedSelectionColor, mSavedSelectionColor + 4, gSelectionColor);
        gWireframeLineWidth = mSavedLineWidth;
    }

    // Looks a control up by its object name. The expectation reports a missing name before the
    // caller uses the null result.
    template <typename T> T* control(const char* name)
    {
        T* found = mWindow.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QButtonGroup* group(const char* name) { return control<QButtonGroup>(name); }

    // Writes into the dictionary directly, bypassing the window and the globals, with values that
    // mostly differ from the defaults: a width of 1.5 against 0.5, the Quick Look preview off
    // instead of on.
    void openWithStoredValues()
    {
        Dict& dict = mPreferences.gPrefDict();
        dict.set("genScrollSpriteDuringPlayback", true);
        dict.set("genSpritesRulerUnits", 1);
        dict.set("genWireframeLineWidth", 1.5);
        dict.set("importFileMode", 1);
        dict.set("expSave2DTextAsImage", true);
        dict.set("expSaveQuickLookPreview", false);
        dict.set("updatesFrequency", 4);
        dict.set("updatesLastCheckDate", QDateTime(QDate(2020, 5, 17), QTime(12, 0)));
        mWindow.OpenPreferencesWindow();
    }

    QTemporaryDir mDir;
    // The globals are saved ahead of mPreferences because constructing ZTPreferences already
    // overwrites the line width. The order of these members matters.
    float mSavedSelectionColor[4] = {gSelectionColor[0], gSelectionColor[1], gSelectionColor[2],
                                     gSelectionColor[3]};
    float mSavedLineWidth = gWireframeLineWidth;
    ZTPreferences mPreferences{mDir.path() + "/prefs.plist", windowTestEnvironment()};
    PreferencesWindowSettings mSettings{mPreferences};
    ZTPreferencesWindow mWindow{mSettings};
};

TEST_F(ZTPreferencesWindowTest, ControlsShowTheStoredPreferences)
{
    openWithStoredValues();

    EXPECT_TRUE(mWindow.isVisible());
    EXPECT_TRUE(control<QCheckBox>("genScrollSpriteDuringPlaybackCheckBox")->isChecked());
    EXPECT_EQ(group("genSpritesRulerUnits")->checkedId(), 1);
    EXPECT_DOUBLE_EQ(control<QDoubleSpinBox>("genWireframeLineWidth")->value(), 1.5);
    EXPECT_EQ(group("oImpFileModeCheckBox")->checkedId(), 1);
    EXPECT_TRUE(control<QCheckBox>("oExpSave2DTextAsImageCheckBox")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("oExpSaveQuickLookPreview")->isChecked());
    // The stored number is the data attached to the item and not its position in the list.
    EXPECT_EQ(control<QComboBox>("updatesFrequencyCheckPopUp")->currentData().toInt(), 4);
    // The date is shown as month, day and two-digit year, so 17 May 2020 reads 05/17/20.
    EXPECT_EQ(control<QLabel>("updatesLastCheckDateField")->text(), "05/17/20");
    // Showing the stored width is no choice of the user's: the live width stays what it was.
    EXPECT_FLOAT_EQ(gWireframeLineWidth, 0.5f);
}

TEST_F(ZTPreferencesWindowTest, OKWritesTheEditedControlsIntoThePreferences)
{
    // Optional, so that a receiver that was not called can be told from one that was called with
    // 0.
    std::optional<int> rulerUnits;
    mSettings.setSpriteRulerUnitsReceiver([&](int units) { rulerUnits = units; });
    mWindow.OpenPreferencesWindow();

    control<QCheckBox>("genScrollSpriteDuringPlaybackCheckBox")->setChecked(true);
    // A click is sent, as from a user, since setting the button from code would not emit its
    // clicked signal.
    group("genSpritesRulerUnits")->button(1)->click();
    control<QDoubleSpinBox>("genWireframeLineWidth")->setValue(2.0);
    group("oImpFileModeCheckBox")->button(1)->click();
    control<QCheckBox>("oExpSaveQuickLookPreview")->setChecked(false);
    QComboBox* frequency = control<QComboBox>("updatesFrequencyCheckPopUp");
    // The item is looked up by its data, 2, because the index may differ from it.
    frequency->setCurrentIndex(frequency->findData(2));
    mWindow.ChooseSelectionColor(QColor::fromRgbF(0.0f, 0.0f, 1.0f, 1.0f));

    // Calls what the OK button leads to. The edits above must reach the dictionary no later than
    // this.
    mWindow.accept();

    const Dict& dict = mPreferences.gPrefDict();
    EXPECT_FALSE(mWindow.isVisible());
    EXPECT_TRUE(dict.getBool("genScrollSpriteDuringPlayback"));
    EXPECT_EQ(dict.getInt("genSpritesRulerUnits"), 1);
    EXPECT_DOUBLE_EQ(dict.getReal("genWireframeLineWidth"), 2.0);
    EXPECT_EQ(dict.getInt("importFileMode"), 1);
    EXPECT_FALSE(dict.getBool("expSaveQuickLookPreview"));
    EXPECT_EQ(dict.getInt("updatesFrequency"), 2);
    // The colour is stored as two pairs, red and green, then blue and alpha. Opaque blue, 0, 0, 1,
    // 1, therefore becomes {{0, 0}, {1, 1}}.
    EXPECT_EQ(dict.getString("genSelectionColorStr"), "{{0, 0}, {1, 1}}");
    // The new ruler unit is also passed to the receiver, so a change takes effect outside the
    // dictionary.
    EXPECT_EQ(rulerUnits, 1);
}

TEST_F(ZTPreferencesWindowTest, AFirstStartShowsNeverWithoutALastCheckDate)
{
    mWindow.OpenPreferencesWindow();

    // With no stored check date the label stays empty and shows no placeholder.
    EXPECT_EQ(control<QComboBox>("updatesFrequencyCheckPopUp")->currentText(), "Never");
    EXPECT_EQ(control<QLabel>("updatesLastCheckDateField")->text(), "");
}

TEST_F(ZTPreferencesWindowTest, OKWritesThePreferencesFileAtOnceAndCancelDoesNot)
{
    const QString file = mPreferences.gPrefFilePath();
    mWindow.OpenPreferencesWindow();
    control<QCheckBox>("genScrollSpriteDuringPlaybackCheckBox")->setChecked(true);
    // The cancelled round comes first, while no file exists yet; after an accept its absence could
    // no longer be checked.
    mWindow.reject();
    EXPECT_FALSE(QFileInfo::exists(file));

    mWindow.OpenPreferencesWindow();
    // The box is ticked again because cancelling dropped the first tick.
    control<QCheckBox>("genScrollSpriteDuringPlaybackCheckBox")->setChecked(true);
    mWindow.accept();

    QString error;
    // Read from disk and not from the dictionary, to show that accept saves at once and does not
    // wait for the program to quit.
    const std::optional<Value> written = PropertyListCodec::readFile(file, &error);
    ASSERT_TRUE(written.has_value()) << error.toStdString();
    EXPECT_TRUE(written->dict().getDict("OrvantiPreferences").getBool("genScrollSpriteDuringPlayback"));
}

TEST_F(ZTPreferencesWindowTest, EveryWayOfClosingButOKUndoesTheLiveChanges)
{
    struct Way
    {
        const char* name;
        std::function<void(ZTPreferencesWindow&)> close;
    };
    // The three ways reach the window by different calls: reject, a key event and close. A change
    // to one of them may leave the others behind.
    const Way ways[] = {
        {"Cancel", [](ZTPreferencesWindow& window) { window.reject(); }},
        {"Escape",
         [](ZTPreferencesWindow& window) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&window, &escape);
         }},
        {"close box", [](ZTPreferencesWindow& window) { window.close(); }},
    };
    // One window serves all three rounds, so anything that one round failed to undo would show up
    // in the next.
    for (const Way& way : ways) {
        mWindow.OpenPreferencesWindow();
        // A copy taken after opening, compared with the dictionary once the window is closed.
        const Dict before = mPreferences.gPrefDict();

        control<QDoubleSpinBox>("genWireframeLineWidth")->setValue(3.0);
        mWindow.ChooseSelectionColor(QColor::fromRgbF(0.0f, 1.0f, 0.0f, 1.0f));
        control<QCheckBox>("oExpSave2DTextAsImageCheckBox")->setChecked(true);
        // Confirms that the edit reached the global while the window was open. Otherwise the
        // restored value below would prove nothing.
        EXPECT_FLOAT_EQ(gWireframeLineWidth, 3.0f) << way.name;
        EXPECT_FLOAT_EQ(gSelectionColor[1], 1.0f) << way.name;

        way.close(mWindow);

        EXPECT_FALSE(mWindow.isVisible()) << way.name;
        EXPECT_FLOAT_EQ(gWireframeLineWidth, 0.5f) << way.name;
        // The green part went from its default of 0.5 to 1.0 and has to come back.
        EXPECT_FLOAT_EQ(gSelectionColor[1], 0.5f) << way.name;
        EXPECT_EQ(mPreferences.gPrefDict(), before) << way.name;
    }
}

TEST_F(ZTPreferencesWindowTest, AValueNoControlShowsIsKeptUntilTheUserPicksAnother)
{
    mPreferences.gPrefDict().set("updatesFrequency", 9);
    mWindow.OpenPreferencesWindow();
    // No item carries the value 9, so the pop-up shows no selection, index -1.
    EXPECT_EQ(control<QComboBox>("updatesFrequencyCheckPopUp")->currentIndex(), -1);

    // Accepting with nothing selected must skip this key; writing the empty selection would
    // destroy the stored 9.
    mWindow.accept();

    EXPECT_EQ(mPreferences.gPrefDict().getInt("updatesFrequency"), 9);
}

} // namespace
