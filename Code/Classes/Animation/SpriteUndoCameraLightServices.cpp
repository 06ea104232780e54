/*
 * Connects camera and light edits to the document's undo object and to the inspector. An edit
 * memorizes its sprites first and registers the named step afterwards; both calls do nothing while
 * gUndoObj is null. The remaining calls go straight to InspectorHooks.
 */
#include "Animation/SpriteUndoCameraLightServices.h"

#include "Animation/InspectorHooks.h"
#include "Animation/OVUndo.h"
#include "Animation/ZTSprite.h"

void SpriteUndoCameraLightServices::MemorizeValuesForUndoWithSprites(
    const std::vector<ObjectSprite*>& sprites)
{
    if (!gUndoObj)
        return;
    std::vector<ZTSprite*> documentSprites;
    // The undo object takes ZTSprite pointers, so other kinds of ObjectSprite, and null entries,
    // drop out here. The list may end up empty and is still passed on.
    for (ObjectSprite* sprite : sprites)
        if (auto* documentSprite = dynamic_cast<ZTSprite*>(sprite))
            documentSprites.push_back(documentSprite);
    gUndoObj->MemorizeValuesForUndoWithSprites(documentSprites);
}

void SpriteUndoCameraLightServices::RegisterUndoSpritesWithActionName(const QString& actionName)
{
    if (gUndoObj)
        gUndoObj->RegisterUndoSpritesWithActionName(actionName);
}

void SpriteUndoCameraLightServices::SetCurrentValueToParameterOutletWithTag(int tag)
{
    InspectorHooks::current().SetCurrentValueToParameterOutletWithTag(tag);
}

void SpriteUndoCameraLightServices::ActiveParameterOutlets_UpdateValues()
{
    InspectorHooks::current().ActiveParameterOutlets_UpdateValues();
}

bool SpriteUndoCameraLightServices::IsKeyFrameOnNow(int parameter) const
{
    return InspectorHooks::current().IsKeyFrameOnNow(parameter);
}

// The notice carries neither sprite nor field, so camera and light links end in the same call.
void SpriteUndoCameraLightServices::SetCameraSpriteLinkOutletsToField(ObjectSprite* /*sprite*/, int /*field*/)
{
    InspectorHooks::current().SpriteLinksChanged();
}

void SpriteUndoCameraLightServices::SetLightSpriteLinkOutletsToField(ObjectSprite* /*sprite*/, int /*field*/)
{
    InspectorHooks::current().SpriteLinksChanged();
}
