/*
 * Compares the background's dictionary before and after an edit and registers the difference as an
 * undo step. Running a step registers its opposite with the two states swapped, so undo and redo
 * share one path.
 */
#include "Stage/BackgroundUndoStep.h"

#include "Platform/Undo/UndoManager.h"
#include "Stage/OVBackground.h"

BackgroundUndoStep::BackgroundUndoStep(OVBackground& background, std::function<void()> restored)
    : mBackground(background), mBefore(background.GetCastDict()), mRestored(std::move(restored))
{
}

void BackgroundUndoStep::commit(const QString& actionName)
{
    const Dict after = mBackground.GetCastDict();
    if (after == mBefore)
        return;
    registerStep(mBackground, mBefore, after, actionName, mRestored);
    // Each edit is one step of its own, never merged with the next event's edits.
    if (gUndoManager)
        gUndoManager->closeEventGroup();
}

void BackgroundUndoStep::registerStep(OVBackground& background, const Dict& restore, const Dict& reapply,
                                      const QString& actionName, const std::function<void()>& restored)
{
    if (!gUndoManager)
        return;
    // The dictionaries are captured by copy but the background by reference, so it must outlive
    // the registered steps.
    gUndoManager->registerUndo([&background, restore, reapply, actionName, restored] {
        background.SetBackgroundWithDict(&restore);
        registerStep(background, reapply, restore, actionName, restored);
        if (restored)
            restored();
    });
    gUndoManager->setActionName(actionName);
}
