/*
 * Sends each camera call to the main stage view, testing glView anew every time; nothing here
 * copies cameras between mStandIn and a view that appears later.
 */
#include "Application/MainViewCameras.h"

#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLView.h"

void MainViewCameras::InitCameras()
{
    if (glView)
        glView->InitCameras();
    else
        mStandIn.InitCameras(0, 0);
}

void MainViewCameras::CameraSetArray(const ValueArray& cameras)
{
    if (glView)
        glView->CameraSetArray(cameras);
    else
        mStandIn.CameraSetArray(cameras);
}

ValueArray MainViewCameras::CameraGetArray() const
{
    return glView ? glView->CameraGetArray() : mStandIn.CameraGetArray();
}
