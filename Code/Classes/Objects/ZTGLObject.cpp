#include "Objects/ZTGLObject.h"

#include "Objects/AimedSpriteLinks.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CameraModelView.h"
#include "Objects/CameraRecord.h"
#include "Objects/FloatValue.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/MediaCache.h"
#include "Objects/MediaTexture.h"
#include "Objects/ObjectServices.h"
#include "Objects/ObjectSprite.h"
#include "Objects/ObjectVersionScope.h"
#include "Objects/SceneObjectRegistry.h"
#include "Objects/SelectionColors.h"
#include "Objects/TextureUnitState.h"
#include "Objects/VectorMath.h"
#include "Objects/ZTGLGroup.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "Platform/System/Log.h"

#include <QOpenGLContext>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kMovieStartInSecondsVersion = 153000;
constexpr int kOldMovieFramesVersion = 124000;

// Values travel as floats; one that does not fit an int becomes 0 instead of undefined behaviour.
int truncatedInt(float value)
{
    if (!std::isfinite(value) || value >= static_cast<float>(INT_MAX) || value <= static_cast<float>(INT_MIN))
        return 0;
    return static_cast<int>(value);
}

// The 8-bit flags of the records keep only the low byte of a truncated value.
int truncatedByte(float value)
{
    return static_cast<signed char>(truncatedInt(value));
}

RGBAColor grey(float level, float alpha)
{
    return RGBAColor{level, level, level, alpha};
}

RGBAColor colourOf(const Value& value)
{
    return GeometryStrings::colorFromString(value.toString());
}

} // namespace

ZTGLObject::ZTGLObject()
{
    InitDefault();
}

ZTGLObject::~ZTGLObject()
{
    mCanDraw = false;
    ReleaseTextures();
    if (mLinkedSprite)
        LinkPositionsToSprite(nullptr);
    mLinkedPosSpriteHierarchicalIndex.reset();
    mCastScript.reset();
    mBoundingBoxFolder = nullptr;
}

// ---- Life cycle and dictionaries ----

bool ZTGLObject::initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict)
{
    mSpriteTime = -1;
    if (castDict.contains("mTotSurfaces"))
        mTotSurfaces = std::clamp(castDict.getInt("mTotSurfaces"), 0, kMaxSurfaces);
    mSprite = sprite;
    InitDefault();
    InitTextures(castDict);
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
    mLookAhead = -1;
    mLinkedSpriteLoopMode = 0;
    mFrontFaceCounterClockWise = true;
    mInvertNormals = false;
    SetFrontFace();
    mBlendColor = RGBAColor{1.0f, 0.0f, 0.0f, 0.25f};
    mStrokeColor = gSelectionColor;
    mWireFrame = GL_FILL;
    mSizeScaleFactor = 2.0f;
    mTimeParameters.fill(0.0f);
    mTimeParameters[kSizeX] = mTimeParameters[kSizeY] = mTimeParameters[kSizeZ] = 300.0f;
    mTimeParameters[kFade] = 100.0f;
    mTimeParameters[kVolume] = 255.0f;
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

void ZTGLObject::SetCastDict(const Dict& castDict)
{
    readRenderSettings(castDict);
    SetSlices(mSlices);
    SetRadius(mRadius);
    SetSmoothSurface(mSmoothSurface);
    SetFrontFace();
    if (castDict.contains("mSurfacesArray"))
        SetSurfacesArray(castDict.getArray("mSurfacesArray"));
    else
        SetSurfacesWithOldDict(castDict);
    if (castDict.contains("linkedPosSpriteHierarchicalIndex"))
        readLinkIndex(castDict.value("linkedPosSpriteHierarchicalIndex"));
    if (castDict.contains("scriptCastDict"))
        attachScriptFromDict(castDict.getDict("scriptCastDict"));
}

void ZTGLObject::readRenderSettings(const Dict& dict)
{
    if (dict.contains("mDepth"))
        mDepth = dict.getBool("mDepth");
    if (dict.contains("mShowInternalFaces"))
        mShowInternalFaces = dict.getBool("mShowInternalFaces");
    if (dict.contains("mReceiveLights"))
        mReceiveLights = dict.getBool("mReceiveLights");
    if (dict.contains("mWireFrame"))
        SetWireFrame(dict.getBool("mWireFrame"));
    if (dict.contains("mInvertNormals"))
        mInvertNormals = dict.getBool("mInvertNormals");
    if (dict.contains("mSmoothSurface"))
        mSmoothSurface = dict.getBool("mSmoothSurface");
    if (dict.contains("mSlices"))
        mSlices = dict.getInt("mSlices", kDefaultSlices);
    if (dict.contains("mRadius"))
        mRadius = dict.getFloat("mRadius");
    if (dict.contains("mLookAhead"))
        mLookAhead = dict.getInt("mLookAhead", -1);
    if (dict.contains("mLinkedSpriteLoopMode"))
        SetLinkedSpriteLoopMode(dict.getInt("mLinkedSpriteLoopMode"));
}

void ZTGLObject::readLinkIndex(const Value& value)
{
    mLinkedPosSpriteHierarchicalIndex = HierarchicalIndex::fromValue(value);
}

void ZTGLObject::attachScriptFromDict(const Dict& scriptDict)
{
    static const QString scriptClass = QStringLiteral("ZTGLScript");
    mCastScript.reset();
    mUnbuiltScriptDict.reset();
    if (!SceneObjectRegistry::find(scriptClass)) {
        mUnbuiltScriptDict = scriptDict;
        return;
    }
    mCastScript = SceneObjectRegistry::CreateCastOfClass(scriptClass, mSprite, scriptDict);
}

Value ZTGLObject::scriptDictValue() const
{
    if (mCastScript)
        return Value(mCastScript->GetCastDict());
    if (mUnbuiltScriptDict)
        return Value(*mUnbuiltScriptDict);
    return Value();
}

Value ZTGLObject::linkIndexValue() const
{
    if (!mLinkedSprite)
        return Value();
    if (auto index = ObjectServices::current().HierarchicalIndexOfSprite(mLinkedSprite))
        return index->toValue();
    return mLinkedPosSpriteHierarchicalIndex ? mLinkedPosSpriteHierarchicalIndex->toValue() : Value();
}

Dict ZTGLObject::GetCastDict() const
{
    Dict dict;
    dict.set("newObject", false);
    dict.set("mDepth", mDepth);
    dict.set("mShowInternalFaces", mShowInternalFaces);
    dict.set("mReceiveLights", mReceiveLights);
    dict.set("mWireFrame", wireFrame());
    dict.set("mInvertNormals", mInvertNormals);
    dict.set("mLookAhead", mLookAhead);
    dict.set("mLinkedSpriteLoopMode", mLinkedSpriteLoopMode);
    if (mTotSurfaces > 0) {
        dict.set("mSurfacesArray", Value(GetSurfacesArray()));
        dict.set("mSmoothSurface", mSmoothSurface);
        dict.set("mSlices", mSlices);
        dict.set("mRadius", FloatValue::of(mRadius));
    }
    const Value link = linkIndexValue();
    if (!link.isNull())
        dict.set("linkedPosSpriteHierarchicalIndex", link);
    const Value script = scriptDictValue();
    if (!script.isNull())
        dict.set("scriptCastDict", script);
    return dict;
}

Dict ZTGLObject::GetUndoCastDictWithKeys(const QStringList& keys) const
{
    Dict dict;
    if (keys.isEmpty())
        return dict;
    const Dict full = GetCastDict();
    static const QStringList settingKeys = {
        "mDepth",         "mShowInternalFaces", "mReceiveLights",       "mWireFrame",
        "mInvertNormals", "mLookAhead",         "mLinkedSpriteLoopMode"};
    static const QStringList faceKeys = {"mSurfacesArray", "mSmoothSurface", "mSlices", "mRadius"};
    for (const QString& key : settingKeys)
        if (keys.contains(key))
            dict.set(key, full.value(key));
    if (mTotSurfaces > 0)
        for (const QString& key : faceKeys)
            if (keys.contains(key))
                dict.set(key, full.value(key));
    if (keys.contains("linkedPosSpriteHierarchicalIndex"))
        dict.set("linkedPosSpriteHierarchicalIndex", linkIndexValue());
    if (keys.contains("scriptCastDict"))
        dict.set("scriptCastDict", scriptDictValue());
    return dict;
}

void ZTGLObject::SetUndoCastDictWithDict(const Dict& undoDict)
{
    if (undoDict.contains("mDepth"))
        mDepth = undoDict.getBool("mDepth");
    if (undoDict.contains("mShowInternalFaces"))
        mShowInternalFaces = undoDict.getBool("mShowInternalFaces");
    if (undoDict.contains("mReceiveLights"))
        mReceiveLights = undoDict.getBool("mReceiveLights");
    if (undoDict.contains("mWireFrame"))
        SetWireFrame(undoDict.getBool("mWireFrame"));
    if (undoDict.contains("mInvertNormals"))
        SetInvertNormals(undoDict.getBool("mInvertNormals"));
    if (undoDict.contains("mLookAhead"))
        SetLookAhead(undoDict.getInt("mLookAhead", -1));
    if (undoDict.contains("mLinkedSpriteLoopMode"))
        SetLinkedSpriteLoopMode(undoDict.getInt("mLinkedSpriteLoopMode"));
    if (mTotSurfaces > 0) {
        if (undoDict.contains("mSurfacesArray"))
            SetSurfacesArray(undoDict.getArray("mSurfacesArray"));
        if (undoDict.contains("mSmoothSurface"))
            SetSmoothSurface(undoDict.getBool("mSmoothSurface"));
        if (undoDict.contains("mSlices"))
            SetSlices(undoDict.getInt("mSlices", kDefaultSlices));
        if (undoDict.contains("mRadius"))
            SetRadius(undoDict.getFloat("mRadius"));
    }
    if (undoDict.contains("linkedPosSpriteHierarchicalIndex")) {
        mLinkedPosSpriteHierarchicalIndex.reset();
        readLinkIndex(undoDict.value("linkedPosSpriteHierarchicalIndex"));
        LinkMeToSpritesWithDict(nullptr);
    }
    if (undoDict.contains("scriptCastDict")) {
        mCastScript.reset();
        mUnbuiltScriptDict.reset();
        if (undoDict.value("scriptCastDict").isDict())
            attachScriptFromDict(undoDict.getDict("scriptCastDict"));
    }
}

bool ZTGLObject::CanMapFace(int) const
{
    return false;
}

bool ZTGLObject::AcceptsValuesOnPos(int) const
{
    return true;
}

// ---- Per frame ----

void ZTGLObject::PlaceObjectWithSpriteCodeAndTime(const SpriteValueTables* tables, int frame)
{
    CalculatePositionAtSpriteTime(tables, frame);
    PlaceObjectAtSpriteTime(tables, frame);
}

void ZTGLObject::CalculatePositionAtSpriteTime(const SpriteValueTables* tables, int frame)
{
    if (frame == mSpriteTime || !mCanDraw || !tables)
        return;
    mSpriteTime = frame;
    for (size_t i = 0; i < tables->size(); ++i) {
        const std::vector<float>& table = (*tables)[i];
        if (table.empty())
            continue;
        const size_t entry = std::min(static_cast<size_t>(std::max(frame, 0)), table.size() - 1);
        mTimeParameters[i] = table[entry];
    }
    updateHalfSizes();
    takeLinkedPoint();
    mHasTransformationMatrix = false;
    if (hasFollowers() && QOpenGLContext::currentContext()) {
        glPushMatrix();
        ApplyTransformation();
        glGetDoublev(GL_MODELVIEW_MATRIX, mCurrModelMatrix);
        mHasTransformationMatrix = true;
        glPopMatrix();
    }
}

void ZTGLObject::updateHalfSizes()
{
    mSizeW2 = mTimeParameters[kSizeX] / mSizeScaleFactor;
    mSizeH2 = mTimeParameters[kSizeY] / mSizeScaleFactor;
    mSizeD2 = mTimeParameters[kSizeZ] / mSizeScaleFactor;
}

// ---- Faces ----

bool ZTGLObject::isFaceInRange(int face) const
{
    return face >= 0 && face < static_cast<int>(mFaces.size());
}

bool ZTGLObject::isSlotInRange(int face, int unit) const
{
    return isFaceInRange(face) && unit >= 0 && unit < static_cast<int>(mFaces[face].slots.size());
}

const FaceRecord* ZTGLObject::face(int f) const
{
    return isFaceInRange(f) ? &mFaces[f] : nullptr;
}

const TextureSlot* ZTGLObject::slot(int face, int unit) const
{
    return isSlotInRange(face, unit) ? &mFaces[face].slots[unit] : nullptr;
}

TextureSlot* ZTGLObject::mutableSlot(int face, int unit)
{
    return isSlotInRange(face, unit) ? &mFaces[face].slots[unit] : nullptr;
}

void ZTGLObject::InitTextures(const Dict& castDict)
{
    const int count = mTotSurfaces;
    const ValueArray& faceNames = castDict.getArray("faceNames");
    if (count > 0 && !faceNames.empty()) {
        ReleaseTextures();
        mFaces.resize(static_cast<size_t>(count));
        for (int f = 0; f < count; ++f)
            makeFace(f, faceNames);
    }
    // Without names no faces are made, and then the object has none for every face operation.
    mTotSurfaces = static_cast<int>(mFaces.size());
}

void ZTGLObject::makeFace(int f, const ValueArray& faceNames)
{
    FaceRecord& record = mFaces[f];
    record = FaceRecord();
    record.setEmission(0.0f);
    record.name = f < static_cast<int>(faceNames.size()) ? faceNames[f].toString() : QString();
    mMaxTextureUnits = std::clamp(gMaxTextureUnits, 1, TextureSlot::kMaxTextureUnits);
    record.slots.assign(static_cast<size_t>(mMaxTextureUnits), TextureSlot());
    for (int k = 0; k < mMaxTextureUnits; ++k)
        makeDefaultSlot(f, k);
}

void ZTGLObject::makeDefaultSlot(int f, int k)
{
    CreateDefaultTextureOfFace(k, f);
    TextureSlot& slot = mFaces[f].slots[k];
    slot.on = k < 3 ? 1 : 0;
    slot.projection = k == TextureSlot::kReflectionUnit ? 1 : 0;
    slot.opacity = k == TextureSlot::kReflectionUnit ? 0.25f : 1.0f;
    SetTexFillModeFaceIndexTexIndex(k == TextureSlot::kMovieUnit ? 1 : 0, f, k);
    slot.texture = nullptr;
    if (k == TextureSlot::kReflectionUnit)
        SetTexPathFaceIndexTexIndex(MediaCache::current().reflectionMapPath(), f, k);
    const unsigned blend = k == TextureSlot::kReflectionUnit ? 2 : (k == TextureSlot::kImageUnit ? 1 : 0);
    SetTextureBlendModeOfFaceBlendMode(k, f, blend);
    SetTexUVOfFace(k, f);
}

void ZTGLObject::ReleaseTextures()
{
    for (int f = 0; f < static_cast<int>(mFaces.size()); ++f)
        RemoveSurfaceIndex(f);
    mFaces.clear();
    mTotSurfaces = 0;
}

void ZTGLObject::RemoveSurfaceIndex(int f)
{
    if (!isFaceInRange(f))
        return;
    FaceRecord& record = mFaces[f];
    for (int k = 0; k < static_cast<int>(record.slots.size()); ++k)
        EmptyTextureOfFace(k, f);
    record.slots.clear();
    record.mappedUnits.clear();
    record.name.clear();
}

void ZTGLObject::RemoveSurfaceAtIndexes(const QList<int>& faces)
{
    std::vector<FaceRecord> kept;
    for (int f = 0; f < static_cast<int>(mFaces.size()); ++f) {
        if (faces.contains(f))
            RemoveSurfaceIndex(f);
        else
            kept.push_back(std::move(mFaces[f]));
    }
    mFaces = std::move(kept);
    mTotSurfaces = static_cast<int>(mFaces.size());
    if (mSelectedFace >= mTotSurfaces)
        clearFaceSelection();
}

void ZTGLObject::SetMapOnToFace(bool on, int f)
{
    if (!isFaceInRange(f))
        return;
    mFaces[f].on = on;
    CreateLists();
}

bool ZTGLObject::GetMapOnFromFace(int f) const
{
    return isFaceInRange(f) && mFaces[f].on;
}

QString ZTGLObject::GetSurfaceName(int f) const
{
    return isFaceInRange(f) ? mFaces[f].name : QString();
}

void ZTGLObject::SetColorToFace(const RGBAColor& colour, int f)
{
    if (!isFaceInRange(f))
        return;
    mFaces[f].colour = colour;
    SetEmissionToFace(mFaces[f].emissionLevel(), f);
}

void ZTGLObject::SetColorToAllFaces(const RGBAColor& colour)
{
    for (int f = 0; f < mTotSurfaces; ++f)
        SetColorToFace(colour, f);
}

RGBAColor ZTGLObject::GetColorFromFace(int f) const
{
    return isFaceInRange(f) ? mFaces[f].colour : RGBAColor{};
}

void ZTGLObject::SetEmissionToFace(float level, int f)
{
    if (isFaceInRange(f))
        mFaces[f].setEmission(level);
}

float ZTGLObject::GetEmissionFromFace(int f) const
{
    return isFaceInRange(f) ? mFaces[f].emissionLevel() : 0.0f;
}

void ZTGLObject::SetBlendColorToFace(const RGBAColor& colour, int f)
{
    if (isFaceInRange(f))
        mBlendColor = colour;
}

void ZTGLObject::SetSurfaceParameterOfFaceToValue(int tag, int f, float value)
{
    if (!isFaceInRange(f) || (mSprite && mSprite->GetLocked()))
        return;
    FaceRecord& record = mFaces[f];
    switch (tag) {
    case kTagReflection:
        if (TextureSlot* reflection = mutableSlot(f, TextureSlot::kReflectionUnit))
            reflection->opacity = value;
        break;
    case kTagSpecular:
        record.specular = grey(value, record.specular.a);
        break;
    case kTagShininess:
        record.shininess = value;
        break;
    case kTagAmbient:
        record.ambient = grey(value, record.ambient.a);
        break;
    case kTagDiffuse:
        record.diffuse = grey(value, record.diffuse.a);
        break;
    case kTagEmission:
        SetEmissionToFace(value, f);
        break;
    case kTagFaceProjection:
        record.projection = static_cast<unsigned>(truncatedInt(value));
        CreateLists();
        break;
    default:
        break;
    }
}

float ZTGLObject::GetSurfaceParameterOfFace(int tag, int f) const
{
    if (!isFaceInRange(f))
        return 0.0f;
    const FaceRecord& record = mFaces[f];
    switch (tag) {
    case kTagReflection: {
        const TextureSlot* reflection = slot(f, TextureSlot::kReflectionUnit);
        return reflection ? reflection->opacity : 0.0f;
    }
    case kTagSpecular:
        return record.specular.r;
    case kTagShininess:
        return record.shininess;
    case kTagAmbient:
        return record.ambient.r;
    case kTagDiffuse:
        return record.diffuse.r;
    case kTagEmission:
        return record.emissionLevel();
    case kTagFaceProjection:
        return static_cast<float>(record.projection);
    default:
        return 0.0f;
    }
}

void ZTGLObject::ResetSizeToFaceWithTextureIndex(int f, int k)
{
    const TextureSlot* texSlot = slot(f, k);
    if (f > 5 || !texSlot || !texSlot->texture)
        return;
    const float halfWidth = static_cast<float>(texSlot->texture->texWidth() / 2);
    const float halfHeight = static_cast<float>(texSlot->texture->texHeight() / 2);
    if (f <= 1) {
        mSizeW2 = halfWidth;
        mSizeH2 = halfHeight;
    } else if (f <= 3) {
        mSizeD2 = halfWidth;
        mSizeH2 = halfHeight;
    } else {
        mSizeW2 = halfWidth;
        mSizeD2 = halfHeight;
    }
}

void ZTGLObject::SelectTextureOfFace(int k, int f)
{
    if (!isFaceInRange(f)) {
        mSelectedFace = -1;
        mSelectedTexture = -1;
        return;
    }
    mSelectedFace = f;
    mSelectedTexture = isSlotInRange(f, k) ? k : -1;
}

int ZTGLObject::TextureSelected() const
{
    return mSelectedFace >= 0 ? mSelectedTexture : -1;
}

void ZTGLObject::forEachMovieSlot(const std::function<void(TextureSlot&)>& visit)
{
    for (FaceRecord& record : mFaces) {
        if (!record.on)
            continue;
        for (int k : record.mappedUnits) {
            TextureSlot& texSlot = record.slots[k];
            if (texSlot.on && texSlot.textureKind() == MediaTexture::kMovie)
                visit(texSlot);
        }
    }
}

void ZTGLObject::forEachMovieSlot(const std::function<void(const TextureSlot&)>& visit) const
{
    const_cast<ZTGLObject*>(this)->forEachMovieSlot([&visit](TextureSlot& texSlot) { visit(texSlot); });
}

std::vector<MediaTexture*> ZTGLObject::GetMovieObjArray() const
{
    std::vector<MediaTexture*> movies;
    forEachMovieSlot([&movies](const TextureSlot& texSlot) {
        if (texSlot.texture->hasPicture() &&
            std::find(movies.begin(), movies.end(), texSlot.texture) == movies.end())
            movies.push_back(texSlot.texture);
    });
    return movies;
}

// ---- Texture slots ----

void ZTGLObject::CreateDefaultTextureOfFace(int k, int f)
{
    if (TextureSlot* texSlot = mutableSlot(f, k))
        *texSlot = TextureSlot();
}

void ZTGLObject::SetTexPathFaceIndexTexIndex(const QString& requestedPath, int f, int k)
{
    if (!isSlotInRange(f, k))
        return;
    // The path may be the slot's own, which emptying the slot clears.
    const QString path = requestedPath;
    if (!path.isEmpty()) {
        const ObjectServices& services = ObjectServices::current();
        const QString absolutePath = services.GetAbsolutePathName(path);
        // A stored path that leaves the document folder names nothing the document may show; the slot keeps
        // it, and the user hears of it with the document's other missing media.
        if (absolutePath.isEmpty()) {
            if (MediaCache::current().noteMissingMedia(path))
                Log::write(QStringLiteral("SetTexPathFaceIndexTexIndex: %1 is outside the document folder")
                               .arg(path));
            return;
        }
        const int kind = services.WhichFileKind(absolutePath);
        if (kind != ObjectServices::kImageFile && kind != ObjectServices::kMovieFile)
            return;
        mQuartzComposition = services.isFileQuartz(absolutePath);
        TextureSlot& texSlot = mFaces[f].slots[k];
        returnTexture(texSlot);
        MediaCache& cache = MediaCache::current();
        MediaTexture* texture = kind == ObjectServices::kImageFile
                                    ? cache.AllImagesArrayGetImageObjectForPath(GL_TEXTURE_2D, path)
                                    : cache.AllMoviesArrayGetMovieObjectForPath(path);
        if (texture) {
            texSlot.path = path;
            texSlot.texture = texture;
            if (kind == ObjectServices::kMovieFile)
                applyMovieSettingsToTexture(texSlot);
            SetMinFilterTexIndex(texSlot, k);
        }
    } else {
        EmptyTextureOfFace(k, f);
    }
    SetTexUVOfFace(k, f);
    MakeTexUnitMappedIndexesOfFace(f);
    CreateLists();
}

void ZTGLObject::applyMovieSettingsToTexture(TextureSlot& texSlot)
{
    texSlot.texture->SetStartAt(texSlot.movieStart);
    texSlot.texture->SetAutoRepeat(texSlot.loop);
    texSlot.texture->SetDontRestartWhenLoop(!texSlot.restart);
}

void ZTGLObject::returnTexture(TextureSlot& texSlot)
{
    if (!texSlot.texture)
        return;
    MediaCache& cache = MediaCache::current();
    if (texSlot.texture->texKind() == MediaTexture::kMovie)
        cache.AllMoviesArrayDeleteMovie(texSlot.texture);
    else
        cache.AllImagesArrayDeleteImage(texSlot.texture);
    texSlot.texture = nullptr;
}

void ZTGLObject::EmptyTextureOfFace(int k, int f)
{
    TextureSlot* texSlot = mutableSlot(f, k);
    if (!texSlot)
        return;
    returnTexture(*texSlot);
    texSlot->path.clear();
    replaceHRMoviePath(*texSlot, QString());
}

void ZTGLObject::replaceHRMoviePath(TextureSlot& texSlot, const QString& path)
{
    MediaCache& cache = MediaCache::current();
    if (!texSlot.hrPath.isEmpty())
        cache.DeleteHRMoviePath(texSlot.hrPath);
    texSlot.hrPath = path;
    if (!path.isEmpty())
        cache.AddHRMoviePath(path);
}

void ZTGLObject::SetTexUVOfFace(int k, int f)
{
    if (TextureSlot* texSlot = mutableSlot(f, k))
        texSlot->computeTextureCoordinates(mQuartzComposition);
}

void ZTGLObject::MakeTexUnitMappedIndexesOfFace(int f)
{
    if (!isFaceInRange(f))
        return;
    FaceRecord& record = mFaces[f];
    record.mappedUnits.clear();
    for (int k = 0; k < static_cast<int>(record.slots.size()); ++k)
        if (record.slots[k].on && record.slots[k].texture)
            record.mappedUnits.push_back(k);
}

void ZTGLObject::SetTexFillModeFaceIndexTexIndex(int mode, int f, int k)
{
    TextureSlot* texSlot = mutableSlot(f, k);
    if (!texSlot)
        return;
    texSlot->setFillMode(mode);
    if (texSlot->texture)
        texSlot->texture->ApplyWrap(texSlot->wrap);
    SetTexUVOfFace(k, f);
}

void ZTGLObject::SetTextureBlendModeOfFaceBlendMode(int k, int f, unsigned mode)
{
    if (TextureSlot* texSlot = mutableSlot(f, k))
        texSlot->setBlendMode(mode);
}

void ZTGLObject::SetTextureSourceChannelsOfFaceSourceChannels(int k, int f, unsigned channels)
{
    // Nothing draws by the channels yet; they are kept so documents keep their value.
    if (TextureSlot* texSlot = mutableSlot(f, k))
        texSlot->sourceChannels = channels;
}

void ZTGLObject::SetMinFilterTexIndex(TextureSlot& texSlot, int k)
{
    if (texSlot.texture)
        texSlot.texture->ApplyMinFilter(texSlot.projection == 1 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR, k);
}

void ZTGLObject::setSlotOn(int f, int k, float value)
{
    TextureSlot& texSlot = mFaces[f].slots[k];
    texSlot.on = truncatedByte(value);
    const ObjectServices& services = ObjectServices::current();
    if (services.isPlaying() && texSlot.textureKind() == MediaTexture::kMovie) {
        if (texSlot.on) {
            texSlot.texture->SetMediaTime(static_cast<float>(std::max(mSpriteTime, 0)) /
                                          services.ticksPerSecond());
            texSlot.texture->StartMedia();
        } else {
            texSlot.texture->StopMedia();
        }
    }
    MakeTexUnitMappedIndexesOfFace(f);
    CreateLists();
}

void ZTGLObject::SetTextureParameterOfFaceOfTextureToValue(int tag, int f, int k, float value)
{
    TextureSlot* texSlot = mutableSlot(f, k);
    if (!texSlot)
        return;
    const bool holdsMovie = texSlot->textureKind() == MediaTexture::kMovie;
    QRectF rect = texSlot->mapRect;
    switch (tag) {
    case kTagTexProjection:
        texSlot->projection = static_cast<unsigned>(truncatedInt(value));
        SetMinFilterTexIndex(*texSlot, k);
        break;
    case kTagTexBlendMode:
        SetTextureBlendModeOfFaceBlendMode(k, f, static_cast<unsigned>(truncatedInt(value)));
        break;
    case kTagTexOpacity:
        texSlot->opacity = value;
        break;
    case kTagTexFillMode:
        SetTexFillModeFaceIndexTexIndex(truncatedInt(value), f, k);
        break;
    case kTagTexMapX:
    case kTagTexMapY:
    case kTagTexMapWidth:
    case kTagTexMapHeight:
        if (tag == kTagTexMapX)
            rect.moveLeft(value);
        else if (tag == kTagTexMapY)
            rect.moveTop(value);
        else if (tag == kTagTexMapWidth)
            rect.setWidth(value);
        else
            rect.setHeight(value);
        SetMapRectToTextureOfFace(rect, k, f);
        break;
    case kTagTexOn:
        setSlotOn(f, k, value);
        break;
    case kTagMovieStart:
        if (holdsMovie) {
            texSlot->movieStart = value;
            texSlot->texture->SetStartAt(value);
        }
        break;
    case kTagMovieLoop:
        if (holdsMovie) {
            texSlot->loop = truncatedByte(value) != 0;
            texSlot->texture->SetAutoRepeat(texSlot->loop);
        }
        break;
    case kTagMovieRestart:
        if (holdsMovie) {
            texSlot->restart = truncatedByte(value) != 0;
            texSlot->texture->SetDontRestartWhenLoop(!texSlot->restart);
        }
        break;
    case kTagTexAngle:
        texSlot->angle = value;
        SetTexUVOfFace(k, f);
        break;
    case kTagTexSourceChannels:
        SetTextureSourceChannelsOfFaceSourceChannels(k, f, static_cast<unsigned>(truncatedInt(value)));
        break;
    default:
        break;
    }
}

float ZTGLObject::GetTextureParameterOfFaceOfTexture(int tag, int f, int k) const
{
    const TextureSlot* texSlot = slot(f, k);
    if (!texSlot)
        return 0.0f;
    switch (tag) {
    case kTagTexProjection:
        return static_cast<float>(texSlot->projection);
    case kTagTexBlendMode:
        return static_cast<float>(texSlot->blendMode);
    case kTagTexOpacity:
        return texSlot->opacity;
    case kTagTexFillMode:
        return static_cast<float>(texSlot->fillMode);
    case kTagTexMapX:
        return static_cast<float>(texSlot->mapRect.x());
    case kTagTexMapY:
        return static_cast<float>(texSlot->mapRect.y());
    case kTagTexMapWidth:
        return static_cast<float>(texSlot->mapRect.width());
    case kTagTexMapHeight:
        return static_cast<float>(texSlot->mapRect.height());
    case kTagTexKind:
        return static_cast<float>(texSlot->textureKind());
    case kTagTexOn:
        return static_cast<float>(texSlot->on);
    case kTagMovieStart:
        return texSlot->effectiveMovieStart();
    case kTagMovieLoop:
        return texSlot->loop ? 1.0f : 0.0f;
    case kTagMovieRestart:
        return texSlot->restart ? 1.0f : 0.0f;
    case kTagTexAngle:
        return texSlot->angle;
    case kTagTexSourceChannels:
        return static_cast<float>(texSlot->sourceChannels);
    default:
        return 0.0f;
    }
}

void ZTGLObject::SetTexRectFaceIndexTexIndex(const QRectF& rect, int f, int k)
{
    SetMapRectToTextureOfFace(rect, k, f);
}

void ZTGLObject::SetMapRectToTextureOfFace(const QRectF& rect, int k, int f)
{
    TextureSlot* texSlot = mutableSlot(f, k);
    if (!texSlot)
        return;
    texSlot->mapRect = rect;
    SetTexUVOfFace(k, f);
}

QRectF ZTGLObject::GetRectFromTexIndexOfFace(int k, int f) const
{
    const TextureSlot* texSlot = slot(f, k);
    return texSlot ? texSlot->mapRect : QRectF();
}

QRectF ZTGLObject::GetMapRectOfFaceOfTexture(int f, int k) const
{
    const TextureSlot* texSlot = slot(f, k);
    return texSlot ? texSlot->mapRect : QRectF(0.0, 0.0, 1.0, 1.0);
}

Value ZTGLObject::GetTexFromFaceTexIndex(int f, int k) const
{
    const TextureSlot* texSlot = slot(f, k);
    return texSlot ? Value(texSlot->textureDict()) : Value();
}

bool ZTGLObject::SetTexDictFaceIndexTexIndex(const Dict& textureDict, int f, int k)
{
    TextureSlot* texSlot = mutableSlot(f, k);
    if (!texSlot)
        return false;
    if (textureDict.contains("mapPath"))
        texSlot->path = textureDict.getString("mapPath");
    if (textureDict.contains("mapOn"))
        texSlot->on = textureDict.getBool("mapOn") ? 1 : 0;
    if (textureDict.contains("mapFillMode"))
        SetTexFillModeFaceIndexTexIndex(textureDict.getInt("mapFillMode"), f, k);
    if (textureDict.contains("mapRect"))
        texSlot->mapRect = GeometryStrings::rectFromString(textureDict.getString("mapRect"));
    if (textureDict.contains("mapAngle"))
        texSlot->angle = textureDict.getFloat("mapAngle");
    if (textureDict.contains("mapProjMode"))
        texSlot->projection = static_cast<unsigned>(textureDict.getInt("mapProjMode"));
    if (textureDict.contains("mapBlendMode"))
        SetTextureBlendModeOfFaceBlendMode(k, f, static_cast<unsigned>(textureDict.getInt("mapBlendMode")));
    if (textureDict.contains("mapSourceChannels"))
        SetTextureSourceChannelsOfFaceSourceChannels(
            k, f, static_cast<unsigned>(textureDict.getInt("mapSourceChannels")));
    if (textureDict.contains("mapBlendOpacity"))
        texSlot->opacity = textureDict.getFloat("mapBlendOpacity");
    if (textureDict.contains("movieStartAt"))
        texSlot->movieStart = textureDict.getFloat("movieStartAt");
    if (textureDict.contains("movieLoop"))
        texSlot->loop = textureDict.getBool("movieLoop");
    if (textureDict.contains("movieRestart"))
        texSlot->restart = textureDict.getBool("movieRestart");
    if (textureDict.contains("movieHRPath"))
        SetHRMoviePathNameToFaceToTexture(textureDict.getString("movieHRPath"), f, k);
    SetTexPathFaceIndexTexIndex(texSlot->path, f, k);
    applyStoredMovieSettings(f, k);
    SetTextureSourceChannelsOfFaceSourceChannels(k, f, texSlot->sourceChannels);
    return true;
}

void ZTGLObject::applyStoredMovieSettings(int f, int k)
{
    const TextureSlot& texSlot = mFaces[f].slots[k];
    const float start = texSlot.movieStart;
    const float loop = texSlot.loop ? 1.0f : 0.0f;
    const float restart = texSlot.restart ? 1.0f : 0.0f;
    SetTextureParameterOfFaceOfTextureToValue(kTagMovieStart, f, k, start);
    SetTextureParameterOfFaceOfTextureToValue(kTagMovieLoop, f, k, loop);
    SetTextureParameterOfFaceOfTextureToValue(kTagMovieRestart, f, k, restart);
}

MediaTexture* ZTGLObject::GetTexObjOfFaceOfTexture(int f, int k) const
{
    const TextureSlot* texSlot = slot(f, k);
    return texSlot ? texSlot->texture : nullptr;
}

QImage ZTGLObject::GetTextureThumbnailOfFace(int f, int k) const
{
    const MediaTexture* texture = GetTexObjOfFaceOfTexture(f, k);
    return texture ? texture->thumbnail() : QImage();
}

QString ZTGLObject::GetPathNameOfFaceOfTexture(int f, int k) const
{
    const MediaTexture* texture = GetTexObjOfFaceOfTexture(f, k);
    return texture ? texture->texMediaPath() : QString();
}

void ZTGLObject::SetHRMoviePathNameToFaceToTexture(const QString& path, int f, int k)
{
    if (TextureSlot* texSlot = mutableSlot(f, k))
        replaceHRMoviePath(*texSlot, path);
}

QString ZTGLObject::GetHRMoviePathNameOfFaceOfTexture(int f, int k) const
{
    const TextureSlot* texSlot = slot(f, k);
    return texSlot && texSlot->texture ? texSlot->hrPath : QString();
}

MediaTexture* ZTGLObject::GetImageObj(int f) const
{
    return GetTexObjOfFaceOfTexture(f, TextureSlot::kImageUnit);
}

QImage ZTGLObject::GetImageThumbnail(int f) const
{
    return GetTextureThumbnailOfFace(f, TextureSlot::kImageUnit);
}

void ZTGLObject::SetImageObjToFace(MediaTexture* texture, int f)
{
    if (texture)
        SetTexPathFaceIndexTexIndex(texture->texMediaPath(), f, TextureSlot::kImageUnit);
}

MediaTexture* ZTGLObject::GetMovieObj(int f) const
{
    return GetTexObjOfFaceOfTexture(f, TextureSlot::kMovieUnit);
}

QImage ZTGLObject::GetMovieThumbnail(int f) const
{
    return GetTextureThumbnailOfFace(f, TextureSlot::kMovieUnit);
}

void ZTGLObject::SetMovieObjToFace(MediaTexture* texture, int f)
{
    const int k = TextureSlot::kMovieUnit;
    if (!texture || !isSlotInRange(f, k))
        return;
    const QString path = texture->texMediaPath();
    EmptyTextureOfFace(k, f);
    TextureSlot& texSlot = mFaces[f].slots[k];
    texSlot.texture = MediaCache::current().AllMoviesArrayGetMovieObjectForPath(path);
    if (texSlot.texture) {
        texSlot.path = path;
        SetTexUVOfFace(k, f);
        if (mCanDraw)
            SelectTextureOfFace(k, f);
    }
    MakeTexUnitMappedIndexesOfFace(f);
    CreateLists();
}

QString ZTGLObject::GetMoviePathHR(int f) const
{
    const TextureSlot* texSlot = slot(f, TextureSlot::kMovieUnit);
    return texSlot ? texSlot->hrPath : QString();
}

void ZTGLObject::SetMoviePathHRToFace(const QString& path, int f)
{
    SetHRMoviePathNameToFaceToTexture(path, f, TextureSlot::kMovieUnit);
}

void ZTGLObject::SetTexIndexOfFaceToObj(int k, int f, MediaTexture* texture)
{
    if (!texture || !isSlotInRange(f, k))
        return;
    const QString path = texture->texMediaPath();
    EmptyTextureOfFace(k, f);
    TextureSlot& texSlot = mFaces[f].slots[k];
    texSlot.texture = MediaCache::current().AllImagesArrayGetImageObjectForPath(GL_TEXTURE_2D, path);
    if (texSlot.texture) {
        // The document must name the file the face shows.
        texSlot.path = path;
        SetTexUVOfFace(k, f);
        if (mCanDraw)
            SelectTextureOfFace(k, f);
    }
    MakeTexUnitMappedIndexesOfFace(f);
    CreateLists();
}

// ---- Face dictionaries ----

ValueArray ZTGLObject::GetSurfacesArray() const
{
    ValueArray surfaces;
    surfaces.reserve(mFaces.size());
    for (const FaceRecord& record : mFaces)
        surfaces.emplace_back(record.surfaceDict());
    return surfaces;
}

bool ZTGLObject::SetSurfacesArray(const ValueArray& surfaces)
{
    if (surfaces.empty())
        return true;
    for (int f = 0; f < mTotSurfaces; ++f) {
        const Value& entry = f < static_cast<int>(surfaces.size()) ? surfaces[f] : surfaces[0];
        readSurfaceDict(entry.dict(), f);
    }
    return true;
}

void ZTGLObject::readSurfaceDict(const Dict& surface, int f)
{
    FaceRecord& record = mFaces[f];
    if (surface.contains("gFaceOn"))
        record.on = surface.getBool("gFaceOn");
    if (surface.contains("gFaceColor"))
        record.colour = colourOf(surface.value("gFaceColor"));
    if (surface.contains("gFaceMatAmbient"))
        record.ambient = colourOf(surface.value("gFaceMatAmbient"));
    if (surface.contains("gFaceMatDiffuse"))
        record.diffuse = colourOf(surface.value("gFaceMatDiffuse"));
    if (surface.contains("gFaceMatSpecular"))
        record.specular = colourOf(surface.value("gFaceMatSpecular"));
    if (surface.contains("gFaceMatShininess"))
        record.shininess = surface.getFloat("gFaceMatShininess");
    if (surface.contains("gFaceMatEmission"))
        record.emission = colourOf(surface.value("gFaceMatEmission"));
    SetEmissionToFace(record.emissionLevel(), f);
    if (surface.contains("mFaceProjection"))
        record.projection = static_cast<unsigned>(surface.getInt("mFaceProjection"));
    if (surface.contains("mDrawPrimitive"))
        record.drawPrimitive = static_cast<unsigned>(surface.getInt("mDrawPrimitive", 4));
    if (!surface.contains("gFaceTexturesArray"))
        return;
    const ValueArray& textures = surface.getArray("gFaceTexturesArray");
    const int units = static_cast<int>(record.slots.size());
    const int read = std::min(static_cast<int>(textures.size()), units);
    record.mappedUnits.clear();
    for (int k = 0; k < read; ++k) {
        Dict textureDict = textures[k].dict();
        if (gCurrentObjectVersion < kMovieStartInSecondsVersion && textureDict.contains("movieStartAt"))
            textureDict.set("movieStartAt", textureDict.getReal("movieStartAt") / 100.0);
        SetTexDictFaceIndexTexIndex(textureDict, f, k);
    }
    for (int k = read; k < units; ++k) {
        mFaces[f].slots[k].path.clear();
        SetTexPathFaceIndexTexIndex(QString(), f, k);
    }
}

void ZTGLObject::SetSurfacesWithOldDict(const Dict& castDict)
{
    SetMapOnArray(castDict.value("gMapOnArray"));
    SetColorFaceArray(castDict.value("gColorFaceArray"));
    SetPlasticValueArray(castDict.value("gPlasticValuesArray"));
    SetPlasticFlagArray(castDict.value("gPlasticFlagsArray"));
    SetSpecularArray(castDict.value("gMatSpecular"));
    SetShininessArray(castDict.value("gMatShininess"));
    if (castDict.contains("gMatAmbient")) {
        const RGBAColor ambient = colourOf(castDict.value("gMatAmbient"));
        for (FaceRecord& record : mFaces)
            record.ambient = ambient;
    }
    if (castDict.contains("gMatDiffuse")) {
        const RGBAColor diffuse = colourOf(castDict.value("gMatDiffuse"));
        for (FaceRecord& record : mFaces)
            record.diffuse = diffuse;
    }
    if (castDict.contains("mReceiveLights"))
        SetReceiveLights(castDict.getBool("mReceiveLights"));
    SetImagePathsArray(castDict.value("gImagePaths"));
    SetImageFramesArray(castDict.value("gImageFrames"));
    SetMoviePathsArray(castDict.value("gMoviePaths"));
    SetMovieFramesArray(castDict.value("gMovieFrames"));
    SetMoviePathsHRArray(castDict.value("gMoviePathsHR"));
    SetMovieStartArray(castDict.value("gMovieStartArray"));
    SetMovieAutorepeatArray(castDict.value("gMovieAutorepeatArray"));
    SetMovieDontRestartWhenLoopArray(castDict.value("gMovieDontRestartWhenLoopArray"));
    SetDefaultFillMode();
    for (int f = 0; f < mTotSurfaces; ++f) {
        for (int k = 0; k < static_cast<int>(mFaces[f].slots.size()); ++k) {
            if (mFaces[f].slots[k].path.isEmpty())
                continue;
            SetTexPathFaceIndexTexIndex(mFaces[f].slots[k].path, f, k);
            applyStoredMovieSettings(f, k);
        }
        MakeTexUnitMappedIndexesOfFace(f);
    }
}

namespace {

// Entries of an old per-face array that name an existing face.
int entriesForFaces(const Value& array, int faces)
{
    return std::min(static_cast<int>(array.array().size()), faces);
}

} // namespace

void ZTGLObject::SetMapOnArray(const Value& array)
{
    for (int f = 0; f < entriesForFaces(array, mTotSurfaces); ++f)
        mFaces[f].on = array.array()[f].toBool();
}

void ZTGLObject::SetColorFaceArray(const Value& array)
{
    for (int f = 0; f < entriesForFaces(array, mTotSurfaces); ++f)
        SetColorToFace(colourOf(array.array()[f]), f);
}

void ZTGLObject::SetPlasticValueArray(const Value& array)
{
    for (int f = 0; f < entriesForFaces(array, mTotSurfaces); ++f)
        if (TextureSlot* reflection = mutableSlot(f, TextureSlot::kReflectionUnit))
            reflection->opacity = array.array()[f].toFloat();
}

void ZTGLObject::SetPlasticFlagArray(const Value& array)
{
    for (int f = 0; f < entriesForFaces(array, mTotSurfaces); ++f)
        if (!array.array()[f].toBool())
            if (TextureSlot* reflection = mutableSlot(f, TextureSlot::kReflectionUnit))
                reflection->opacity = 0.0f;
}

void ZTGLObject::SetSpecularArray(const Value& specular)
{
    if (specular.isNull())
        return;
    if (!specular.isArray()) {
        const RGBAColor colour = colourOf(specular);
        for (FaceRecord& record : mFaces)
            record.specular = colour;
        return;
    }
    for (int f = 0; f < mTotSurfaces; ++f)
        mFaces[f].specular = f < static_cast<int>(specular.array().size())
                                 ? colourOf(specular.array()[f])
                                 : RGBAColor{0.0f, 0.0f, 0.0f, 1.0f};
}

void ZTGLObject::SetShininessArray(const Value& shininess)
{
    if (shininess.isNull())
        return;
    if (!shininess.isArray()) {
        for (FaceRecord& record : mFaces)
            record.shininess = shininess.toFloat();
        return;
    }
    for (int f = 0; f < mTotSurfaces; ++f)
        mFaces[f].shininess =
            f < static_cast<int>(shininess.array().size()) ? shininess.array()[f].toFloat() : 1.0f;
}

void ZTGLObject::SetImagePathsArray(const Value& array)
{
    for (int f = 0; f < entriesForFaces(array, mTotSurfaces); ++f)
        if (TextureSlot* image = mutableSlot(f, TextureSlot::kImageUnit))
            image->path = array.array()[f].toString();
}

void ZTGLObject::SetImageFramesArray(const Value& array)
{
    for (int f = 0; f < entriesForFaces(array, mTotSurfaces); ++f)
        SetMapRectToTextureOfFace(GeometryStrings::rectFromString(array.array()[f].toString()),
                                  TextureSlot::kImageUnit, f);
}

void ZTGLObject::SetMoviePathsArray(const Value& array)
{
    for (int f = 0; f < entriesForFaces(array, mTotSurfaces); ++f)
        if (TextureSlot* movie = mutableSlot(f, TextureSlot::kMovieUnit))
            movie->path = array.array()[f].toString();
}

void ZTGLObject::SetMovieFramesArray(const Value& array)
{
    const int kind = mSprite ? mSprite->spriteKind() : -1;
    const bool keepsFrames = gCurrentObjectVersion < kOldMovieFramesVersion &&
                             (kind == kCastKindRectangle || kind == kCastKindCube);
    for (int f = 0; f < entriesForFaces(array, mTotSurfaces); ++f) {
        QRectF rect(0.0, 0.0, 1.0, 1.0);
        if (keepsFrames) {
            rect = GeometryStrings::rectFromString(array.array()[f].toString());
            if (rect.x() != 0.0)
                rect.moveLeft(rect.x() + 0.5);
            if (rect.y() != 0.0)
                rect.moveTop(rect.y() + 0.5);
            if (rect.width() == 0.0)
                rect.setWidth(1.0);
            if (rect.height() == 0.0)
                rect.setHeight(1.0);
        }
        SetMapRectToTextureOfFace(rect, TextureSlot::kMovieUnit, f);
    }
}

void ZTGLObject::SetMoviePathsHRArray(const Value& array)
{
    for (int f = 0; f < entriesForFaces(array, mTotSurfaces); ++f)
        SetHRMoviePathNameToFaceToTexture(array.array()[f].toString(), f, TextureSlot::kMovieUnit);
}

// The movie settings of the oldest documents are stored on every face's movie slot: the movies are only
// loaded after all keys are read, and they then take the stored settings.
void ZTGLObject::SetMovieStartArray(const Value& array)
{
    const float divisor = gCurrentObjectVersion < kMovieStartInSecondsVersion ? 100.0f : 1.0f;
    for (int f = 0; f < entriesForFaces(array, mTotSurfaces); ++f)
        if (TextureSlot* movie = mutableSlot(f, TextureSlot::kMovieUnit))
            movie->movieStart = array.array()[f].toFloat() / divisor;
}

void ZTGLObject::SetMovieAutorepeatArray(const Value& array)
{
    for (int f = 0; f < entriesForFaces(array, mTotSurfaces); ++f)
        if (TextureSlot* movie = mutableSlot(f, TextureSlot::kMovieUnit))
            movie->loop = array.array()[f].toBool();
}

void ZTGLObject::SetMovieDontRestartWhenLoopArray(const Value& array)
{
    for (int f = 0; f < entriesForFaces(array, mTotSurfaces); ++f)
        if (TextureSlot* movie = mutableSlot(f, TextureSlot::kMovieUnit))
            movie->restart = !array.array()[f].toBool();
}

// ---- Media ----

void ZTGLObject::SetMediaTime(float seconds)
{
    forEachMovieSlot([seconds](TextureSlot& texSlot) { texSlot.texture->SetMediaTime(seconds); });
}

void ZTGLObject::StartMedia(int mode)
{
    if (mCastMediaIsAnimating)
        return;
    mCastMediaIsAnimating = true;
    forEachMovieSlot([](TextureSlot& texSlot) { texSlot.texture->StartMedia(); });
    if (mCastScript)
        mCastScript->StartMedia(mode);
}

void ZTGLObject::StopMedia()
{
    if (!mCastMediaIsAnimating)
        return;
    mCastMediaIsAnimating = false;
    forEachMovieSlot([](TextureSlot& texSlot) { texSlot.texture->StopMedia(); });
}

void ZTGLObject::ChangeLRMoviesToHRMovies()
{
    swapMovies(true);
}

void ZTGLObject::ChangeHRMoviesToLRMovies()
{
    swapMovies(false);
    clearFaceSelection();
}

void ZTGLObject::swapMovies(bool toHighResolution)
{
    const ObjectServices& services = ObjectServices::current();
    for (int f = 0; f < mTotSurfaces; ++f) {
        if (!mFaces[f].on)
            continue;
        const std::vector<int> units = mFaces[f].mappedUnits;
        for (int k : units) {
            const TextureSlot& texSlot = mFaces[f].slots[k];
            if (!texSlot.on || texSlot.textureKind() != MediaTexture::kMovie || texSlot.hrPath.isEmpty() ||
                texSlot.path.isEmpty())
                continue;
            const QString target = toHighResolution ? texSlot.hrPath : texSlot.path;
            if (services.isFileMovie(services.GetAbsolutePathName(target)) &&
                texSlot.hrPath.compare(texSlot.path, Qt::CaseInsensitive) != 0)
                SetMovieHRLRToFaceToTextureIndex(target, f, k);
        }
    }
}

void ZTGLObject::SetMovieHRLRToFaceToTextureIndex(const QString& path, int f, int k)
{
    TextureSlot* texSlot = mutableSlot(f, k);
    if (!texSlot)
        return;
    returnTexture(*texSlot);
    texSlot->texture = MediaCache::current().AllMoviesArrayGetMovieObjectForPath(path);
    if (texSlot->texture) {
        applyStoredMovieSettings(f, k);
        SetTexUVOfFace(k, f);
    }
    MakeTexUnitMappedIndexesOfFace(f);
}

void ZTGLObject::SetEvent(int event)
{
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

// ---- Parameters and time ----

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
    if (mTotSurfaces > 0 && mSelectedFace >= 0 && mSelectedTexture >= 0) {
        moveSelectedMap(index, delta);
        return 0.0f;
    }
    if (index < 0 || index >= kParameterCount || !AcceptsValuesOnPos(index))
        return 0.0f;
    if (index == kPosZ)
        delta *= 5.0f;
    else if (index == kSizeX || index == kSizeY)
        delta *= 2.0f;
    mTimeParameters[index] += delta;
    mSpriteTime = -1;
    return mTimeParameters[index];
}

bool ZTGLObject::moveSelectedMap(int index, float delta)
{
    TextureSlot* texSlot = mutableSlot(mSelectedFace, mSelectedTexture);
    if (!texSlot)
        return false;
    QRectF& rect = texSlot->mapRect;
    switch (index) {
    case 0:
        rect.moveLeft(rect.x() + delta);
        break;
    case 1:
        rect.moveTop(rect.y() + delta);
        break;
    case 6:
        rect.setWidth(rect.width() + delta);
        break;
    case 7:
        rect.setHeight(rect.height() + delta);
        break;
    case 5:
        texSlot->angle += delta;
        break;
    default:
        return false;
    }
    SetTexUVOfFace(mSelectedTexture, mSelectedFace);
    return true;
}

void ZTGLObject::SetSpriteTime(int frame)
{
    mSpriteTime = frame;
    forEachMovieSlot([](TextureSlot& texSlot) { texSlot.texture->ResetPlayBackTime(); });
}

// ---- Position link ----

bool ZTGLObject::LinkPositionsToSprite(ObjectSprite* sprite)
{
    if (sprite && wouldCloseLoop(sprite)) {
        Log::write(QStringLiteral(
                       "ZTGLObject - LinkPositionsToSprite: link of %1 to %2 refused, it would close a loop")
                       .arg(mSprite ? mSprite->spriteName() : QString(), sprite->spriteName()));
        return false;
    }
    ObjectServices& services = ObjectServices::current();
    if (mLinkedSprite && mSprite)
        mLinkedSprite->RemoveOwner(mSprite);
    if (sprite) {
        mLinkedSprite = sprite;
        mLinkedCast = sprite->castObject();
        if (mSprite)
            sprite->AddOwner(mSprite);
        services.SetPositionsSpriteLinkOutlets(sprite);
        if (auto index = services.HierarchicalIndexOfSprite(sprite))
            mLinkedPosSpriteHierarchicalIndex = index;
    } else {
        mLinkedSprite = nullptr;
        mLinkedCast = nullptr;
        services.SetPositionsSpriteLinkOutlets(nullptr);
        mLinkedPosSpriteHierarchicalIndex.reset();
        mOutOfLink = false;
    }
    mSpriteTime = -1;
    return true;
}

void ZTGLObject::LinkMeToSpritesWithDict(const HierarchicalIndex* index)
{
    if (index)
        mLinkedPosSpriteHierarchicalIndex = *index;
    ObjectSprite* sprite =
        mLinkedPosSpriteHierarchicalIndex
            ? ObjectServices::current().SpriteOfHierarchicalIndex(*mLinkedPosSpriteHierarchicalIndex)
            : nullptr;
    // Links read from documents and undo records are checked like new ones.
    if (!LinkPositionsToSprite(sprite))
        LinkPositionsToSprite(nullptr);
}

void ZTGLObject::RemoveAllLinksToMe(ObjectSprite* sprite)
{
    if (mLinkedSprite && sprite && (sprite == mLinkedSprite || sprite == mSprite)) {
        if (mSprite)
            mLinkedSprite->RemoveOwner(mSprite);
        mLinkedSprite = nullptr;
        mLinkedCast = nullptr;
        mLinkedPosSpriteHierarchicalIndex.reset();
    }
    mSpriteTime = -1;
}

bool ZTGLObject::IsCircularLinkedSprite(ObjectSprite* sprite) const
{
    std::set<const ZTGLObject*> visited;
    return followsSpriteVisiting(sprite, visited);
}

bool ZTGLObject::followsSpriteVisiting(ObjectSprite* sprite, std::set<const ZTGLObject*>& visited) const
{
    if (!sprite || !visited.insert(this).second)
        return false;
    if (sprite == mSprite)
        return true;
    std::vector<ObjectSprite*> links;
    if (const auto* aimed = dynamic_cast<const AimedSpriteLinks*>(this))
        links = {aimed->eyeSprite(), aimed->targetSprite(), aimed->sourceSprite()};
    links.push_back(mLinkedSprite);
    for (ObjectSprite* linked : links) {
        const ZTGLObject* object = linked ? linked->castObject() : nullptr;
        if (object && object->followsSpriteVisiting(sprite, visited))
            return true;
    }
    return false;
}

bool ZTGLObject::wouldCloseLoop(ObjectSprite* sprite) const
{
    if (mSprite && sprite == mSprite)
        return true;
    const ZTGLObject* followed = sprite->castObject();
    if (followed == this)
        return true;
    return followed && mSprite && followed->IsCircularLinkedSprite(mSprite);
}

void ZTGLObject::SetLookAhead(int lookAhead)
{
    mLookAhead = lookAhead;
    mSpriteTime = -1;
}

void ZTGLObject::SetLinkedSpriteLoopMode(int mode)
{
    // The placement indexes the followed sprite's tables by the mode's rule; other modes have none.
    if (mode < 0 || mode > 2)
        return;
    mLinkedSpriteLoopMode = mode;
    mSpriteTime = -1;
}

QString ZTGLObject::GetPositionsLinkedSpriteName() const
{
    return mLinkedSprite ? mLinkedSprite->spriteName() : QString();
}

// ---- Render settings ----

void ZTGLObject::SetSmoothSurface(bool smooth)
{
    mSmoothSurface = smooth;
    mShadeModel = smooth ? GL_SMOOTH : GL_FLAT;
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
    SetFrontFace();
    CreateLists();
}

void ZTGLObject::SetFrontFace()
{
    const bool counterClockWise = mFrontFaceCounterClockWise != mInvertNormals;
    mFrontFace = counterClockWise ? GL_CCW : GL_CW;
    mBackFace = counterClockWise ? GL_CW : GL_CCW;
    mFrontNormalFace = mFrontFace == GL_CCW ? 1.0f : -1.0f;
    mBackNormalFace = mBackFace == GL_CCW ? 1.0f : -1.0f;
}

void ZTGLObject::SetSlices(int slices)
{
    mSlices = slices <= 0 ? kDefaultSlices : std::min(slices, kMaxSlices);
}

void ZTGLObject::SetRadius(float radius)
{
    mRadius = std::max(0.0f, radius);
}

// ---- Selection and mouse ----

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
    if (!mCanDraw)
        return;
    if (GetImageObj(f))
        selectFaceWithTextureKind(f, TextureSlot::kImageUnit, kImageFaceSelected);
    else
        clearFaceSelection();
}

int ZTGLObject::ImageFaceSelected() const
{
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
    mDetectClickOnPoint = false;
}

// ---- Bounding box of a selected folder ----

void ZTGLObject::SetMakeBoundingBox(ZTGLGroup* folder)
{
    mBoundingBoxFolder = folder;
}

void ZTGLObject::MakeBoundingBox(const double* currentModelView)
{
    if (!mBoundingBoxFolder)
        return;
    Mat4dMultiply(mBoundingBoxModelViewMatrix, mBoundingBoxFolder->selectedGroupModelMatrix(),
                  currentModelView);
    static const float corners[8][3] = {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, -1}, {-1, 1, 1},
                                        {1, -1, -1},  {1, -1, 1},  {1, 1, -1},  {1, 1, 1}};
    for (const auto& corner : corners)
        mBoundingBoxFolder->CheckMinMaxPointWithModelViewMatrix(corner, mBoundingBoxModelViewMatrix);
}

// ---- Per-frame placement and drawing ----

bool ZTGLObject::hasFollowers() const
{
    return mSprite && !mSprite->mOwners().empty();
}

void ZTGLObject::takeLinkedPoint()
{
    mOutOfLink = false;
    if (!mLinkedSprite)
        return;
    ZTGLObject* followed = mLinkedSprite->castObject();
    mOutOfLink = !followed || !followed->GetLinkedPointAtGlobalTimeOffsetLoopMode(
                                  mAbsoluteLinkedPoint, gPlayBackTime,
                                  truncatedInt(mTimeParameters[kLinkOffset]), mLinkedSpriteLoopMode);
    if (followed && mLookAhead >= 0) {
        Mat4dCopy(mLinkedSpriteRotationMatrix, followed->rotationMatrix());
        mLinkedSpriteRotationMatrix[12] = mLinkedSpriteRotationMatrix[13] = mLinkedSpriteRotationMatrix[14] =
            0.0;
    }
}

void ZTGLObject::PlaceObjectAtSpriteTime(const SpriteValueTables* tables, int frame)
{
    if (!mCanDraw || !tables || mOutOfLink)
        return;
    gFadeFactor *= mTimeParameters[kFade] / 100.0f;
    gVolumeFactor *= mTimeParameters[kVolume] / 255.0f;
    ApplyTransformation();
    if (!CheckShowSelectedSpriteOnly())
        return;
    applyRenderSettings();
    drawFacesInObjectPolygonMode();
    if (mBoundingBoxFolder) {
        double modelView[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
        MakeBoundingBox(modelView);
    }
    ResetTex();
    if (mCastScript)
        mCastScript->PlaceObjectWithSpriteCodeAndTime(tables, frame);
    if (mSelected || mSelectedMulti)
        DrawStrokeLines();
}

void ZTGLObject::applyRenderSettings()
{
    if (mReceiveLights)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
    const bool cameraWithoutDepth = gDrawCameraIndex == 8 && gCurrentCameras && !gCurrentCameras[8].de;
    if (!mDepth || cameraWithoutDepth)
        glDisable(GL_DEPTH_TEST);
    else
        glEnable(GL_DEPTH_TEST);
    if (mShowInternalFaces)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    glShadeModel(mShadeModel);
    glLineWidth(gWireframeLineWidth);
}

// An object drawn in lines while the program draws filled switches the program to lines for its faces
// only, so that faces set no materials or textures meanwhile.
void ZTGLObject::drawFacesInObjectPolygonMode()
{
    const unsigned programMode = gPolygonMode;
    if (programMode == GL_FILL && static_cast<unsigned>(mWireFrame) == GL_LINE) {
        gPolygonMode = GL_LINE;
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    }
    DrawFaces();
    if (gPolygonMode != programMode) {
        gPolygonMode = programMode;
        glPolygonMode(GL_FRONT_AND_BACK, programMode);
    }
}

void ZTGLObject::ApplyTransformation()
{
    const float* p = mTimeParameters.data();
    if (mLinkedSprite)
        applyLinkTransformation();
    glTranslatef(p[0], p[1], p[2]);
    glTranslatef(p[kRotationCentreX], p[kRotationCentreX + 1], p[kRotationCentreX + 2]);
    glRotatef(p[4], 0.0f, 1.0f, 0.0f);
    glRotatef(p[3], 1.0f, 0.0f, 0.0f);
    glRotatef(p[5], 0.0f, 0.0f, 1.0f);
    glTranslatef(-p[kRotationCentreX], -p[kRotationCentreX + 1], -p[kRotationCentreX + 2]);
    if (hasFollowers())
        CalculateABSMatrix();
    glTranslatef((p[kAnchorX] - 50.0f) / -100.0f * p[kSizeX], (p[kAnchorX + 1] - 50.0f) / -100.0f * p[kSizeY],
                 (p[kAnchorX + 2] - 50.0f) / -100.0f * p[kSizeZ]);
    glScalef(mSizeW2, mSizeH2, mSizeD2);
}

void ZTGLObject::applyLinkTransformation()
{
    glTranslatef(mAbsoluteLinkedPoint[0], mAbsoluteLinkedPoint[1], mAbsoluteLinkedPoint[2]);
    if (mLookAhead == -1)
        return;
    glMultMatrixd(mLinkedSpriteRotationMatrix);
    switch (mLookAhead) {
    case 0:
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        break;
    case 1:
        glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
        break;
    case 2:
        glRotatef(-180.0f, 0.0f, 1.0f, 0.0f);
        break;
    case 4:
        glRotatef(-90.0f, 0.0f, 0.0f, 1.0f);
        break;
    case 5:
        glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
        break;
    default:
        break;
    }
}

void ZTGLObject::CalculateABSMatrix()
{
    glGetDoublev(GL_MODELVIEW_MATRIX, mCurrModelMatrix);
    Mat4dMultiply(mObjectMatrix, GetCameraModelViewInverse(), mCurrModelMatrix);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    Mat4dTransformPoint(mObjectMatrix, origin, mAbsolutePoint);
}

bool ZTGLObject::CheckShowSelectedSpriteOnly()
{
    mShowSelectedSpriteOnlyHasDrawn = true;
    if (!ObjectServices::current().showSelectedSpriteOnly() || mSelected || mSelectedMulti)
        return true;
    const std::vector<ObjectSprite*> folders =
        mSprite ? mSprite->ancestorSprites() : std::vector<ObjectSprite*>();
    const ZTGLObject* parent = folders.empty() ? nullptr : folders.front()->castObject();
    if (parent && parent->showSelectedSpriteOnlyHasDrawn())
        return true;
    // A hidden folder still sizes what it holds, as its own drawing would have.
    if (mSprite && mSprite->spriteKind() == kCastKindGroup)
        glScalef(mTimeParameters[kSizeX] / 100.0f, mTimeParameters[kSizeY] / 100.0f,
                 mTimeParameters[kSizeZ] / 100.0f);
    mShowSelectedSpriteOnlyHasDrawn = false;
    return false;
}

void ZTGLObject::MakeTextureForFace(int f)
{
    if (!isFaceInRange(f))
        return;
    const FaceRecord& record = mFaces[static_cast<size_t>(f)];
    glColor4f(record.colour.r, record.colour.g, record.colour.b, record.colour.a * gFadeFactor);
    if (mDetectClickedFaceFlag)
        glLoadName(static_cast<GLuint>(f) * 1000u);
    if (gPolygonMode == GL_LINE) {
        updateMoviesVolume(record);
        return;
    }
    applyMaterial(record);
    const int units = std::min({mMaxTextureUnits, static_cast<int>(record.slots.size()), TextureUnitCount()});
    for (int unit = 0; unit < units; ++unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        applyTextureUnit(unit, record, record.slots[static_cast<size_t>(unit)]);
    }
}

void ZTGLObject::updateMoviesVolume(const FaceRecord& record)
{
    for (int unit : record.mappedUnits) {
        if (unit < 0 || unit >= static_cast<int>(record.slots.size()))
            continue;
        const TextureSlot& texSlot = record.slots[static_cast<size_t>(unit)];
        if (texSlot.on && texSlot.textureKind() == MediaTexture::kMovie)
            texSlot.texture->SetMediaVolume(static_cast<int>(gVolumeFactor));
    }
}

void ZTGLObject::applyMaterial(const FaceRecord& record)
{
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &record.ambient.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &record.diffuse.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &record.specular.r);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, record.shininess);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &record.glEmission.r);
}

void ZTGLObject::applyTextureUnit(int unit, const FaceRecord& record, const TextureSlot& texSlot)
{
    TextureUnitState& state = gTextureUnitStates[static_cast<size_t>(unit)];
    MediaTexture* texture = texSlot.texture;
    if (!texture || !texSlot.on) {
        if (state.target != -1) {
            glDisable(GL_TEXTURE_2D);
            glDisable(GL_TEXTURE_RECTANGLE);
            state.target = -1;
        }
        return;
    }
    const int target = static_cast<int>(texture->texTarget());
    if (state.target != target) {
        if (state.target == -1)
            glDisable(target == GL_TEXTURE_2D ? GL_TEXTURE_RECTANGLE : GL_TEXTURE_2D);
        else
            glDisable(static_cast<GLenum>(state.target));
        state.target = target;
        glEnable(static_cast<GLenum>(target));
    }
    texture->prepareForDrawing();
    glBindTexture(static_cast<GLenum>(target), texture->texBind());
    if (texture->texWrap() != texSlot.wrap) {
        state.wrap = texSlot.wrap;
        texture->ApplyWrap(texSlot.wrap);
    }
    if (state.projection != static_cast<int>(texSlot.projection)) {
        state.projection = static_cast<int>(texSlot.projection);
        if (texSlot.projection == 1) {
            glEnable(GL_TEXTURE_GEN_S);
            glEnable(GL_TEXTURE_GEN_T);
        } else {
            glDisable(GL_TEXTURE_GEN_S);
            glDisable(GL_TEXTURE_GEN_T);
        }
    }
    applyEnvironment(unit, texSlot);
    if (texture->texKind() == MediaTexture::kMovie) {
        texture->updateMovieTexture();
        texture->SetMediaVolume(static_cast<int>(gVolumeFactor));
    } else {
        glTexParameterfv(static_cast<GLenum>(target), GL_TEXTURE_BORDER_COLOR, &record.colour.r);
        // Rectangle textures have no mipmaps; planes and cubes show their images unfiltered by distance.
        const int kind = mSprite ? mSprite->spriteKind() : -1;
        const bool linear = target != GL_TEXTURE_2D || kind == kCastKindRectangle || kind == kCastKindCube;
        glTexParameteri(static_cast<GLenum>(target), GL_TEXTURE_MIN_FILTER,
                        linear ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    }
    applyTextureMatrix(unit, texSlot);
}

// The combine mode interpolates: texture x a + previous x (1 - a), a being the slot's opacity times the
// fade inherited down the tree.
void ZTGLObject::applyEnvironment(int unit, const TextureSlot& texSlot)
{
    TextureUnitState& state = gTextureUnitStates[static_cast<size_t>(unit)];
    const bool changed = state.environment != texSlot.environment;
    if (changed) {
        state.environment = texSlot.environment;
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, texSlot.environment);
    }
    if (texSlot.environment != GL_COMBINE)
        return;
    if (changed) {
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE0 + unit);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_PREVIOUS);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC2_RGB, GL_CONSTANT);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
    }
    // The object's blend colour stays as stored; only the colour sent carries this frame's weight.
    const float colour[4] = {mBlendColor.r, mBlendColor.g, mBlendColor.b, texSlot.opacity * gFadeFactor};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
}

void ZTGLObject::applyTextureMatrix(int unit, const TextureSlot& texSlot)
{
    TextureUnitState& state = gTextureUnitStates[static_cast<size_t>(unit)];
    float offsetX = texSlot.textureOffset[0];
    float offsetY = texSlot.textureOffset[1];
    if (texSlot.projection != 1) {
        offsetX += mTimeParameters[kTexOffsetX] * -0.01f;
        offsetY += mTimeParameters[kTexOffsetY] * -0.01f;
    }
    const float scaleX = texSlot.textureScale[0];
    const float scaleY = texSlot.textureScale[1];
    if (state.scale[0] == scaleX && state.scale[1] == scaleY && state.angle == texSlot.angle &&
        state.offset[0] == offsetX && state.offset[1] == offsetY)
        return;
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glScalef(scaleX, scaleY, 1.0f);
    if (texSlot.angle != 0.0f) {
        glTranslatef(0.5f * scaleX, 0.5f * scaleY, 0.0f);
        glRotatef(texSlot.angle, 0.0f, 0.0f, 1.0f);
        glTranslatef(-0.5f * scaleX, -0.5f * scaleY, 0.0f);
    }
    glTranslatef(offsetX, offsetY, 0.0f);
    glMatrixMode(GL_MODELVIEW);
    state.scale[0] = scaleX;
    state.scale[1] = scaleY;
    state.angle = texSlot.angle;
    state.offset[0] = offsetX;
    state.offset[1] = offsetY;
}

void ZTGLObject::ResetTex()
{
    if (gPolygonMode != GL_FILL)
        return;
    for (int unit = 0; unit < TextureUnitCount(); ++unit) {
        TextureUnitState& state = gTextureUnitStates[static_cast<size_t>(unit)];
        if (state.target == -1)
            continue;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(static_cast<GLenum>(state.target), 0);
        glDisable(static_cast<GLenum>(state.target));
        state.target = -1;
    }
    glActiveTexture(GL_TEXTURE0);
}

void ZTGLObject::DrawStrokeLines()
{
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    if (mStrokeColor)
        glColor4fv(mStrokeColor);
    ObjectServices& services = ObjectServices::current();
    const QList<int> selectedFaces = services.selectedSurfaceRowsOf(mSprite);
    if (!selectedFaces.isEmpty()) {
        glLineWidth(1.0f);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        DrawSelectedFaces(selectedFaces);
        glPolygonMode(GL_FRONT_AND_BACK, gPolygonMode);
    }
    DrawBoundingBoxObjectList();
    const float* p = mTimeParameters.data();
    const float anchor[3] = {(p[kAnchorX] - 50.0f) / 50.0f, (p[kAnchorX + 1] - 50.0f) / 50.0f,
                             (p[kAnchorX + 2] - 50.0f) / 50.0f};
    if (services.showAnchorPoint()) {
        const float blue[4] = {0.0f, 0.6f, 1.0f, 1.0f};
        drawPoint(blue, anchor[0], anchor[1], anchor[2]);
    }
    if (services.showCenterPoint()) {
        const float orange[4] = {1.0f, 0.6f, 0.0f, 1.0f};
        const float w = mSizeW2 != 0.0f ? mSizeW2 : 1.0f;
        const float h = mSizeH2 != 0.0f ? mSizeH2 : 1.0f;
        const float d = mSizeD2 != 0.0f ? mSizeD2 : 1.0f;
        drawPoint(orange, p[kRotationCentreX] / w + anchor[0], p[kRotationCentreX + 1] / h + anchor[1],
                  p[kRotationCentreX + 2] / d + anchor[2]);
    }
}

void ZTGLObject::drawPoint(const float* colour, float x, float y, float z)
{
    glDisable(GL_DEPTH_TEST);
    glPointSize(8.0f);
    glColor4fv(colour);
    glBegin(GL_POINTS);
    glVertex3f(x, y, z);
    glEnd();
}

void ZTGLObject::DrawBoundingBoxObjectList()
{
    glLineWidth(1.5f);
    for (float z : {1.0f, -1.0f}) {
        glBegin(GL_LINE_LOOP);
        glVertex3f(-1.0f, 1.0f, z);
        glVertex3f(-1.0f, -1.0f, z);
        glVertex3f(1.0f, -1.0f, z);
        glVertex3f(1.0f, 1.0f, z);
        glEnd();
    }
    glBegin(GL_LINES);
    for (float x : {-1.0f, 1.0f}) {
        for (float y : {-1.0f, 1.0f}) {
            glVertex3f(x, y, 1.0f);
            glVertex3f(x, y, -1.0f);
        }
    }
    glEnd();
}

std::optional<int> ZTGLObject::LinkedLocalFrame(int globalFrame, int start, int length, int loopMode)
{
    const long long local = static_cast<long long>(globalFrame) - start;
    switch (loopMode) {
    case kLinkLoopClamp:
        return static_cast<int>(std::clamp<long long>(local, 0, std::max(length, 0)));
    case kLinkLoopRepeat:
        // A sprite without length repeats its first frame; frames before the start repeat too.
        if (length <= 0)
            return 0;
        return static_cast<int>(((local % length) + length) % length);
    default:
        if (local < 0 || local > length)
            return std::nullopt;
        return static_cast<int>(local);
    }
}

bool ZTGLObject::GetLinkedPointAtGlobalTimeOffsetLoopMode(float* point, int globalFrame, int /*offset*/,
                                                          int loopMode)
{
    if (!mSprite)
        return false;
    const int start = truncatedInt(mSprite->start());
    const std::optional<int> local =
        LinkedLocalFrame(globalFrame, start, truncatedInt(mSprite->duration()), loopMode);
    if (!local)
        return false;
    // Enclosing folders take their values at the frame first, outermost first.
    const std::vector<ObjectSprite*> folders = mSprite->ancestorSprites();
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        if (ZTGLObject* object = (*folder)->castObject())
            object->CalculatePositionAtSpriteTime(&(*folder)->mParametersCode(),
                                                  globalFrame - truncatedInt((*folder)->start()));
    }
    CalculatePositionAtSpriteTime(&mSprite->mParametersCode(),
                                  folders.empty() ? *local : globalFrame - start);
    std::copy_n(absolutePoint(), 3, point);
    return true;
}

void ZTGLObject::GetMatrices()
{
    glGetIntegerv(GL_VIEWPORT, mViewport);
    glGetDoublev(GL_MODELVIEW_MATRIX, mModelMatrix);
    glGetDoublev(GL_PROJECTION_MATRIX, mProjMatrix);
}

void ZTGLObject::Point3DToScreen2D(const float* point, double* window) const
{
    const double p[3] = {point[0], point[1], point[2]};
    projectPoint(p, mModelMatrix, mProjMatrix, mViewport, window);
}
