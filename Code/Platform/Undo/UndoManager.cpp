#include "Platform/Undo/UndoManager.h"

#include "Platform/System/Log.h"

#include <QCoreApplication>

#include <algorithm>

UndoManager* gUndoManager = nullptr;

namespace {

std::uint64_t gEditsEverywhere = 0;

} // namespace

// Sets the phase for the duration of one undo or redo and opens the group that collects its reversal.
// The group is closed and stored even when an action throws: what was reversed up to then can be
// reversed again, and the manager never stays in the undoing or redoing phase.
class UndoManager::PhaseScope
{
public:
    PhaseScope(UndoManager& manager, Phase phase, const QString& actionName) : mManager(manager)
    {
        mManager.mPhase = phase;
        mManager.mOpenGroups.push_back(Group{actionName, {}});
    }
    ~PhaseScope()
    {
        while (mManager.mOpenGroups.size() > 1)
            mManager.closeTopGroup();
        mManager.closeTopGroup();
        mManager.mPhase = Phase::Normal;
    }
    PhaseScope(const PhaseScope&) = delete;
    PhaseScope& operator=(const PhaseScope&) = delete;

private:
    UndoManager& mManager;
};

std::uint64_t UndoManager::editsEverywhere()
{
    return gEditsEverywhere;
}

void UndoManager::registerUndo(Action action)
{
    ++gEditsEverywhere;
    if (!isUndoRegistrationEnabled())
        return;
    if (!action) {
        Log::write("UndoManager: an empty undo action was not registered");
        return;
    }
    if (mPhase == Phase::Normal)
        mRedoStack.clear();
    openEventGroupIfNeeded();
    mOpenGroups.back().actions.push_back(std::move(action));
    noteChange();
}

void UndoManager::setActionName(const QString& name)
{
    if (!mOpenGroups.empty())
        mOpenGroups.front().actionName = name;
    else if (!mUndoStack.empty())
        mUndoStack.back().actionName = name;
}

void UndoManager::beginUndoGrouping()
{
    openEventGroupIfNeeded();
    mOpenGroups.push_back(Group{});
}

void UndoManager::endUndoGrouping()
{
    // The first open group belongs to the event or to the undo or redo in progress, never to a caller.
    if (mOpenGroups.size() < 2) {
        Log::write("UndoManager: endUndoGrouping without a matching beginUndoGrouping");
        return;
    }
    closeTopGroup();
}

void UndoManager::closeEventGroup()
{
    if (!mEventGroupOpen)
        return;
    if (mOpenGroups.size() > 1) {
        Log::write(QString("UndoManager: an event ended with %1 undo groups still open")
                       .arg(mOpenGroups.size() - 1));
        return;
    }
    closeTopGroup();
    noteChange();
}

bool UndoManager::mergeLastTwoSteps()
{
    if (mPhase != Phase::Normal || !mOpenGroups.empty() || mUndoStack.size() < 2)
        return false;
    Group last = std::move(mUndoStack.back());
    mUndoStack.pop_back();
    // Actions run in reverse order of registration: the later step's are undone first.
    std::vector<Action>& earlier = mUndoStack.back().actions;
    earlier.insert(earlier.end(), std::make_move_iterator(last.actions.begin()),
                   std::make_move_iterator(last.actions.end()));
    noteChange();
    return true;
}

void UndoManager::disableUndoRegistration()
{
    ++mDisableCount;
}

void UndoManager::enableUndoRegistration()
{
    if (mDisableCount == 0) {
        Log::write("UndoManager: enableUndoRegistration without a matching disableUndoRegistration");
        return;
    }
    --mDisableCount;
}

// While registration is suspended an edit is half made (a control or a bar held): the inverses a step
// registers as it is taken would be dropped, losing its redo, and the edit's own snapshot would no longer
// be what it changed. Steps wait for the edit to end.
bool UndoManager::canTakeSteps() const
{
    return mPhase == Phase::Normal && mOpenGroups.size() <= 1 && mDisableCount == 0;
}

bool UndoManager::undo()
{
    if (!canTakeSteps())
        return false;
    closeEventGroup();
    if (mUndoStack.empty())
        return false;
    return performStep(mUndoStack, Phase::Undoing);
}

bool UndoManager::redo()
{
    if (!canTakeSteps())
        return false;
    closeEventGroup();
    if (mRedoStack.empty())
        return false;
    return performStep(mRedoStack, Phase::Redoing);
}

bool UndoManager::canUndo() const
{
    return nextUndoStep() != nullptr;
}

bool UndoManager::canRedo() const
{
    return !mRedoStack.empty();
}

QString UndoManager::undoActionName() const
{
    const Group* step = nextUndoStep();
    return step ? step->actionName : QString();
}

QString UndoManager::redoActionName() const
{
    return mRedoStack.empty() ? QString() : mRedoStack.back().actionName;
}

QString UndoManager::undoMenuItemTitle() const
{
    return menuItemTitle(QCoreApplication::translate("UndoManager", "Undo"), undoActionName());
}

QString UndoManager::redoMenuItemTitle() const
{
    return menuItemTitle(QCoreApplication::translate("UndoManager", "Redo"), redoActionName());
}

void UndoManager::removeAllActions()
{
    mUndoStack.clear();
    mRedoStack.clear();
    ++mStepChanges;
    for (Group& group : mOpenGroups)
        group.actions.clear();
    noteChange();
}

void UndoManager::noteChange() const
{
    if (mChangeHandler)
        mChangeHandler();
}

void UndoManager::setLevelsOfUndo(int levels)
{
    mLevelsOfUndo = std::max(levels, 0);
    trimToLevels(mUndoStack);
    trimToLevels(mRedoStack);
}

void UndoManager::openEventGroupIfNeeded()
{
    if (!mOpenGroups.empty())
        return;
    mOpenGroups.push_back(Group{});
    mEventGroupOpen = true;
}

void UndoManager::closeTopGroup()
{
    Group group = std::move(mOpenGroups.back());
    mOpenGroups.pop_back();
    if (mOpenGroups.empty()) {
        mEventGroupOpen = false;
        pushStep(std::move(group));
        return;
    }
    // Actions run in reverse order of registration, so a nested group simply continues its parent's list.
    std::vector<Action>& parent = mOpenGroups.back().actions;
    parent.insert(parent.end(), std::make_move_iterator(group.actions.begin()),
                  std::make_move_iterator(group.actions.end()));
}

void UndoManager::pushStep(Group&& group)
{
    if (group.actions.empty())
        return;
    ++mStepChanges;
    Stack& stack = mPhase == Phase::Undoing ? mRedoStack : mUndoStack;
    stack.push_back(std::move(group));
    trimToLevels(stack);
}

void UndoManager::trimToLevels(Stack& stack) const
{
    if (mLevelsOfUndo == 0)
        return;
    while (stack.size() > static_cast<size_t>(mLevelsOfUndo))
        stack.pop_front();
}

bool UndoManager::performStep(Stack& from, Phase phase)
{
    Group step = std::move(from.back());
    from.pop_back();
    ++gEditsEverywhere;
    ++mStepChanges;
    {
        PhaseScope scope(*this, phase, step.actionName);
        for (auto action = step.actions.rbegin(); action != step.actions.rend(); ++action)
            (*action)();
    }
    noteChange();
    return true;
}

const UndoManager::Group* UndoManager::nextUndoStep() const
{
    if (mEventGroupOpen && mOpenGroups.size() == 1 && !mOpenGroups.front().actions.empty())
        return &mOpenGroups.front();
    return mUndoStack.empty() ? nullptr : &mUndoStack.back();
}

QString UndoManager::menuItemTitle(const QString& verb, const QString& actionName)
{
    return actionName.isEmpty() ? verb : verb + ' ' + actionName;
}
