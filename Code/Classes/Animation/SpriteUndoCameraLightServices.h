#pragma once

#include "Objects/CameraLightServices.h"

// The undo model's answers to cameras and lights: an icon drag on the stage snapshots the dragged sprites
// when it starts and registers them as one undo step when it ends, through the document's undo object.
class SpriteUndoCameraLightServices : public CameraLightServices
{
public:
    void MemorizeValuesForUndoWithSprites(const std::vector<ObjectSprite*>& sprites) override;
    void RegisterUndoSpritesWithActionName(const QString& actionName) override;
};
