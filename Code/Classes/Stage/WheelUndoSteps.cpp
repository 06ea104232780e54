#include "Stage/WheelUndoSteps.h"

#include "Platform/Undo/UndoManager.h"

void WheelUndoSteps::beginNotch()
{
    if (gUndoManager)
        gUndoManager->closeEventGroup();
    mEditsAtBegin = UndoManager::editsEverywhere();
}

void WheelUndoSteps::endNotch(const ZTSprite* moved)
{
    if (!gUndoManager || !moved)
        return;
    gUndoManager->closeEventGroup();
    if (moved == mPrevious && mEditsAtBegin == mEditsAfterPrevious)
        gUndoManager->mergeLastTwoSteps();
    mPrevious = moved;
    mEditsAfterPrevious = UndoManager::editsEverywhere();
}
