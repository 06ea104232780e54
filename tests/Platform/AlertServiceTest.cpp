/*
 * Checks that the current alert service can be replaced for a scope and then put back, and that
 * the scripted service hands out queued answers and turns misuse into test failures. The
 * installation and recording tests go through AlertService::instance(), the shared state that
 * ScopedAlertService and setInstance() change; the failure tests call a scripted object directly
 * and leave that state alone. Answers are queued before the alert or panel that takes them.
 */
#include "Platform/System/AlertService.h"
#include "ScopedAlertService.h"
#include "ScriptedAlertService.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using PanelKind = ScriptedAlertService::PanelKind;

TEST(AlertServiceTest, ScopedServiceIsInstalledAndThePreviousOneRestored)
{
    AlertService* const original = &AlertService::instance();
    ScriptedAlertService outer;
    {
        ScopedAlertService installOuter(outer);
        EXPECT_EQ(&AlertService::instance(), &outer);
        // The inner service is installed over the outer one, so leaving the inner block has to
        // bring back outer and not the default.
        ScriptedAlertService inner;
        {
            ScopedAlertService installInner(inner);
            EXPECT_EQ(&AlertService::instance(), &inner);
        }
        EXPECT_EQ(&AlertService::instance(), &outer);
    }
    EXPECT_EQ(&AlertService::instance(), original);
}

TEST(AlertServiceTest, NullInstanceRestoresTheDefault)
{
    AlertService* const original = &AlertService::instance();
    ScriptedAlertService scripted;
    AlertService::setInstance(&scripted);
    // instance() returns a reference, so after a null it still needs an object to give: the one
    // current at the start. Resetting also keeps the service from pointing at scripted once this
    // test returns.
    AlertService::setInstance(nullptr);
    EXPECT_EQ(&AlertService::instance(), original);
}

TEST(AlertServiceTest, ScriptedAnswersAreGivenInOrderAndEverythingIsRecorded)
{
    ScriptedAlertService scripted;
    ScopedAlertService install(scripted);
    scripted.answerAlert(1);
    // An answer can be a button's index or its label. The label is looked up in the alert that
    // takes it, so here it gives 2.
    scripted.answerAlert(QString("Don't Save"));
    scripted.answerPanel(PanelKind::Save, "/tmp/Untitled.ovx");
    scripted.answerPanel(PanelKind::Open, "");

    AlertService& alerts = AlertService::instance();
    EXPECT_EQ(alerts.runAlert("Delete?", "It cannot be undone.", {"Delete", "Cancel"}), 1);
    EXPECT_EQ(alerts.runAlert("Save changes?", "", {"Save", "Cancel", "Don't Save"}), 2);
    alerts.beep();
    EXPECT_EQ(alerts.runSavePanel("Save", "Untitled.ovx", "/tmp"), "/tmp/Untitled.ovx");
    EXPECT_EQ(alerts.runOpenPanel("Import", {"png", "jpg"}, "/tmp"), "");

    ASSERT_EQ(scripted.alerts().size(), 2u);
    EXPECT_EQ(scripted.alerts()[0].title, "Delete?");
    EXPECT_EQ(scripted.alerts()[1].buttons, (QStringList{"Save", "Cancel", "Don't Save"}));
    EXPECT_EQ(scripted.beepCount(), 1);
    ASSERT_EQ(scripted.panels().size(), 2u);
    EXPECT_EQ(scripted.panels()[0].suggestedName, "Untitled.ovx");
    EXPECT_EQ(scripted.panels()[1].extensions, (QStringList{"png", "jpg"}));
}

TEST(AlertServiceTest, UnexpectedAlertFailsTheTestAndAnswersTheDefault)
{
    // The macro passes only if the block raises exactly one non-fatal failure with this text. The
    // inner EXPECT_EQ must therefore hold, which shows that the alert still answers 0.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedAlertService scripted;
            EXPECT_EQ(scripted.runAlert("Missing media", "a.mov was not found", {"OK"}), 0);
        },
        "Unexpected alert \"Missing media\" / \"a.mov was not found\" with buttons [OK]");
}

TEST(AlertServiceTest, AnswerNamingNoButtonFails)
{
    // The unmatched label has to be used up as well: left in the queue, it would raise a second
    // failure when scripted is destroyed.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedAlertService scripted;
            scripted.answerAlert(QString("Revert"));
            EXPECT_EQ(scripted.runAlert("Save changes?", "", {"Save", "Cancel"}), 0);
        },
        "names no button");
}

TEST(AlertServiceTest, PanelOfTheWrongKindFailsAndCancels)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedAlertService scripted;
            scripted.answerPanel(PanelKind::Open, "/tmp/a.png");
            EXPECT_EQ(scripted.runChooseFolderPanel("Choose", "/tmp"), "");
        },
        "is for a open panel, but a choose-folder panel \"Choose\" was shown");
}

TEST(AlertServiceTest, UnusedAnswersFailWhenTheServiceGoes)
{
    // The failure comes from the destructor, so the object has to live inside the block the macro
    // watches.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedAlertService scripted;
            scripted.answerAlert(0);
        },
        "1 scripted alert answer(s) were never asked for");
}

} // namespace
