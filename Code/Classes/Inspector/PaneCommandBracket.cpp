#include "Inspector/PaneCommandBracket.h"

#include "Animation/OVUndo.h"
#include "Animation/SpriteSelection.h"
#include "Platform/Undo/UndoManager.h"

PaneCommandBracket::PaneCommandBracket(int tag) : PaneCommandBracket(tag, gMultiSelectedSprites) {}

PaneCommandBracket::PaneCommandBracket(int tag, const std::vector<ZTSprite*>& sprites)
    : mBracket(gUndoObj, sprites, tag)
{
}

bool PaneCommandBracket::close(const QString& singular, const QString& plural)
{
    if (mChanged == 0) {
        mBracket.commit(QString());
        return false;
    }
    mBracket.commit(mChanged == 1 ? singular : plural);
    // Each pane command is one step of its own, never merged with the next event's edits.
    if (gUndoManager)
        gUndoManager->closeEventGroup();
    return true;
}
