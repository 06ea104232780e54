#include "ExportMovie/ExportFrameRenderer.h"

#include "Objects/ZTStaticLights.h"
#include "Stage/ZTGLView.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

ExportFrameRenderer::ExportFrameRenderer(ZTGLView& view) : mView(view) {}

ExportFrameRenderer::~ExportFrameRenderer()
{
    release();
}

namespace {

// The largest size a frame can be drawn at, in the current context.
QSize maximumSize()
{
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    GLint renderbuffer = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    return QSize(std::min(viewport[0], renderbuffer), std::min(viewport[1], renderbuffer));
}

QSize supersampled(QSize outputSize, double supersampling, QSize largest)
{
    const double scale = std::min({supersampling, double(largest.width()) / outputSize.width(),
                                   double(largest.height()) / outputSize.height()});
    return QSize(int(outputSize.width() * scale), int(outputSize.height() * scale));
}

} // namespace

bool ExportFrameRenderer::create(QSize outputSize, double supersampling, int samples, QString* error)
{
    release();
    mSurface = std::make_unique<QOffscreenSurface>();
    mSurface->setFormat(mView.format());
    mSurface->create();
    mContext = std::make_unique<QOpenGLContext>();
    mContext->setFormat(mView.format());
    mContext->setShareContext(QOpenGLContext::globalShareContext());
    if (!mContext->create() || !makeCurrent()) {
        *error = QStringLiteral("no OpenGL context sharing the stage's could be made");
        return false;
    }
    const QSize largest = maximumSize();
    if (outputSize.isEmpty() || outputSize.width() > largest.width() ||
        outputSize.height() > largest.height()) {
        *error = QStringLiteral("a frame of %1 x %2 is larger than the renderer draws (%3 x %4)")
                     .arg(outputSize.width())
                     .arg(outputSize.height())
                     .arg(largest.width())
                     .arg(largest.height());
        return false;
    }
    const QSize renderSize = supersampled(outputSize, std::max(1.0, supersampling), largest);
    mSize = renderSize;
    // A frame drawn larger than it is written gets its edges smoothed as it is scaled down. Multisampling it
    // as well smooths them little more and, on a software renderer, more than doubles the drawing time.
    const int usedSamples = renderSize == outputSize ? std::max(0, samples) : 0;
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    format.setSamples(usedSamples);
    for (Target& target : mTargets) {
        target.drawn = std::make_unique<QOpenGLFramebufferObject>(renderSize, format);
        if (usedSamples > 0)
            target.resolved = std::make_unique<QOpenGLFramebufferObject>(renderSize);
        if (!target.drawn->isValid() || (target.resolved && !target.resolved->isValid())) {
            *error = QStringLiteral("no framebuffer of %1 x %2 could be made")
                         .arg(renderSize.width())
                         .arg(renderSize.height());
            return false;
        }
    }
    QOpenGLExtraFunctions* gl = mContext->extraFunctions();
    gl->glGenBuffers(2, mPixelBuffers);
    for (unsigned buffer : mPixelBuffers) {
        gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
        gl->glBufferData(GL_PIXEL_PACK_BUFFER, GLsizeiptr(renderSize.width()) * renderSize.height() * 4,
                         nullptr, GL_STREAM_READ);
    }
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    mTargets[0].drawn->bind();
    mView.SetGLParameters();
    // The new context gets the lights the stage has now.
    if (gStaticLightsObj) {
        gStaticLightsObj->SetColorGlobalAmbient(gStaticLightsObj->GetColorGlobalAmbient());
        gStaticLightsObj->SetAllStaticLightsToOpenGL();
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    return true;
}

bool ExportFrameRenderer::makeCurrent()
{
    return mContext && mSurface && mContext->makeCurrent(mSurface.get());
}

void ExportFrameRenderer::renderFrame()
{
    if (!mTargets[0].drawn || !makeCurrent())
        return;
    // The frame drawn before is read back first: drawing this one next keeps the renderer busy while that
    // frame's pixels are taken and passed on.
    while (!mDrawn.empty())
        startReading();
    mTargets[mNextTarget].drawn->bind();
    mView.renderFrameAtSize(mSize);
    glFlush();
    mDrawn.push_back(mNextTarget);
    mNextTarget = 1 - mNextTarget;
}

void ExportFrameRenderer::startReading()
{
    const int index = mDrawn.front();
    mDrawn.pop_front();
    const Target& target = mTargets[index];
    if (target.resolved)
        QOpenGLFramebufferObject::blitFramebuffer(target.resolved.get(), target.drawn.get());
    target.readable()->bind();
    QOpenGLExtraFunctions* gl = mContext->extraFunctions();
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, mPixelBuffers[index]);
    glReadPixels(0, 0, mSize.width(), mSize.height(), GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    mReading.push_back(index);
}

bool ExportFrameRenderer::takeOldestFrame(const std::function<void(std::span<const std::uint8_t>)>& use)
{
    if (pendingFrames() == 0 || !makeCurrent())
        return false;
    if (mReading.empty())
        startReading();
    const int index = mReading.front();
    mReading.pop_front();
    const size_t bytes = size_t(mSize.width()) * size_t(mSize.height()) * 4;
    QOpenGLExtraFunctions* gl = mContext->extraFunctions();
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, mPixelBuffers[index]);
    const void* mapped = gl->glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, GLsizeiptr(bytes), GL_MAP_READ_BIT);
    if (mapped) {
        use(std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(mapped), bytes));
        gl->glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return mapped != nullptr;
}

void ExportFrameRenderer::release()
{
    if (makeCurrent()) {
        if (mPixelBuffers[0] != 0)
            mContext->extraFunctions()->glDeleteBuffers(2, mPixelBuffers);
        for (Target& target : mTargets)
            target = Target();
        mContext->doneCurrent();
    }
    mPixelBuffers[0] = mPixelBuffers[1] = 0;
    mDrawn.clear();
    mReading.clear();
    mContext.reset();
    mSurface.reset();
}
