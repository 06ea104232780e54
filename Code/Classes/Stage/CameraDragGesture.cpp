/*
 * Translates the pointer, key and modifier events of one drag into calls on CameraMoves. The
 * button, key and modifier handlers only change the current action; mouseMoved applies that action
 * to the distance moved since the previous event. Two markers remember which action to return to
 * when a modifier or the left button is let go.
 */
#include "Stage/CameraDragGesture.h"

#include "Objects/CameraRecord.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Stage/CameraMoves.h"

#include <cmath>

namespace {

constexpr float kDegreesPerPixel = 0.25f;
constexpr float kDistancePerPixel = 4.0f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr int kLastOrthographicView = 5;

} // namespace

CameraDragGesture::CameraDragGesture(CameraMoves& moves, int cameraIndex, bool throughSpriteCamera,
                                     QPointF start)
    : mMoves(moves), mCameraIndex(cameraIndex), mThroughSpriteCamera(throughSpriteCamera), mPrevious(start)
{
    const CameraRecord& record = mMoves.cameraRecord();
    // The roll starts from the record's up vector, so the first roll step continues from the
    // present tilt: up (0, 1) gives 0 degrees, up (1, 0) gives 90.
    mRoll = std::atan2(record.ux, record.uy) * kRadiansToDegrees;
    mAction = CameraDragActionWithCharPressed(gPressedKey);
    mModifierMarker = mAction;
    mClickMarker = mAction;
}

CameraDragGesture::Action CameraDragGesture::CameraDragActionWithCharPressed(unsigned char key)
{
    switch (key) {
    case '1':
        return kOrbit;
    case '2':
        return kDistance;
    case '3':
        return kPan;
    default:
        return kNoAction;
    }
}

void CameraDragGesture::leftButtonPressed()
{
    if (mAction != kOrbit)
        return;
    mAction = kPan;
    // Tells leftButtonReleased that this pan interrupted an orbit. A drag begun as a pan has kPan
    // here, so its release ends the drag.
    mClickMarker = kOrbit;
}

bool CameraDragGesture::leftButtonReleased()
{
    if (mAction == kPan && mClickMarker == kOrbit) {
        mAction = kOrbit;
        return true;
    }
    return false;
}

void CameraDragGesture::keyPressed(unsigned char key)
{
    // A second key, or a repeat of the held one, changes nothing until keyReleased clears the
    // first.
    if (gPressedKey != kNoKey)
        return;
    gPressedKey = key;
    mAction = CameraDragActionWithCharPressed(key);
}

void CameraDragGesture::keyReleased()
{
    // The action stays as it is, so letting the key go does not stop the drag.
    gPressedKey = kNoKey;
}

void CameraDragGesture::modifiersChanged(Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::AltModifier)) {
        mModifierMarker = mAction;
        mAction = kDistance;
    } else {
        mAction = mModifierMarker;
    }
}

void CameraDragGesture::mouseMoved(QPointF point, Qt::KeyboardModifiers modifiers)
{
    const float dx = float(point.x() - mPrevious.x());
    const float dy = float(point.y() - mPrevious.y());
    switch (mAction) {
    case kOrbit:
        orbit(dx, dy, modifiers);
        break;
    case kDistance:
        mMoves.CameraAddDistanceMoveTarget(kDistancePerPixel * dy, modifiers.testFlag(Qt::ShiftModifier));
        break;
    case kPan:
        if (mThroughSpriteCamera && modifiers.testFlag(Qt::ControlModifier))
            mMoves.moveViewportOrigin(dx, dy);
        else
            mMoves.CameraTranslateXYZ(-dx, -dy, 0.0f);
        break;
    case kNoAction:
        break;
    }
    if (mThroughSpriteCamera)
        mMoves.showMovedValues();
    // Updated even when nothing moved, so an action chosen later starts from here without a jump.
    mPrevious = point;
}

// The six orthographic views never orbit.
void CameraDragGesture::orbit(float dx, float dy, Qt::KeyboardModifiers modifiers)
{
    if (mCameraIndex <= kLastOrthographicView)
        return;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        mMoves.CameraRotateTargetXY(kDegreesPerPixel * dx, -kDegreesPerPixel * dy);
    } else if (modifiers.testFlag(Qt::ControlModifier)) {
        // The roll is passed as a running total, unlike the steps given to the other rotations: 40
        // pixels add 10 degrees to it.
        mRoll += kDegreesPerPixel * dx;
        mMoves.CameraRotateEyeZ(mRoll);
    } else {
        mMoves.CameraRotateEyeXY(kDegreesPerPixel * dx, -kDegreesPerPixel * dy);
    }
}
