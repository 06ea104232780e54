#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// What a face's texture slot needs of a shared texture (image, movie or composition). The texture
// classes implement it; the media cache hands textures out and takes them back, so a slot never owns
// one. The media operations answer nothing for still images, as the texture base does.
class MediaTexture
{
public:
    enum Kind
    {
        kNoTexture = 0,
        kImage = 1,
        kMovie = 2
    };

    virtual ~MediaTexture() = default;

    virtual int texKind() const = 0;
    // GL_TEXTURE_2D or GL_TEXTURE_RECTANGLE.
    virtual unsigned texTarget() const = 0;
    // The OpenGL texture name; 0 before the texture was uploaded.
    virtual unsigned texBind() const = 0;
    // The path the texture was made from, exactly as its first user asked for it.
    virtual QString texMediaPath() const = 0;
    // Pixel size of the texture.
    virtual int texWidth() const = 0;
    virtual int texHeight() const = 0;
    // Pixel size of the picture it shows, which a texture padded to powers of two exceeds.
    virtual QSize OriginalSize() const { return QSize(texWidth(), texHeight()); }
    // Texture coordinate of the source's right and top edge.
    virtual float texRatioWidth() const = 0;
    virtual float texRatioHeight() const = 0;
    virtual QImage thumbnail() const { return QImage(); }
    // Whether its frames are drawn upright (a composition's); pictures and movies are read top row first.
    virtual bool isComposition() const { return false; }
    // Whether the texture shows a picture once drawn (a sound-only movie has none).
    virtual bool hasPicture() const { return texBind() != 0; }
    // Whether every texel drawn has alpha 1, so a face showing it need not blend. False for anything that
    // has not proved it, such as a movie whose buffer is transparent around and before its frames.
    virtual bool isOpaque() const { return false; }
    // Called with a context current before the texture is bound for drawing: textures are made while a
    // document loads, when no context need be current, and reach OpenGL on their first draw.
    virtual void prepareForDrawing() {}

    // The wrap mode last applied to the texture.
    virtual int texWrap() const = 0;
    // Binds the texture, sets its S and T wrap to the mode and remembers it. Needs a current context.
    virtual void ApplyWrap(int wrap) = 0;
    // On texture unit `unit`, binds the texture, sets its minification filter, then binds 0.
    virtual void ApplyMinFilter(int filter, int unit) = 0;
    // With the texture bound on the active unit: the border colour and minification filter a face draws
    // it with. They belong to the texture, so they are sent only when they differ from what it holds.
    virtual void ApplyFaceSampling(const float borderColor[4], int minFilter) = 0;

    // Movies and compositions.
    virtual void SetMediaTime(float /*seconds*/) {}
    virtual void StartMedia() {}
    virtual void StopMedia() {}
    virtual void ResetPlayBackTime() {}
    virtual void SetStartAt(float /*seconds*/) {}
    virtual float mStartAt() const { return 0.0f; }
    virtual void SetAutoRepeat(bool /*repeat*/) {}
    virtual void SetDontRestartWhenLoop(bool /*dontRestart*/) {}
    // Once per drawn face: a movie brings its current frame into the texture.
    virtual void updateMovieTexture() {}
    // 0-255.
    virtual void SetMediaVolume(int /*volume*/) {}
};
