/*
 * Puts images and movies on the texture slots of an object's faces and keeps settings, texture
 * coordinates and cache uses in step with them. A path passes through assignMedia, which vets it,
 * to replaceMedia, which returns the old texture to MediaCache and takes the new one. Settings
 * come one at a time by tag or together from a dictionary; the slot stores them, and those the
 * texture needs are sent on to it. A change of media or of the on state ends by rebuilding the
 * face's mapped units and then the lists. Movies started here are remembered in mStartedMovies so
 * that they can be stopped.
 */
#include "Objects/ZTGLObject.h"

#include "Objects/MediaCache.h"
#include "Objects/MediaTexture.h"
#include "Objects/ObjectServices.h"
#include "Objects/TruncatedNumbers.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "Platform/System/Log.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

// Drops assignMedia's result, so a caller is not told when a path is refused.
void ZTGLObject::SetTexPathFaceIndexTexIndex(const QString& path, int f, int k)
{
    assignMedia(path, f, k);
}

// False means the request was refused before the slot was touched: a slot out of range, a path
// outside the document, or a file that is neither image nor movie. True does not promise a
// picture, because replaceMedia may find that the media cannot show and leave the slot without a
// texture. An empty path is a valid request to empty the slot.
bool ZTGLObject::assignMedia(const QString& requestedPath, int f, int k)
{
    if (!isSlotInRange(f, k))
        return false;
    // The path may be the slot's own, which emptying the slot clears.
    const QString path = requestedPath;
    if (!path.isEmpty()) {
        const ObjectServices& services = ObjectServices::current();
        const QString absolutePath = services.GetAbsolutePathName(path);
        // A stored path that leaves the document folder names nothing the document may show; the slot keeps
        // it, and the user hears of it with the document's other missing media.
        if (absolutePath.isEmpty()) {
            // The return value of noteMissingMedia decides whether the line is logged; the request
            // is refused either way.
            if (MediaCache::current().noteMissingMedia(path))
                Log::write(QStringLiteral("SetTexPathFaceIndexTexIndex: %1 is outside the document folder")
                               .arg(path));
            return false;
        }
        // The absolute path only serves to find the kind of file. The slot and the cache are given
        // the path as the document writes it.
        const int kind = services.WhichFileKind(absolutePath);
        if (kind != ObjectServices::kImageFile && kind != ObjectServices::kMovieFile)
            return false;
        replaceMedia(f, k, path, kind);
    } else {
        EmptyTextureOfFace(k, f);
    }
    // The order matters: coordinates and mapped units are brought up to date for the new media
    // before the lists are made again.
    SetTexUVOfFace(k, f);
    MakeTexUnitMappedIndexesOfFace(f);
    CreateLists();
    return true;
}

// Expects a slot already checked by assignMedia and a kind that is image or movie; anything but
// kImageFile is looked up among the movies.
void ZTGLObject::replaceMedia(int f, int k, const QString& path, int kind)
{
    TextureSlot& texSlot = mFaces[f].slots.edit(k);
    // Kept before the slot is emptied, because EmptyTextureOfFace clears the path and the failure
    // branch below has to put it back.
    const QString storedPath = texSlot.path;
    // New media replace the old whole: the old high-resolution movie must not be swapped in for export.
    if (texSlot.texture)
        EmptyTextureOfFace(k, f);
    MediaCache& cache = MediaCache::current();
    texSlot.texture = kind == ObjectServices::kImageFile
                          ? cache.AllImagesArrayGetImageObjectForPath(GL_TEXTURE_2D, path)
                          : cache.AllMoviesArrayGetMovieObjectForPath(path);
    // Media that cannot show leave the slot empty, still naming what it named, so nothing is lost on saving.
    if (!texSlot.texture) {
        texSlot.path = storedPath;
        return;
    }
    texSlot.path = path;
    if (kind == ObjectServices::kMovieFile)
        applyMovieSettingsToTexture(texSlot);
    // Comes after the texture is in place: SetMinFilterTexIndex does nothing on a slot without
    // one, so a projection set earlier on an empty slot reaches the texture here.
    SetMinFilterTexIndex(texSlot, k);
}

// Sends the slot's stored settings to a movie texture just taken from the cache. The slot must
// hold a texture, since the pointer is not checked.
void ZTGLObject::applyMovieSettingsToTexture(TextureSlot& texSlot)
{
    texSlot.texture->SetStartAt(texSlot.movieStart);
    texSlot.texture->SetAutoRepeat(texSlot.loop);
    // The slot and the texture store this the opposite way round: restart true in the slot is sent
    // as false.
    texSlot.texture->SetDontRestartWhenLoop(!texSlot.restart);
}

void ZTGLObject::returnTexture(TextureSlot& texSlot)
{
    // The movie is stopped while the slot still holds its use of the texture. Once the use is
    // given back, the pointer must not be followed, which is why the slot forgets it straight
    // after.
    stopStartedMovie(texSlot.texture);
    releaseUse(texSlot.texture);
    texSlot.texture = nullptr;
}

// Stops only a movie listed in mStartedMovies; for one that is not listed, or for null, nothing
// happens. One entry is removed for each call.
void ZTGLObject::stopStartedMovie(MediaTexture* texture)
{
    const auto started = std::find(mStartedMovies.begin(), mStartedMovies.end(), texture);
    if (!texture || started == mStartedMovies.end())
        return;
    mStartedMovies.erase(started);
    texture->StopMedia();
}

void ZTGLObject::releaseUse(MediaTexture* texture)
{
    if (!texture)
        return;
    MediaCache& cache = MediaCache::current();
    // The cache keeps images and movies in separate arrays, so the texture's kind decides which of
    // them gets the use back.
    if (texture->texKind() == MediaTexture::kMovie)
        cache.AllMoviesArrayDeleteMovie(texture);
    else
        cache.AllImagesArrayDeleteImage(texture);
}

// Takes the slot index before the face, unlike isSlotInRange and mutableSlot:
// EmptyTextureOfFace(1, 3) empties slot 1 of face 3. Both are plain ints, so the compiler will not
// notice a swapped pair. The path and the high-resolution path go with the texture, while settings
// such as opacity and map rectangle stay for the next media.
void ZTGLObject::EmptyTextureOfFace(int k, int f)
{
    TextureSlot* texSlot = mutableSlot(f, k);
    if (!texSlot)
        return;
    returnTexture(*texSlot);
    texSlot->path.clear();
    replaceHRMoviePath(*texSlot, QString());
}

// Keeps the cache's list of high-resolution paths matched to the slots: the old path is taken off
// before the new one is added, and empty paths are never registered. Writing hrPath directly would
// break that match.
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
        texSlot->computeTextureCoordinates();
}

void ZTGLObject::MakeTexUnitMappedIndexesOfFace(int f)
{
    mFaces.rebuildMappedUnits(f);
}

void ZTGLObject::SetTexFillModeFaceIndexTexIndex(int mode, int f, int k)
{
    TextureSlot* texSlot = mutableSlot(f, k);
    if (!texSlot)
        return;
    // The mode is set before the wrap is read, so a wrap that setFillMode changes reaches the
    // texture in the same call. The coordinates are computed last, from the finished slot.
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

// Projection 1 gets the mipmapped filter; 0, 2 or any other value gets plain GL_LINEAR. Call it
// again whenever the projection or the texture of a slot changes.
void ZTGLObject::SetMinFilterTexIndex(TextureSlot& texSlot, int k)
{
    if (texSlot.texture)
        texSlot.texture->ApplyMinFilter(texSlot.projection == 1 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR, k);
}

// Expects a slot in range, as SetTextureParameterOfFaceOfTextureToValue has checked.
void ZTGLObject::setSlotOn(int f, int k, float value)
{
    TextureSlot& texSlot = mFaces[f].slots.edit(k);
    // Old and new states are compared as on or off, not by value, so going from 1 to 2 neither
    // starts nor stops a movie.
    const bool wasOn = texSlot.on != 0;
    texSlot.on = truncatedByte(value);
    const bool isOn = texSlot.on != 0;
    if (texSlot.textureKind() == MediaTexture::kMovie && wasOn != isOn) {
        // Only a movie this object plays starts: one whose sprite is not playing it would never be stopped.
        const ObjectServices& services = ObjectServices::current();
        if (isOn && mCastMediaIsAnimating && services.isPlaying() && mFaces[f].on) {
            // The movie joins at the sprite's present time, turned from ticks into seconds: 120
            // ticks at 60 a second start it at 2.0. A negative sprite time counts as 0.
            texSlot.texture->SetMediaTime(static_cast<float>(std::max(mSpriteTime, 0)) /
                                          services.ticksPerSecond());
            texSlot.texture->StartMedia();
            // Recorded at the moment of starting, because stopStartedMovie ignores a movie that is
            // not listed.
            mStartedMovies.push_back(texSlot.texture);
        } else if (!isOn) {
            // Turning a slot off stops its movie whether or not the sprite is still playing, so
            // none of the conditions for starting are asked here.
            stopStartedMovie(texSlot.texture);
        }
    }
    MakeTexUnitMappedIndexesOfFace(f);
    CreateLists();
}

// Sets one slot setting from a float. Integer settings go through the truncating helpers, and a
// tag without a case, such as kTagTexKind, is ignored: the kind follows from the media and can
// only be read.
void ZTGLObject::SetTextureParameterOfFaceOfTextureToValue(int tag, int f, int k, float value)
{
    TextureSlot* texSlot = mutableSlot(f, k);
    if (!texSlot)
        return;
    // The three movie tags change nothing unless a movie is present, and that is also what lets
    // their branches use the texture without a null check.
    const bool holdsMovie = texSlot->textureKind() == MediaTexture::kMovie;
    // A copy, so that one part can change and the whole rectangle then goes through
    // SetMapRectToTextureOfFace, which also recomputes the coordinates.
    QRectF rect = texSlot->mapRect;
    switch (tag) {
    case kTagTexProjection:
        texSlot->projection = static_cast<unsigned>(truncatedInt(value));
        // The filter depends on the projection, so it is chosen again after the new value is
        // stored.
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
        // X and Y move the rectangle and keep its size, while width and height keep its origin.
        // From (0, 0, 1, 1), setting X to 0.25 gives (0.25, 0, 1, 1), whose right edge is now at
        // 1.25.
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

// Reads back what the setter stores, as a float. A missing slot and an unknown tag both give 0,
// which a caller cannot tell from a setting that really is 0.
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
        // Asks effectiveMovieStart rather than the stored movieStart, so the answer need not equal
        // the last value set.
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

// Takes the slot before the face and gives an empty rectangle for a missing slot.
// GetMapRectOfFaceOfTexture takes them the other way round and gives the unit square instead.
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

// A missing slot gives an empty Value, not an empty dictionary.
Value ZTGLObject::GetTexFromFaceTexIndex(int f, int k) const
{
    const TextureSlot* texSlot = slot(f, k);
    return texSlot ? Value(texSlot->textureDict()) : Value();
}

// Each key is looked up once and made without allocating: a document reads thousands of slots.
bool ZTGLObject::SetTexDictFaceIndexTexIndex(const Dict& textureDict, int f, int k)
{
    // A key that is absent leaves its setting as it was, so reading into a live slot merges with
    // what is there. The settings are stored before the media is assigned, because replaceMedia
    // sends the movie settings and the filter to the texture from the slot.
    TextureSlot* texSlot = mutableSlot(f, k);
    if (!texSlot)
        return false;
    // Written straight into the slot, ahead of the media. If the slot shows a.mov and the
    // dictionary names b.png, replaceMedia saves b.png as the stored path, empties the slot, and
    // puts b.png back should the image fail to load.
    if (const Value* path = textureDict.find(QStringLiteral("mapPath")))
        texSlot->path = path->toString();
    if (const Value* on = textureDict.find(QStringLiteral("mapOn")))
        texSlot->on = on->toBool() ? 1 : 0;
    if (const Value* fillMode = textureDict.find(QStringLiteral("mapFillMode")))
        SetTexFillModeFaceIndexTexIndex(fillMode->toInt(), f, k);
    if (const Value* rect = textureDict.find(QStringLiteral("mapRect")))
        texSlot->mapRect = GeometryStrings::rectFromString(rect->toString());
    if (const Value* angle = textureDict.find(QStringLiteral("mapAngle")))
        texSlot->angle = angle->toFloat();
    if (const Value* projection = textureDict.find(QStringLiteral("mapProjMode")))
        texSlot->projection = static_cast<unsigned>(projection->toInt());
    if (const Value* blendMode = textureDict.find(QStringLiteral("mapBlendMode")))
        SetTextureBlendModeOfFaceBlendMode(k, f, static_cast<unsigned>(blendMode->toInt()));
    if (const Value* channels = textureDict.find(QStringLiteral("mapSourceChannels")))
        SetTextureSourceChannelsOfFaceSourceChannels(k, f, static_cast<unsigned>(channels->toInt()));
    if (const Value* opacity = textureDict.find(QStringLiteral("mapBlendOpacity")))
        texSlot->opacity = opacity->toFloat();
    if (const Value* movieStart = textureDict.find(QStringLiteral("movieStartAt")))
        texSlot->movieStart = movieStart->toFloat();
    if (const Value* loop = textureDict.find(QStringLiteral("movieLoop")))
        texSlot->loop = loop->toBool();
    if (const Value* restart = textureDict.find(QStringLiteral("movieRestart")))
        texSlot->restart = restart->toBool();
    // The high-resolution movie is named after the slot took its media, which would empty it again when
    // the slot already showed some (an undo step read into a live object).
    // A slot read from a dictionary shows what the dictionary names or nothing: an undo step back to a path
    // that cannot show must not leave the media put on the slot since.
    if (!assignMedia(texSlot->path, f, k) && texSlot->texture) {
        // Gives back the texture but keeps the path, which EmptyTextureOfFace would clear. The
        // units and lists are rebuilt here because assignMedia returned before doing so.
        returnTexture(*texSlot);
        MakeTexUnitMappedIndexesOfFace(f);
        CreateLists();
    }
    if (const Value* movieHRPath = textureDict.find(QStringLiteral("movieHRPath")))
        SetHRMoviePathNameToFaceToTexture(movieHRPath->toString(), f, k);
    applyStoredMovieSettings(f, k);
    SetTextureSourceChannelsOfFaceSourceChannels(k, f, texSlot->sourceChannels);
    return true;
}

// Sends the stored movie settings through the tag setter, which ignores them when the slot holds
// no movie.
void ZTGLObject::applyStoredMovieSettings(int f, int k)
{
    const TextureSlot& texSlot = mFaces[f].slots[k];
    // All three values are copied out before the first call, so nothing the setter writes to the
    // slot can change what is still to be sent.
    const float start = texSlot.movieStart;
    const float loop = texSlot.loop ? 1.0f : 0.0f;
    const float restart = texSlot.restart ? 1.0f : 0.0f;
    SetTextureParameterOfFaceOfTextureToValue(kTagMovieStart, f, k, start);
    SetTextureParameterOfFaceOfTextureToValue(kTagMovieLoop, f, k, loop);
    SetTextureParameterOfFaceOfTextureToValue(kTagMovieRestart, f, k, restart);
}

// Lends the slot's texture and takes no cache use for the caller, so the pointer should not be
// kept beyond a change of the slot's media.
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

// Gives the path of the texture shown, not the one stored in the slot. A slot whose media could
// not load gives an empty string here although it still names the file.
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
    // Answers only while the slot holds a texture; GetMoviePathHR returns the stored path without
    // asking for one.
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

// Uses only the texture's path: the slot takes its own use from the cache. Null is ignored and
// does not empty the slot.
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
    // Copied before the slot is emptied, since the texture passed in may be the one the slot is
    // about to give back.
    const QString path = texture->texMediaPath();
    EmptyTextureOfFace(k, f);
    TextureSlot& texSlot = mFaces[f].slots.edit(k);
    texSlot.texture = MediaCache::current().AllMoviesArrayGetMovieObjectForPath(path);
    // If the cache has no movie for the path, the slot stays emptied, its path included;
    // replaceMedia would keep the old name.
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

// The image counterpart of SetMovieObjToFace for a slot of the caller's choice: the path is always
// looked up among the images as a GL_TEXTURE_2D.
void ZTGLObject::SetTexIndexOfFaceToObj(int k, int f, MediaTexture* texture)
{
    if (!texture || !isSlotInRange(f, k))
        return;
    const QString path = texture->texMediaPath();
    EmptyTextureOfFace(k, f);
    TextureSlot& texSlot = mFaces[f].slots.edit(k);
    texSlot.texture = MediaCache::current().AllImagesArrayGetImageObjectForPath(GL_TEXTURE_2D, path);
    if (texSlot.texture) {
        // The document must name the file the face shows.
        texSlot.path = path;
        SetTexUVOfFace(k, f);
        if (mCanDraw)
            SelectTextureOfFace(k, f);
    }
    // Runs even when no image was found, because emptying the slot has already changed which units
    // the face uses.
    MakeTexUnitMappedIndexesOfFace(f);
    CreateLists();
}
