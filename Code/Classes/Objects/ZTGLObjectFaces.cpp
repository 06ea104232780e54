#include "Objects/ZTGLObject.h"

#include "Objects/LastSurfaceRead.h"
#include "Objects/MediaCache.h"
#include "Objects/MediaTexture.h"
#include "Objects/ObjectServices.h"
#include "Objects/ObjectSprite.h"
#include "Objects/SharedSurfaceReads.h"
#include "Objects/TruncatedNumbers.h"

#include <GL/gl.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The faces from this one on start as copies of the first.
constexpr int kFirstCopiedFace = 1;

// A face without a name of its own (past the names given) has none.
QString faceNameAt(const ValueArray& faceNames, int face)
{
    return face < static_cast<int>(faceNames.size()) ? faceNames[static_cast<size_t>(face)].toString()
                                                     : QString();
}

RGBAColor grey(float level, float alpha)
{
    return RGBAColor{level, level, level, alpha};
}

} // namespace

bool ZTGLObject::isFaceInRange(int face) const
{
    return mFaces.isFaceInRange(face);
}

bool ZTGLObject::isSlotInRange(int face, int unit) const
{
    return mFaces.isSlotInRange(face, unit);
}

const FaceRecord* ZTGLObject::face(int f) const
{
    return mFaces.face(f);
}

const TextureSlot* ZTGLObject::slot(int face, int unit) const
{
    return mFaces.slot(face, unit);
}

TextureSlot* ZTGLObject::mutableSlot(int face, int unit)
{
    return mFaces.mutableSlot(face, unit);
}

void ZTGLObject::InitTextures(const ValueArray& faceNames)
{
    const int count = mTotSurfaces;
    if (count > 0 && !faceNames.empty()) {
        ReleaseTextures();
        mFaces.resize(count);
        for (int f = 0; f < count; ++f) {
            if (f < kFirstCopiedFace || !copyStartingFace(f, kFirstCopiedFace - 1, faceNames))
                makeFace(f, faceNames);
        }
    }
    // Without names no faces are made, and then the object has none for every face operation.
    mTotSurfaces = mFaces.count();
}

void ZTGLObject::makeFace(int f, const ValueArray& faceNames)
{
    FaceRecord& record = mFaces[f];
    record = FaceRecord();
    record.setEmission(0.0f);
    record.name = faceNameAt(faceNames, f);
    mMaxTextureUnits = std::clamp(gMaxTextureUnits, 1, TextureSlot::kMaxTextureUnits);
    record.slots.reset(mMaxTextureUnits);
    // The spare units start as the unused slot every unit past the held ones reads as.
    for (int k = 0; k < std::min(mMaxTextureUnits, FaceTextureSlots::kFirstSpareUnit); ++k)
        makeDefaultSlot(f, k);
}

// Every face after the first starts as the first did: a face is made from nothing the object holds, so an
// object of many faces, or a document of thousands of objects, makes one of them. Lists are not built while
// the object is made, the copies share the starting slots until one of them changes its own, and each face
// still takes its own use of the media they show (the reflection map).
bool ZTGLObject::copyStartingFace(int f, int from, const ValueArray& faceNames)
{
    if (gEndMakeObject || !takeUsesOfShownImages(mFaces[from]))
        return false;
    FaceRecord& record = mFaces[f];
    record = mFaces[from];
    record.name = faceNameAt(faceNames, f);
    return true;
}

bool ZTGLObject::takeUsesOfShownImages(const FaceRecord& source)
{
    for (int k = 0; k < source.slots.heldCount(); ++k) {
        const TextureSlot& texSlot = source.slots[k];
        if (texSlot.texture &&
            (texSlot.texture->texKind() != MediaTexture::kImage || !texSlot.hrPath.isEmpty()))
            return false;
    }
    return takeUsesOfImagesAtTheirPaths(source);
}

bool ZTGLObject::takeUsesOfImagesAtTheirPaths(const FaceRecord& source)
{
    MediaCache& cache = MediaCache::current();
    std::vector<MediaTexture*> uses;
    bool taken = true;
    for (int k = 0; taken && k < source.slots.heldCount(); ++k) {
        const TextureSlot& texSlot = source.slots[k];
        if (!texSlot.texture)
            continue;
        MediaTexture* use = cache.AllImagesArrayGetImageObjectForPath(GL_TEXTURE_2D, texSlot.path);
        if (use)
            uses.push_back(use);
        taken = use == texSlot.texture;
    }
    if (!taken) {
        for (MediaTexture* use : uses)
            cache.AllImagesArrayDeleteImage(use);
    }
    return taken;
}

// The lists are not built while the object is made, so the read changes nothing the face does not hold.
bool ZTGLObject::repeatSurfaceRead(const LastSurfaceRead& last, const Dict& surface, int f)
{
    return !gEndMakeObject && last.repeats(surface, mFaces[f]) && takeSurfaceRead(mFaces[last.face()], f);
}

bool ZTGLObject::repeatSharedSurfaceRead(const Dict& surface, int f)
{
    if (gEndMakeObject)
        return false;
    const SharedSurfaceReads::Answer* answer = SharedSurfaceReads::find(surface, mFaces[f]);
    return answer && takeSurfaceRead(answer->result, f);
}

// The new uses are taken before the face lets go of the ones it started with, so that no shared medium is
// dropped and loaded again.
bool ZTGLObject::takeSurfaceRead(const FaceRecord& result, int f)
{
    if (!takeUsesOfImagesAtTheirPaths(result))
        return false;
    FaceRecord& record = mFaces[f];
    for (int k = 0; k < record.slots.heldCount(); ++k)
        releaseUse(record.slots[k].texture);
    QString name = std::move(record.name);
    record = result;
    record.name = std::move(name);
    return true;
}

// Set up in place: nothing but the reflection map's media and coordinates depends on the object.
void ZTGLObject::makeDefaultSlot(int f, int k)
{
    TextureSlot& slot = mFaces[f].slots.edit(k);
    slot = TextureSlot();
    slot.on = k < 3 ? 1 : 0;
    slot.projection = k == TextureSlot::kReflectionUnit ? 1 : 0;
    slot.opacity = k == TextureSlot::kReflectionUnit ? 0.25f : 1.0f;
    slot.setFillMode(k == TextureSlot::kMovieUnit ? 1 : 0);
    slot.setBlendMode(k == TextureSlot::kReflectionUnit ? 2 : (k == TextureSlot::kImageUnit ? 1 : 0));
    if (k == TextureSlot::kReflectionUnit)
        SetTexPathFaceIndexTexIndex(MediaCache::current().reflectionMapPath(), f, k);
}

void ZTGLObject::ReleaseTextures()
{
    for (int f = 0; f < mFaces.count(); ++f)
        RemoveSurfaceIndex(f);
    mFaces.clear();
    mTotSurfaces = 0;
}

void ZTGLObject::RemoveSurfaceIndex(int f)
{
    if (!isFaceInRange(f))
        return;
    FaceRecord& record = mFaces[f];
    for (int k = 0; k < record.slots.heldCount(); ++k)
        EmptyTextureOfFace(k, f);
    record.slots.clear();
    record.mappedUnits.clear();
    record.name.clear();
}

void ZTGLObject::RemoveSurfaceAtIndexes(const QList<int>& faces)
{
    for (int f = 0; f < mFaces.count(); ++f)
        if (faces.contains(f))
            RemoveSurfaceIndex(f);
    mFaces.removeFaces(faces);
    mTotSurfaces = mFaces.count();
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
        clearFaceSelection();
        return;
    }
    const int unit = isSlotInRange(f, k) ? k : -1;
    // An image or movie selected as such stays so only while its face and unit do: Delete and Edit Sprite
    // act on the face it names.
    if (f != mSelectedFace || unit != mSelectedTexture)
        gFaceSelectedKind = kNoFaceSelected;
    mSelectedFace = f;
    mSelectedTexture = unit;
}

int ZTGLObject::TextureSelected() const
{
    return mSelectedFace >= 0 ? mSelectedTexture : -1;
}

std::vector<MediaTexture*> ZTGLObject::GetMovieObjArray() const
{
    return mFaces.movieTextures();
}

void ZTGLObject::SetMediaTime(float seconds)
{
    mFaces.forEachMovieSlot([seconds](TextureSlot& texSlot) { texSlot.texture->SetMediaTime(seconds); });
}

void ZTGLObject::StartMedia(int mode)
{
    if (mCastMediaIsAnimating)
        return;
    mCastMediaIsAnimating = true;
    mFaces.forEachMovieSlot([this](TextureSlot& texSlot) {
        texSlot.texture->StartMedia();
        mStartedMovies.push_back(texSlot.texture);
    });
    if (mCastScript)
        mCastScript->StartMedia(mode);
}

void ZTGLObject::StopMedia()
{
    if (!mCastMediaIsAnimating)
        return;
    mCastMediaIsAnimating = false;
    for (MediaTexture* movie : std::exchange(mStartedMovies, {}))
        movie->StopMedia();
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
    // A movie that cannot be had keeps the one shown: the slot would otherwise stay empty after the export,
    // its movie no longer in use and so deleted by the next save's clean-up.
    MediaTexture* swapped = MediaCache::current().AllMoviesArrayGetMovieObjectForPath(path);
    if (!swapped)
        return;
    returnTexture(*texSlot);
    texSlot->texture = swapped;
    applyStoredMovieSettings(f, k);
    SetTexUVOfFace(k, f);
    MakeTexUnitMappedIndexesOfFace(f);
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
