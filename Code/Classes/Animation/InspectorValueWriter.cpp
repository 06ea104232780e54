/*
 * Carries a value from an inspector control to the selected sprites. SetValueToSprite sorts it by
 * tag to one writer per kind of value, and these differ in what the other selected sprites
 * receive: the same offset, the same ratio, or the value itself. Writers work on the global
 * selection, with gSpritesSelectedSprite as the reference for offsets and ratios. Where one edit
 * moves further values, the matching controls are refreshed through InspectorHooks.
 */
#include "Animation/InspectorValueWriter.h"

#include "Animation/InspectorHooks.h"
#include "Animation/SpriteSelection.h"
#include "Animation/ValueControlArithmetic.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/InspectorTag.h"
#include "Objects/SpriteObjectHooks.h"
#include "Objects/ZTGLCamera.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tag = InspectorTag;

namespace {

// SetLatestSize stores a zero size as this, so that ratios never divide by zero.
constexpr float kZeroSize = 0.000001f;

bool isCamera(const ZTSprite* sprite)
{
    return sprite->mSpriteKind() == kCastKindCamera;
}

// Null for a sprite that is no camera and also for a camera sprite whose cast object is not a
// ZTGLCamera, so callers must test the result.
ZTGLCamera* cameraOf(const ZTSprite* sprite)
{
    return isCamera(sprite) ? dynamic_cast<ZTGLCamera*>(sprite->gCastOfSprite()) : nullptr;
}

bool coversCurrentFrame(const ZTSprite* sprite)
{
    return sprite->ShouldPlayFrame(gPlayBackTime);
}

bool isRelativeParameter(int tag)
{
    return (tag >= Tag::kRotationCentreX && tag <= Tag::kVolume) ||
           (tag >= Tag::kLightSourceX && tag <= 67) || (tag >= Tag::kPathFirst && tag <= Tag::kLinkOffset);
}

// The node controls a path-node edit moves: always, and also while the node's control points are locked.
struct NodeRefresh
{
    std::vector<int> always;
    std::vector<int> locked;
};

// Tags 8000 to 8002 refresh the controls three and six places on, so 8001 refreshes 8004 and 8007.
// The later groups refresh each other mostly under the lock, and a tag outside 8000 to 8010
// refreshes nothing.
NodeRefresh nodeRefreshOf(int tag)
{
    if (tag >= 8000 && tag <= 8002)
        return {{tag + 3, tag + 6}, {}};
    if (tag >= 8003 && tag <= 8005)
        return {{8009}, {8006, 8007, 8008}};
    if (tag >= 8006 && tag <= 8008)
        return {{8010}, {8003, 8004, 8005}};
    if (tag == 8009)
        return {{8003, 8004, 8005}, {8006, 8007, 8008, 8010}};
    if (tag == 8010)
        return {{8006, 8007, 8008}, {8003, 8004, 8005, 8009}};
    return {};
}

} // namespace

float InspectorValueWriter::framesOfTimingValue(float value, bool secondsUnit)
{
    return secondsUnit ? static_cast<float>(ValueControlArithmetic::wholeFramesOfSeconds(value)) : value;
}

bool InspectorValueWriter::isLocked(SizeLocks locks, int sizeTag)
{
    switch (sizeTag) {
    case Tag::kSizeX:
        return locks.x;
    case Tag::kSizeY:
        return locks.y;
    case Tag::kSizeZ:
        return locks.z;
    default:
        return false;
    }
}

void InspectorValueWriter::SetValueToSprite(const InspectorValue& sent) const
{
    // The writers below dereference the selected sprite without testing it again, so this check
    // has to come first.
    if (!gSpritesSelectedSprite)
        return;
    const int tag = sent.tag;
    const float value = sent.value;
    // Only the position-to-rotation range and the sizes pass shift on as "write the value itself";
    // the other offset tags always move relatively. A tag that matches no branch is ignored.
    if (tag >= Tag::kPosX && tag <= Tag::kRotZ)
        writeOffset(tag, value, sent.shift);
    else if (Tag::isSize(tag))
        writeSize(tag, value, sent.shift);
    else if (isRelativeParameter(tag))
        writeOffset(tag, value, false);
    else if (Tag::isCameraParameter(tag) || tag == Tag::kCameraOriginX || tag == Tag::kCameraOriginY ||
             tag == Tag::kCameraBorder)
        writeOffset(tag, value, false);
    else if (tag == Tag::kCameraDistance)
        writeCameraDistance(value);
    else if (Tag::isCameraViewportSize(tag))
        writeCameraViewport(tag, value);
    else if (Tag::isTiming(tag))
        writeTiming(tag, value);
    else if (Tag::isSurfaceSlider(tag))
        writeSurface(sent);
    else if (tag == Tag::kSlices || tag == Tag::kRadius)
        writeObjectOption(tag, value);
    else if (tag == Tag::kScrollSpeed || tag == Tag::kScrollOffset || tag == Tag::kCounterScale ||
             tag == Tag::kCounterOffset) {
        for (ZTSprite* sprite : gMultiSelectedSprites)
            sprite->SetTimeParameterTo(tag, value);
    } else if (Tag::isPathNode(tag))
        writePathNode(tag, value);
}

void InspectorValueWriter::writeOffset(int tag, float value, bool absolute) const
{
    // Tags that are not sprite parameters, and the camera's own parameters, go only to the cameras
    // in the selection.
    const bool cameraOnly = !Tag::isParameter(tag) || Tag::isCameraParameter(tag);
    // Read once, before any sprite changes: every target moves by as much as the selected sprite.
    const float offset = value - gSpritesSelectedSprite->GetTimeParameter(tag);
    // With the selected sprite at 10 and another at 25, entering 14 gives an offset of 4 and moves
    // the other to 29. An absolute write sets both to 14.
    for (ZTSprite* sprite : cameraOnly ? cameraSprites() : gMultiSelectedSprites)
        sprite->SetTimeParameterTo(tag, absolute ? value : sprite->GetTimeParameter(tag) + offset);
    // Asked for after the loop, so the distance shown is the one that follows from the values just
    // written.
    if (Tag::isCameraParameter(tag) && isCamera(gSpritesSelectedSprite)) {
        if (ZTGLCamera* camera = cameraOf(gSpritesSelectedSprite))
            InspectorHooks::current().SetCameraDistanceField(camera->CameraGetCalculatedDistance());
    }
}

void InspectorValueWriter::writeSize(int tag, float value, bool shift) const
{
    const int axis = tag - Tag::kSizeX;
    const float selectedSize = gSpritesSelectedSprite->GetLatestSize()[axis];
    // A zero size has no proportion to keep: the edited axis takes the value and nothing follows it.
    const bool proportional = selectedSize > kZeroSize;
    // Typing 3 over a selected size of 2 gives a ratio of 1.5, so another sprite of size 4 becomes
    // 6, and its locked axis of 10 becomes 15.
    const float ratio = proportional ? value / selectedSize : 0.0f;
    // The edited axis must be locked itself; changing an unlocked axis leaves the locked ones
    // alone.
    const bool follow = proportional && isLocked(mLocks, tag);
    InspectorHooks& inspector = InspectorHooks::current();
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        // Copied before the first write, so the edited axis and all its followers scale from the
        // same set of sizes.
        const std::array<float, 4> latest = sprite->GetLatestSize();
        sprite->SetTimeParameterTo(tag, shift || !proportional ? value : ratio * latest[axis]);
        if (!follow)
            continue;
        for (int other = Tag::kSizeX; other <= Tag::kSizeZ; ++other) {
            if (other == tag || !isLocked(mLocks, other))
                continue;
            sprite->SetTimeParameterTo(other, ratio * latest[other - Tag::kSizeX]);
            // The inspector shows the selected sprite's values, so changes to the others need no
            // refresh.
            if (sprite == gSpritesSelectedSprite)
                inspector.SetCurrentValueToParameterOutletWithTag(other);
        }
        const ZTGLObject* object = sprite->gCastOfSprite();
        // The link offset, kept as the fourth latest size, scales with the X size only, and only
        // for an object linked to a sprite.
        if (tag == Tag::kSizeX && object && object->linkedSprite()) {
            sprite->SetTimeParameterTo(Tag::kLinkOffset, ratio * latest[3]);
            if (sprite == gSpritesSelectedSprite)
                inspector.SetCurrentValueToParameterOutletWithTag(Tag::kLinkOffset);
        }
    }
}

void InspectorValueWriter::writeCameraDistance(float value) const
{
    if (!isCamera(gSpritesSelectedSprite))
        return;
    for (ZTSprite* sprite : cameraSprites()) {
        // A selected camera that does not play at the current frame keeps its distance.
        if (!coversCurrentFrame(sprite))
            continue;
        if (auto* hooks = dynamic_cast<SpriteObjectHooks*>(sprite->gCastOfSprite()))
            hooks->CameraUpdateValues();
        sprite->SetTimeParameterTo(Tag::kCameraDistance, value);
    }
}

void InspectorValueWriter::writeCameraViewport(int tag, float value) const
{
    const int own = tag == Tag::kCameraWidth ? 0 : 1;
    const int other = 1 - own;
    const int otherTag = tag == Tag::kCameraWidth ? Tag::kCameraHeight : Tag::kCameraWidth;
    const float offset = value - gSpritesSelectedSprite->GetTimeParameter(tag);
    for (ZTSprite* sprite : cameraSprites()) {
        sprite->SetTimeParameterTo(tag, sprite->GetTimeParameter(tag) + offset);
        const std::array<float, 4>& latest = sprite->GetLatestSize();
        // A viewport that was empty when the edit began has no proportion to keep.
        if (!mLocks.camera || latest[own] <= kZeroSize)
            continue;
        // Truncated to a whole number: with a latest size of 800 by 600, a new width of 1000 gives
        // a height of 1000 / 800 * 600 = 750.
        const float follower = std::trunc(value / latest[own] * latest[other]);
        sprite->SetTimeParameterTo(otherTag, follower);
        if (sprite == gSpritesSelectedSprite)
            InspectorHooks::current().SetCameraViewportField(otherTag, follower);
    }
}

void InspectorValueWriter::writeTiming(int tag, float value) const
{
    const float frames = framesOfTimingValue(value, mSeconds);
    // A folder's new timing moves and stretches the sprites below it: were one of them written first, the
    // folder would carry it past the value afterwards. Folders go first, so every selected sprite ends at
    // the value whatever the order it was selected in.
    std::vector<ZTSprite*> sprites = gMultiSelectedSprites;
    // Sorting a copy leaves the selection's own order untouched, and the stable sort keeps that
    // order among sprites of equal depth.
    std::stable_sort(sprites.begin(), sprites.end(), [](const ZTSprite* a, const ZTSprite* b) {
        return a->ancestorSprites().size() < b->ancestorSprites().size();
    });
    for (ZTSprite* sprite : sprites)
        sprite->SetTimeParameterTo(tag, frames);
}

void InspectorValueWriter::writeSurface(const InspectorValue& sent) const
{
    const std::vector<int> rows = InspectorHooks::current().selectedSurfaceRows();
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        ZTGLObject* object = sprite->gCastOfSprite();
        if (sprite->GetLocked() || !object || object->totSurfaces() <= 0)
            continue;
        std::vector<int> faces;
        // Shift writes to every face of each object. Otherwise the table's selected rows are used,
        // or the sending row alone when none is selected.
        if (sent.shift) {
            for (int face = 0; face < object->totSurfaces(); ++face)
                faces.push_back(face);
        } else {
            faces = rows.empty() ? std::vector<int>{sent.row} : rows;
        }
        for (int face : faces) {
            object->SetSurfaceParameterOfFaceToValue(sent.tag, face, sent.value);
            // Only rows of the selected sprite are refreshed, and the row that sent the value is
            // left out.
            if (sprite == gSpritesSelectedSprite && face != sent.row)
                InspectorHooks::current().SetSurfaceRowValue(face, sent.tag, sent.value);
        }
    }
}

void InspectorValueWriter::writeObjectOption(int tag, float value) const
{
    // Without a sprites object the plain selection serves instead.
    const std::vector<ZTSprite*> sprites =
        gSpritesObj ? gSpritesObj->GetMultiSelectionSpritesWithUniqueSprite() : gMultiSelectedSprites;
    for (ZTSprite* sprite : sprites) {
        ZTGLObject* object = sprite->gCastOfSprite();
        if (sprite->GetLocked() || !object)
            continue;
        // The slice count drops its fraction, so 12.9 becomes 12, while the radius keeps it.
        if (tag == Tag::kSlices)
            object->SetSlices(static_cast<int>(std::trunc(value)));
        else
            object->SetRadius(value);
    }
}

void InspectorValueWriter::writePathNode(int tag, float value) const
{
    // A node edit reaches the selected sprite alone, not the rest of the selection.
    ZTSprite* sprite = gSpritesSelectedSprite;
    sprite->SetTimeParameterTo(tag, value);
    const NodeRefresh refresh = nodeRefreshOf(tag);
    InspectorHooks& inspector = InspectorHooks::current();
    // Read back after the write, so the controls show where the edit left the node's other values.
    for (int moved : refresh.always)
        inspector.SetPointSliderTo(moved, sprite->GetTimeParameter(moved));
    if (gLockPathControlPoints) {
        for (int moved : refresh.locked)
            inspector.SetPointSliderTo(moved, sprite->GetTimeParameter(moved));
    }
}

// Keeps the selection's order; with no camera selected the result is empty and the callers' loops
// do nothing.
std::vector<ZTSprite*> InspectorValueWriter::cameraSprites()
{
    std::vector<ZTSprite*> cameras;
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        if (isCamera(sprite))
            cameras.push_back(sprite);
    }
    return cameras;
}
