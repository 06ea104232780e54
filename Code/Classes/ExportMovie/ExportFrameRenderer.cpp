/*
 * Draws export frames into a ring of framebuffers and passes each to the reader thread, so that
 * drawing goes on while earlier frames are copied. create sets up the context, the framebuffers
 * and the reader and must succeed first; then renderFrame adds a frame at the ring's next place
 * and takeOldestFrame removes the one drawn longest ago. The target index ties it together: it is
 * also the reader's slot and the entry in mPending. release undoes it all and runs before each
 * create and at destruction.
 */
#include "ExportMovie/ExportFrameRenderer.h"

#include "Objects/ZTStaticLights.h"
#include "Stage/ZTGLView.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>

#include <GL/gl.h>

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

// One scale for both sides keeps the proportions: 2000 x 1000 at 4 times with a limit of 4000 x
// 4000 gets a scale of 2 and is drawn at 4000 x 2000. The output size must not be empty, as it
// divides here; create checks that first.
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
    // With at least 1 asked for and an output size within the limits, the scale does not fall
    // below 1.
    const QSize renderSize = supersampled(outputSize, std::max(1.0, supersampling), largest);
    mSize = renderSize;
    // A frame drawn larger than it is written gets its edges smoothed as it is scaled down. Multisampling it
    // as well smooths them little more and, on a software renderer, more than doubles the drawing time.
    const int usedSamples = renderSize == outputSize ? std::max(0, samples) : 0;
    // Depth alone: nothing the stage draws tests a stencil.
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::Depth);
    format.setSamples(usedSamples);
    for (Target& target : mTargets) {
        target.drawn = std::make_unique<QOpenGLFramebufferObject>(renderSize, format);
        // A multisampled framebuffer has no texture to read from, so its picture is first resolved
        // into a plain one.
        if (usedSamples > 0)
            target.resolved = std::make_unique<QOpenGLFramebufferObject>(renderSize);
        if (!target.drawn->isValid() || (target.resolved && !target.resolved->isValid())) {
            *error = QStringLiteral("no framebuffer of %1 x %2 could be made")
                         .arg(renderSize.width())
                         .arg(renderSize.height());
            return false;
        }
    }
    // The reader needs a surface of its own, since mSurface is current with the drawing context on
    // this thread.
    mReaderSurface = std::make_unique<QOffscreenSurface>();
    mReaderSurface->setFormat(mView.format());
    mReaderSurface->create();
    // The reader gets as many slots as there are targets and buffers of the size drawn, not of the
    // output size.
    if (!mReader.start(*mContext, *mReaderSurface, renderSize, kTargets, error) || !makeCurrent())
        return false;
    mTargets[0].drawn->bind();
    mView.SetGLParameters();
    // The new context gets the lights the stage has now.
    if (gStaticLightsObj) {
        gStaticLightsObj->SetColorGlobalAmbient(gStaticLightsObj->GetColorGlobalAmbient());
        gStaticLightsObj->SetAllStaticLightsToOpenGL();
    }
    return true;
}

// False before create and after release, so that release can run on a renderer that was never set
// up.
bool ExportFrameRenderer::makeCurrent()
{
    return mContext && mSurface && mContext->makeCurrent(mSurface.get());
}

bool ExportFrameRenderer::renderFrame(QString* error)
{
    if (!mTargets[0].drawn) {
        *error = QStringLiteral("the renderer was not made");
        return false;
    }
    if (!makeCurrent()) {
        *error = QStringLiteral("the renderer's OpenGL context could not be made current");
        return false;
    }
    // With three targets pending, the next would be drawn over a frame whose pixels were not
    // taken. Once frame 0 is taken, the index after 2 wraps to 0, the target just freed.
    Q_ASSERT(pendingFrames() < kTargets);
    const Target& target = mTargets[mNextTarget];
    target.drawn->bind();
    mView.renderFrameAtSize(mSize);
    if (target.resolved)
        QOpenGLFramebufferObject::blitFramebuffer(target.resolved.get(), target.drawn.get());
    // Placed after the resolve, so that the fence covers it as well as the drawing.
    const GLsync fence = mContext->extraFunctions()->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // The reader waits without flushing; a fence left in this context's command queue might never
    // signal for it.
    glFlush();
    mReader.read(mNextTarget, target.readable()->texture(), fence);
    mPending.push_back(mNextTarget);
    mNextTarget = (mNextTarget + 1) % kTargets;
    return true;
}

bool ExportFrameRenderer::takeOldestFrame(const std::function<void(std::span<const std::uint8_t>)>& use,
                                          QString* error)
{
    if (mPending.empty()) {
        *error = QStringLiteral("no frame was drawn");
        return false;
    }
    const int index = mPending.front();
    // Removed before the outcome is known, so a frame that could not be read does not stay
    // pending.
    mPending.pop_front();
    // Waits until the reader is done with this slot.
    const std::span<const std::uint8_t> pixels = mReader.pixels(index, error);
    // create refuses empty sizes, so no pixels can only mean a failed read.
    if (pixels.empty())
        return false;
    // The target is free again from here, so `use` must not draw further frames while it works on
    // the pixels.
    use(pixels);
    return true;
}

void ExportFrameRenderer::release()
{
    // The reader finishes the reads asked before the framebuffers it reads go.
    mReader.stop();
    // Framebuffers belong to the context and are deleted while it is current.
    if (makeCurrent()) {
        for (Target& target : mTargets)
            target = Target();
        mContext->doneCurrent();
    }
    // Frames not taken by now are dropped, and the next create starts again at target 0.
    mPending.clear();
    mNextTarget = 0;
    // The context goes before the surface it was current on.
    mContext.reset();
    mReaderSurface.reset();
    mSurface.reset();
}
