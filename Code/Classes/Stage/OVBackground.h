#pragma once

#include "Platform/Geometry/RGBAColor.h"
#include "Stage/BackgroundTextureSlot.h"
#include "Stage/DocumentBackground.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class MediaTexture;

// What the stage shows behind the scene: a colour layer (one colour, a two-colour gradient at an angle, or
// none, where a grey-and-white backdrop shows through) and over it an optional image, movie or composition in
// one of seven fill modes. Drawn first in every frame of every view in a flat projection of the viewport; it
// starts, stops and seeks its movie with the animation clock, can tie the animation's length to the movie's,
// swaps in a high-resolution movie while a movie is exported, and is stored in the document as "gBackground".
// The options window is a widget of its own, not part of this class: here are the model and its drawing (main
// thread, the view's context current while drawing; model operations need no context).
class OVBackground : public DocumentBackground
{
public:
    // Colour modes.
    enum
    {
        kColorSingle = 0,
        kColorGradient = 1,
        kColorNone = 2
    };
    // Tags of the texture parameters.
    enum
    {
        kTagRepetitionsLock = 110,
        kTagScaleLock = 111,
        kTagFillMode = 2003,
        kTagOriginX = 2004,
        kTagOriginY = 2005,
        kTagSizeX = 2006,
        kTagSizeY = 2007,
        kTagMovieStart = 2010,
        kTagMovieLoop = 2011,
        kTagMovieRestart = 2012,
        kTagAngle = 2015,
        kTagMovieDuration = 2016,
        kTagMovieLinkDuration = 2017,
        kTagTileGap = 2018,
        kTagTileGapExternal = 2019,
        kTagScaleX = 2020,
        kTagScaleY = 2021,
        kTagMovieVolume = 2022
    };
    // Tile counts of the grid modes stay within this: a stored 1e9 must not build 10^18 quads.
    static constexpr float kMaxTileRepeat = 256.0f;

    OVBackground();
    ~OVBackground() override;
    OVBackground(const OVBackground&) = delete;
    OVBackground& operator=(const OVBackground&) = delete;

    // DocumentBackground
    void SetBackgroundWithDict(const Dict* backgroundDict) override;
    Dict GetCastDict() const override;
    void EmptyBackground() override;

    void InitVariables();
    void EmptyTexture();
    void SetBackgroundTexToPath(const QString& path);
    void SetTextureParameterToValue(int tag, float value);
    float GetTextureParameter(int tag) const;
    void SetFillMode(int mode);
    // What a value control of the options window sets. With the scale lock (tags 2020, 2021) or the
    // repetitions lock (2006, 2007) on, the partner follows at `brotherRatio` times the value. Answers the
    // partner's tag when it followed, else 0.
    int SetValueToSprite(int tag, float value, float brotherRatio);
    // The other control of a scale or repeat pair; 0 for any other tag.
    static int brotherTag(int tag);
    // The partner's value divided by the control's own, as a drag of the control notes it when it begins;
    // 0 when there is no partner or the control's own value is 0 (the partner then stays where it is).
    float brotherValueRatio(int tag) const;
    void SetUVTexture();
    void CreateLists();
    void SetColorFillMode(int mode);
    void SetColorToUnit(const RGBAColor& color, int unit);
    void SetColorAngle(float degrees) { mGradientAngle = degrees; }

    bool IsTexture() const { return mTexture && mTexture->texture; }
    bool IsTextureMovie() const;
    MediaTexture* MovieObj() const;
    // 142 x 102; none without a texture and for a composition.
    QImage GetTextureThumbnail() const;

    void PlaceObjectAtTime(int frame);
    void DrawImageAtTime(int frame);
    void LinkMovieDurationWithAnimationDuration(float seconds);
    void SetMoviePathHR(const QString& path);
    QString GetMoviePathHR() const;
    void ChangeLRMoviesToHRMovies();
    void ChangeHRMoviesToLRMovies();
    void SetMovieHRLR(const QString& path);

    // The state the options window and the inspector show.
    int mColorFillMode() const { return mColorMode; }
    const RGBAColor& colorOfUnit(int unit) const { return mColor[static_cast<std::size_t>(unit)]; }
    float mColorAngle() const { return mGradientAngle; }
    // What a text mostly stands on where no picture covers the stage: the colour, the middle of the
    // gradient, or the light backdrop (the clear colour, black, without it).
    QColor colourBehindTexts() const;
    const BackgroundTextureSlot* textureSlot() const { return mTexture.get(); }
    bool mCanDraw() const { return mDrawable; }
    bool mCastMediaIsAnimating() const { return mMediaIsAnimating; }
    bool mRepetitionsLock() const { return mRepetitionsLocked; }
    bool mScaleLock() const { return mScaleLocked; }
    bool mQuartzComposition() const { return mComposition; }
    bool mDrawGrayAndWhite() const { return mDrawBackdrop; }

    // Where fill modes 0-3 put a source of `source` pixels in a viewport of `viewport` (y up).
    static QRectF imageQuad(int fillMode, const QSizeF& source, const QSizeF& viewport);
    // The tiles of the grid modes before rotation and scale, in drawing order (column by column).
    static std::vector<QRectF> gridTiles(const BackgroundTextureSlot& slot, const QSizeF& viewport);
    // The movie length a texture reports: a movie's duration, 800 s for a composition, else 0.
    static float mediaDurationOf(const MediaTexture* texture);

private:
    void readTextureKeys(const Dict& dict);
    void setDefaultSlot();
    void releaseTexture();
    void decideBackdrop();
    void drawBackdrop(float width, float height);
    void drawColorLayer(float width, float height);
    void drawTexture(int frame, float width, float height);
    void driveMovie(MediaTexture& texture, int frame);
    void ensureBackdropTexture();
    QSizeF sourceSize() const;
    static float clampedRepeat(float count);

    std::unique_ptr<BackgroundTextureSlot> mTexture;
    int mColorMode = kColorSingle;
    std::array<RGBAColor, 3> mColor{};
    float mGradientAngle = 0.0f;
    bool mDrawable = false;
    bool mMediaIsAnimating = false;
    bool mRepetitionsLocked = true;
    bool mScaleLocked = true;
    bool mDrawBackdrop = false;
    bool mComposition = false;
    unsigned mBackdropTexture = 0;
    int mBackdropSize = 0;
    unsigned mBackgroundList = 0;
    float mOldViewPortWidth = -1.0f;
    float mOldViewPortHeight = -1.0f;
};

// The program's background (the document installs its "gBackground" into it), or null.
extern OVBackground* gBackgroundObj;
