/*
 * Draws the stage's basic frame: camera first, then grid and static lights, and finally the OpenGL
 * state the overlays rely on. The camera must be loaded first because what follows is drawn
 * through its matrices. Input globals are cleared at the end, so a key or click lasts for one
 * drawn frame.
 */
#include "Animation/StageFrameDrawing.h"

#include "Animation/PlaybackClockGlobals.h"
#include "Animation/ScriptKeyRelease.h"
#include "Objects/CameraLookAt.h"
#include "Objects/CameraModelView.h"
#include "Objects/CameraRecord.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/ZTStaticLights.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

StageFrameDrawing gDefaultFrameDrawing;
StageFrameDrawing* gInstalledFrameDrawing = nullptr;

} // namespace

StageFrameDrawing& StageFrameDrawing::current()
{
    return gInstalledFrameDrawing ? *gInstalledFrameDrawing : gDefaultFrameDrawing;
}

void StageFrameDrawing::install(StageFrameDrawing* drawing)
{
    gInstalledFrameDrawing = drawing;
}

void StageFrameDrawing::DrawFrame()
{
    // Without camera records the frame is skipped whole, and pending key and click values stay
    // set.
    if (!gCurrentCameras)
        return;
    loadProjectionAndLookAt();
    if (gDrawGridOfCurrentView)
        gDrawGridOfCurrentView();
    if (gStaticLightsObj)
        gStaticLightsObj->DisplayLights();
    SaveCameraModelView();
    restoreOverlayState();
    gScriptKeyCharacter = 0;
    gScriptKeyCode = 0;
    gPlaybackMouseDown = false;
    gClickedSprite = nullptr;
}

void StageFrameDrawing::loadProjectionAndLookAt()
{
    glViewport(gViewportX, gViewportY, gViewportWidth, gViewportHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A view on the camera sprites starts from its default camera; a camera sprite replaces it in the walk.
    gDrawCameraIndex = gCurrentCamera == 8 ? 7 : gCurrentCamera;
    const CameraRecord& camera = gCurrentCameras[gDrawCameraIndex];
    if (camera.ho) {
        const float zoom = camera.zo;
        // One unit covers `zoom` pixels: a viewport 800 wide at zoom 2 spans -200 to 200. The zoom
        // must not be zero.
        const float halfWidth = float(gViewportWidth) / (2.0f * zoom);
        const float halfHeight = float(gViewportHeight) / (2.0f * zoom);
        // The negative near plane keeps objects behind the eye visible in this projection.
        glOrtho(-halfWidth, halfWidth, -halfHeight, halfHeight, -gFarPlane, gFarPlane);
    } else {
        gluPerspective(camera.perspectiveLens(), gViewportAspect, gNearPlane, gFarPlane);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    CameraLookAt::load(camera);
}

void StageFrameDrawing::restoreOverlayState()
{
    glFrontFace(GL_CCW);
    // Texture environment, texture matrix and coordinate generation belong to the active unit, so
    // unit 0 is chosen before they are reset.
    glActiveTexture(GL_TEXTURE0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // Leaves the model-view matrix selected, so later transforms do not land in the texture
    // matrix.
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
}
