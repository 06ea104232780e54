/*
 * Drives an UndoManager through edits, undo and redo, and checks both the edited value and the
 * state the manager reports. A registration opens an event group by itself, and closeEventGroup()
 * turns what was gathered into one undo step, so the tests call it wherever a user event would
 * end. Actions run by undo() register their own reversals, which become the redo, and the other
 * way round. The fixture shares one manager and one value, starting at 0, within a test.
 */
#include "Platform/Undo/UndoManager.h"
#include "Platform/System/LogCapture.h"
#include "Platform/Undo/UndoRegistrationPause.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A value edited the way the program edits: each change registers its own reversal, which is itself a change,
// so undo registers the redo and redo the undo again.
class EditedValue
{
public:
    EditedValue(UndoManager& manager, int value) : mManager(manager), mValue(value) {}

    // The old value is captured before it is overwritten. From 0, set(5) registers set(0); undoing
    // runs set(0), which registers set(5) as the redo. The name follows the registration because
    // without an open group it would rename the previous step instead. Reversals pass no name.
    void set(int value, const QString& actionName = {})
    {
        const int previous = mValue;
        mManager.registerUndo([this, previous] { set(previous); });
        if (!actionName.isEmpty())
            mManager.setActionName(actionName);
        mValue = value;
    }
    int value() const { return mValue; }

private:
    // Held by reference, so the manager has to outlive this object. The registered actions hold
    // this object's address in turn, so it must stay in place for as long as they can run.
    UndoManager& mManager;
    int mValue;
};

class UndoManagerTest : public ::testing::Test
{
protected:
    // One user event that changes the value, as the application runs it.
    void editInOneEvent(int value, const QString& actionName = {})
    {
        edited.set(value, actionName);
        manager.closeEventGroup();
    }

    // Declared before edited, so it is constructed first and destroyed last.
    UndoManager manager;
    EditedValue edited{manager, 0};
};

TEST_F(UndoManagerTest, UndoAndRedoAlternateWithoutLimit)
{
    editInOneEvent(1);
    editInOneEvent(2);

    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(edited.value(), 1);
    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(edited.value(), 0);
    EXPECT_FALSE(manager.canUndo());
    EXPECT_FALSE(manager.undo());

    // Repeated because running a step consumes it and registers a fresh one for the opposite
    // direction; a step lost or doubled on the way would show in a later round.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(manager.redo());
        ASSERT_TRUE(manager.redo());
        EXPECT_EQ(edited.value(), 2);
        EXPECT_FALSE(manager.canRedo());
        ASSERT_TRUE(manager.undo());
        ASSERT_TRUE(manager.undo());
        EXPECT_EQ(edited.value(), 0);
    }
}

// An edit spread over several events: its steps merged are undone back to the value before the first, under
// the first one's name, and redone to the value after the last, again and again.
TEST_F(UndoManagerTest, MergedStepsAreOneStepUnderTheEarlierName)
{
    editInOneEvent(1, "Before");
    editInOneEvent(2, "Turn");
    editInOneEvent(3, "Turn again");
    editInOneEvent(4, "Turn again");
    // The four steps restore 0, 1, 2 and 3. The first merge joins the last two, the second adds
    // the step called "Turn", leaving "Before" below. One undo then goes from 4 through 3 and 2 to
    // 1.
    ASSERT_TRUE(manager.mergeLastTwoSteps());
    ASSERT_TRUE(manager.mergeLastTwoSteps());
    EXPECT_EQ(manager.undoActionName(), "Turn");

    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(manager.undo());
        EXPECT_EQ(edited.value(), 1);
        EXPECT_EQ(manager.undoActionName(), "Before");
        ASSERT_TRUE(manager.redo());
        EXPECT_EQ(edited.value(), 4);
    }
}

TEST_F(UndoManagerTest, MergingNeedsTwoClosedStepsOutsideUndo)
{
    EXPECT_FALSE(manager.mergeLastTwoSteps());
    editInOneEvent(1);
    EXPECT_FALSE(manager.mergeLastTwoSteps()) << "one step";
    editInOneEvent(2);
    // Edited without closing the event, so two closed steps exist but a third is still being
    // built.
    edited.set(3);
    EXPECT_FALSE(manager.mergeLastTwoSteps()) << "an event group is open";
    manager.closeEventGroup();

    // Starts as true so that the test also fails if the action never runs.
    bool mergedWhileUndoing = true;
    manager.registerUndo([&] { mergedWhileUndoing = manager.mergeLastTwoSteps(); });
    manager.closeEventGroup();
    ASSERT_TRUE(manager.undo());
    EXPECT_FALSE(mergedWhileUndoing);
    // This step took the value from 2 to 3. Had one of the refused merges joined it with the step
    // below, undoing it would have gone on to 1.
    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(edited.value(), 2) << "the steps below were left apart";
}

// What tells a gesture that the last step below its own is still its previous one.
TEST_F(UndoManagerTest, StepChangesCountStoredStepsUndoRedoAndEmptyingOnly)
{
    // Counts are compared with this starting value, so the test does not depend on where the
    // counter begins.
    const std::uint64_t start = manager.stepChanges();
    editInOneEvent(1);
    EXPECT_EQ(manager.stepChanges(), start + 1);
    manager.disableUndoRegistration();
    edited.set(2);
    manager.enableUndoRegistration();
    manager.closeEventGroup();
    EXPECT_EQ(manager.stepChanges(), start + 1) << "a dropped registration stores no step";
    ASSERT_TRUE(manager.undo());
    // Only growth is required here; how much one undo adds is left open.
    EXPECT_GT(manager.stepChanges(), start + 1);
    const std::uint64_t afterUndo = manager.stepChanges();
    manager.removeAllActions();
    EXPECT_GT(manager.stepChanges(), afterUndo);
}

TEST_F(UndoManagerTest, RegistrationDuringUndoGoesToRedoAndDuringRedoToUndo)
{
    std::vector<std::string> trace;
    // Each action registers the next one while it runs, so the three travel from the undo stack to
    // redo and back. The trace records the manager's flags at the moment of the call, which cannot
    // be seen from outside once undo() or redo() has returned.
    manager.registerUndo([&] {
        trace.push_back(manager.isUndoing() ? "undo while undoing" : "undo");
        manager.registerUndo([&] {
            trace.push_back(manager.isRedoing() ? "redo while redoing" : "redo");
            manager.registerUndo([&] { trace.push_back("second undo"); });
        });
    });
    manager.closeEventGroup();

    ASSERT_TRUE(manager.undo());
    EXPECT_FALSE(manager.canUndo());
    EXPECT_TRUE(manager.canRedo());
    ASSERT_TRUE(manager.redo());
    EXPECT_TRUE(manager.canUndo());
    EXPECT_FALSE(manager.canRedo());
    ASSERT_TRUE(manager.undo());
    EXPECT_FALSE(manager.isUndoing());
    EXPECT_FALSE(manager.isRedoing());
    EXPECT_EQ(trace, (std::vector<std::string>{"undo while undoing", "redo while redoing", "second undo"}));
}

TEST_F(UndoManagerTest, RedoKeepsTheRemainingRedoSteps)
{
    editInOneEvent(1);
    editInOneEvent(2);
    editInOneEvent(3);
    manager.undo();
    manager.undo();
    manager.undo();

    // Running a redo registers an undo action, and unlike a new edit this must not clear the redo
    // steps still waiting. After three undos they lead to 1, 2 and 3, in that order.
    manager.redo();
    EXPECT_EQ(edited.value(), 1);
    EXPECT_TRUE(manager.canRedo());
    manager.redo();
    EXPECT_EQ(edited.value(), 2);
}

TEST_F(UndoManagerTest, NewEditAfterUndoClearsRedo)
{
    editInOneEvent(1);
    editInOneEvent(2);
    manager.undo();
    ASSERT_TRUE(manager.canRedo());

    // Registers set(1) as its reversal, since the undo had brought the value back to 1. The redo
    // that led to 2 no longer fits this history and goes.
    editInOneEvent(7);
    EXPECT_FALSE(manager.canRedo());
    manager.undo();
    EXPECT_EQ(edited.value(), 1);
}

TEST_F(UndoManagerTest, OneEventMakesOneStepUndoneInReverseOrder)
{
    std::vector<int> order;
    // This first registration opens the event group at level 1. The explicit group below nests
    // inside it, which is why the level is 1 again, not 0, after endUndoGrouping().
    manager.registerUndo([&] { order.push_back(1); });
    manager.registerUndo([&] { order.push_back(2); });
    manager.beginUndoGrouping();
    manager.registerUndo([&] { order.push_back(3); });
    manager.endUndoGrouping();
    manager.registerUndo([&] { order.push_back(4); });
    EXPECT_EQ(manager.groupingLevel(), 1);
    manager.closeEventGroup();
    EXPECT_EQ(manager.groupingLevel(), 0);

    manager.undo();
    // Later changes are reversed first, since they may build on earlier ones. The nested group
    // keeps its place in that order: 3 comes between 4 and 2.
    EXPECT_EQ(order, (std::vector<int>{4, 3, 2, 1}));
    EXPECT_FALSE(manager.canUndo());
}

TEST_F(UndoManagerTest, ExplicitGroupsInOneEventFormOneStep)
{
    // The event group encloses both explicit groups, so they end up in one step. Its undo runs
    // set(1) and then set(0).
    manager.beginUndoGrouping();
    edited.set(1);
    manager.endUndoGrouping();
    manager.beginUndoGrouping();
    edited.set(2);
    manager.endUndoGrouping();
    manager.closeEventGroup();

    manager.undo();
    EXPECT_EQ(edited.value(), 0);
    EXPECT_FALSE(manager.canUndo());
}

TEST_F(UndoManagerTest, EventGroupStaysOpenWhileAnExplicitGroupIs)
{
    LogCapture log;
    // Opens two levels: the event group and the explicit group within it.
    manager.beginUndoGrouping();
    edited.set(1);
    // Comes too early, with the explicit group still open. It is logged and closes neither level,
    // so the edit is not cut in half and can still be finished below.
    manager.closeEventGroup();
    EXPECT_EQ(manager.groupingLevel(), 2);
    EXPECT_TRUE(log.contains("undo groups still open"));
    EXPECT_FALSE(manager.undo()) << "no undo in the middle of an explicit group";

    manager.endUndoGrouping();
    manager.closeEventGroup();
    EXPECT_TRUE(manager.undo());
    EXPECT_EQ(edited.value(), 0);
}

TEST_F(UndoManagerTest, UnbalancedEndIsReportedAndIgnored)
{
    LogCapture log;
    edited.set(1);
    // Only the event group opened by the edit is open, and an explicit end must not close that
    // one, so the level stays at 1.
    manager.endUndoGrouping();
    EXPECT_TRUE(log.contains("endUndoGrouping without a matching beginUndoGrouping"));
    EXPECT_EQ(manager.groupingLevel(), 1);
}

TEST_F(UndoManagerTest, UndoClosesTheEventGroupFirst)
{
    editInOneEvent(1);
    // Left in an open event group. canUndo() already counts it, and undo() has to close it into a
    // step of its own before running it; otherwise the first undo would take the older step.
    edited.set(2);
    EXPECT_TRUE(manager.canUndo());
    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(edited.value(), 1);
    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(edited.value(), 0);
}

TEST_F(UndoManagerTest, EmptyGroupsMakeNoStep)
{
    // Groups without an action are discarded, so the user never meets an undo that changes
    // nothing.
    manager.beginUndoGrouping();
    manager.endUndoGrouping();
    manager.closeEventGroup();
    EXPECT_FALSE(manager.canUndo());
}

TEST_F(UndoManagerTest, NestedDisableIsCounted)
{
    manager.disableUndoRegistration();
    manager.disableUndoRegistration();
    edited.set(1);
    // The second disable is still in force after this call, so the edit to 2 is dropped like the
    // edit to 1.
    manager.enableUndoRegistration();
    EXPECT_FALSE(manager.isUndoRegistrationEnabled());
    edited.set(2);
    manager.enableUndoRegistration();
    EXPECT_TRUE(manager.isUndoRegistrationEnabled());
    manager.closeEventGroup();
    EXPECT_FALSE(manager.canUndo()) << "registrations while disabled are dropped";

    editInOneEvent(3);
    // Goes back to 2, not 0: the dropped edits changed the value without leaving a step, and
    // set(3) captured 2 as its previous value.
    manager.undo();
    EXPECT_EQ(edited.value(), 2);
}

TEST_F(UndoManagerTest, UnbalancedEnableIsReportedAndDoesNotLeaveACredit)
{
    LogCapture log;
    // If this stray call pushed the count below zero, the next disable would merely bring it back
    // to zero and registration would stay on.
    manager.enableUndoRegistration();
    EXPECT_TRUE(log.contains("enableUndoRegistration without a matching disableUndoRegistration"));
    manager.disableUndoRegistration();
    EXPECT_FALSE(manager.isUndoRegistrationEnabled());
}

TEST_F(UndoManagerTest, DisabledRegistrationKeepsRedo)
{
    editInOneEvent(1);
    manager.undo();
    {
        // An edit made under a pause registers nothing, so it does not count as a new edit that
        // clears redo.
        UndoRegistrationPause pause(manager);
        edited.set(4);
    }
    EXPECT_TRUE(manager.canRedo());
}

// The two-phase edit: values are memorized and registration paused, the edit runs, then registration comes
// back and the one inverse of the whole edit is registered.
TEST_F(UndoManagerTest, PauseBracketRecordsOnlyTheFinalInverse)
{
    // Has to be read before the edit runs, since the intermediate values 10 and 20 leave no
    // reversal behind.
    const int memorized = edited.value();
    {
        UndoRegistrationPause pause(manager);
        edited.set(10);
        edited.set(20);
    }
    // Must come after the pause's scope has ended, or it would be dropped too. It goes through
    // set(), so undoing it from 20 to 0 registers set(20) as the redo.
    manager.registerUndo([this, memorized] { edited.set(memorized); });
    manager.setActionName("Set Position X");
    manager.closeEventGroup();

    EXPECT_EQ(manager.undoMenuItemTitle(), "Undo Set Position X");
    manager.undo();
    EXPECT_EQ(edited.value(), 0);
    // The reversal gives no name of its own; the redo takes the name of the step that was undone.
    EXPECT_EQ(manager.redoMenuItemTitle(), "Redo Set Position X");
    manager.redo();
    EXPECT_EQ(edited.value(), 20);
}

TEST_F(UndoManagerTest, PauseReEnablesWhenAnExceptionLeavesEarly)
{
    const auto failingEdit = [this] {
        UndoRegistrationPause pause(manager);
        edited.set(1);
        throw std::runtime_error("edit failed");
    };
    // Stack unwinding runs the pause's destructor, which switches registration back on although
    // the edit never reached its end.
    EXPECT_THROW(failingEdit(), std::runtime_error);
    EXPECT_TRUE(manager.isUndoRegistrationEnabled());
}

TEST_F(UndoManagerTest, ActionThatThrowsLeavesTheManagerUsable)
{
    editInOneEvent(1);
    manager.registerUndo([] { throw std::runtime_error("undo failed"); });
    manager.closeEventGroup();

    // The exception passes through undo() to the caller, and the undoing state and open groups
    // must still be reset on the way.
    EXPECT_THROW(manager.undo(), std::runtime_error);
    EXPECT_FALSE(manager.isUndoing());
    EXPECT_EQ(manager.groupingLevel(), 0);
    // The step that threw is gone, so this undo reaches the edit below it.
    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(edited.value(), 0);
}

TEST_F(UndoManagerTest, UndoAndRedoAreRefusedWhileOneRuns)
{
    editInOneEvent(1);
    // Both start as true, so an action that never ran would fail the checks.
    bool nestedUndo = true;
    bool nestedRedo = true;
    manager.registerUndo([&] {
        nestedUndo = manager.undo();
        nestedRedo = manager.redo();
    });
    manager.closeEventGroup();
    manager.undo();
    EXPECT_FALSE(nestedUndo);
    EXPECT_FALSE(nestedRedo);
    // Still 1, since the nested undo() did not reach the edit lying below the running step.
    EXPECT_EQ(edited.value(), 1);
}

struct MenuTitleCase
{
    const char* actionName;
    const char* undoTitle;
    const char* redoTitle;
};

class UndoMenuTitleTest : public ::testing::TestWithParam<MenuTitleCase>
{
};

TEST_P(UndoMenuTitleTest, TitlesNameTheStep)
{
    UndoManager manager;
    EditedValue edited(manager, 0);
    // An empty name makes set() skip setActionName(), so the second set of parameters covers a
    // step that was never named. Its titles are the bare words, without a trailing space.
    edited.set(1, GetParam().actionName);
    manager.closeEventGroup();
    EXPECT_EQ(manager.undoMenuItemTitle(), GetParam().undoTitle);
    manager.undo();
    EXPECT_EQ(manager.redoMenuItemTitle(), GetParam().redoTitle);
    // The only step has moved to redo, so no name is left to show.
    EXPECT_EQ(manager.undoMenuItemTitle(), "Undo");
}

INSTANTIATE_TEST_SUITE_P(Names, UndoMenuTitleTest,
                         ::testing::Values(MenuTitleCase{"Add Key Frame", "Undo Add Key Frame",
                                                         "Redo Add Key Frame"},
                                           MenuTitleCase{"", "Undo", "Redo"}));

TEST_F(UndoManagerTest, ActionNameGoesToTheStepBeingBuilt)
{
    EXPECT_EQ(manager.undoMenuItemTitle(), "Undo");
    EXPECT_EQ(manager.redoMenuItemTitle(), "Redo");

    editInOneEvent(1, "Delete Cube");
    manager.setActionName("Delete Sphere"); // no open group: renames the last step
    EXPECT_EQ(manager.undoActionName(), "Delete Sphere");

    // An undo may rename the redo it builds.
    manager.registerUndo([this] {
        // Gives the redo being built an action, so that it is kept as a step and has something to
        // name.
        manager.registerUndo([] {});
        manager.setActionName("Renamed");
    });
    manager.closeEventGroup();
    manager.undo();
    EXPECT_EQ(manager.redoActionName(), "Renamed");
    // The renaming went to the redo under construction, not to the last step on the undo stack.
    EXPECT_EQ(manager.undoActionName(), "Delete Sphere");
}

TEST_F(UndoManagerTest, RemoveAllActionsEmptiesBothStacksAndOpenGroups)
{
    editInOneEvent(1);
    editInOneEvent(2);
    manager.undo();
    // Left open with an edit inside and registration then disabled, so that the removal happens in
    // the middle of unfinished work.
    manager.beginUndoGrouping();
    edited.set(3);
    manager.disableUndoRegistration();

    manager.removeAllActions();
    EXPECT_FALSE(manager.canUndo());
    EXPECT_FALSE(manager.canRedo());
    EXPECT_FALSE(manager.isUndoRegistrationEnabled()) << "the pause that disabled it still owns it";

    // The code that had opened the group and disabled registration still makes its closing calls.
    // They must not bring back any of the removed actions as a step.
    manager.enableUndoRegistration();
    manager.endUndoGrouping();
    manager.closeEventGroup();
    EXPECT_FALSE(manager.canUndo());
}

TEST_F(UndoManagerTest, LevelsLimitDropsTheOldestSteps)
{
    for (int value = 1; value <= 5; ++value)
        editInOneEvent(value);
    // Set while five steps are already stored. After the edit to 6, the three newest remain and
    // restore 5, 4 and 3, which is why undoing ends at 3 and not at 0.
    manager.setLevelsOfUndo(3);
    EXPECT_EQ(manager.levelsOfUndo(), 3);
    editInOneEvent(6);

    int undone = 0;
    while (manager.undo())
        ++undone;
    EXPECT_EQ(undone, 3);
    EXPECT_EQ(edited.value(), 3);

    // Zero lifts the limit: all six of the following edits can be undone, twice what the former
    // limit allowed.
    manager.setLevelsOfUndo(0);
    for (int value = 7; value <= 12; ++value)
        editInOneEvent(value);
    undone = 0;
    while (manager.undo())
        ++undone;
    EXPECT_EQ(undone, 6);
}

TEST_F(UndoManagerTest, EmptyActionIsRefused)
{
    LogCapture log;
    // Refused with a log message at registration, so closing the event finds nothing to turn into
    // a step.
    manager.registerUndo(UndoManager::Action());
    manager.closeEventGroup();
    EXPECT_FALSE(manager.canUndo());
    EXPECT_TRUE(log.contains("empty undo action"));
}

} // namespace
