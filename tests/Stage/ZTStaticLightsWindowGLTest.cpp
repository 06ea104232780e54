/*
 * Drives the static lights window with simulated mouse and key events and compares three things:
 * the stored light values, the text in the fields and the undo history. The fixture gives each
 * test a fresh world, which holds the lights and the undo manager, and an active window on top of
 * it. An edit travels from a control into world.lights and back into the fields. Closing the undo
 * event group marks the end of a user action, so tests close it before they undo.
 */
#include "Stage/OVSliderStaticLights.h"
#include "Stage/OVStepperStaticLights.h"
#include "Stage/ZTStaticLightsField.h"
#include "Stage/ZTStaticLightsTableView.h"
#include "Stage/ZTStaticLightsWindow.h"
#include "StaticLightsTestWorld.h"
#include "WidgetTestEnvironment.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Registered during static initialization, so that the environment is set up before the first test
// runs; googletest takes ownership of the pointer.
auto* const gStaticLightsWindowEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// Longer than a double click, so that no click of an earlier test pairs with the next one.
constexpr int kPastDoubleClickMs = 350;

class ZTStaticLightsWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<ZTStaticLightsWindow>(world.lights);
        window->show();
        window->activateWindow();
        // Keyboard focus needs an active window. A fatal failure here makes googletest skip the
        // test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->SetAllFields();
        QTest::qWait(kPastDoubleClickMs);
    }

    double value(int tag) const { return world.lights.GetTimeParameter(tag); }

    // Drags by `points` after a first move of one point, which does not count towards the value:
    // 25 points at 0.1 each take 1 to 3.5, though the pointer travels 26. Starting half the
    // distance left of the middle keeps the drag centred on the control.
    void dragSideways(OVSliderStaticLights* slider, int points, Qt::KeyboardModifiers modifiers = {})
    {
        const QPoint start(slider->width() / 2 - points / 2, slider->height() / 2);
        QTest::mousePress(slider, Qt::LeftButton, modifiers, start);
        QTest::mouseMove(slider, start + QPoint(1, 0));
        QTest::mouseMove(slider, start + QPoint(1 + points, 0));
        QTest::mouseRelease(slider, Qt::LeftButton, modifiers, start + QPoint(1 + points, 0));
    }

    // Declared before the window, which works on world.lights, so that the window is destroyed
    // first.
    StaticLightsTestWorld world;
    std::unique_ptr<ZTStaticLightsWindow> window;
};

TEST_F(ZTStaticLightsWindowTest, DraggingTheDecayControl25PointsGives3Point5AsOneUndoStep)
{
    OVSliderStaticLights* decay = window->slider(ZTStaticLights::kTagDecayConstant);
    ASSERT_TRUE(decay->isEnabled());
    dragSideways(decay, 25);
    EXPECT_DOUBLE_EQ(value(ZTStaticLights::kTagDecayConstant), 3.5);
    EXPECT_EQ(decay->field()->text(), "3.5");
    world.undo.closeEventGroup();
    ASSERT_TRUE(world.undo.undo());
    EXPECT_DOUBLE_EQ(value(ZTStaticLights::kTagDecayConstant), 1);
    // Nothing is left to undo, so the moves of the drag were joined into a single step.
    EXPECT_FALSE(world.undo.canUndo());
    EXPECT_EQ(decay->field()->text(), "1");
}

TEST_F(ZTStaticLightsWindowTest, AShiftDoubleClickOnPositionXZeroesThePosition)
{
    OVSliderStaticLights* x = window->slider(ZTStaticLights::kTagPositionX);
    QTest::mouseClick(x, Qt::LeftButton, Qt::ShiftModifier);
    // A single shift click leaves the value alone; the second one, following at once, completes
    // the double click.
    EXPECT_EQ(value(ZTStaticLights::kTagPositionX), -1000);
    QTest::mouseClick(x, Qt::LeftButton, Qt::ShiftModifier);
    // Relies on the tags of the three position components being consecutive, starting at X.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(value(ZTStaticLights::kTagPositionX + i), 0) << i;
}

TEST_F(ZTStaticLightsWindowTest, TheArrowsStepByTheRowsFactorAndStopAtTheEndOfTheRange)
{
    OVStepperStaticLights* arrows = window->slider(ZTStaticLights::kTagPositionX)->arrow();
    // Two points below the top edge hits the upper arrow, which adds 1: -1000 becomes -999. The
    // lower arrow with Meta takes 10 away, giving -1009.
    QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(arrows->width() / 2, 2));
    EXPECT_EQ(value(ZTStaticLights::kTagPositionX), -999);
    QTest::mouseClick(arrows, Qt::LeftButton, Qt::MetaModifier,
                      QPoint(arrows->width() / 2, arrows->height() - 2));
    EXPECT_EQ(value(ZTStaticLights::kTagPositionX), -1009);

    window->ChooseKind(ZTStaticLights::kSpot);
    // Starts 5 below the end of the range, so that the Meta step has to stop at 180.
    world.lights.SetValueToSprite(ZTStaticLights::kTagSpotAngle, 175);
    OVStepperStaticLights* angleArrows = window->slider(ZTStaticLights::kTagSpotAngle)->arrow();
    QTest::mouseClick(angleArrows, Qt::LeftButton, Qt::MetaModifier, QPoint(angleArrows->width() / 2, 2));
    EXPECT_EQ(value(ZTStaticLights::kTagSpotAngle), 180);
    // A second quick click of the arrows is no double click of the control (which would set 0).
    QTest::mouseClick(angleArrows, Qt::LeftButton, {}, QPoint(angleArrows->width() / 2, 2));
    EXPECT_EQ(value(ZTStaticLights::kTagSpotAngle), 180);
}

TEST_F(ZTStaticLightsWindowTest, ATypedValueIsClampedAndStoredOnReturn)
{
    window->ChooseKind(ZTStaticLights::kSpot);
    ZTStaticLightsField* field = window->slider(ZTStaticLights::kTagSpotAngle)->field();
    field->setFocus();
    // Selects the old text, so that the typed digits replace it instead of being added to it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, "500");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(world.light(0).getReal("spotAngle"), 180);
    EXPECT_EQ(field->text(), "180");
}

TEST_F(ZTStaticLightsWindowTest, TheKindEnablesItsControlsAndAnEditIsOneUndoStepThatReachesTheStage)
{
    int stageAsked = 0;
    world.lights.setStageNeedsLightsHandler([&] { ++stageAsked; });
    window->kindPopUpButton()->setCurrentIndex(0);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it itself.
    Q_EMIT window->kindPopUpButton()->activated(0);
    EXPECT_EQ(world.light(0).getInt("kind"), ZTStaticLights::kSun);
    EXPECT_TRUE(window->slider(ZTStaticLights::kTagTargetX)->isEnabled());
    EXPECT_FALSE(window->slider(ZTStaticLights::kTagSpotAngle)->isEnabled());
    EXPECT_FALSE(window->slider(ZTStaticLights::kTagDecayConstant)->isEnabled());
    // The light's X was -1000 before, so choosing the sun changes the position as well as the
    // kind.
    EXPECT_EQ(window->slider(ZTStaticLights::kTagPositionX)->field()->text(), "1500");
    // Ends the change of kind as a step of its own; the undo below then takes back only the check
    // box and the light stays a sun.
    world.undo.closeEventGroup();

    QCheckBox* on = window->onCheckBox();
    // Clicks within the box at the left end, since the middle of a wide check box can lie outside
    // the part that reacts.
    QTest::mouseClick(on, Qt::LeftButton, {}, QPoint(on->height() / 2, on->height() / 2));
    EXPECT_FALSE(world.light(0).getBool("on"));
    EXPECT_EQ(stageAsked, 2);

    world.undo.closeEventGroup();
    ASSERT_TRUE(world.undo.undo());
    EXPECT_TRUE(world.light(0).getBool("on"));
    EXPECT_TRUE(window->onCheckBox()->isChecked());
    EXPECT_EQ(world.light(0).getInt("kind"), ZTStaticLights::kSun);
    // One request came from the kind, one from the check box and one from the undo.
    EXPECT_EQ(stageAsked, 3);
}

TEST_F(ZTStaticLightsWindowTest, WithoutASelectionTheFieldsAreDisabledAndEmpty)
{
    window->table()->clearSelection();
    // Row -1 stands for no selection; selecting row 1 below fills the fields again from that
    // light.
    EXPECT_EQ(world.lights.selectedRow(), -1);
    OVSliderStaticLights* x = window->slider(ZTStaticLights::kTagPositionX);
    EXPECT_FALSE(x->isEnabled());
    EXPECT_TRUE(x->field()->text().isEmpty());
    EXPECT_FALSE(window->onCheckBox()->isEnabled());
    window->table()->selectRow(1);
    EXPECT_EQ(world.lights.selectedRow(), 1);
    EXPECT_EQ(x->field()->text(), "600");
}

TEST_F(ZTStaticLightsWindowTest, ReturnAfterEditingANameKeepsItsRowSelected)
{
    ZTStaticLightsTableView* table = window->table();
    table->selectRow(1);
    // Column 3 holds the name.
    const QModelIndex name = table->model()->index(1, 3);
    table->edit(name);
    // The open editor is a child of the table's viewport, not of the table itself.
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "Key Light");
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the edit from the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(world.light(1).getString("name"), "Key Light");
    EXPECT_EQ(world.lights.selectedRows(), std::set<int>{1});
}

TEST_F(ZTStaticLightsWindowTest, TheDeleteKeyRemovesTheSelectedLightsAndOtherKeysDoNothing)
{
    ZTStaticLightsTableView* table = window->table();
    table->setFocus();
    table->selectAll();
    QTest::keyClick(table, Qt::Key_X);
    // The letter key reached the table with both rows selected, yet both lights remain.
    EXPECT_EQ(world.lights.numberOfRowsInTableView(), 2);
    QTest::keyClick(table, Qt::Key_Delete);
    EXPECT_EQ(world.lights.numberOfRowsInTableView(), 0);
    EXPECT_EQ(table->model()->rowCount(), 0);
    world.undo.closeEventGroup();
    ASSERT_TRUE(world.undo.undo());
    // Both lights return with one undo, and the model's row count follows the restored list.
    EXPECT_EQ(table->model()->rowCount(), 2);
}

} // namespace
