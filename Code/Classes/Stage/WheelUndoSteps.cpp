#include "Stage/WheelUndoSteps.h"

#include "Platform/Undo/UndoManager.h"

void WheelUndoSteps::beginNotch()
{
    if (gUndoManager)
        gUndoManager->closeEventGroup();
}

void WheelUndoSteps::endNotch(const ZTSprite* moved)
{
    if (!gUndoManager || !moved)
        return;
    gUndoManager->closeEventGroup();
    // The notch's own step is the one change since the previous notch's: nothing came between them.
    if (moved == mPrevious && gUndoManager->stepChanges() == mStepChangesAfterPrevious + 1)
        gUndoManager->mergeLastTwoSteps();
    mPrevious = moved;
    mStepChangesAfterPrevious = gUndoManager->stepChanges();
}
