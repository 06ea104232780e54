#pragma once

#include "Stage/CameraMoves.h"

#include <functional>

class ViewCameras;

// The moves of a camera drag applied to the current view camera of a stage view; pans are scaled by the
// view's height in pixels at the time of each move.
class ViewCameraMoves : public CameraMoves
{
public:
    ViewCameraMoves(ViewCameras& cameras, std::function<int()> viewHeight);

    const CameraRecord& cameraRecord() const override;
    void CameraAddDistanceMoveTarget(float d, bool moveTarget) override;
    void CameraTranslateXYZ(float x, float y, float z) override;
    void CameraRotateEyeXY(float x, float y) override;
    void CameraRotateTargetXY(float x, float y) override;
    void CameraRotateEyeZ(float degrees) override;

private:
    ViewCameras& mCameras;
    std::function<int()> mViewHeight;
};
