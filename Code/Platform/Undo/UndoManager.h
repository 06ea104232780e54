#pragma once

#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

// The program's undo manager. Edits register closures that reverse them; everything registered during one
// user event forms one undo step. What is registered while undoing becomes the redo of that step and what is
// registered while redoing becomes its undo again, so undo and redo alternate without limit.
//
// Grouping: a registration outside any open group opens an event group, which the application closes after
// the event has been handled (`closeEventGroup`, called after each event). Explicit groups
// (`beginUndoGrouping`/`endUndoGrouping`) nest inside the event group, so one event still makes one step.
// Registration can be suspended (nested, counted); while suspended, registrations are dropped.
//
// Main thread only.
class UndoManager
{
public:
    using Action = std::function<void()>;

    UndoManager() = default;
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    // Records `action` as the reversal of the edit being made. Dropped while registration is disabled.
    // Outside undo and redo a registration makes every redo step obsolete, so the redo stack is emptied.
    void registerUndo(Action action);
    // Names the step being built: the open group, the step an undo or redo is building, or else the last
    // step on the undo stack.
    void setActionName(const QString& name);

    void beginUndoGrouping();
    void endUndoGrouping();
    // Closes the event group that registrations opened. The application calls this once each event has
    // been handled; explicit groups still open are left alone and reported.
    void closeEventGroup();
    int groupingLevel() const { return static_cast<int>(mOpenGroups.size()); }
    // Makes the last two undo steps one, undone and redone together under the earlier one's name: an edit
    // spread over several events (the notches of one turn of the wheel) is one step. False, changing
    // nothing, while a group is open, during an undo or redo, or with fewer than two steps.
    bool mergeLastTwoSteps();
    // Steps stored, undone or redone, and emptyings of the stacks, so far: while it grew by one since a step
    // was stored, the step below the last one is that step.
    std::uint64_t stepChanges() const { return mStepChanges; }

    void disableUndoRegistration();
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return mDisableCount == 0; }

    // Undo and redo the last step; false when there is none, an explicit group is still open or registration
    // is suspended (an edit is half made).
    bool undo();
    bool redo();
    bool canTakeSteps() const;
    bool canUndo() const;
    bool canRedo() const;
    bool isUndoing() const { return mPhase == Phase::Undoing; }
    bool isRedoing() const { return mPhase == Phase::Redoing; }

    QString undoActionName() const;
    QString redoActionName() const;
    QString undoMenuItemTitle() const;
    QString redoMenuItemTitle() const;

    // Empties both stacks and the groups being built. Registration stays disabled if it was: whoever
    // disabled it will enable it again, and a reset here would unbalance them.
    void removeAllActions();

    // Edits made so far through any undo manager (each registration, kept or dropped, and each undo and
    // redo): what was made from the document at one count is stale at another.
    static std::uint64_t editsEverywhere();

    // Called whenever what canUndo() answers may have changed (a window's "unsaved changes" mark follows it).
    void setChangeHandler(std::function<void()> handler) { mChangeHandler = std::move(handler); }

    // Number of undo steps kept; the oldest are dropped beyond it. 0 keeps all.
    void setLevelsOfUndo(int levels);
    int levelsOfUndo() const { return mLevelsOfUndo; }

private:
    enum class Phase
    {
        Normal,
        Undoing,
        Redoing
    };

    struct Group
    {
        QString actionName;
        std::vector<Action> actions;
    };
    using Stack = std::deque<Group>;

    class PhaseScope;

    void openEventGroupIfNeeded();
    void closeTopGroup();
    void pushStep(Group&& group);
    void trimToLevels(Stack& stack) const;
    bool performStep(Stack& from, Phase phase);
    const Group* nextUndoStep() const;
    static QString menuItemTitle(const QString& verb, const QString& actionName);
    void noteChange() const;

    Stack mUndoStack;
    Stack mRedoStack;
    // Groups being built, outermost first. Its first entry is the event group or the step an undo or
    // redo is building.
    std::vector<Group> mOpenGroups;
    bool mEventGroupOpen = false;
    int mDisableCount = 0;
    int mLevelsOfUndo = 0;
    Phase mPhase = Phase::Normal;
    std::function<void()> mChangeHandler;
    std::uint64_t mStepChanges = 0;
};

// The program's one undo manager, set by the application at start-up.
extern UndoManager* gUndoManager;
