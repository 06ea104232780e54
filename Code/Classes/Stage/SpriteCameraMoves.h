#pragma once

#include "Stage/CameraMoves.h"

#include <memory>

class OVUndoBracket;
class ZTGLCamera;
class ZTSprite;

// The moves of a view on its sprite-camera slot go to a camera object: that of the selected sprite when it
// is a camera sprite that is on and plays at the current frame, else that of the only camera sprite
// playing now. The object writes each move into its sprite's curves at the current frame; the sprite's
// snapshot is taken by begin() and registered as one undo step, "Camera Change", by end(), or dropped by
// abandon() when a sprite was made or went away (perhaps this camera's). An orthographic camera zooms instead
// of moving its eye, outside the curves: its zoom goes into the same step.
class SpriteCameraMoves : public CameraMoves
{
public:
    struct Choice
    {
        enum class Kind
        {
            // No camera sprite plays now: the view camera 7 takes the move.
            NoCameraSprite,
            // Several cameras (the user was asked), a locked camera or one that cannot take values now:
            // nothing moves.
            Stop,
            Camera,
        };
        Kind kind = Kind::NoCameraSprite;
        ZTSprite* sprite = nullptr;
        ZTGLCamera* camera = nullptr;
    };

    static Choice chooseCameraSprite();
    static bool SelectedSpriteIsCamera();

    SpriteCameraMoves(ZTSprite& sprite, ZTGLCamera& camera);
    ~SpriteCameraMoves() override;

    void begin();
    // True when it recorded the step.
    bool end();
    // Ends the moves without reading the sprite or its camera: what they changed stays, unrecorded.
    void abandon();

    const CameraRecord& cameraRecord() const override;
    void CameraAddDistanceMoveTarget(float d, bool moveTarget) override;
    void CameraTranslateXYZ(float x, float y, float z) override;
    void CameraRotateEyeXY(float x, float y) override;
    void CameraRotateTargetXY(float x, float y) override;
    void CameraRotateEyeZ(float degrees) override;
    void moveViewportOrigin(float dx, float dy) override;
    void showMovedValues() override;

private:
    ZTSprite& mSprite;
    ZTGLCamera& mCamera;
    std::unique_ptr<OVUndoBracket> mUndo;
};
