#pragma once

#include "Objects/ZTGLTexture.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class MoviePlayer;

// A movie file as a GL_TEXTURE_2D texture (TextureKind 2). The movie draws its frames into a pixel buffer of
// power-of-two size (the frame in the top-left part, first row at t = 0), which is copied into the texture
// whenever a new frame was drawn, at most once per animation frame. Once the movie shows a second frame it
// has two textures of the same sampling, and each new frame goes into the one not shown, which then takes
// its place: the renderer may still be drawing views of the last tick from the texture shown, and a copy
// into it would wait until they are finished. Shared through the media cache: starts
// and stops are counted, so every face and the background showing one movie start it once and stop it
// when the last one stops. While the animation plays a started movie runs on its own clock; while stopped or
// exporting every frame seeks it to the frame's time. Main thread; the texture name is made on the first
// draw (prepareForDrawing), so a movie opens with no context current.
class ZTGLTexMovie : public ZTGLTexture
{
public:
    ZTGLTexMovie();
    ~ZTGLTexMovie() override;
    ZTGLTexMovie(const ZTGLTexMovie&) = delete;
    ZTGLTexMovie& operator=(const ZTGLTexMovie&) = delete;

    // Opens the movie; false (with a log line naming the file) when it cannot be loaded. The path is kept
    // exactly as given and read from its absolute, link-resolved form.
    bool initWithMoviePath(const QString& path);
    bool ReloadMovieTextureWithMoviePath(const QString& path) override;
    void ReleaseAllObjects();

    // Once per drawn frame, by whoever draws the texture (after binding it).
    void updateMovieTexture() override;
    // Copies a newly drawn frame into the texture.
    void updateTexture();
    void SetMediaTime(float seconds) override;
    void StartMedia() override;
    void StopMedia() override;
    // 0-255 (256 is full volume).
    void SetMediaVolume(int volume) override;
    void SetStartAt(float seconds) override;
    float mStartAt() const override { return mStartAtSeconds; }
    void SetAutoRepeat(bool repeat) override { mAutoRepeat = repeat; }
    void SetDontRestartWhenLoop(bool dontRestart) override { mDontRestartWhenLoop = dontRestart; }
    bool autoRepeat() const override { return mAutoRepeat; }
    bool dontRestartWhenLoop() const override { return mDontRestartWhenLoop; }
    void ResetPlayBackTime() override { mLastPlayBackTime = -1; }
    bool updateTextureForTime(double seconds) override;
    // On both textures, the shown one left bound as the texture's own calls leave it.
    void ApplyWrap(int wrap) override;
    void ApplyMinFilter(int filter, int unit) override;
    float getRatioWidthMovieTexture() const override { return mTexRatioWidth; }
    float getRatioHeightMovieTexture() const override { return mTexRatioHeight; }

    void SetMovieHasToBeDrawn() { mMovieHasToBeDrawn = true; }
    bool mCastMediaIsAnimating() const { return mAnimating; }
    float mMediaDuration() const { return mMovieDuration; }
    float mMovieTimeScale() const { return mTimeScale; }
    int mStartCount() const { return mStarts; }
    bool hasPicture() const override { return !mPixels.empty(); }
    void prepareForDrawing() override;
    // The movie's current time in seconds (what the last seek or its clock set).
    double movieTime() const;

private:
    void InitVariables();
    bool LoadMovie();
    bool CreateOffscreenGWorld();
    void RemoveMovie();
    void restartAfterAnimationLoop();
    // Makes the texture the next frames alternate with, sampled as the shown one and holding the frame
    // buffer, and leaves it bound; false without a current context.
    bool makeSpareTexture();
    // A new texture of the frame buffer, with the movie's sampling and the given minification, left bound.
    unsigned textureOfFrameBuffer(int minFilter);
    static QString absoluteResolvedPath(const QString& path);

    QString mAbsolutePath;
    std::unique_ptr<MoviePlayer> mPlayer;
    float mStartAtSeconds = 0.0f;
    bool mAutoRepeat = true;
    bool mDontRestartWhenLoop = false;
    float mMovieDuration = 0.0f;
    float mTimeScale = 600.0f;
    bool mVolumeOn = true;
    int mMovieVolume = 255;
    int mStarts = 0;
    int mLastPlayBackTime = -1;
    bool mAnimating = false;
    bool mMovieHasToBeDrawn = true;
    std::vector<std::uint8_t> mPixels;
    int mGLRowBytes = 0;
    // The texture the next frame is copied into; 0 until a second frame is shown.
    unsigned mSpareTexBind = 0;
    // The minification filter last set on the shown texture; 0 while it has the one it was made with.
    int mMinFilter = 0;
};
