/*
 * Wraps one value edit in the undo model's two phases: the constructor memorizes, commit registers
 * under a name, and the destructor cancels what was not committed. The count taken at construction
 * tells whether the pending snapshot is still this bracket's own.
 */
#include "Animation/OVUndoBracket.h"

#include "Animation/OVUndo.h"
#include "Animation/OrthographicZoomUndo.h"

OVUndoBracket::OVUndoBracket(OVUndo* undo, const std::vector<ZTSprite*>& sprites, int tag)
    : mUndo(undo), mTag(tag), mOpen(undo != nullptr), mSprites(sprites)
{
    if (!mUndo)
        return;
    mUndo->MemorizeValuesForUndoWithSpritesOrCastsTag(sprites, mTag);
    mSnapshot = mUndo->memorizedCount();
}

OVUndoBracket::~OVUndoBracket()
{
    commit(QString());
}

bool OVUndoBracket::holdsPendingSnapshot() const
{
    return mOpen && mUndo->isMemorizing() && mUndo->memorizedCount() == mSnapshot;
}

void OVUndoBracket::alsoKeepOrthographicZooms()
{
    if (mOpen && !mZooms)
        mZooms = std::make_unique<OrthographicZoomUndo>(mSprites);
}

bool OVUndoBracket::commit(const QString& actionName)
{
    // Also stops a bracket without an undo model and a second commit, since mOpen is false in
    // both.
    if (!holdsPendingSnapshot()) {
        mOpen = false;
        return false;
    }
    mOpen = false;
    mUndo->RegisterUndoSpritesOrCastsWithActionNameTag(actionName, mTag);
    // After the snapshot's inverse, in the same step; a stale snapshot leaves the zoom to the other edit.
    if (mZooms && !actionName.isNull())
        mZooms->registerChanges();
    return !actionName.isNull();
}
