/*
 * Draws the stage's background, a colour layer under an optional image or movie, and loads, edits
 * and saves it. SetBackgroundWithDict fills a texture slot from a dictionary and GetCastDict
 * writes one back. Edits go through SetTextureParameterToValue, which renews the texture mapping
 * and the display list of the tiled modes. PlaceObjectAtTime draws a frame in viewport pixels,
 * from the backdrop squares up to the texture. Loading and editing may happen without a current
 * OpenGL context; the list is then built when a tiled frame is next drawn.
 */
#include "Stage/OVBackground.h"

#include "Animation/PlaybackClock.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FloatValue.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/MediaCache.h"
#include "Objects/MediaTexture.h"
#include "Objects/ObjectServices.h"
#include "Objects/ObjectVersionScope.h"
#include "Objects/ZTGLTexMovie.h"
#include "Objects/ZTGLTexQuartz.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "Platform/System/Log.h"
#include "Stage/StageViewGlobals.h"

#include <QOpenGLContext>
#include <QPainter>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

OVBackground* gBackgroundObj = nullptr;

namespace {
const RGBAColor kBlack{0.0f, 0.0f, 0.0f, 1.0f};
const RGBAColor kGradientB{0.27451f, 0.27451f, 0.345098f, 1.0f};
// The map rect that shows the picture over the whole quad; SetUVTexture compares with it to find a
// partial one.
const QRectF kWholeQuad(0.0, 0.0, 1.0, 1.0);
// Documents before this version store "movieStartAt" in hundredths of a second.
constexpr int kMovieStartInSecondsVersion = 153000;
constexpr int kBackdropTile = 16;

bool hasContext()
{
    return QOpenGLContext::currentContext() != nullptr;
}

// Texture coordinate (0, 0) goes to the corner (x0, y0) and (s1, t1) to (x1, y1). Values above 1
// repeat a texture whose wrap is GL_REPEAT. The current texture matrix still applies, and
// drawTexture uses it to place and turn over the picture.
void texturedQuad(float x0, float y0, float x1, float y1, float s1, float t1)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, t1);
    glVertex2f(x0, y1);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x0, y0);
    glTexCoord2f(s1, 0.0f);
    glVertex2f(x1, y0);
    glTexCoord2f(s1, t1);
    glVertex2f(x1, y1);
    glEnd();
}
} // namespace

OVBackground::OVBackground()
{
    InitVariables();
}

OVBackground::~OVBackground()
{
    // The media goes back to MediaCache with or without a context, whereas OpenGL names can be
    // deleted just while one is current.
    releaseTexture();
    if (hasContext()) {
        if (mBackdropTexture != 0)
            glDeleteTextures(1, &mBackdropTexture);
        if (mBackgroundList != 0)
            glDeleteLists(mBackgroundList, 1);
    }
}

// ---- Model ----

void OVBackground::InitVariables()
{
    mColor = {kBlack, kBlack, kGradientB};
    mColorMode = kColorSingle;
    mGradientAngle = 0.0f;
    // The new slot replaces the old one without giving its texture back to MediaCache, so the
    // texture has to be released first, as SetBackgroundWithDict does through EmptyBackground.
    setDefaultSlot();
    mRepetitionsLocked = true;
    mScaleLocked = true;
    // No viewport has a size of -1, so the first tiled frame sees a change and builds the list.
    mOldViewPortWidth = -1.0f;
    mOldViewPortHeight = -1.0f;
}

void OVBackground::setDefaultSlot()
{
    mTexture = std::make_unique<BackgroundTextureSlot>();
    BackgroundTextureSlot& slot = *mTexture;
    // Mode 2 scales the picture until it covers the viewport, as worked out in imageQuad.
    slot.fillMode = 2;
    slot.wrap = GL_CLAMP_TO_EDGE;
    slot.mapRect = kWholeQuad;
    slot.tileRepeat[0] = slot.tileRepeat[1] = 2.0f;
    slot.tileGap = 0.0f;
    slot.tileGapExternal = true;
    slot.angle = 0.0f;
    slot.scale[0] = slot.scale[1] = 1.0f;
    slot.movieStart = 0.0f;
    slot.movieDuration = 0.0f;
    slot.movieVolume = 255.0f;
    slot.loop = true;
    slot.restart = true;
    slot.linkDuration = false;
}

// gridTiles divides by this count and loops up to it, so it has to be finite and at least 1. A
// stored 0.5 becomes 1. NaN needs its own test, because std::clamp would let it through.
float OVBackground::clampedRepeat(float count)
{
    if (!std::isfinite(count))
        return 1.0f;
    return std::clamp(count, 1.0f, kMaxTileRepeat);
}

// Replaces the whole background; a key that is missing keeps its default from InitVariables. The
// texture keys are read before mapPath, because SetBackgroundTexToPath hands the start, loop and
// restart settings to the movie when it attaches it.
void OVBackground::SetBackgroundWithDict(const Dict* backgroundDict)
{
    EmptyBackground();
    InitVariables();
    if (!backgroundDict) {
        // Called for its effect on gBackColor, which InitVariables does not touch: the clear
        // colour becomes opaque black.
        SetColorFillMode(mColorMode);
        mDrawable = true;
        return;
    }
    const Dict& dict = *backgroundDict;
    const char* colorKeys[3] = {"mColorUnique", "mColorGradientA", "mColorGradientB"};
    for (int unit = 0; unit < 3; ++unit) {
        if (dict.contains(colorKeys[unit]))
            SetColorToUnit(GeometryStrings::colorFromString(dict.getString(colorKeys[unit])), unit);
    }
    if (dict.contains("mColorAngle"))
        mGradientAngle = static_cast<float>(dict.getInt("mColorAngle"));
    // Comes after the colours, because SetColorToUnit copies unit 0 to gBackColor whatever the
    // mode, while a gradient or no colour needs a transparent clear colour.
    if (dict.contains("mColorFillMode"))
        SetColorFillMode(dict.getInt("mColorFillMode"));
    if (dict.contains("mapFillMode"))
        SetTextureParameterToValue(kTagFillMode, static_cast<float>(dict.getInt("mapFillMode")));
    readTextureKeys(dict);
    if (dict.contains("mapPath"))
        SetBackgroundTexToPath(dict.getString("mapPath"));
    if (dict.contains("movieHRPath")) {
        // The cache keeps a register of these paths, so the slot's old one is taken out before the
        // new one goes in.
        MediaCache::current().DeleteHRMoviePath(mTexture->hrPath);
        mTexture->hrPath = dict.getString("movieHRPath");
        MediaCache::current().AddHRMoviePath(mTexture->hrPath);
    }
    mDrawable = true;
}

void OVBackground::readTextureKeys(const Dict& dict)
{
    BackgroundTextureSlot& slot = *mTexture;
    if (dict.contains("mapRect"))
        slot.mapRect = GeometryStrings::rectFromString(dict.getString("mapRect"));
    if (dict.contains("mapTileRepeat")) {
        const QPointF repeat = GeometryStrings::pointFromString(dict.getString("mapTileRepeat"));
        // A count from a document is limited here just like one that is edited, so the slot holds
        // usable counts either way.
        slot.tileRepeat[0] = clampedRepeat(static_cast<float>(repeat.x()));
        slot.tileRepeat[1] = clampedRepeat(static_cast<float>(repeat.y()));
    }
    if (dict.contains("mapAngle"))
        slot.angle = dict.getFloat("mapAngle");
    if (dict.contains("mapScale")) {
        const QPointF scale = GeometryStrings::pointFromString(dict.getString("mapScale"));
        slot.scale[0] = static_cast<float>(scale.x());
        slot.scale[1] = static_cast<float>(scale.y());
    }
    if (dict.contains("mapTileGap"))
        slot.tileGap = dict.getFloat("mapTileGap");
    if (dict.contains("mapTileGapExternal"))
        slot.tileGapExternal = dict.getBool("mapTileGapExternal");
    if (dict.contains("movieStartAt")) {
        slot.movieStart = dict.getFloat("movieStartAt");
        // A stored 250 in such a document means 2.5 seconds.
        if (gCurrentObjectVersion < kMovieStartInSecondsVersion)
            slot.movieStart /= 100.0f;
    }
    if (dict.contains("movieDuration"))
        slot.movieDuration = dict.getFloat("movieDuration");
    if (dict.contains("movieVolume"))
        slot.movieVolume = dict.getFloat("movieVolume");
    if (dict.contains("movieLoop"))
        slot.loop = dict.getInt("movieLoop") != 0;
    if (dict.contains("movieRestart"))
        slot.restart = dict.getBool("movieRestart");
    if (dict.contains("movieLinkDuration"))
        slot.linkDuration = dict.getBool("movieLinkDuration");
}

// The texture keys are written when the slot has a path, even if no texture could be attached, so
// an unavailable file is not lost by saving. The gradient angle is cut to a whole number, 45.7 to
// 45, in line with the getInt that reads it.
Dict OVBackground::GetCastDict() const
{
    Dict dict;
    dict.set("className", QStringLiteral("OVBackground"));
    dict.set("mColorFillMode", mColorMode);
    dict.set("mColorUnique", GeometryStrings::colorString(mColor[0]));
    dict.set("mColorGradientA", GeometryStrings::colorString(mColor[1]));
    dict.set("mColorGradientB", GeometryStrings::colorString(mColor[2]));
    dict.set("mColorAngle", static_cast<int>(mGradientAngle));
    if (!mTexture || mTexture->path.isEmpty())
        return dict;
    const BackgroundTextureSlot& slot = *mTexture;
    dict.set("mapFillMode", slot.fillMode);
    dict.set("mapRect", GeometryStrings::stringFromRect(slot.mapRect));
    dict.set("mapTileRepeat",
             GeometryStrings::stringFromPoint(QPointF(slot.tileRepeat[0], slot.tileRepeat[1])));
    dict.set("mapAngle", FloatValue::of(slot.angle));
    dict.set("mapScale", GeometryStrings::stringFromPoint(QPointF(slot.scale[0], slot.scale[1])));
    dict.set("mapTileGap", FloatValue::of(slot.tileGap));
    dict.set("mapTileGapExternal", slot.tileGapExternal);
    dict.set("movieStartAt", FloatValue::of(slot.movieStart));
    dict.set("movieDuration", FloatValue::of(slot.movieDuration));
    dict.set("movieVolume", FloatValue::of(slot.movieVolume));
    dict.set("movieLoop", slot.loop);
    dict.set("movieRestart", slot.restart);
    dict.set("movieLinkDuration", slot.linkDuration);
    dict.set("movieHRPath", slot.hrPath);
    dict.set("mapPath", slot.path);
    return dict;
}

// Gives the texture back to the cache list it came from, as movies and images are kept apart. The
// slot keeps its path, hrPath and settings, which lets SetMovieHRLR attach another movie in its
// place. Calling it with nothing attached does nothing.
void OVBackground::releaseTexture()
{
    if (!mTexture || !mTexture->texture)
        return;
    MediaTexture* texture = mTexture->texture;
    mTexture->texture = nullptr;
    if (texture->texKind() == MediaTexture::kMovie) {
        // Stopped just when driveMovie has started it for this background.
        if (mMediaIsAnimating)
            texture->StopMedia();
        MediaCache::current().AllMoviesArrayDeleteMovie(texture);
    } else {
        MediaCache::current().AllImagesArrayDeleteImage(texture);
    }
    mMediaIsAnimating = false;
}

// Goes further than releaseTexture: both paths are forgotten and the HR path leaves the cache's
// register. The slot itself stays with its layout values, so the next picture takes over the
// present mapping.
void OVBackground::EmptyTexture()
{
    if (!mTexture)
        return;
    releaseTexture();
    mTexture->path.clear();
    MediaCache::current().DeleteHRMoviePath(mTexture->hrPath);
    mTexture->hrPath.clear();
    if (hasContext()) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

void OVBackground::EmptyBackground()
{
    EmptyTexture();
    // From here until InitVariables makes a new slot mTexture is null, which is why so many
    // methods test it first.
    mTexture.reset();
    // Without a context the name is kept, so CreateLists can reuse the list or the destructor can
    // delete it later.
    if (mBackgroundList != 0 && hasContext()) {
        glDeleteLists(mBackgroundList, 1);
        mBackgroundList = 0;
    }
    mDrawable = false;
}

// Attaches the image or movie at path to the slot. The old texture goes first, so an empty path
// leaves the slot empty, and so does a file that is neither image nor movie. Inside the document
// folder the path is stored just when the cache returns a texture for it.
void OVBackground::SetBackgroundTexToPath(const QString& path)
{
    if (!mTexture)
        return;
    if (mTexture->texture)
        EmptyTexture();
    if (path.isEmpty())
        return;
    const ObjectServices& services = ObjectServices::current();
    // The absolute path serves to check the file and its kind; the cache and the slot work with
    // the path as it was given.
    const QString absolute = services.GetAbsolutePathName(path);
    // A stored path that leaves the document folder names nothing to show: the background keeps it, so a
    // save loses nothing, and the user hears of it with the document's other missing media.
    if (absolute.isEmpty()) {
        mTexture->path = path;
        if (MediaCache::current().noteMissingMedia(path))
            Log::write(QStringLiteral("SetBackgroundTexToPath: %1 is outside the document folder").arg(path));
        return;
    }
    const int kind = services.WhichFileKind(absolute);
    if (kind != ObjectServices::kImageFile && kind != ObjectServices::kMovieFile)
        return;
    mComposition = services.isFileQuartz(absolute);
    MediaTexture* texture = nullptr;
    if (kind == ObjectServices::kMovieFile) {
        texture = MediaCache::current().AllMoviesArrayGetMovieObjectForPath(path);
        if (texture)
            texture->SetMediaVolume(255);
    } else {
        texture = MediaCache::current().AllImagesArrayGetImageObjectForPath(GL_TEXTURE_2D, path);
    }
    if (texture) {
        BackgroundTextureSlot& slot = *mTexture;
        slot.texture = texture;
        slot.path = path;
        if (hasContext())
            texture->ApplyMinFilter(GL_LINEAR, 0);
        if (texture->texKind() == MediaTexture::kMovie) {
            texture->SetStartAt(slot.movieStart);
            // During a load mDrawable is still false, so the duration from the dictionary stands.
            // A movie chosen later brings its own length.
            if (mDrawable)
                slot.movieDuration = mediaDurationOf(texture);
            if (slot.linkDuration)
                LinkMovieDurationWithAnimationDuration(slot.movieDuration);
            texture->SetAutoRepeat(slot.loop);
            texture->SetDontRestartWhenLoop(!slot.restart);
        }
    }
    // The fill mode comes first because it sets the wrap, which SetUVTexture then changes to the
    // border for a partial map rect.
    SetFillMode(mTexture->fillMode);
    SetUVTexture();
}

// Gives the length in seconds for the two types that have one, and 0 for another type or a null
// pointer, as a dynamic_cast of null is null.
float OVBackground::mediaDurationOf(const MediaTexture* texture)
{
    if (const auto* movie = dynamic_cast<const ZTGLTexMovie*>(texture))
        return movie->mMediaDuration();
    if (const auto* composition = dynamic_cast<const ZTGLTexQuartz*>(texture))
        return composition->mMediaDuration();
    return 0.0f;
}

bool OVBackground::IsTextureMovie() const
{
    return IsTexture() && mTexture->texture->texKind() == MediaTexture::kMovie;
}

MediaTexture* OVBackground::MovieObj() const
{
    return IsTextureMovie() ? mTexture->texture : nullptr;
}

QImage OVBackground::GetTextureThumbnail() const
{
    // A null image means that there is nothing to show, which includes compositions.
    if (!IsTexture() || mComposition)
        return QImage();
    const auto* texture = dynamic_cast<const ZTGLTexture*>(mTexture->texture);
    if (!texture || texture->mSourceImage().isNull())
        return QImage();
    // Drawn here rather than by the texture, whose own thumbnail the faces' wells show.
    const QSize box(142, 102);
    QImage thumbnail(box, QImage::Format_ARGB32_Premultiplied);
    thumbnail.fill(Qt::transparent);
    QPainter painter(&thumbnail);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(ZTGLTexture::thumbnailRect(texture->mSourceImage().size(), box),
                      texture->mSourceImage());
    return thumbnail;
}

// Takes edits by tag. The cases that break have changed the mapping and go on to SetUVTexture,
// which also renews the list. The cases that return need no new mapping: they set a lock or a
// movie setting, or leave the work to SetFillMode. Movie settings are ignored unless a movie is
// attached.
void OVBackground::SetTextureParameterToValue(int tag, float value)
{
    if (!mTexture)
        return;
    BackgroundTextureSlot& slot = *mTexture;
    // In the tiled modes 5 and 6 the two size tags mean the number of tiles, otherwise the size of
    // the map rect. GetTextureParameter follows the same rule.
    const bool gridMode = slot.fillMode == 5 || slot.fillMode == 6;
    MediaTexture* movie = MovieObj();
    switch (tag) {
    case kTagFillMode:
        SetFillMode(static_cast<int>(value));
        return;
    case kTagOriginX:
        // Moving the edge keeps the size of the rect, where setting it would change the width.
        slot.mapRect.moveLeft(value);
        break;
    case kTagOriginY:
        slot.mapRect.moveTop(value);
        break;
    case kTagSizeX:
        if (gridMode)
            slot.tileRepeat[0] = clampedRepeat(value);
        else
            slot.mapRect.setWidth(value);
        break;
    case kTagSizeY:
        if (gridMode)
            slot.tileRepeat[1] = clampedRepeat(value);
        else
            slot.mapRect.setHeight(value);
        break;
    case kTagAngle:
        slot.angle = value;
        break;
    case kTagTileGap:
        slot.tileGap = value;
        break;
    case kTagTileGapExternal:
        slot.tileGapExternal = static_cast<int>(value) != 0;
        break;
    case kTagScaleX:
        slot.scale[0] = value;
        break;
    case kTagScaleY:
        slot.scale[1] = value;
        break;
    case kTagMovieStart:
        if (movie) {
            slot.movieStart = std::max(value, 0.0f);
            movie->SetStartAt(slot.movieStart);
        }
        return;
    case kTagMovieDuration:
        if (movie) {
            slot.movieDuration = value;
            if (slot.linkDuration)
                LinkMovieDurationWithAnimationDuration(slot.movieDuration);
        }
        return;
    case kTagMovieVolume:
        if (movie) {
            slot.movieVolume = std::clamp(value, 0.0f, 255.0f);
            movie->SetMediaVolume(static_cast<int>(slot.movieVolume));
        }
        return;
    case kTagMovieLoop:
        if (movie) {
            slot.loop = value != 0.0f;
            movie->SetAutoRepeat(slot.loop);
        }
        return;
    case kTagMovieRestart:
        if (movie) {
            slot.restart = value != 0.0f;
            // The slot stores whether to restart and the movie takes the opposite, hence the
            // negation here and in SetBackgroundTexToPath.
            movie->SetDontRestartWhenLoop(!slot.restart);
        }
        return;
    case kTagMovieLinkDuration:
        if (movie) {
            slot.linkDuration = value != 0.0f;
            if (slot.linkDuration)
                LinkMovieDurationWithAnimationDuration(slot.movieDuration);
        }
        return;
    case kTagRepetitionsLock:
        mRepetitionsLocked = static_cast<int>(value) != 0;
        return;
    case kTagScaleLock:
        mScaleLocked = static_cast<int>(value) != 0;
        return;
    default:
        return;
    }
    SetUVTexture();
}

// Sets a value and, when its pair is locked, the partner as well. It answers the partner's tag if
// that was changed too, otherwise 0. The ratio has to describe the pair before the change: with
// scales 2 and 3 it is 1.5, so setting X to 4 makes Y 6.
int OVBackground::SetValueToSprite(int tag, float value, float brotherRatio)
{
    static constexpr int kValueTags[] = {kTagOriginX,    kTagOriginY, kTagSizeX,         kTagSizeY,
                                         kTagMovieStart, kTagAngle,   kTagMovieDuration, kTagTileGap,
                                         kTagScaleX,     kTagScaleY,  kTagMovieVolume};
    if (std::find(std::begin(kValueTags), std::end(kValueTags), tag) == std::end(kValueTags))
        return 0;
    SetTextureParameterToValue(tag, value);
    const bool scalePair = tag == kTagScaleX || tag == kTagScaleY;
    const bool repeatPair = tag == kTagSizeX || tag == kTagSizeY;
    const bool locked = (scalePair && mScaleLocked) || (repeatPair && mRepetitionsLocked);
    if (!locked || brotherRatio == 0.0f || !std::isfinite(brotherRatio))
        return 0;
    SetTextureParameterToValue(brotherTag(tag), value * brotherRatio);
    return brotherTag(tag);
}

int OVBackground::brotherTag(int tag)
{
    switch (tag) {
    case kTagScaleX:
        return kTagScaleY;
    case kTagScaleY:
        return kTagScaleX;
    case kTagSizeX:
        return kTagSizeY;
    case kTagSizeY:
        return kTagSizeX;
    default:
        return 0;
    }
}

// Must be asked before SetValueToSprite changes the pair, since it divides the values as they
// stand. An own value of 0 is caught before the division and gives 0, which SetValueToSprite takes
// as no ratio and leaves the partner alone.
float OVBackground::brotherValueRatio(int tag) const
{
    const float own = GetTextureParameter(tag);
    if (brotherTag(tag) == 0 || own == 0.0f)
        return 0.0f;
    return GetTextureParameter(brotherTag(tag)) / own;
}

// Flags come back as 1 or 0, the form in which SetTextureParameterToValue takes them. Without a
// slot the answer is 0.
float OVBackground::GetTextureParameter(int tag) const
{
    if (!mTexture)
        return 0.0f;
    const BackgroundTextureSlot& slot = *mTexture;
    const bool gridMode = slot.fillMode == 5 || slot.fillMode == 6;
    switch (tag) {
    case kTagFillMode:
        return static_cast<float>(slot.fillMode);
    case kTagOriginX:
        return static_cast<float>(slot.mapRect.x());
    case kTagOriginY:
        return static_cast<float>(slot.mapRect.y());
    case kTagSizeX:
        return gridMode ? slot.tileRepeat[0] : static_cast<float>(slot.mapRect.width());
    case kTagSizeY:
        return gridMode ? slot.tileRepeat[1] : static_cast<float>(slot.mapRect.height());
    case kTagAngle:
        return slot.angle;
    case kTagTileGap:
        return slot.tileGap;
    case kTagTileGapExternal:
        return slot.tileGapExternal ? 1.0f : 0.0f;
    case kTagScaleX:
        return slot.scale[0];
    case kTagScaleY:
        return slot.scale[1];
    case kTagMovieStart:
        return slot.movieStart;
    case kTagMovieDuration:
        return slot.movieDuration;
    case kTagMovieVolume:
        return slot.movieVolume;
    case kTagMovieLoop:
        return slot.loop ? 1.0f : 0.0f;
    case kTagMovieRestart:
        return slot.restart ? 1.0f : 0.0f;
    default:
        return 0.0f;
    }
}

void OVBackground::SetFillMode(int mode)
{
    if (!mTexture)
        return;
    BackgroundTextureSlot& slot = *mTexture;
    // Stored even when no texture is attached, so the mode read from a dictionary is in place when
    // SetBackgroundTexToPath applies it.
    slot.fillMode = mode;
    // Mode 4 repeats the picture through its texture coordinates, so it needs GL_REPEAT; with a
    // clamped wrap its edge would be drawn out instead.
    slot.wrap = mode == 4 || mode == 5 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    if (slot.texture && hasContext()) {
        glActiveTexture(GL_TEXTURE0);
        slot.texture->ApplyWrap(slot.wrap);
        if (slot.wrap == GL_CLAMP_TO_EDGE) {
            glDisable(GL_TEXTURE_GEN_S);
            glDisable(GL_TEXTURE_GEN_T);
        }
    }
    if (slot.texture)
        CreateLists();
}

void OVBackground::SetUVTexture()
{
    if (!IsTexture())
        return;
    // Works out the texture matrix that drawTexture loads, which turns s into scale * (s +
    // offset). For a map rect at x 0.25 with width 0.5 and a texture ratio of 1, the scale is 2
    // and the offset -0.25: s 0.25 becomes 0 and s 0.75 becomes 1, so the picture fills the middle
    // half of the quad.
    BackgroundTextureSlot& slot = *mTexture;
    const MediaTexture& texture = *slot.texture;
    // Outside a partial map rect the texture shows its border.
    if (slot.mapRect != kWholeQuad && slot.wrap == GL_CLAMP_TO_EDGE)
        slot.wrap = GL_CLAMP_TO_BORDER;
    const auto x = static_cast<float>(slot.mapRect.x());
    const auto y = static_cast<float>(slot.mapRect.y());
    const auto width = static_cast<float>(slot.mapRect.width());
    const auto height = static_cast<float>(slot.mapRect.height());
    // Rectangle textures are addressed in texels, the other targets from 0 to 1, so the scale
    // starts from the size or from the ratio.
    const bool rectangle = texture.texTarget() == GL_TEXTURE_RECTANGLE;
    const float ratioWidth = rectangle ? static_cast<float>(texture.texWidth()) : texture.texRatioWidth();
    const float ratioHeight = rectangle ? static_cast<float>(texture.texHeight()) : texture.texRatioHeight();
    slot.textureScale[0] = ratioWidth / width;
    // The negative scale turns the picture over: t = y + height gives 0 and t = y gives the full
    // ratio.
    slot.textureScale[1] = -ratioHeight / height;
    slot.textureOffset[0] = -x;
    slot.textureOffset[1] = -y - height;
    // A composition's picture stands upright.
    if (mComposition && !rectangle) {
        // Here t = y gives 0 and t = y + height the full ratio, so nothing is turned over.
        slot.textureScale[1] = -slot.textureScale[1];
        slot.textureOffset[1] = -y;
    }
    CreateLists();
}

// Also chooses the clear colour: the single colour, or transparent black for a gradient or no
// colour. Another mode number leaves gBackColor as it was.
void OVBackground::SetColorFillMode(int mode)
{
    mColorMode = mode;
    if (mode == kColorSingle)
        gBackColor = {mColor[0].r, mColor[0].g, mColor[0].b, mColor[0].a};
    else if (mode == kColorGradient || mode == kColorNone)
        gBackColor = {0.0f, 0.0f, 0.0f, 0.0f};
}

void OVBackground::SetColorToUnit(const RGBAColor& color, int unit)
{
    if (unit < 0 || unit > 2)
        return;
    mColor[static_cast<std::size_t>(unit)] = color;
    if (unit == 0)
        gBackColor = {color.r, color.g, color.b, color.a};
}

// The clock counts 60 frames a second and gets a whole number of them: 2.51 seconds make 150.6 and
// so 150. A duration that is not finite is dropped, as it has no integer value.
void OVBackground::LinkMovieDurationWithAnimationDuration(float seconds)
{
    if (gPlaybackClock && std::isfinite(seconds))
        gPlaybackClock->SetEndTime(static_cast<float>(static_cast<int>(seconds * 60.0f)));
}

// Exchanges the registered path but not the movie on show; ChangeLRMoviesToHRMovies does that.
void OVBackground::SetMoviePathHR(const QString& path)
{
    if (!mTexture)
        return;
    MediaCache::current().DeleteHRMoviePath(mTexture->hrPath);
    mTexture->hrPath = path;
    MediaCache::current().AddHRMoviePath(path);
}

QString OVBackground::GetMoviePathHR() const
{
    return IsTexture() ? mTexture->hrPath : QString();
}

// Puts the movie at hrPath in place of the one at path. Both paths must be set and the target must
// be a movie file. Paths that differ just in case count as the same, so no movie is released and
// fetched again for nothing.
void OVBackground::ChangeLRMoviesToHRMovies()
{
    if (!IsTextureMovie() || mTexture->hrPath.isEmpty() || mTexture->path.isEmpty())
        return;
    const ObjectServices& services = ObjectServices::current();
    if (!services.isFileMovie(services.GetAbsolutePathName(mTexture->hrPath)) ||
        mTexture->hrPath.compare(mTexture->path, Qt::CaseInsensitive) == 0)
        return;
    SetMovieHRLR(mTexture->hrPath);
}

// The way back, with path as the target. Neither direction changes the two stored paths, so the
// movies can be exchanged repeatedly and a save writes the same paths whichever is on show.
void OVBackground::ChangeHRMoviesToLRMovies()
{
    if (!IsTextureMovie() || mTexture->hrPath.isEmpty() || mTexture->path.isEmpty())
        return;
    const ObjectServices& services = ObjectServices::current();
    if (!services.isFileMovie(services.GetAbsolutePathName(mTexture->path)) ||
        mTexture->hrPath.compare(mTexture->path, Qt::CaseInsensitive) == 0)
        return;
    SetMovieHRLR(mTexture->path);
}

void OVBackground::SetMovieHRLR(const QString& path)
{
    releaseTexture();
    MediaTexture* movie = MediaCache::current().AllMoviesArrayGetMovieObjectForPath(path);
    // Without a movie for the path the slot is left with no texture, but it still has both paths.
    if (!movie)
        return;
    mTexture->texture = movie;
    SetUVTexture();
    const BackgroundTextureSlot& slot = *mTexture;
    // The settings live in the slot and have to be handed to the new movie object. Passing them
    // through the tags does that and leaves their stored values in place.
    SetTextureParameterToValue(kTagMovieStart, slot.movieStart);
    SetTextureParameterToValue(kTagMovieVolume, slot.movieVolume);
    SetTextureParameterToValue(kTagMovieLoop, slot.loop ? 1.0f : 0.0f);
    SetTextureParameterToValue(kTagMovieRestart, slot.restart ? 1.0f : 0.0f);
}

// ---- Layout ----

QRectF OVBackground::imageQuad(int fillMode, const QSizeF& source, const QSizeF& viewport)
{
    // Gives the picture's place in viewport pixels, centred. A 200x100 picture in a 400x400
    // viewport has factors 2 and 4: mode 1 takes the smaller and gives 400x200 at (0, 100), mode 2
    // the larger and gives 800x400 at (-200, 0). Mode 3 stretches to the viewport, and the other
    // modes keep the source size.
    const double width = viewport.width();
    const double height = viewport.height();
    QSizeF drawn = source;
    if ((fillMode == 1 || fillMode == 2) && source.width() > 0.0 && source.height() > 0.0) {
        const double factorX = width / source.width();
        const double factorY = height / source.height();
        const double factor = fillMode == 1 ? std::min(factorX, factorY) : std::max(factorX, factorY);
        drawn = source * factor;
    } else if (fillMode == 3) {
        drawn = viewport;
    }
    return QRectF((width - drawn.width()) * 0.5, (height - drawn.height()) * 0.5, drawn.width(),
                  drawn.height());
}

// Lays out the tiles in viewport pixels, the gap being a fraction of the viewport's width and
// height. For a width of 400, 2 columns and a gap of 0.1 with outer gaps there are 3 gaps of 40,
// which leaves tiles 140 wide at 40 and 220. Without outer gaps there is 1 gap, and tiles 180 wide
// start at 0 and 220.
std::vector<QRectF> OVBackground::gridTiles(const BackgroundTextureSlot& slot, const QSizeF& viewport)
{
    const double width = viewport.width();
    const double height = viewport.height();
    const double columns = clampedRepeat(slot.tileRepeat[0]);
    const double rows = clampedRepeat(slot.tileRepeat[1]);
    const double gapX = width * slot.tileGap;
    const double gapY = height * slot.tileGap;
    const double gapsX = slot.tileGapExternal ? columns + 1.0 : columns - 1.0;
    const double gapsY = slot.tileGapExternal ? rows + 1.0 : rows - 1.0;
    const double tileWidth = (width - gapsX * gapX) / columns;
    const double tileHeight = (height - gapsY * gapY) / rows;
    const double startX = slot.tileGapExternal ? gapX : 0.0;
    const double startY = slot.tileGapExternal ? gapY : 0.0;
    std::vector<QRectF> tiles;
    // The counts may be fractional: 2.5 columns without a gap on a width of 400 make tiles 160
    // wide, and a third one starts at 320 and runs past the edge. The tiles are listed column by
    // column, an order that CreateLists relies on.
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row)
            tiles.emplace_back((gapX + tileWidth) * column + startX, (gapY + tileHeight) * row + startY,
                               tileWidth, tileHeight);
    }
    return tiles;
}

QSizeF OVBackground::sourceSize() const
{
    const MediaTexture* texture = mTexture->texture;
    // The original size is preferred, so that imageQuad works with the picture's own proportions;
    // another type falls back to its texture size. A texture must be attached.
    if (const auto* base = dynamic_cast<const ZTGLTexture*>(texture))
        return QSizeF(base->OriginalSize());
    return QSizeF(texture->texWidth(), texture->texHeight());
}

// ---- Drawing ----

void OVBackground::CreateLists()
{
    // The size -1 matches no viewport, so drawTexture finds the list out of date and calls this
    // method again.
    if (!IsTexture() || !hasContext()) {
        // Built at the next frame, when a context is current.
        mOldViewPortWidth = mOldViewPortHeight = -1.0f;
        return;
    }
    const BackgroundTextureSlot& slot = *mTexture;
    const MediaTexture& texture = *slot.texture;
    // The list holds positions in pixels for this viewport size. The size is noted at the end, and
    // drawTexture builds the list again when it has changed.
    const auto width = static_cast<float>(gViewportWidth);
    const auto height = static_cast<float>(gViewportHeight);
    if (mBackgroundList == 0)
        mBackgroundList = glGenLists(1);
    glNewList(mBackgroundList, GL_COMPILE);
    glMatrixMode(GL_TEXTURE);
    // The tiles below carry finished texture coordinates, so the mapping that SetUVTexture works
    // out must not be applied to them.
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    if (slot.angle != 0.0f || slot.scale[0] != 1.0f || slot.scale[1] != 1.0f) {
        // OpenGL applies these calls to the tiles from the last to the first: the centre of the
        // viewport moves to the origin, then come scale and rotation, then the move back. Without
        // the two moves the tiles would turn about the corner of the viewport.
        glTranslatef(width * 0.5f, height * 0.5f, 0.0f);
        glRotatef(slot.angle, 0.0f, 0.0f, 1.0f);
        glScalef(slot.scale[0], slot.scale[1], 0.0f);
        glTranslatef(-width * 0.5f, -height * 0.5f, 0.0f);
    }
    glTranslatef(width * static_cast<float>(slot.mapRect.x()), height * static_cast<float>(slot.mapRect.y()),
                 0.0f);
    glNormal3f(0.0f, 0.0f, 1.0f);
    const bool mirrored = slot.fillMode == 6;
    // Must agree with the number of rows that gridTiles lists: 2.5 rows make 3 there and 3 here.
    // Otherwise row and column would be worked out wrongly from the index.
    const int rows = static_cast<int>(std::ceil(clampedRepeat(slot.tileRepeat[1])));
    float s0 = 0.0f;
    float s1 = texture.texRatioWidth();
    float ta = 0.0f;
    float tb = texture.texRatioHeight();
    int index = 0;
    glBegin(GL_QUADS);
    for (const QRectF& tile : gridTiles(slot, QSizeF(width, height))) {
        // With 3 rows, index 4 is row 1 of column 1.
        const int row = index % rows;
        const int column = index / rows;
        ++index;
        // In mode 6 neighbouring tiles mirror each other. The s pair is exchanged once per further
        // column, at its first tile, and the t pair at each tile when there is more than one row.
        // With 2 rows, row 0 has t exchanged and row 1 has it back, in the first column and the
        // next alike.
        if (mirrored && row == 0 && column > 0)
            std::swap(s0, s1);
        if (mirrored && rows > 1)
            std::swap(ta, tb);
        const auto x0 = static_cast<float>(tile.left());
        const auto y0 = static_cast<float>(tile.top());
        const auto x1 = static_cast<float>(tile.right());
        const auto y1 = static_cast<float>(tile.bottom());
        // The first t value goes to the upper edge y1. Unmirrored it is 0 there, which turns the
        // picture over as the negative scale of SetUVTexture does in the other modes.
        glTexCoord2f(s0, ta);
        glVertex2f(x0, y1);
        glTexCoord2f(s0, tb);
        glVertex2f(x0, y0);
        glTexCoord2f(s1, tb);
        glVertex2f(x1, y0);
        glTexCoord2f(s1, ta);
        glVertex2f(x1, y1);
    }
    glEnd();
    // drawTexture returns straight after calling the list, so the list itself has to leave
    // texturing off and nothing bound.
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
    glEndList();
    mOldViewPortWidth = width;
    mOldViewPortHeight = height;
}

// The squares show wherever the colour layer lets something through, so for a gradient one
// translucent end is enough. An export gets no squares.
void OVBackground::decideBackdrop()
{
    if (gIsExporting) {
        mDrawBackdrop = false;
        return;
    }
    switch (mColorMode) {
    case kColorNone:
        mDrawBackdrop = true;
        break;
    case kColorSingle:
        mDrawBackdrop = mColor[0].a != 1.0f;
        break;
    case kColorGradient:
        mDrawBackdrop = mColor[1].a != 1.0f || mColor[2].a != 1.0f;
        break;
    default:
        mDrawBackdrop = false;
        break;
    }
}

void OVBackground::PlaceObjectAtTime(int frame)
{
    // Expects a current context and up-to-date viewport globals.
    if (!mDrawable || !mTexture)
        return;
    decideBackdrop();
    // Without backdrop, an opaque single colour is the clear colour already.
    if (!mDrawBackdrop && mColorMode == kColorSingle && !IsTexture())
        return;
    glDisable(GL_LIGHTING);
    glShadeModel(GL_FLAT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one viewport pixel with (0, 0) at the lower left, the coordinates that the
    // drawing methods below work in. Both matrices are saved first and restored afterwards, so the
    // stage keeps its camera.
    glOrtho(0.0, gViewportWidth, 0.0, gViewportHeight, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    DrawImageAtTime(frame);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_LIGHTING);
}

void OVBackground::DrawImageAtTime(int frame)
{
    const auto width = static_cast<float>(gViewportWidth);
    const auto height = static_cast<float>(gViewportHeight);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_RECTANGLE);
    // With the depth test off OpenGL writes no depth either, so the background cannot hide what is
    // drawn after it.
    glDisable(GL_DEPTH_TEST);
    // The gradient needs smooth shading; flat shading would give its quad a single colour.
    glShadeModel(GL_SMOOTH);
    glNormal3f(0.0f, 0.0f, 1.0f);
    // The order makes the layers: what is drawn later lies over what came before.
    if (mDrawBackdrop)
        drawBackdrop(width, height);
    drawColorLayer(width, height);
    if (IsTexture())
        drawTexture(frame, width, height);
}

void OVBackground::ensureBackdropTexture()
{
    // Made at the first use, when drawing guarantees a context, and then kept until the
    // destructor.
    if (mBackdropTexture != 0)
        return;
    // Grey and white squares, repeated at one texel per pixel.
    mBackdropSize = 2 * kBackdropTile;
    std::vector<GLubyte> pixels(static_cast<std::size_t>(mBackdropSize * mBackdropSize * 4));
    for (int y = 0; y < mBackdropSize; ++y) {
        for (int x = 0; x < mBackdropSize; ++x) {
            // Texel (20, 5) lies in squares 1 and 0, an odd sum, and is grey; (20, 20) lies in 1
            // and 1 and is white. Two squares each way are enough for the pattern to repeat
            // without a seam.
            const bool white = ((x / kBackdropTile) + (y / kBackdropTile)) % 2 == 0;
            const GLubyte level = white ? 255 : 204;
            GLubyte* pixel = &pixels[static_cast<std::size_t>((y * mBackdropSize + x) * 4)];
            pixel[0] = pixel[1] = pixel[2] = level;
            pixel[3] = 255;
        }
    }
    glGenTextures(1, &mBackdropTexture);
    glBindTexture(GL_TEXTURE_2D, mBackdropTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, mBackdropSize, mBackdropSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
}

void OVBackground::drawBackdrop(float width, float height)
{
    ensureBackdropTexture();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, mBackdropTexture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    const float size = static_cast<float>(mBackdropSize);
    // A viewport 800 wide repeats the 32 texels 25 times, so the squares keep their size in pixels
    // whatever the viewport.
    texturedQuad(0.0f, 0.0f, width, height, width / size, height / size);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void OVBackground::drawColorLayer(float width, float height)
{
    if (mColorMode == kColorSingle && mDrawBackdrop) {
        glDisable(GL_TEXTURE_2D);
        // Reads four floats starting at r, so RGBAColor has to keep r, g, b and a next to each
        // other in this order.
        glColor4fv(&mColor[0].r);
        glRectf(0.0f, 0.0f, width, height);
    } else if (mColorMode == kColorGradient) {
        glDisable(GL_TEXTURE_2D);
        glTranslatef(width * 0.5f, height * 0.5f, 0.0f);
        const float angle = -mGradientAngle;
        const double radians = angle * 0.01745329238474369;
        // The turned quad must still cover the corners of the viewport, so its half sizes are
        // those of the viewport's bounding box seen along the turned axes. At 90 degrees a 400x200
        // viewport gives a half width of 100 and a half height of 200.
        const auto halfWidth = static_cast<float>(width * 0.5 * std::abs(std::cos(radians)) +
                                                  height * 0.5 * std::abs(std::sin(radians)));
        const auto halfHeight = static_cast<float>(height * 0.5 * std::abs(std::cos(radians)) +
                                                   width * 0.5 * std::abs(std::sin(radians)));
        glRotatef(angle, 0.0f, 0.0f, 1.0f);
        glBegin(GL_QUADS);
        // The first gradient colour lies along the upper edge of the unturned quad and the second
        // along the lower one.
        glColor4fv(&mColor[1].r);
        glVertex2f(halfWidth, halfHeight);
        glVertex2f(-halfWidth, halfHeight);
        glColor4fv(&mColor[2].r);
        glVertex2f(-halfWidth, -halfHeight);
        glVertex2f(halfWidth, -halfHeight);
        glEnd();
        // Undoes the move and the turn, as the texture is placed in plain viewport pixels. The
        // identity is right because PlaceObjectAtTime started from it.
        glLoadIdentity();
    }
}

// Frames count 60 to the second, so frame 90 is 1.5 seconds. In playback the time is set once, at
// the start, and the movie then runs by itself. While stopped the time is set with each drawn
// frame, so the picture follows the timeline.
void OVBackground::driveMovie(MediaTexture& texture, int frame)
{
    const float seconds = static_cast<float>(frame) / 60.0f;
    if (gIsPlaying) {
        if (!mMediaIsAnimating) {
            mMediaIsAnimating = true;
            texture.SetMediaTime(seconds);
            texture.StartMedia();
        }
    } else {
        if (mMediaIsAnimating) {
            texture.StopMedia();
            mMediaIsAnimating = false;
        }
        texture.SetMediaTime(seconds);
    }
    // A slot volume of 255 passes gVolumeFactor on unchanged, and 127.5 passes half of it.
    texture.SetMediaVolume(static_cast<int>(mTexture->movieVolume / 255.0f * gVolumeFactor));
    // In another polygon mode the movie keeps its time and volume, but its picture is not renewed.
    if (gPolygonMode == GL_FILL)
        texture.updateMovieTexture();
}

// Draws the attached picture for a frame: the tiled modes 5 and 6 through the display list, the
// others as one quad under the texture matrix from SetUVTexture. The caller must have checked that
// a texture is attached.
void OVBackground::drawTexture(int frame, float width, float height)
{
    BackgroundTextureSlot& slot = *mTexture;
    MediaTexture& texture = *slot.texture;
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    texture.prepareForDrawing();
    glBindTexture(GL_TEXTURE_2D, texture.texBind());
    // The cache may hand the same texture to other users, so the slot's wrap is compared and
    // applied again before drawing.
    if (texture.texWrap() != slot.wrap)
        texture.ApplyWrap(slot.wrap);
    if (texture.texKind() == MediaTexture::kMovie) {
        driveMovie(texture, frame);
        // Bound again, because driving the movie may have changed the binding or the texture's
        // name.
        glBindTexture(GL_TEXTURE_2D, texture.texBind());
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Comes after the movie has been driven, so playback goes on even though no picture is drawn
    // in line mode.
    if (gPolygonMode == GL_LINE) {
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        return;
    }
    if (slot.fillMode == 5 || slot.fillMode == 6) {
        // Also true after CreateLists had to give up for lack of a context, as it then left the
        // sizes at -1.
        if (width != mOldViewPortWidth || height != mOldViewPortHeight)
            CreateLists();
        glCallList(mBackgroundList);
        return;
    }
    float s1 = 1.0f;
    float t1 = 1.0f;
    QRectF quad(0.0, 0.0, width, height);
    if (slot.fillMode == 4) {
        // A viewport 1024 wide over a texture of 256 gives 4, so the picture repeats at its own
        // size when the map rect is the whole quad. The lower limit of 1 keeps a texture without a
        // size from dividing by zero.
        s1 = width / static_cast<float>(std::max(texture.texWidth(), 1));
        t1 = height / static_cast<float>(std::max(texture.texHeight(), 1));
    } else {
        quad = imageQuad(slot.fillMode, sourceSize(), QSizeF(width, height));
    }
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // Scale is called before translate so that the offset is added first, as the numbers of
    // SetUVTexture require.
    glScalef(slot.textureScale[0], slot.textureScale[1], 1.0f);
    glTranslatef(slot.textureOffset[0], slot.textureOffset[1], 0.0f);
    glMatrixMode(GL_MODELVIEW);
    texturedQuad(static_cast<float>(quad.left()), static_cast<float>(quad.top()),
                 static_cast<float>(quad.right()), static_cast<float>(quad.bottom()), s1, t1);
    // The texture matrix outlives this method, so it is reset; otherwise textured objects drawn
    // later would get this mapping.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

// Estimates one opaque colour for what lies behind a text, from the colour layer alone and not
// from the picture. It uses the backdrop decision of the last drawn frame. A gradient counts as
// the mean of its two ends.
QColor OVBackground::colourBehindTexts() const
{
    const auto colour = [](const RGBAColor& c) { return QColor::fromRgbF(c.r, c.g, c.b); };
    // Close to the mean of the grey 204 and white 255 squares, which is 229.5.
    const QColor backdrop(230, 230, 230);
    const QColor clear = colour(RGBAColor{gBackColor[0], gBackColor[1], gBackColor[2], 1.0f});
    switch (mColorMode) {
    case kColorGradient:
        return QColor::fromRgbF((mColor[1].r + mColor[2].r) / 2, (mColor[1].g + mColor[2].g) / 2,
                                (mColor[1].b + mColor[2].b) / 2);
    case kColorNone:
        return mDrawBackdrop ? backdrop : clear;
    default:
        return mDrawBackdrop ? colour(mColor[0]) : clear;
    }
}
