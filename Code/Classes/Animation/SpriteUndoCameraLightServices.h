#pragma once

#include "Objects/CameraLightServices.h"

// The undo model's answers to cameras and lights: an icon drag on the stage snapshots the dragged sprites
// when it starts and registers them as one undo step when it ends, through the document's undo object.
// The inspector's controls are reached through InspectorHooks.
class SpriteUndoCameraLightServices : public CameraLightServices
{
public:
    void MemorizeValuesForUndoWithSprites(const std::vector<ObjectSprite*>& sprites) override;
    void RegisterUndoSpritesWithActionName(const QString& actionName) override;
    void SetCurrentValueToParameterOutletWithTag(int tag) override;
    void ActiveParameterOutlets_UpdateValues() override;
    bool IsKeyFrameOnNow(int parameter) const override;
    void SetCameraSpriteLinkOutletsToField(ObjectSprite* sprite, int field) override;
    void SetLightSpriteLinkOutletsToField(ObjectSprite* sprite, int field) override;
};
