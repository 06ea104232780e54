/*
 * Forwards camera moves to the given ViewCameras, which applies them to whichever camera is
 * current at that moment. The height function is called on every pan, so the cameras and whatever
 * that function refers to must outlive this object.
 */
#include "Stage/ViewCameraMoves.h"

#include "Stage/ViewCameras.h"

ViewCameraMoves::ViewCameraMoves(ViewCameras& cameras, std::function<int()> viewHeight)
    : mCameras(cameras), mViewHeight(std::move(viewHeight))
{
}

const CameraRecord& ViewCameraMoves::cameraRecord() const
{
    return mCameras.current();
}

void ViewCameraMoves::CameraAddDistanceMoveTarget(float d, bool moveTarget)
{
    mCameras.CameraAddDistanceMoveTarget(d, moveTarget);
}

void ViewCameraMoves::CameraTranslateXYZ(float x, float y, float z)
{
    mCameras.CameraTranslateXYZ(x, y, z, mViewHeight());
}

void ViewCameraMoves::CameraRotateEyeXY(float x, float y)
{
    mCameras.CameraRotateEyeXY(x, y);
}

void ViewCameraMoves::CameraRotateTargetXY(float x, float y)
{
    mCameras.CameraRotateTargetXY(x, y);
}

void ViewCameraMoves::CameraRotateEyeZ(float degrees)
{
    mCameras.CameraRotateEyeZ(degrees);
}
