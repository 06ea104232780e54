/*
 * Answers three menu tags from global state: Select All works on the timeline rows of gSpritesObj,
 * Undo and Redo on gUndoManager. respondsToCommand() limits the tags, and the other two methods
 * rely on it by treating whatever is neither Select All nor Undo as Redo.
 */
#include "Application/StageWindowCommandTarget.h"

#include "Animation/SpriteSelection.h"
#include "Animation/ZTSprites.h"
#include "Application/ApplicationGlobals.h"
#include "Application/MenuItemTag.h"
#include "Objects/AnimationGlobals.h"
#include "Platform/Undo/UndoManager.h"

namespace {

std::vector<ZTTreeNode*> timelineRows()
{
    // No sprites object counts as no rows, which disables Select All.
    return gSpritesObj ? gSpritesObj->outlineRows() : std::vector<ZTTreeNode*>();
}

} // namespace

bool StageWindowCommandTarget::respondsToCommand(int tag) const
{
    return tag == MenuItemTag::kUndo || tag == MenuItemTag::kRedo || tag == MenuItemTag::kSelectAll;
}

MenuItemValidation StageWindowCommandTarget::validateCommand(int tag) const
{
    MenuItemValidation item;
    if (tag == MenuItemTag::kSelectAll) {
        item.enabled = !gIsExporting && !timelineRows().empty();
        return item;
    }
    const bool undo = tag == MenuItemTag::kUndo;
    if (!gUndoManager) {
        item.enabled = false;
        return item;
    }
    // Taking steps back while frames are being exported would change what is written; while the mouse holds
    // an edit, steps wait for its release.
    item.enabled = !gIsExporting && gUndoManager->canTakeSteps() &&
                   (undo ? gUndoManager->canUndo() : gUndoManager->canRedo());
    item.title = undo ? gUndoManager->undoMenuItemTitle() : gUndoManager->redoMenuItemTitle();
    return item;
}

void StageWindowCommandTarget::performCommand(int tag)
{
    if (tag == MenuItemTag::kSelectAll) {
        const std::vector<ZTTreeNode*> rows = timelineRows();
        // Rows exist only when gSpritesObj does, so this test also guards the pointer. The current
        // node is handed back in along with the rows.
        if (!rows.empty())
            gSpritesObj->selection().SelectNodes(rows, gSpritesObj->selection().currentNode());
        return;
    }
    // Requires gUndoManager to exist; validateCommand() reports both steps as disabled when it
    // does not.
    if (tag == MenuItemTag::kUndo)
        gUndoManager->undo();
    else
        gUndoManager->redo();
}
