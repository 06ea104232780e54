/*
 * Routes camera moves to a camera sprite's object and brackets them for undo. chooseCameraSprite()
 * finds the sprite and camera to build the object with; then come begin(), the moves, and end() or
 * abandon(). The moves are forwarded to the camera, and mUndo is non-null only while a bracket is
 * open. Sprite and camera are held by reference and not owned, so both must still exist for each
 * move and for end().
 */
#include "Stage/SpriteCameraMoves.h"

#include "Animation/OVUndo.h"
#include "Animation/OVUndoBracket.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CameraLightServices.h"
#include "Objects/CastKind.h"
#include "Objects/ZTGLCamera.h"

#include <QCoreApplication>

namespace {

bool isPlayingCameraSprite(const ZTSprite* sprite)
{
    return sprite && sprite->mSpriteKind() == kCastKindCamera && sprite->mItem() &&
           sprite->mItem()->onOff() && sprite->ShouldPlayFrame(gPlayBackTime);
}

} // namespace

SpriteCameraMoves::Choice SpriteCameraMoves::chooseCameraSprite()
{
    ZTSprite* sprite = gSpritesSelectedSprite;
    // The selected sprite wins even when several cameras play; only without it does the search
    // over the sprites decide. An empty result has the default kind, NoCameraSprite.
    if (!isPlayingCameraSprite(sprite)) {
        if (!gSpritesObj)
            return {};
        const ZTSprites::CameraSprite found = gSpritesObj->GetFirstCameraSprite();
        if (found.found == ZTSprites::CameraSprite::Found::None || !found.sprite)
            return {};
        if (found.found == ZTSprites::CameraSprite::Found::Several)
            return {Choice::Kind::Stop, nullptr, nullptr};
        sprite = found.sprite;
    }
    // A locked camera keeps its eye, target and viewport: the view looking through it stays as it is.
    auto* camera = dynamic_cast<ZTGLCamera*>(sprite->gCastOfSprite());
    // updateValuesFromCurves() runs only for a camera that exists and is not locked, so refusing a
    // locked one does not touch its values.
    if (!camera || sprite->GetLocked() || !camera->updateValuesFromCurves())
        return {Choice::Kind::Stop, nullptr, nullptr};
    return {Choice::Kind::Camera, sprite, camera};
}

bool SpriteCameraMoves::SelectedSpriteIsCamera()
{
    // Looks at the kind of object alone; a camera that is off, locked or not playing counts too.
    return gSpritesSelectedSprite && dynamic_cast<ZTGLCamera*>(gSpritesSelectedSprite->gCastOfSprite());
}

SpriteCameraMoves::SpriteCameraMoves(ZTSprite& sprite, ZTGLCamera& camera) : mSprite(sprite), mCamera(camera)
{
}

SpriteCameraMoves::~SpriteCameraMoves() = default;

void SpriteCameraMoves::begin()
{
    // A second begin() keeps the first snapshot, so the step covers the moves up to end(). Without
    // an undo object the moves still work and end() returns false.
    if (!gUndoObj || mUndo)
        return;
    mUndo = std::make_unique<OVUndoBracket>(gUndoObj, std::vector<ZTSprite*>{&mSprite});
    mUndo->alsoKeepOrthographicZooms();
}

bool SpriteCameraMoves::end()
{
    if (!mUndo)
        return false;
    const bool recorded = mUndo->commit(QCoreApplication::translate("ZTGLView", "Camera Change"));
    mUndo.reset();
    return recorded;
}

void SpriteCameraMoves::abandon()
{
    mUndo.reset();
}

const CameraRecord& SpriteCameraMoves::cameraRecord() const
{
    return mCamera.mCameraRecord();
}

void SpriteCameraMoves::CameraAddDistanceMoveTarget(float d, bool moveTarget)
{
    mCamera.CameraAddDistanceMoveTarget(d, moveTarget);
}

void SpriteCameraMoves::CameraTranslateXYZ(float x, float y, float z)
{
    mCamera.CameraTranslateXYZ(x, y, z);
}

void SpriteCameraMoves::CameraRotateEyeXY(float x, float y)
{
    mCamera.CameraRotateEyeXY(x, y);
}

void SpriteCameraMoves::CameraRotateTargetXY(float x, float y)
{
    mCamera.CameraRotateTargetXY(x, y);
}

void SpriteCameraMoves::CameraRotateEyeZ(float degrees)
{
    mCamera.CameraRotateEyeZ(degrees);
}

void SpriteCameraMoves::moveViewportOrigin(float dx, float dy)
{
    // dx and dy are offsets to the current values: an origin of 10 moved by -4 is written as 6.
    mCamera.SetTimeParameterTo(ZTGLCamera::kTagOriginX,
                               mCamera.GetTimeParameter(ZTGLCamera::kTagOriginX) + dx);
    mCamera.SetTimeParameterTo(ZTGLCamera::kTagOriginY,
                               mCamera.GetTimeParameter(ZTGLCamera::kTagOriginY) + dy);
}

void SpriteCameraMoves::showMovedValues()
{
    CameraLightServices::current().ActiveParameterOutlets_UpdateValues();
}
