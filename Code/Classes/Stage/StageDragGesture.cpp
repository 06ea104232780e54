/*
 * Turns the pointer's motion since the last handled event into changes of sprite parameters or of
 * one face's texture map. The constructor fixes the sprite, its starting size, its drag axis and
 * whether a texture is the target, and registers the undo before any event is handled. Moves and
 * modifier changes both go through handle, which takes the difference from mPrevious and passes it
 * to one editing method. mActive gates everything: once finish or abandon clears it, later events
 * change nothing.
 */
#include "Stage/StageDragGesture.h"

#include "Animation/OVUndo.h"
#include "Animation/SpriteSelection.h"
#include "Animation/ZTSprite.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CameraLightServices.h"
#include "Objects/CastKind.h"
#include "Objects/InspectorTag.h"
#include "Objects/ZTGLObject.h"
#include "Stage/StageMouseServices.h"

#include <QCoreApplication>

#include <cmath>
#include <numbers>

namespace {

// Each triple runs X, Y, Z without a gap, so kSizeX + axis reaches any size and the bare axis
// numbers 0 to 2 are the position parameters; several loops rely on this.
enum Parameter
{
    kPosX = 0,
    kPosY = 1,
    kPosZ = 2,
    kRotX = 3,
    kRotY = 4,
    kRotZ = 5,
    kSizeX = 6,
    kSizeY = 7,
    kSizeZ = 8
};

// A drag of 50 pixels changes the texture map by 0.25.
constexpr float kTexturePixelsPerUnit = 200.0f;

float radians(float degrees)
{
    return degrees / 180.0f * std::numbers::pi_v<float>;
}

} // namespace

StageDragGesture::StageDragGesture(Kind kind, QPointF start, ViewCamera camera)
    : mKind(kind), mCamera(camera), mSprite(gSpritesSelectedSprite),
      mObject(mSprite ? mSprite->gCastOfSprite() : nullptr), mStart(start), mRaw(start), mPrevious(start)
{
    // Without a selected sprite the gesture is born inactive, so handle and finish return before
    // they would read the null pointer.
    if (!mSprite) {
        mActive = false;
        return;
    }
    if (mObject && mObject->totSurfaces() > 0) {
        mFace = mObject->FaceSelected();
        mTexture = mObject->TextureSelected();
        // Texture mode implies that mObject is set and has surfaces; rotate and moveTextureMap use
        // the object without a check on the strength of this.
        mTextureMode = mFace != -1 && mTexture != -1;
    }
    // Must follow the choice of mTextureMode, which decides whether the faces are memorized too.
    registerUndo();
    mSprite->SeeIfPlayBackTimeIsKeyFrame();
    mDepthZ = mSprite->GetTimeParameter(kPosZ);
    // Stays fixed for the whole gesture; added to mDepthZ it gives the depth by which
    // moveInViewPlane scales perspective moves.
    mDepthOffset = mSprite->GetRealPos(kPosZ) - mDepthZ;
    // The size methods multiply these sizes by a factor, so they have to be set before the first
    // event and left alone during the drag.
    for (ZTSprite* sprite : gMultiSelectedSprites)
        sprite->SetLatestSize();
    const auto& latest = mSprite->GetLatestSize();
    mLatestSize = {latest[0], latest[1], latest[2]};
    const float a = radians(mSprite->GetTimeParameter(kRotX));
    const float b = radians(mSprite->GetTimeParameter(kRotY));
    const float c = radians(mSprite->GetTimeParameter(kRotZ));
    // The axis is taken once, from the selected sprite's rotation at the start. With no rotation
    // it is (1, 0, 0) for AlongX and (0, 0, 1) otherwise.
    if (kind == Kind::AlongX)
        mAxis = {std::cos(b) * std::cos(c), std::sin(c), -std::sin(b)};
    else
        mAxis = {std::sin(b) * std::cos(a), -std::sin(a), std::cos(a) * std::cos(b)};
    for (float& component : mAxis)
        component *= 5.0f;
}

// A texture's map lives in the object's faces, which a sprite snapshot does not hold; both snapshots are
// registered in the same event, so the drag stays one step whichever of them its modifiers change.
void StageDragGesture::registerUndo()
{
    if (!gUndoObj)
        return;
    const QString name = QCoreApplication::translate("Undo", "Geometric Change");
    gUndoObj->MemorizeValuesForUndoWithSprites(gMultiSelectedSprites);
    gUndoObj->RegisterUndoSpritesWithActionName(name);
    if (!mTextureMode)
        return;
    gUndoObj->MemorizeValuesForUndoWithSpritesOrCastsTag({mSprite}, InspectorTag::kAllFaces);
    gUndoObj->RegisterUndoSpritesOrCastsWithActionNameTag(name, InspectorTag::kAllFaces);
}

// An active gesture still reads mSprite here, so abandon has to be called before a gesture
// outlives its sprite.
StageDragGesture::~StageDragGesture()
{
    finish();
}

void StageDragGesture::mouseMoved(QPointF point, const Modifiers& modifiers)
{
    // The point is kept without the shift constraint, so modifiersChanged can judge it again. With
    // a start of (100, 100) and a pointer at (140, 110), releasing shift applies the withheld 10
    // pixels of y at once.
    mRaw = point;
    handle(modifiers);
}

void StageDragGesture::modifiersChanged(const Modifiers& modifiers)
{
    handle(modifiers);
}

void StageDragGesture::handle(const Modifiers& modifiers)
{
    if (!mActive)
        return;
    QPointF current = mRaw;
    if (modifiers.shift && mKind == Kind::Free) {
        // The longer distance from the start wins, and a tie keeps the horizontal. When the winner
        // changes, the other direction is taken back: from the start (0, 0), (30, 10) counts as
        // (30, 0), then (30, 40) as (0, 40), a step of (-30, 40).
        if (std::abs(current.y() - mStart.y()) > std::abs(current.x() - mStart.x()))
            current.setX(mStart.x());
        else
            current.setY(mStart.y());
    }
    const float dx = float(current.x() - mPrevious.x());
    const float dy = float(current.y() - mPrevious.y());
    if (dx == 0.0f && dy == 0.0f)
        return;
    if (mKind == Kind::Free)
        applyFree(dx, dy, modifiers);
    else if (dy != 0.0f)
        applyAlongAxis(dy);
    // The constrained point is stored, not mRaw, so the steps add up to exactly what has been
    // applied.
    mPrevious = current;
}

void StageDragGesture::applyFree(float dx, float dy, const Modifiers& m)
{
    // Pairs of modifiers are tested before command alone, which would otherwise hide them. The
    // right button stands in for control only when turning: with command held it still sizes the
    // plane.
    const bool turning = m.control || m.rightButton;
    if (m.command && m.control)
        uniformSize(dx);
    else if (m.command && m.option)
        depthSize(dy);
    else if (m.command)
        planeSize(dx, dy);
    else if (turning)
        rotate(dx, dy, m.option);
    else if (m.option)
        moveDepth(dy);
    else if (mTextureMode)
        moveTextureMap(dx, dy, false);
    else
        moveInViewPlane(dx, dy);
}

void StageDragGesture::uniformSize(float dx)
{
    // The factor is relative to the starting size, so rounding does not build up over events.
    // Starting at 50 and now at 60, a dx of 15 gives 75 / 50 = 1.5, and a sprite that started as
    // 20, 40, 10 becomes 30, 60, 15. All three axes are rewritten, so this restores the starting
    // proportions.
    const float q = (mSprite->GetTimeParameter(kSizeX) + dx) / mLatestSize[0];
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        const auto& latest = sprite->GetLatestSize();
        for (int axis = 0; axis < 3; ++axis)
            sprite->SetTimeParameterTo(kSizeX + axis, q * latest[size_t(axis)]);
    }
    showParameters({kSizeX, kSizeY, kSizeZ});
}

void StageDragGesture::depthSize(float dy)
{
    // Dragging down enlarges by two units a pixel: a depth of 40 with a dy of -10 becomes 60.
    const float q = (mSprite->GetTimeParameter(kSizeZ) - 2.0f * dy) / mLatestSize[2];
    for (ZTSprite* sprite : gMultiSelectedSprites)
        sprite->SetTimeParameterTo(kSizeZ, q * sprite->GetLatestSize()[2]);
    showParameters({kSizeZ});
}

void StageDragGesture::planeSize(float dx, float dy)
{
    // Read by finish, which remakes a 2D text's texture once at the end instead of at each event.
    mSizeChanged = true;
    if (mTextureMode) {
        moveTextureMap(dx, dy, true);
        return;
    }
    const float qx = (mSprite->GetTimeParameter(kSizeX) + dx) / mLatestSize[0];
    const float qy = (mSprite->GetTimeParameter(kSizeY) + dy) / mLatestSize[1];
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        sprite->SetTimeParameterTo(kSizeX, qx * sprite->GetLatestSize()[0]);
        sprite->SetTimeParameterTo(kSizeY, qy * sprite->GetLatestSize()[1]);
    }
    showParameters({kSizeX, kSizeY});
}

void StageDragGesture::rotate(float dx, float dy, bool aroundZ)
{
    if (aroundZ) {
        if (mTextureMode) {
            // The map's angle belongs to the object, so the sprite's lock is checked here before
            // changing it.
            if (!mSprite->GetLocked())
                mObject->IncrementParameterTo(kRotZ, dx * 0.5f);
            StageMouseServices::current().UpdateMapAreaOutletsWithCurrentTexture();
        } else {
            addTo(kRotZ, dx * 0.5f);
        }
        showParameters({kRotZ});
        return;
    }
    // Half a degree a pixel, crosswise: vertical motion turns about X, horizontal about Y. These
    // turn the sprites in texture mode too.
    addTo(kRotX, dy * -0.5f);
    addTo(kRotY, dx * 0.5f);
    showParameters({kRotX, kRotY});
}

void StageDragGesture::moveDepth(float dy)
{
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        // Dragging down by 4 pixels adds 20 to each sprite's Z.
        mDepthZ = sprite->GetTimeParameter(kPosZ) + dy * -5.0f;
        sprite->SetTimeParameterTo(kPosZ, mDepthZ);
    }
    showParameters({kPosZ});
}

// Orthographic views move one pixel by 1 / zoom units along the view's own axes; perspective views move
// as much as keeps an object at the selection's depth under the mouse (one unit per pixel at depth 0).
void StageDragGesture::moveInViewPlane(float dx, float dy)
{
    float moves[3] = {};
    if (mCamera.orthographic) {
        // At a zoom of 2, 10 pixels move a sprite by 5 units.
        const float k = 1.0f / mCamera.zoom;
        // Each view pairs the screen's two directions with two position axes and their signs; the
        // third axis stays 0 and is not written below.
        switch (mCamera.index) {
        case 1:
            moves[kPosX] = -dx * k, moves[kPosY] = dy * k;
            break;
        case 2:
            moves[kPosZ] = dx * k, moves[kPosY] = dy * k;
            break;
        case 3:
            moves[kPosZ] = -dx * k, moves[kPosY] = dy * k;
            break;
        case 4:
            moves[kPosX] = dx * k, moves[kPosZ] = -dy * k;
            break;
        case 5:
            moves[kPosX] = -dx * k, moves[kPosZ] = -dy * k;
            break;
        default:
            moves[kPosX] = dx * k, moves[kPosY] = dy * k;
            break;
        }
    } else {
        // A depth of 464 in either direction gives 0.5, so 10 pixels move 5 units.
        const float k = std::abs(mDepthOffset + mDepthZ) / kPerspectiveDepth;
        moves[kPosX] = dx * k;
        moves[kPosY] = dy * k;
    }
    for (int axis = 0; axis < 3; ++axis)
        if (moves[axis] != 0.0f)
            addTo(axis, moves[axis]);
    showParameters({kPosX, kPosY, kPosZ});
}

// The texture chosen on a face belongs to the selected object alone, so it changes once per event
// however many sprites are selected.
void StageDragGesture::moveTextureMap(float dx, float dy, bool grow)
{
    // A locked sprite keeps its faces as it keeps its placement.
    if (mSprite->GetLocked())
        return;
    QRectF rect = mObject->GetMapRectOfFaceOfTexture(mFace, mTexture);
    const float w = dx / kTexturePixelsPerUnit;
    const float h = dy / kTexturePixelsPerUnit;
    // Growing keeps the rectangle's x and y and changes only its extent.
    if (grow)
        rect.setSize(QSizeF(rect.width() + w, rect.height() + h));
    else
        rect.translate(w, h);
    mObject->SetMapRectToTextureOfFace(rect, mTexture, mFace);
    StageMouseServices::current().UpdateMapAreaOutletsWithCurrentTexture();
    if (grow)
        showParameters({kSizeX, kSizeY});
    else
        showParameters({kPosX, kPosY, kPosZ});
}

void StageDragGesture::applyAlongAxis(float dy)
{
    // The axis already carries a factor of 5, so a pixel is worth 2.5 units: an unturned sprite
    // dragged along X by a dy of 4 moves by -10.
    const float step = dy * -0.5f;
    for (ZTSprite* sprite : gMultiSelectedSprites)
        for (int axis = 0; axis < 3; ++axis)
            sprite->SetTimeParameterTo(axis, sprite->GetTimeParameter(axis) + mAxis[size_t(axis)] * step);
    showParameters({kPosX, kPosY, kPosZ});
}

// Adds to each sprite's own value, so differences between the selected sprites are kept.
void StageDragGesture::addTo(int parameter, float delta)
{
    for (ZTSprite* sprite : gMultiSelectedSprites)
        sprite->SetTimeParameterTo(parameter, sprite->GetTimeParameter(parameter) + delta);
}

void StageDragGesture::showParameters(std::initializer_list<int> tags)
{
    for (int tag : tags)
        CameraLightServices::current().SetCurrentValueToParameterOutletWithTag(tag);
}

void StageDragGesture::abandon()
{
    if (mSprite == gSpritesSelectedSprite)
        finish();
    // Also covers the sprite that is no longer selected: the destructor's finish then returns
    // before reading it.
    mActive = false;
}

void StageDragGesture::finish()
{
    if (!mActive)
        return;
    // Cleared first, so a call that comes back here during the work below does nothing.
    mActive = false;
    if (mKind == Kind::Free && mSizeChanged && mSprite->mSpriteKind() == kCastKind2DText)
        mSprite->CreateTextureFromText();
    if (mSprite->gDraggedKeyFrame() != -1)
        mSprite->MakeParametersCode();
}
