/*
 * Renders a composition into one square texture whose content follows the global frame number.
 * Initialising creates the renderer, then the texture it draws into, and asks for the picture of
 * frame 0; later calls of updateMovieTexture bring the texture to gPlayBackTime. mLastFrame links
 * the two: it holds the frame last rendered, so repeated calls within one frame return early.
 */
#include "Objects/ZTGLTexQuartz.h"

#include "Objects/AnimationGlobals.h"
#include "Objects/MediaBrowserThumbnails.h"
#include "Objects/ObjectServices.h"
#include "Platform/System/CompositionRenderer.h"
#include "Platform/System/Log.h"

#include <QOpenGLContext>

#include <GL/gl.h>

#include <cmath>

ZTGLTexQuartz::ZTGLTexQuartz()
{
    mTexKind = kMovie;
}

ZTGLTexQuartz::~ZTGLTexQuartz()
{
    // The renderer draws into mTexBind, so it goes before the texture is deleted.
    mRenderer.reset();
    if (mTexBind != 0 && QOpenGLContext::currentContext())
        glDeleteTextures(1, &mTexBind);
}

bool ZTGLTexQuartz::initWithCompositionPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString absolute = ObjectServices::current().GetAbsolutePathName(path);
    if (!ObjectServices::current().isFileQuartz(absolute) || !QOpenGLContext::currentContext())
        return false;
    mTexKind = kMovie;
    mTexTarget = GL_TEXTURE_2D;
    mTexSize = QSizeF(CompositionRenderer::kSize, CompositionRenderer::kSize);
    mTexWidth = mTexHeight = texOriginalWidth = texOriginalHeight = CompositionRenderer::kSize;
    mTexRatioWidth = mTexRatioHeight = 1.0f;
    mTexMediaPath = path;
    mAbsolutePath = absolute;

    QString reason;
    mRenderer = CompositionRenderer::create(absolute, &reason);
    if (!mRenderer) {
        Log::write(QStringLiteral("Cannot create QCRenderer for %1: %2").arg(absolute, reason));
        return false;
    }
    GLint previousBinding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousBinding);
    glGenTextures(1, &mTexBind);
    glBindTexture(GL_TEXTURE_2D, mTexBind);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // A null pointer only reserves the storage; the renderer fills it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, mTexWidth, mTexHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousBinding));

    // The first picture is the composition at time 0, whatever frame the animation stands at.
    const int savedTime = gPlayBackTime;
    gPlayBackTime = 0;
    mLastFrame = kNoFrameDone;
    updateMovieTexture();
    MakeThumbnail();
    // The update above left mLastFrame at 0, so without this reset the second update would return
    // at once.
    mLastFrame = kNoFrameDone;
    updateMovieTexture();
    // mLastFrame does not follow: with the animation standing at frame 30, the next update sees a
    // different number and does not take the texture for current.
    gPlayBackTime = savedTime;
    return true;
}

void ZTGLTexQuartz::updateMovieTexture()
{
    if (!mRenderer || mLastFrame == gPlayBackTime)
        return;
    const double factor =
        std::isfinite(gExportResampleFactor) && gExportResampleFactor > 0.0 ? gExportResampleFactor : 1.0;
    if (gIsExporting) {
        // Sub-frames of one exported frame show one picture: render on the first of every `step`.
        const int step = std::max(1, static_cast<int>(factor));
        // The lower bound of 1 keeps a factor such as 0.5, which truncates to 0, from causing a
        // modulo by zero. With a factor of 4, counters 1, 5 and 9 render; a skipped call leaves
        // mLastFrame as it was.
        if ((gExportFrameCounter - 1) % step != 0)
            return;
    }
    const double ticksPerSecond = gTicksPerSecond > 0.0 ? gTicksPerSecond : 60.0;
    // Frame 120 with factor 2 at 60 ticks per second is rendered at 1.0 second.
    mRenderer->renderAtTime(gPlayBackTime / factor / ticksPerSecond, mTexBind);
    mLastFrame = gPlayBackTime;
}

void ZTGLTexQuartz::MakeThumbnail()
{
    mThumbnail = MediaBrowserThumbnails::current().GetThumbnailFromFileWithSize(
        mAbsolutePath, QSize(CompositionRenderer::kSize, CompositionRenderer::kSize));
}
