#include "Animation/SpriteFrameDrawing.h"

#include "Animation/PlaybackClockGlobals.h"
#include "Animation/ScriptKeyRelease.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CameraLookAt.h"
#include "Objects/CameraModelView.h"
#include "Objects/CameraRecord.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/TextureUnitState.h"
#include "Objects/VectorMath.h"
#include "Objects/ZTGLGroup.h"
#include "Objects/ZTStaticLights.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

bool SpriteFrameDrawing::isPicking()
{
    return gPickName >= 0 || gSubObjectPickName >= 0;
}

int SpriteFrameDrawing::maxNestingLevels()
{
    GLint modelView = 0;
    glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &modelView);
    return std::max(0, modelView - 2);
}

void SpriteFrameDrawing::DrawFrame()
{
    if (!gCurrentCameras)
        return;
    const bool picking = isPicking();
    if (picking) {
        loadPickProjectionAndLookAt();
    } else {
        loadProjectionAndLookAt();
        if (mBackground) {
            mBackground(gPlayBackTime);
            glMatrixMode(GL_MODELVIEW);
        }
    }
    const bool cameraSpriteView = gCurrentCameras[gCurrentCamera].sp != 0;
    if (!picking && !(cameraSpriteView && gActiveCameraObjectID != 0) && gDrawGridOfCurrentView)
        gDrawGridOfCurrentView();
    if (gStaticLightsObj)
        gStaticLightsObj->DisplayLights();
    SaveCameraModelView();
    if (cameraSpriteView)
        gActiveCameraObjectID = 0;
    ResetTextureUnitsForFrame();
    if (gRootNode) {
        mLevel = 0;
        mMaxLevels = maxNestingLevels();
        PlaySpriteItemAtGlobalTime(gRootNode, gPlayBackTime);
    }
    restoreOverlayState();
    gScriptKeyCharacter = 0;
    gScriptKeyCode = 0;
    gPlaybackMouseDown = false;
    gClickedSprite = nullptr;
}

// The pick region is a 5 x 5 pixel square at the click, or the rubber band; the projection otherwise is
// the view camera's, with the size of the viewport in force.
void SpriteFrameDrawing::loadPickProjectionAndLookAt()
{
    glViewport(gViewportX, gViewportY, gViewportWidth, gViewportHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gDrawCameraIndex = gCurrentCamera == 8 ? 7 : gCurrentCamera;
    const CameraRecord& camera = gCurrentCameras[gDrawCameraIndex];
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (gCropMarkerSelection)
        gluPickMatrix(gCropMarkerSelection->center().x(), gCropMarkerSelection->center().y(),
                      gCropMarkerSelection->width(), gCropMarkerSelection->height(), viewport);
    else
        gluPickMatrix(gPickPoint.x(), gPickPoint.y(), 5.0, 5.0, viewport);
    if (camera.ho) {
        const float zoom = camera.zo;
        const float halfWidth = float(viewport[2]) / (2.0f * zoom);
        const float halfHeight = float(viewport[3]) / (2.0f * zoom);
        glOrtho(-halfWidth, halfWidth, -halfHeight, halfHeight, -gFarPlane, gFarPlane);
    } else {
        const double aspect = viewport[3] > 0 ? double(viewport[2]) / viewport[3] : 1.0;
        gluPerspective(camera.perspectiveLens(), aspect, gNearPlane, gFarPlane);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    CameraLookAt::load(camera);
}

void SpriteFrameDrawing::PlaySpriteItemAtGlobalTime(ZTTreeNode* node, int frame)
{
    if (!node)
        return;
    if (ZTSprite* sprite = node->sprite(); sprite && !sprite->PlaceObjectAtTime(frame))
        return;
    if (node->isLeaf())
        return;
    if (node == gRootNode) {
        gFadeFactor = 1.0f;
        gVolumeFactor = gMasterVolume;
    }
    // Each level pushes the modelview once; deeper folders than its stack holds are not drawn.
    if (mLevel >= mMaxLevels)
        return;
    ++mLevel;
    playChildren(node, frame);
    --mLevel;
}

void SpriteFrameDrawing::playChildren(ZTTreeNode* node, int frame)
{
    for (int i = 0; i < node->numberOfChildren(); ++i) {
        ZTTreeNode* child = node->childAtIndex(i);
        const float fade = gFadeFactor;
        const float volume = gVolumeFactor;
        if (child->isFolder()) {
            playFolderChild(child, frame);
        } else {
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
            PlaySpriteItemAtGlobalTime(child, frame);
            glMatrixMode(GL_MODELVIEW);
            glPopMatrix();
        }
        gFadeFactor = fade;
        gVolumeFactor = volume;
    }
}

// A camera sprite inside a folder sets its own view for the rest of the folder; after the folder the
// view camera's viewport, projection, camera and camera matrix come back for the folder's siblings. Only
// camera sprites change the projection, so it is kept here rather than on the projection stack, which may
// hold as few as two matrices: folders nest as deep as the modelview stack allows.
void SpriteFrameDrawing::playFolderChild(ZTTreeNode* folder, int frame)
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    double projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    const int cameraId = gActiveCameraObjectID;
    const int drawCamera = gDrawCameraIndex;
    double cameraModelView[16];
    Mat4dInvert(GetCameraModelViewInverse(), cameraModelView);

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    PlaySpriteItemAtGlobalTime(folder, frame);
    if (ZTSprite* sprite = folder->sprite()) {
        const float start = sprite->start();
        const bool inSpan = float(frame) >= start && float(frame) <= start + sprite->duration();
        auto* group = dynamic_cast<ZTGLGroup*>(sprite->gCastOfSprite());
        if (inSpan && folder->onOff() && group && (group->isSelected() || group->selectedMulti()))
            group->DrawBoundingBox();
    }
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection);
    if (gActiveCameraObjectID != cameraId) {
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadMatrixd(cameraModelView);
        SaveCameraModelView();
        glPopMatrix();
        gActiveCameraObjectID = cameraId;
        gDrawCameraIndex = drawCamera;
    }
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
