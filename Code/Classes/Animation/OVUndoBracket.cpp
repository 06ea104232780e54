#include "Animation/OVUndoBracket.h"

#include "Animation/OVUndo.h"

OVUndoBracket::OVUndoBracket(OVUndo* undo, const std::vector<ZTSprite*>& sprites, int tag)
    : mUndo(undo), mTag(tag), mOpen(undo != nullptr)
{
    if (mUndo)
        mUndo->MemorizeValuesForUndoWithSpritesOrCastsTag(sprites, mTag);
}

OVUndoBracket::~OVUndoBracket()
{
    commit(QString());
}

void OVUndoBracket::commit(const QString& actionName)
{
    if (!mOpen)
        return;
    mOpen = false;
    mUndo->RegisterUndoSpritesOrCastsWithActionNameTag(actionName, mTag);
}
