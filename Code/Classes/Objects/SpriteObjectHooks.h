#pragma once

// What a sprite asks of scene objects of particular kinds beyond the base scene object: the path rebuilds
// its own time code when the sprite's length or its travel axes change, the 2D text renders its texture
// again, the camera refreshes its camera values, the light switches its OpenGL light, the path
// gives up its selected node to the Delete command. A kind that answers
// one of these derives from this class as well as from ZTGLObject; every other object ignores them.
class SpriteObjectHooks
{
public:
    virtual ~SpriteObjectHooks() = default;

    virtual void MakeParametersCode() {}
    virtual void SetGranularity(int /*granularity*/) {}
    virtual void UpdateTimeCodeLength() {}
    virtual void CreateTextureFromText() {}
    virtual void CameraUpdateValues() {}
    virtual void SetLigthOnOff(bool /*on*/) {}
    // The Delete command removes the path's selected node before it would delete the whole sprite.
    virtual bool HasSelectedNode() const { return false; }
    virtual void DeleteSelectedNode() {}
};
