#pragma once

#include "Objects/ZTGLTexture.h"

#include <memory>

class CompositionRenderer;

// A composition file (".qtz") as a 512 x 512 GL_TEXTURE_2D texture (TextureKind 2), rendered once
// per animation frame at the global frame's time, playing or not; it answers none of the start, stop, seek or
// volume operations. This system has no composition renderer, so creation fails with a log line naming the
// file and the media cache leaves the slot without texture.
class ZTGLTexQuartz : public ZTGLTexture
{
public:
    // Frame number that no frame has, so the next update renders.
    static constexpr int kNoFrameDone = -1000;

    ZTGLTexQuartz();
    ~ZTGLTexQuartz() override;
    ZTGLTexQuartz(const ZTGLTexQuartz&) = delete;
    ZTGLTexQuartz& operator=(const ZTGLTexQuartz&) = delete;

    // False for an empty path, a file that is no composition, no current context, or no renderer (logged).
    bool initWithCompositionPath(const QString& path);
    void updateMovieTexture() override;
    bool isComposition() const override { return true; }
    // Compositions have no length of their own.
    float mMediaDuration() const { return 800.0f; }
    void MakeThumbnail();
    int mLastFrameDone() const { return mLastFrame; }

private:
    std::unique_ptr<CompositionRenderer> mRenderer;
    QString mAbsolutePath;
    int mLastFrame = kNoFrameDone;
};
