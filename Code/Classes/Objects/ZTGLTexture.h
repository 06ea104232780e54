#pragma once

#include "Objects/MediaTexture.h"

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

// The base of every texture the stage draws: the OpenGL name, target and sizes, the source image and its
// thumbnail. Still images are ZTGLTexImage; movies and compositions derive from this class too and
// override the media operations (start, stop, seek, volume, the per-frame update and the reload), which
// do nothing here, so callers can send them to any texture. Every OpenGL call needs the stage's (shared)
// context current.
class ZTGLTexture : public MediaTexture
{
public:
    ~ZTGLTexture() override = default;

    // MediaTexture
    int texKind() const override { return mTexKind; }
    unsigned texTarget() const override { return mTexTarget; }
    unsigned texBind() const override { return mTexBind; }
    QString texMediaPath() const override { return mTexMediaPath; }
    int texWidth() const override { return mTexWidth; }
    int texHeight() const override { return mTexHeight; }
    float texRatioWidth() const override { return mTexRatioWidth; }
    float texRatioHeight() const override { return mTexRatioHeight; }
    QImage thumbnail() const override { return mThumbnail; }
    int texWrap() const override { return mTexWrap; }
    bool isOpaque() const override { return mOpaque; }
    void ApplyWrap(int wrap) override;
    void ApplyMinFilter(int filter, int unit) override;
    void ApplyFaceSampling(const float borderColor[4], int minFilter) override;

    void SetWrap(int wrap) { mTexWrap = wrap; }
    // Movies: the current frame for a time in seconds; answers whether a frame is there.
    virtual bool updateTextureForTime(double /*seconds*/) { return true; }
    // Movies: reopens the texture from a replaced file in place, so every holder sees it.
    virtual bool ReloadMovieTextureWithMoviePath(const QString& /*path*/) { return false; }
    virtual float getRatioWidthMovieTexture() const { return 0.0f; }
    virtual float getRatioHeightMovieTexture() const { return 0.0f; }
    virtual bool autoRepeat() const { return false; }
    virtual bool dontRestartWhenLoop() const { return false; }

    const QString& mMediaPath() const { return mTexMediaPath; }
    virtual QImage mSourceImage() const { return mSource; }
    QSize getTextureSize() const { return QSize(mTexWidth, mTexHeight); }
    QSizeF size() const { return mTexSize; }
    // Used by image planes and cubes to size themselves to their image.
    QSize OriginalSize() const override { return QSize(texOriginalWidth, texOriginalHeight); }

    // The image fitted, aspect kept and centred, into a transparent box of `box`; a null image answers a
    // null image and keeps the old thumbnail.
    QImage MakeThumbnail(const QImage& image, const QSize& box);
    // The same image without keeping it; any thread may make one.
    static QImage thumbnailOf(const QImage& image, const QSize& box);
    // Where MakeThumbnail draws an image of `imageSize` in `box`.
    static QRectF thumbnailRect(const QSize& imageSize, const QSize& box);
    static int nextPowerOf2(int n);
    // Limited to the current context's maximum texture size.
    static int NextPowerOf2MaxTexture(int n);
    // GL_MAX_TEXTURE_SIZE, or GL_MAX_RECTANGLE_TEXTURE_SIZE for rectangle textures: what the shared
    // context reported at start-up, else what the current context reports (0 without either).
    static int maxTextureSize(unsigned target);
    // The shared context's limits, read once at start-up; textures decoded before any view drew size
    // themselves by them.
    static void setSharedContextLimits(int maxTextureSize2D, int maxRectangleTextureSize);

protected:
    ZTGLTexture() = default;

    // Called where the texture's name is deleted: a name made again may be the same number, for a texture
    // that holds none of the values sent to the old one.
    void forgetFaceSampling() { mSentSampling = SentSampling{}; }

    QImage mSource;
    QImage mThumbnail;
    QSizeF mTexSize;
    int mTexKind = kNoTexture;
    unsigned mTexTarget = 0;
    unsigned mTexBind = 0;
    int texOriginalWidth = 0;
    int texOriginalHeight = 0;
    int mTexWidth = 0;
    int mTexHeight = 0;
    float mTexRatioWidth = 0.0f;
    float mTexRatioHeight = 0.0f;
    QString mTexMediaPath;
    int mTexWrap = 0;
    unsigned texSourceChannels = 0;
    bool mOpaque = false;

private:
    // The sampling faces last sent to the texture named `bind`; nothing is known of any other name.
    struct SentSampling
    {
        unsigned bind = 0;
        float borderColor[4] = {};
        int minFilter = 0;
    };
    SentSampling mSentSampling;
};
