/*
 * Puts a scene object into a known starting state, fills it from its dictionary and keeps derived
 * settings in step with their sources. Both initializers run through initWithFaces, which applies
 * the defaults before the dictionary is read so that stored values win. Parameter setters mark the
 * object stale by setting mSpriteTime to -1. Selection is one face, one texture unit and one kind
 * held together, so choosing an image replaces a chosen movie.
 */
#include "Objects/ZTGLObject.h"

#include "Objects/MediaTexture.h"
#include "Objects/ObjectServices.h"
#include "Objects/ObjectSprite.h"
#include "Objects/SelectionColors.h"

#include <GL/gl.h>

#include <algorithm>

ZTGLObject::ZTGLObject()
{
    InitDefault();
}

ZTGLObject::~ZTGLObject()
{
    mCanDraw = false;
    ReleaseTextures();
    if (mPositionLink.sprite())
        LinkPositionsToSprite(nullptr);
    mPositionLink.setStoredIndex(std::nullopt);
    mCastScript.reset();
    mBoundingBoxFolder = nullptr;
}

bool ZTGLObject::initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict)
{
    const Value* faces = castDict.find(QStringLiteral("mTotSurfaces"));
    // Without the key the current face count stands, which is 0 for a newly constructed object.
    return initWithFaces(sprite, castDict, faces ? faces->toInt(0) : mTotSurfaces,
                         castDict.getArray(QStringLiteral("faceNames")));
}

bool ZTGLObject::initWithFaces(ObjectSprite* sprite, const Dict& castDict, int faces,
                               const ValueArray& faceNames)
{
    mSpriteTime = -1;
    // The count may come from a document: 5000 becomes 4096 and -3 becomes 0.
    mTotSurfaces = std::clamp(faces, 0, kMaxSurfaces);
    mSprite = sprite;
    // The defaults leave mSprite and mTotSurfaces alone, so both may be set above. Running this
    // after SetCastDict would wipe the values just read.
    InitDefault();
    InitTextures(faceNames);
    SetCastDict(castDict);
    return true;
}

void ZTGLObject::InitDefault()
{
    mCanDraw = false;
    mCastScript.reset();
    mUnbuiltScriptDict.reset();
    mSelected = false;
    mSelectedMulti = false;
    mDetectClickedFaceFlag = 0;
    mSelectedFace = -1;
    mSelectedTexture = -1;
    gFaceSelectedKind = kNoFaceSelected;
    mBoundingBoxFolder = nullptr;
    mCastMediaIsAnimating = false;
    mPositionLink.resetSettings();
    mFrontFaceCounterClockWise = true;
    mInvertNormals = false;
    // Must follow the two flags above, from which the winding and normal signs are derived.
    SetFrontFace();
    mBlendColor = RGBAColor{1.0f, 0.0f, 0.0f, 0.25f};
    mStrokeColor = gSelectionColor;
    mWireFrame = GL_FILL;
    mSizeScaleFactor = 2.0f;
    mTimeParameters.fill(0.0f);
    mTimeParameters[kSizeX] = mTimeParameters[kSizeY] = mTimeParameters[kSizeZ] = 300.0f;
    mTimeParameters[kFade] = 100.0f;
    mTimeParameters[kVolume] = 255.0f;
    // Half of the 300 set for each size parameter above; the two must change together.
    mSizeW2 = mSizeH2 = mSizeD2 = 150.0f;
    mDepth = true;
    mShowInternalFaces = false;
    mSmoothSurface = true;
    mShadeModel = GL_SMOOTH;
    mSlices = kDefaultSlices;
    mRadius = 0.0f;
    mReceiveLights = true;
}

void ZTGLObject::GetCastParameterFlags(CastParameterFlags& flags)
{
    flags.fill(1);
}

bool ZTGLObject::CanMapFace(int) const
{
    return false;
}

bool ZTGLObject::AcceptsValuesOnPos(int) const
{
    return true;
}

void ZTGLObject::SetEvent(int event)
{
    // A dictionary kept for a script that could not be built counts as a script. An event of 0 or
    // more then changes nothing, so the dictionary survives to be written back; only a negative
    // event drops it.
    const bool hasScript = mCastScript || mUnbuiltScriptDict;
    if (event >= 0 && !hasScript) {
        mCastScript = ObjectServices::current().NewSubScript(event, mSprite);
    } else if (event >= 0 && mCastScript) {
        mCastScript->SetEvent(event);
    } else if (event < 0 && hasScript) {
        mCastScript.reset();
        mUnbuiltScriptDict.reset();
        ObjectServices::current().EnabledScriptOutlets(false);
    }
}

void ZTGLObject::SetTimeParameterTo(int index, float value)
{
    if (index < 0 || index >= kParameterCount)
        return;
    mTimeParameters[index] = value;
    mSpriteTime = -1;
}

float ZTGLObject::GetTimeParameter(int index) const
{
    return index >= 0 && index < kParameterCount ? mTimeParameters[index] : 0.0f;
}

float ZTGLObject::IncrementParameterTo(int index, float delta)
{
    // With a face texture selected, the drag goes to its map and the parameter stays as it was, so
    // the answer is 0.
    if (mTotSurfaces > 0 && mSelectedFace >= 0 && mSelectedTexture >= 0) {
        moveSelectedMap(index, delta);
        return 0.0f;
    }
    if (index < 0 || index >= kParameterCount || !AcceptsValuesOnPos(index))
        return 0.0f;
    // Depth moves five times the drag and width or height twice: a delta of 3 adds 15 to kPosZ but
    // 6 to kSizeX. kSizeZ takes the delta unscaled.
    if (index == kPosZ)
        delta *= 5.0f;
    else if (index == kSizeX || index == kSizeY)
        delta *= 2.0f;
    mTimeParameters[index] += delta;
    mSpriteTime = -1;
    return mTimeParameters[index];
}

void ZTGLObject::SetSpriteTime(int frame)
{
    mSpriteTime = frame;
    mFaces.forEachMovieSlot([](TextureSlot& texSlot) { texSlot.texture->ResetPlayBackTime(); });
}

void ZTGLObject::SetSmoothSurface(bool smooth)
{
    mSmoothSurface = smooth;
    mShadeModel = smooth ? GL_SMOOTH : GL_FLAT;
    // Empty in the base. A subclass that overrides it is called once the new shade model is in
    // place.
    CreateLists();
}

void ZTGLObject::SetWireFrame(bool wireFrame)
{
    mWireFrame = wireFrame ? GL_LINE : GL_FILL;
}

bool ZTGLObject::wireFrame() const
{
    return mWireFrame == GL_LINE;
}

void ZTGLObject::SetInvertNormals(bool invert)
{
    mInvertNormals = invert;
    // Comes before CreateLists so that a rebuild sees the new winding and normal signs.
    SetFrontFace();
    CreateLists();
}

void ZTGLObject::SetFrontFace()
{
    // The inequality acts as an exclusive or. With the default flag true, inverting gives a
    // clockwise front, a front normal sign of -1 and a back sign of 1.
    const bool counterClockWise = mFrontFaceCounterClockWise != mInvertNormals;
    mFrontFace = counterClockWise ? GL_CCW : GL_CW;
    mBackFace = counterClockWise ? GL_CW : GL_CCW;
    mFrontNormalFace = mFrontFace == GL_CCW ? 1.0f : -1.0f;
    mBackNormalFace = mBackFace == GL_CCW ? 1.0f : -1.0f;
}

void ZTGLObject::SetSlices(int slices)
{
    // 0 or less gives the default 64, 200 is cut to 128, and small positive counts such as 1 pass
    // unchanged.
    mSlices = slices <= 0 ? kDefaultSlices : std::min(slices, kMaxSlices);
}

void ZTGLObject::SetRadius(float radius)
{
    // With 0 as the first argument, a NaN radius also ends as 0, since the comparison fails.
    mRadius = std::max(0.0f, radius);
}

void ZTGLObject::clearFaceSelection()
{
    mSelectedFace = -1;
    mSelectedTexture = -1;
    gFaceSelectedKind = kNoFaceSelected;
}

void ZTGLObject::selectFaceWithTextureKind(int f, int k, int kind)
{
    mSelectedFace = f;
    mSelectedTexture = k;
    gFaceSelectedKind = kind;
}

void ZTGLObject::SetSelected(bool selected)
{
    mSelected = selected;
    if (!selected)
        clearFaceSelection();
    // Also picks the outline colour again. A caller that wants multiple selection must therefore
    // call SetSelectedMulti(true) after this method, not before.
    SetSelectedMulti(false);
}

void ZTGLObject::SetSelectedMulti(bool selectedMulti)
{
    mSelectedMulti = selectedMulti;
    const int kind = mSprite ? mSprite->spriteKind() : -1;
    if (selectedMulti)
        mStrokeColor = gMultiSelectionColor;
    else if (kind == kCastKindGroup || kind == kCastKindChart)
        mStrokeColor = gGroupSelectionColor;
    else
        mStrokeColor = gSelectionColor;
}

void ZTGLObject::SelectImageFace(int f)
{
    // An object that may not draw keeps its earlier selection, whereas a face without an image
    // clears it, even if a movie was selected.
    if (!mCanDraw)
        return;
    if (GetImageObj(f))
        selectFaceWithTextureKind(f, TextureSlot::kImageUnit, kImageFaceSelected);
    else
        clearFaceSelection();
}

int ZTGLObject::ImageFaceSelected() const
{
    // mSelectedFace is shared by images and movies, so the kind decides whether it answers here.
    return gFaceSelectedKind == kImageFaceSelected ? mSelectedFace : -1;
}

void ZTGLObject::SelectMovieFace(int f)
{
    if (!mCanDraw)
        return;
    if (GetMovieObj(f))
        selectFaceWithTextureKind(f, TextureSlot::kMovieUnit, kMovieFaceSelected);
    else
        clearFaceSelection();
}

int ZTGLObject::MovieFaceSelected() const
{
    return gFaceSelectedKind == kMovieFaceSelected ? mSelectedFace : -1;
}

void ZTGLObject::mouseDown(const QPointF& pointInWorkingView)
{
    mMouseDownPoint = pointInWorkingView;
    mDetectClickOnPoint = true;
}

void ZTGLObject::mouseUp()
{
    // Only the flag is lowered; mMouseDownPoint keeps the last press.
    mDetectClickOnPoint = false;
}
