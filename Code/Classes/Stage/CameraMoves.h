#pragma once

struct CameraRecord;

// Whatever a camera drag moves: a view camera of a stage view, or the camera object of a camera sprite
// when the view looks through the animation's cameras. Angles in degrees, pans in pixels of the view.
class CameraMoves
{
public:
    virtual ~CameraMoves() = default;

    virtual const CameraRecord& cameraRecord() const = 0;
    virtual void CameraAddDistanceMoveTarget(float d, bool moveTarget) = 0;
    virtual void CameraTranslateXYZ(float x, float y, float z) = 0;
    virtual void CameraRotateEyeXY(float x, float y) = 0;
    virtual void CameraRotateTargetXY(float x, float y) = 0;
    virtual void CameraRotateEyeZ(float degrees) = 0;
    // Moves a camera sprite's viewport on the stage; a view camera has none to move.
    virtual void moveViewportOrigin(float /*dx*/, float /*dy*/) {}
    // After each move of a drag: the inspector shows a camera sprite's new values.
    virtual void showMovedValues() {}
};
