#pragma once

#include <QString>

#include <vector>

class ObjectSprite;

// What cameras and lights ask of the inspector and the undo model. Each of those installs its answers by
// deriving from this class; this base answers as a program without an inspector or undo model would,
// which is also what model tests get.
class CameraLightServices
{
public:
    virtual ~CameraLightServices() = default;

    static CameraLightServices& current();
    // Installs services that outlive their use; nullptr goes back to the defaults.
    static void install(CameraLightServices* services);

    // The inspector: link fields (7011, 7012 camera eye and target; 5002, 5003 light source and target),
    // parameter controls, and the key-frame marks of the current frame.
    virtual void SetCameraSpriteLinkOutletsToField(ObjectSprite* /*sprite*/, int /*field*/) {}
    virtual void SetLightSpriteLinkOutletsToField(ObjectSprite* /*sprite*/, int /*field*/) {}
    virtual void SetCurrentValueToParameterOutletWithTag(int /*tag*/) {}
    virtual void ActiveParameterOutlets_UpdateValues() {}
    virtual bool IsKeyFrameOnNow(int /*parameter*/) const { return false; }

    // The undo model: the snapshot at the start of a gesture, and its registration at the end.
    virtual void MemorizeValuesForUndoWithSprites(const std::vector<ObjectSprite*>& /*sprites*/) {}
    virtual void RegisterUndoSpritesWithActionName(const QString& /*actionName*/) {}
};
