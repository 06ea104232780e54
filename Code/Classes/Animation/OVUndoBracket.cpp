#include "Animation/OVUndoBracket.h"

#include "Animation/OVUndo.h"

OVUndoBracket::OVUndoBracket(OVUndo* undo, const std::vector<ZTSprite*>& sprites, int tag)
    : mUndo(undo), mTag(tag), mOpen(undo != nullptr)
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

void OVUndoBracket::commit(const QString& actionName)
{
    if (!holdsPendingSnapshot()) {
        mOpen = false;
        return;
    }
    mOpen = false;
    mUndo->RegisterUndoSpritesOrCastsWithActionNameTag(actionName, mTag);
}
