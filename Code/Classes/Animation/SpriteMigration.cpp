/*
 * Converts sprite dictionaries of old versions and turns the oldest curve storage into 76 axis
 * entries. UpdateSpriteDict edits the sprite and its castDict in place, each step gated by an
 * upper version bound, in rising order of bound. UpdateBezierPaths then collects curves and
 * constants by old position and places each through UpdateParamameterTag. It reads the cast under
 * its new key names, so the dictionary must have been through UpdateSpriteDict first. Several
 * steps are not repeatable, so the version passed in has to be the one the data was written with.
 */
#include "Animation/SpriteMigration.h"

#include "Animation/KeyFrameCurve.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/CastKind.h"
#include "Platform/Geometry/GeometryStrings.h"

#include <cmath>
#include <utility>

namespace {

// These arrays are indexed by face, so a reordering has to reach all of them alike, or a face
// would get another face's settings. None of the keys is in kRenamedCastKeys, so renaming leaves
// them as they are.
const char* const kFaceArrayKeys[] = {"gMapOnArray",           "gColorFaceArray",
                                      "gPlasticFlagsArray",    "gPlasticValuesArray",
                                      "gImagePaths",           "gMoviePaths",
                                      "gMoviePathsHR",         "gMovieStartArray",
                                      "gMovieAutorepeatArray", "gMovieDontRestartWhenLoopArray"};

// Each pair is old key, new key. The new name is not always the old one with another prefix:
// gScrollingInitialPosition becomes mScrollingOffset, so it cannot be computed.
const std::pair<const char*, const char*> kRenamedCastKeys[] = {
    {"gSurfacesArray", "mSurfacesArray"},
    {"gReceiveLights", "mReceiveLights"},
    {"gSlices", "mSlices"},
    {"gDepth", "mDepth"},
    {"gShowInternalFaces", "mShowInternalFaces"},
    {"gSmoothSurface", "mSmoothSurface"},
    {"scrollingSpeed", "mScrollingSpeed"},
    {"scrollingDirection", "mScrollingDirection"},
    {"gScrollingInitialPosition", "mScrollingOffset"},
    {"gScrollingFrameString", "mScrollingFrameString"},
    {"gBufferTotTex", "mBufferTotTex"},
    {"gLarghezzaTesto", "mLarghezzaTesto"},
    {"gAltezzaTesto", "mAltezzaTesto"},
    {"gBaseMultiMap", "mBaseMultiMap"},
    {"gAltezzaMultiMap", "mAltezzaMultiMap"},
    {"gTextImage", "mTextImage"},
    {"gStartAt", "mStartAt"},
    {"gAutoRepeat", "mAutoRepeat"},
    {"gDontRestartWhenLoop", "mDontRestartWhenLoop"},
    {"gVertexArray", "mVertexArray"},
    {"gExtrudeArray", "mExtrudeArray"},
};

// Does no range check; the size test in reorderFaceArrays has to cover both indices.
void swapEntries(ValueArray& array, size_t a, size_t b)
{
    std::swap(array[a], array[b]);
}

// Applies a reordering to every old per-face array that holds more than `minimumCount` entries.
template <typename Reorder> void reorderFaceArrays(Dict& castDict, size_t minimumCount, Reorder reorder)
{
    for (const char* key : kFaceArrayKeys) {
        Value* faces = castDict.find(key);
        // The caller passes the highest index its reordering touches, so "more than" makes that
        // index valid. With 5, an array needs at least six entries; a shorter one keeps its order.
        if (faces && faces->isArray() && faces->array().size() > minimumCount)
            reorder(faces->array());
    }
}

} // namespace

void SpriteMigration::UpdateSpriteDict(Dict& spriteDict, int version)
{
    Value* castValue = spriteDict.find("castDict");
    if (!castValue || !castValue->isDict())
        return;
    Dict& castDict = castValue->dict();
    const QString className = castDict.getString("className");
    // A sphere of version 929 takes this step and the anchors, renaming and look-ahead steps; one
    // of version 120000 takes only the last two.
    if (version <= 929 && className == "ZTGLSphere")
        updateOldSphere(spriteDict, castDict);
    if (version <= 100000)
        addAnchors(spriteDict, castDict);
    if (version <= 111999)
        reorderFaces(castDict, className);
    // Has to come before updateOldPath: run later, a stored gSlices would overwrite the mSlices of
    // 32 set there.
    if (version <= 123999)
        renameCastKeys(castDict);
    if (version <= 151999 && className == "ZTGLPath")
        updateOldPath(spriteDict, castDict);
    if (version <= 153999 && className == "ZTGLPathExtrude" && castDict.contains("gFaceArray")) {
        castDict.set("mFaceArray", castDict.value("gFaceArray"));
        castDict.remove("gFaceArray");
    }
    if (changesVersion(version))
        updateLookAhead(castDict);
}

// Looks in the cast first, then in the sprite, and creates an empty dictionary in the cast when
// neither has one. The final lookup returns the stored dictionary, not the temporary handed to
// set, so the callers' changes are kept.
Dict& SpriteMigration::scalarValues(Dict& spriteDict, Dict& castDict)
{
    if (Value* inCast = castDict.find("scalarValuesDict"); inCast && inCast->isDict())
        return inCast->dict();
    if (Value* inSprite = spriteDict.find("scalarValuesDict"); inSprite && inSprite->isDict())
        return inSprite->dict();
    castDict.set("scalarValuesDict", Dict());
    return castDict.find("scalarValuesDict")->dict();
}

void SpriteMigration::updateOldSphere(Dict& spriteDict, Dict& castDict)
{
    Value* curves = spriteDict.find("gBezierArray");
    // Only an array of exactly 23 curves is touched, which also keeps the indices 17 to 22 in
    // range.
    if (curves && curves->isArray() && curves->array().size() == kOldPositionCount) {
        for (int position = 17; position <= 22; ++position)
            curves->array()[position] = KeyFrameCurve::DefaultBezierPath().toValue();
    }
    Dict& scalars = scalarValues(spriteDict, castDict);
    scalars.set("kParameter1Value", 0.0);
    scalars.set("kParameter2Value", 360.0);
    scalars.set("kParameter3Value", 0.0);
    scalars.set("kParameter4Value", 180.0);
    scalars.set("kParameter5Value", 0.0);
    scalars.remove("kParameter6Value");
    // Replaces any stored array, leaving the first of six faces on and the rest off.
    castDict.set("gMapOnArray", ValueArray{true, false, false, false, false, false});
}

void SpriteMigration::addAnchors(Dict& spriteDict, Dict& castDict)
{
    // Overwrites anchors already stored; 50 is also what UpdateBezierPaths gives axes 12 to 14 at
    // the start.
    Dict& scalars = scalarValues(spriteDict, castDict);
    scalars.set("kXAnchorValue", 50.0);
    scalars.set("kYAnchorValue", 50.0);
    scalars.set("kZAnchorValue", 50.0);
}

// Swaps undo themselves when run twice, so only the version bound keeps the faces right. Classes
// not named here keep their order.
void SpriteMigration::reorderFaces(Dict& castDict, const QString& className)
{
    if (className == "ZTGLObj")
        reorderFaceArrays(castDict, 2, [](ValueArray& faces) { swapEntries(faces, 0, 2); });
    else if (className == "ZTGLStar")
        reorderFaceArrays(castDict, 4, [](ValueArray& faces) { swapEntries(faces, 4, 2); });
    else if (className == "ZTGLTube")
        reorderFaceArrays(castDict, 5, [](ValueArray& faces) {
            // The two swaps share no index, so their order is free: faces 0 1 2 3 4 5 become 0 1 4
            // 5 2 3.
            swapEntries(faces, 4, 2);
            swapEntries(faces, 5, 3);
        });
    else if (className == "ZTGLPathRevolve")
        reorderFaceArrays(castDict, 2, [](ValueArray& faces) { swapEntries(faces, 2, 0); });
}

void SpriteMigration::renameCastKeys(Dict& castDict)
{
    for (const auto& [oldKey, newKey] : kRenamedCastKeys) {
        // Skipping an absent old key leaves a value already stored under the new key alone; when
        // both exist, the old key's value wins.
        if (!castDict.contains(oldKey))
            continue;
        castDict.set(newKey, castDict.value(oldKey));
        castDict.remove(oldKey);
    }
}

void SpriteMigration::updateOldPath(Dict& spriteDict, Dict& castDict)
{
    // A sprite without gTimeDict gets none created; only the cast values below are then set.
    if (Value* timeDict = spriteDict.find("gTimeDict"); timeDict && timeDict->isDict()) {
        for (const char* key : {"kTimePathStripEnd", "kTimeGenSizX", "kTimeGenSizY", "kTimeGenSizZ"})
            timeDict->dict().set(key, 100.0);
    }
    castDict.set("mShowInternalFaces", true);
    castDict.set("mSlices", 32);
}

void SpriteMigration::updateLookAhead(Dict& castDict)
{
    Value* lookAhead = castDict.find("mLookAhead");
    if (!lookAhead)
        return;
    // Shifts 1 to 0 and 0 to -1 and leaves other values alone. A second run would take the former
    // 1 on to -1.
    const int old = lookAhead->toInt();
    if (old == 0)
        *lookAhead = -1;
    else if (old == 1)
        *lookAhead = 0;
}

bool SpriteMigration::NeedsPathTravelKeyFrames(const Dict& spriteDict, int version)
{
    // The same bound and class as updateOldPath, so a path that gets the one also gets the other.
    return version <= 151999 && spriteDict.getDict("castDict").getString("className") == "ZTGLPath";
}

int SpriteMigration::UpdateParamameterTag(int oldPosition, int spriteKind)
{
    // Moves first..last to consecutive axes from firstAxis, answers -1 above that up to
    // lastDropped, and returns other positions unchanged. For a sphere, 19 gives 46 + 19 - 17 =
    // 48, 22 gives -1 and 5 stays 5.
    auto shifted = [oldPosition](int first, int last, int firstAxis, int lastDropped) {
        if (oldPosition >= first && oldPosition <= last)
            return firstAxis + oldPosition - first;
        if (oldPosition > last && oldPosition <= lastDropped)
            return -1;
        return oldPosition;
    };
    switch (spriteKind) {
    case kCastKindSphere:
        return shifted(17, 21, 46, 22);
    case kCastKindTube:
        return oldPosition == 17 ? 57 : oldPosition;
    case kCastKindPie:
        return shifted(17, 19, 51, 22);
    case kCastKindCone:
        return shifted(17, 19, 54, 22);
    case kCastKindTorus:
        return shifted(17, 19, 61, 22);
    case kCastKindPathExtrusion:
        return (oldPosition >= 17 && oldPosition <= 22) ? -1 : oldPosition;
    case kCastKindPathRevolution:
        return shifted(17, 19, 65, 22);
    case kCastKindStar:
        return shifted(17, 19, 58, 22);
    case kCastKindLight:
        // Positions 0 to 20 go to axes 25 to 45, and 21 and 22 are dropped, so no old position of
        // a light keeps its number.
        return shifted(0, 20, 25, 22);
    case kCastKindCamera:
        switch (oldPosition) {
        case 0:
            return 17;
        case 1:
            return 18;
        case 2:
            return 19;
        case 6:
            return 23;
        case 9:
            return 20;
        case 10:
            return 21;
        case 11:
            return 22;
        case 15:
            return 24;
        default:
            // The cases above fill axes 17 to 24, so old positions 17 to 22 are dropped here
            // rather than landing on a moved one.
            return (oldPosition >= 17 && oldPosition <= 22) ? -1 : oldPosition;
        }
    default:
        return oldPosition;
    }
}

std::array<AxisEntry, 76> SpriteMigration::UpdateBezierPaths(const ValueArray& bezierArray,
                                                             const Dict& castDict, int spriteKind)
{
    ValueArray curves = bezierArray;
    while (curves.size() < 20)
        curves.push_back(KeyFrameCurve::DefaultBezierPath().toValue());
    // The three curves go in at index 12, so later ones move up by three: of 20 curves, the one at
    // 12 ends at 15 and the one at 19 at 22, the last old position.
    if (curves.size() < 23) {
        for (int i = 0; i < 3; ++i)
            curves.insert(curves.begin() + 12, KeyFrameCurve::DefaultBezierPath().toValue());
    }

    std::array<AxisEntry, 76> entries;
    // A starting value only; a curve or constant that maps to these axes replaces it.
    for (int axis = 12; axis <= 14; ++axis)
        entries[axis] = AxisEntry(50.0f);

    for (size_t position = 0; position < curves.size(); ++position) {
        std::optional<BezierPath> curve = BezierPath::fromValue(curves[position], nullptr);
        if (!curve || curve->elementCount() == 0)
            continue;
        KeyFrameCurve::settleKeysSharingFrames(*curve);
        const int axis = UpdateParamameterTag(static_cast<int>(position), spriteKind);
        // Also filters out the -1 of a position the kind has dropped.
        if (axis >= 0 && axis < 76)
            entries[axis] = AxisEntry(std::move(*curve));
    }

    // Runs after the curves, so where both map to one axis the constant replaces the curve.
    for (const auto& [key, value] : castDict.getDict("scalarValuesDict")) {
        const int position = AnimatableParameterTable::OldPosIndexFromKey(key);
        // A value that is not finite as a float is refused as the current form refuses it (AxisEntry).
        if (position < 0 || !value.isNumber() || !std::isfinite(value.toFloat()))
            continue;
        const int axis = UpdateParamameterTag(position, spriteKind);
        if (axis >= 0 && axis < 76)
            entries[axis] = AxisEntry(value.toFloat());
    }

    if (castDict.contains("mScrollingFrameString")) {
        const QRectF frame = GeometryStrings::rectFromString(castDict.getString("mScrollingFrameString"));
        // The frame's size replaces a constant on axes 6 and 7, but a curve there is kept.
        if (entries[6].isConstant())
            entries[6] = AxisEntry(static_cast<float>(frame.width()));
        if (entries[7].isConstant())
            entries[7] = AxisEntry(static_cast<float>(frame.height()));
    }
    return entries;
}
