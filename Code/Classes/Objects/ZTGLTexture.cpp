/*
 * Sampling state, thumbnails and size limits shared by the texture kinds. Wrap and filter calls
 * act on the current mTexBind, and mSentSampling remembers what was last sent for that name so
 * that faces drawing in turn skip repeated OpenGL calls. Size questions go to limits stored once
 * for the shared context, and to the current context while none are stored.
 */
#include "Objects/ZTGLTexture.h"

#include "Objects/SameFloatBits.h"
#include "Objects/TextureImageDecoder.h"

#include <QOpenGLContext>
#include <QPainter>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>

void ZTGLTexture::ApplyWrap(int wrap)
{
    // A texture not uploaded yet takes its wrap with the upload.
    mTexWrap = wrap;
    if (mTexBind == 0)
        return;
    glBindTexture(mTexTarget, mTexBind);
    glTexParameteri(mTexTarget, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(mTexTarget, GL_TEXTURE_WRAP_T, wrap);
}

// Leaves `unit` active with nothing bound to the target there, so a caller that goes on to draw
// must bind the texture again.
void ZTGLTexture::ApplyMinFilter(int filter, int unit)
{
    // Faces set the filter each time they draw, so a texture not uploaded yet needs none now.
    if (mTexBind == 0)
        return;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(mTexTarget, mTexBind);
    // Rectangle textures have no mipmaps, so they only filter linearly or nearest.
    if (mTexTarget == GL_TEXTURE_RECTANGLE && filter != GL_NEAREST)
        filter = GL_LINEAR;
    glTexParameteri(mTexTarget, GL_TEXTURE_MIN_FILTER, filter);
    glBindTexture(mTexTarget, 0);
    // Keeps the record used by ApplyFaceSampling true; otherwise it could skip a filter that this
    // call has just replaced.
    if (mSentSampling.bind == mTexBind)
        mSentSampling.minFilter = filter;
}

// Binds nothing itself: the texture must already be bound on the active unit. The record counts
// only for the name it was made with, so a new or swapped mTexBind gets both values sent again.
void ZTGLTexture::ApplyFaceSampling(const float borderColor[4], int minFilter)
{
    const bool known = mSentSampling.bind != 0 && mSentSampling.bind == mTexBind;
    if (!known || !sameFloatBits(mSentSampling.borderColor, borderColor, 4)) {
        glTexParameterfv(mTexTarget, GL_TEXTURE_BORDER_COLOR, borderColor);
        std::memcpy(mSentSampling.borderColor, borderColor, sizeof mSentSampling.borderColor);
    }
    if (!known || mSentSampling.minFilter != minFilter) {
        glTexParameteri(mTexTarget, GL_TEXTURE_MIN_FILTER, minFilter);
        mSentSampling.minFilter = minFilter;
    }
    mSentSampling.bind = mTexBind;
}

// Centres the image in the box with its proportions kept, using the smaller of the two scales. A
// 200 x 100 image in a 64 x 64 box has scales 0.32 and 0.64, giving a 64 x 32 rectangle at (0,
// 16). Small images are enlarged.
QRectF ZTGLTexture::thumbnailRect(const QSize& imageSize, const QSize& box)
{
    const double rx = double(box.width()) / std::max(imageSize.width(), 1);
    const double ry = double(box.height()) / std::max(imageSize.height(), 1);
    double width = box.width();
    double height = box.height();
    if (ry > rx)
        height = rx * imageSize.height();
    else if (rx > ry)
        width = ry * imageSize.width();
    return QRectF((box.width() - width) * 0.5, (box.height() - height) * 0.5, width, height);
}

QImage ZTGLTexture::MakeThumbnail(const QImage& image, const QSize& box)
{
    const QImage thumbnail = thumbnailOf(image, box);
    // A null image or empty box leaves the previous thumbnail in place.
    if (!thumbnail.isNull())
        mThumbnail = thumbnail;
    return thumbnail;
}

QImage ZTGLTexture::thumbnailOf(const QImage& image, const QSize& box)
{
    if (image.isNull() || box.isEmpty())
        return QImage();
    QImage thumbnail(box, QImage::Format_ARGB32_Premultiplied);
    thumbnail.fill(Qt::transparent);
    QPainter painter(&thumbnail);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(thumbnailRect(image.size(), box), image);
    painter.end();
    return thumbnail;
}

int ZTGLTexture::nextPowerOf2(int n)
{
    return TextureImageDecoder::nextPowerOf2(n);
}

int ZTGLTexture::NextPowerOf2MaxTexture(int n)
{
    return TextureImageDecoder::nextPowerOf2Max(n, maxTextureSize(GL_TEXTURE_2D));
}

namespace {
// 0 means not known yet, which sends maxTextureSize to the current context.
int gSharedMaxTextureSize = 0;
int gSharedMaxRectangleTextureSize = 0;
} // namespace

void ZTGLTexture::setSharedContextLimits(int maxTextureSize2D, int maxRectangleTextureSize)
{
    gSharedMaxTextureSize = std::max(maxTextureSize2D, 0);
    gSharedMaxRectangleTextureSize = std::max(maxRectangleTextureSize, 0);
}

// The stored limit wins even when a context is current. A result of 0 means the limit is unknown,
// not that nothing fits, so callers must test for it.
int ZTGLTexture::maxTextureSize(unsigned target)
{
    const int shared =
        target == GL_TEXTURE_RECTANGLE ? gSharedMaxRectangleTextureSize : gSharedMaxTextureSize;
    if (shared > 0)
        return shared;
    if (!QOpenGLContext::currentContext())
        return 0;
    GLint size = 0;
    glGetIntegerv(target == GL_TEXTURE_RECTANGLE ? GL_MAX_RECTANGLE_TEXTURE_SIZE : GL_MAX_TEXTURE_SIZE,
                  &size);
    return size;
}
