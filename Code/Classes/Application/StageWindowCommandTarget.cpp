#include "Application/StageWindowCommandTarget.h"

#include "Application/ApplicationGlobals.h"
#include "Application/MenuItemTag.h"
#include "Objects/AnimationGlobals.h"
#include "Platform/Undo/UndoManager.h"

bool StageWindowCommandTarget::respondsToCommand(int tag) const
{
    return tag == MenuItemTag::kUndo || tag == MenuItemTag::kRedo;
}

MenuItemValidation StageWindowCommandTarget::validateCommand(int tag) const
{
    MenuItemValidation item;
    const bool undo = tag == MenuItemTag::kUndo;
    if (!gUndoManager) {
        item.enabled = false;
        return item;
    }
    // Taking steps back while frames are being exported would change what is written.
    item.enabled = !gIsExporting && (undo ? gUndoManager->canUndo() : gUndoManager->canRedo());
    item.title = undo ? gUndoManager->undoMenuItemTitle() : gUndoManager->redoMenuItemTitle();
    return item;
}

void StageWindowCommandTarget::performCommand(int tag)
{
    if (tag == MenuItemTag::kUndo)
        gUndoManager->undo();
    else
        gUndoManager->redo();
}
