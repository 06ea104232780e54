#include "Objects/ZTGLTexMovie.h"

#include "Objects/AnimationGlobals.h"
#include "Objects/ObjectServices.h"
#include "Objects/TextureSlot.h"
#include "Platform/Media/MoviePlayer.h"
#include "Platform/System/Log.h"

#include <QFileInfo>
#include <QOpenGLContext>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <limits>
#include <new>
#include <utility>

namespace {
const QSize kThumbnailSize(75, 75);

// The export stretches the timeline by its resample factor; a factor that is not a positive number would
// divide by zero, so it counts as 1.
double exportResampleFactor()
{
    return std::isfinite(gExportResampleFactor) && gExportResampleFactor > 0.0 ? gExportResampleFactor : 1.0;
}
} // namespace

ZTGLTexMovie::ZTGLTexMovie()
{
    mTexKind = kMovie;
    InitVariables();
}

ZTGLTexMovie::~ZTGLTexMovie()
{
    ReleaseAllObjects();
}

QString ZTGLTexMovie::absoluteResolvedPath(const QString& path)
{
    const QString absolute = ObjectServices::current().GetAbsolutePathName(path);
    const QString resolved = QFileInfo(absolute).canonicalFilePath();
    return resolved.isEmpty() ? absolute : resolved;
}

void ZTGLTexMovie::InitVariables()
{
    mStarts = 0;
    mAnimating = false;
    mMovieHasToBeDrawn = true;
    mVolumeOn = true;
    mMovieVolume = 255;
    mStartAtSeconds = 0.0f;
    texSourceChannels = GL_RGBA8;
    SetAutoRepeat(true);
}

bool ZTGLTexMovie::initWithMoviePath(const QString& path)
{
    mTexKind = kMovie;
    mTexMediaPath = path;
    mAbsolutePath = absoluteResolvedPath(path);
    InitVariables();
    if (!LoadMovie()) {
        ReleaseAllObjects();
        return false;
    }
    return true;
}

bool ZTGLTexMovie::ReloadMovieTextureWithMoviePath(const QString& path)
{
    ReleaseAllObjects();
    return initWithMoviePath(path);
}

bool ZTGLTexMovie::LoadMovie()
{
    RemoveMovie();
    auto player = std::make_unique<MoviePlayer>();
    QString error;
    if (!player->open(mAbsolutePath, &error)) {
        Log::write(QStringLiteral("Error mQTMovie initWithURL: %1 (%2)").arg(mAbsolutePath, error));
        return false;
    }
    mPlayer = std::move(player);
    mTimeScale = static_cast<float>(mPlayer->timeScale());
    mMovieDuration = static_cast<float>(mPlayer->duration());
    texOriginalWidth = mPlayer->naturalSize().width();
    texOriginalHeight = mPlayer->naturalSize().height();
    mLastPlayBackTime = -1;
    // A movie without picture has no texture, but its sound can be started and stopped.
    if (!mPlayer->hasVideo())
        return true;
    if (!CreateOffscreenGWorld()) {
        Log::write(QStringLiteral("Error mQTMovie CreateOffscreenGWorld: %1").arg(mAbsolutePath));
        return false;
    }
    mMovieHasToBeDrawn = true;
    mPlayer->setFrameDrawnCallback([this] { SetMovieHasToBeDrawn(); });
    // The first frame, so that the texture shows the movie's start before it is ever sought.
    mPlayer->setCurrentTime(0.0);
    mPlayer->task();
    updateTexture();
    mLastPlayBackTime = -1;
    mSource = QImage(mPixels.data(), texOriginalWidth, texOriginalHeight, mGLRowBytes, QImage::Format_ARGB32)
                  .copy();
    MakeThumbnail(mSource, kThumbnailSize);
    return true;
}

bool ZTGLTexMovie::CreateOffscreenGWorld()
{
    mTexTarget = GL_TEXTURE_2D;
    mTexWidth = nextPowerOf2(texOriginalWidth);
    mTexHeight = nextPowerOf2(texOriginalHeight);
    mTexSize = QSizeF(mTexWidth, mTexHeight);
    mTexRatioWidth = static_cast<float>(texOriginalWidth) / static_cast<float>(mTexWidth);
    mTexRatioHeight = static_cast<float>(texOriginalHeight) / static_cast<float>(mTexHeight);
    // Movie headers are already bounded; a renderer whose limits are still unknown takes the movie as it is.
    const int maxSize = maxTextureSize(GL_TEXTURE_2D);
    if (maxSize > 0 && (mTexWidth > maxSize || mTexHeight > maxSize)) {
        Log::write(QStringLiteral("ZTGLTexMovie:CreateOffscreenGWorld. A %1 x %2 frame buffer exceeds the "
                                  "maximum texture size %3")
                       .arg(mTexWidth)
                       .arg(mTexHeight)
                       .arg(maxSize));
        return false;
    }
    mGLRowBytes = mTexWidth * 4;
    try {
        mPixels.assign(static_cast<std::size_t>(mGLRowBytes) * static_cast<std::size_t>(mTexHeight), 0);
    } catch (const std::bad_alloc&) {
        Log::write(
            QStringLiteral("ZTGLTexMovie:CreateOffscreenGWorld:GL_TEXTURE_2D. Can't malloc() memory for "
                           "mPointer %1, %2")
                .arg(mTexWidth)
                .arg(mTexHeight));
        return false;
    }
    mPlayer->setFrameBuffer(mPixels.data(), mGLRowBytes);
    return true;
}

// The frame buffer becomes a texture on the movie's first draw, whole, so the frame drawn so far shows.
void ZTGLTexMovie::prepareForDrawing()
{
    if (mTexBind != 0 || mPixels.empty() || !QOpenGLContext::currentContext())
        return;
    GLint previousUnit = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &previousUnit);
    glActiveTexture(GL_TEXTURE1);
    GLint previousBinding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousBinding);
    mTexBind = textureOfFrameBuffer(GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousBinding));
    glActiveTexture(static_cast<GLenum>(previousUnit));
}

bool ZTGLTexMovie::makeSpareTexture()
{
    if (!QOpenGLContext::currentContext())
        return false;
    mSpareTexBind = textureOfFrameBuffer(mMinFilter != 0 ? mMinFilter : GL_LINEAR);
    return true;
}

unsigned ZTGLTexMovie::textureOfFrameBuffer(int minFilter)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A wrap chosen before the first upload (ApplyWrap only records it then).
    if (mTexWrap != 0) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mTexWrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mTexWrap);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(texSourceChannels), mTexWidth, mTexHeight, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, mPixels.data());
    return texture;
}

void ZTGLTexMovie::ApplyWrap(int wrap)
{
    if (mSpareTexBind != 0) {
        glBindTexture(GL_TEXTURE_2D, mSpareTexBind);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    ZTGLTexture::ApplyWrap(wrap);
}

void ZTGLTexMovie::ApplyMinFilter(int filter, int unit)
{
    // A texture made later takes the filter it is made with, as the shown one would.
    if (mTexBind == 0)
        return;
    // Frames are uploaded without mipmaps: a mipmapped filter (a reflection's) would leave the texture
    // incomplete, and the movie unseen on every face that shares it.
    if (filter != GL_NEAREST)
        filter = GL_LINEAR;
    mMinFilter = filter;
    if (mSpareTexBind != 0) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, mSpareTexBind);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    }
    ZTGLTexture::ApplyMinFilter(filter, unit);
}

void ZTGLTexMovie::RemoveMovie()
{
    if (mPlayer)
        mPlayer->stop();
    mPlayer.reset();
    if (mTexBind != 0 && QOpenGLContext::currentContext()) {
        GLint previousUnit = GL_TEXTURE0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &previousUnit);
        for (int unit = 0; unit < std::min(gMaxTextureUnits, TextureSlot::kMaxTextureUnits); ++unit) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            glBindTexture(mTexTarget, 0);
        }
        glActiveTexture(static_cast<GLenum>(previousUnit));
        glDeleteTextures(1, &mTexBind);
        if (mSpareTexBind != 0)
            glDeleteTextures(1, &mSpareTexBind);
    }
    forgetFaceSampling();
    mTexBind = 0;
    mSpareTexBind = 0;
    mMinFilter = 0;
    mPixels.clear();
    mPixels.shrink_to_fit();
    mAnimating = false;
    mStarts = 0;
}

void ZTGLTexMovie::ReleaseAllObjects()
{
    RemoveMovie();
    mTexMediaPath.clear();
    mAbsolutePath.clear();
    mSource = QImage();
}

double ZTGLTexMovie::movieTime() const
{
    return mPlayer ? mPlayer->currentTime() : 0.0;
}

void ZTGLTexMovie::updateTexture()
{
    if (!gIsExporting && mLastPlayBackTime == gPlayBackTime)
        return;
    if (!mMovieHasToBeDrawn || mTexBind == 0)
        return;
    if (mSpareTexBind != 0) {
        glBindTexture(GL_TEXTURE_2D, mSpareTexBind);
        // Only the frame's part changes; the padding up to the power-of-two size stays as first uploaded.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, mTexWidth);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texOriginalWidth, texOriginalHeight, GL_BGRA,
                        GL_UNSIGNED_INT_8_8_8_8_REV, mPixels.data());
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    } else if (!makeSpareTexture()) {
        return;
    }
    std::swap(mTexBind, mSpareTexBind);
    mMovieHasToBeDrawn = false;
    mLastPlayBackTime = gPlayBackTime;
}

void ZTGLTexMovie::updateMovieTexture()
{
    if (!mPlayer)
        return;
    if (gIsPlaying && !mAnimating)
        return;
    if (!gIsPlaying && !gIsExporting) {
        updateTexture();
        return;
    }
    // The movie's own clock moves on between frames; this brings its current frame (and sound) along.
    mPlayer->task();
    if (!mDontRestartWhenLoop && gPlayBackTime == 0 && mLastPlayBackTime != 0)
        restartAfterAnimationLoop();
    if (mPlayer->isDone() && mAutoRepeat) {
        mPlayer->setCurrentTime(0.0);
        mLastPlayBackTime = -1;
        mMovieHasToBeDrawn = true;
        if (!gIsExporting)
            mPlayer->play();
        mPlayer->task();
    }
    updateTexture();
}

// The animation has just looped to its first frame: the movie goes back to its start offset, and a movie
// that had played to its end plays again. The restart is not one more counted start, so the movie still
// stops with the last StopMedia of its users.
void ZTGLTexMovie::restartAfterAnimationLoop()
{
    const bool wasDone = mPlayer->isDone();
    const bool wasStarted = mAnimating;
    mAnimating = false;
    SetMediaTime(0.0f);
    if (wasDone) {
        StartMedia();
        --mStarts;
    } else {
        mAnimating = wasStarted;
    }
}

void ZTGLTexMovie::SetMediaTime(float seconds)
{
    if (!mPlayer)
        return;
    if (gIsExporting) {
        if (mLastPlayBackTime == gPlayBackTime)
            return;
        mLastPlayBackTime = gPlayBackTime;
    } else if (mAnimating) {
        return;
    }
    const double scale = mTimeScale;
    double value = scale * seconds / exportResampleFactor() + scale * mStartAtSeconds;
    // Seconds arrive as floats: a value within a float's precision of a whole tick is that tick.
    value += std::abs(value) * std::numeric_limits<float>::epsilon();
    // Far beyond any movie, but still a whole number of ticks that fits the time value.
    value = std::isfinite(value) ? std::clamp(value, -1e15, 1e15) : 0.0;
    if (mAutoRepeat) {
        const auto duration = static_cast<std::int64_t>(scale * mMovieDuration);
        if (duration > 0) {
            const double whole = std::trunc(value);
            value = static_cast<double>(static_cast<std::int64_t>(whole) % duration) + (value - whole);
        }
    }
    mPlayer->setTimeValue(static_cast<std::int64_t>(value));
    mPlayer->task();
}

void ZTGLTexMovie::StartMedia()
{
    ++mStarts;
    if (mAnimating || !mPlayer)
        return;
    if (!gIsExporting)
        mPlayer->play();
    mPlayer->task();
    mLastPlayBackTime = -1;
    mAnimating = true;
    mMovieHasToBeDrawn = true;
}

void ZTGLTexMovie::StopMedia()
{
    mStarts = std::max(mStarts - 1, 0);
    if (mStarts > 0)
        return;
    mAnimating = false;
    mMovieHasToBeDrawn = false;
    if (mPlayer)
        mPlayer->stop();
    mLastPlayBackTime = -1;
}

void ZTGLTexMovie::SetMediaVolume(int volume)
{
    mMovieVolume = volume;
    if (mPlayer)
        mPlayer->setVolume(mVolumeOn ? static_cast<float>(volume) / 256.0f : 0.0f);
}

void ZTGLTexMovie::SetStartAt(float seconds)
{
    mStartAtSeconds = seconds;
    mLastPlayBackTime = -1;
}

bool ZTGLTexMovie::updateTextureForTime(double seconds)
{
    if (!mPlayer || !mPlayer->hasVideo())
        return false;
    mPlayer->setCurrentTime(seconds + mStartAtSeconds);
    mPlayer->task();
    mLastPlayBackTime = -1;
    updateTexture();
    return true;
}
