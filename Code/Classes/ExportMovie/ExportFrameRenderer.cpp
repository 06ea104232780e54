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
#include <cstring>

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
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    format.setSamples(std::max(0, samples));
    mFramebuffer = std::make_unique<QOpenGLFramebufferObject>(renderSize, format);
    if (samples > 0)
        mResolved = std::make_unique<QOpenGLFramebufferObject>(renderSize);
    if (!mFramebuffer->isValid() || (mResolved && !mResolved->isValid())) {
        *error = QStringLiteral("no framebuffer of %1 x %2 could be made")
                     .arg(renderSize.width())
                     .arg(renderSize.height());
        return false;
    }
    QOpenGLExtraFunctions* gl = mContext->extraFunctions();
    gl->glGenBuffers(2, mPixelBuffers);
    for (unsigned buffer : mPixelBuffers) {
        gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
        gl->glBufferData(GL_PIXEL_PACK_BUFFER, GLsizeiptr(renderSize.width()) * renderSize.height() * 4,
                         nullptr, GL_STREAM_READ);
    }
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    mFramebuffer->bind();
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
    if (!mFramebuffer || !makeCurrent())
        return;
    mFramebuffer->bind();
    mView.renderFrameAtSize(mSize);
    QOpenGLFramebufferObject* source = mFramebuffer.get();
    if (mResolved) {
        QOpenGLFramebufferObject::blitFramebuffer(mResolved.get(), mFramebuffer.get());
        source = mResolved.get();
    }
    source->bind();
    QOpenGLExtraFunctions* gl = mContext->extraFunctions();
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, mPixelBuffers[mNextBuffer]);
    glReadPixels(0, 0, mSize.width(), mSize.height(), GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    mPending.push_back(mNextBuffer);
    mNextBuffer = 1 - mNextBuffer;
}

bool ExportFrameRenderer::takeOldestFrame(std::vector<std::uint8_t>& pixels)
{
    if (mPending.empty() || !makeCurrent())
        return false;
    const int buffer = mPending.front();
    mPending.pop_front();
    const size_t bytes = size_t(mSize.width()) * size_t(mSize.height()) * 4;
    pixels.resize(bytes);
    QOpenGLExtraFunctions* gl = mContext->extraFunctions();
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, mPixelBuffers[buffer]);
    const void* mapped = gl->glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, GLsizeiptr(bytes), GL_MAP_READ_BIT);
    if (mapped) {
        std::memcpy(pixels.data(), mapped, bytes);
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
        mFramebuffer.reset();
        mResolved.reset();
        mContext->doneCurrent();
    }
    mPixelBuffers[0] = mPixelBuffers[1] = 0;
    mPending.clear();
    mContext.reset();
    mSurface.reset();
}
