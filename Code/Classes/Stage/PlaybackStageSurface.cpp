#include "Stage/PlaybackStageSurface.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QOpenGLFramebufferObject>
#include <QWidget>

#include <GL/gl.h>

PlaybackStageSurface::PlaybackStageSurface(QWidget& view, QSurfaceFormat format) : mView(view)
{
    setSurfaceType(QSurface::OpenGLSurface);
    // The render timer paces the frames; waiting for the vertical blank in each view in turn would divide
    // the rate by the number of views.
    format.setSwapInterval(0);
    format.setSamples(0);
    setFormat(format);
    setFlags(Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
}

PlaybackStageSurface::~PlaybackStageSurface()
{
    // The framebuffer's names go with a current context when one can be made.
    const bool current = mSampledTarget && mContextMade && !mRefused && mContext.makeCurrent(this);
    mSampledTarget.reset();
    if (current)
        mContext.doneCurrent();
}

void PlaybackStageSurface::setShown(bool shown)
{
    if (shown == isVisible())
        return;
    if (shown && !followView())
        return;
    if (shown) {
        setCursor(mView.cursor());
        show();
        raise();
    } else {
        hide();
    }
}

bool PlaybackStageSurface::followView()
{
    QWindow* topLevel = mView.window()->windowHandle();
    if (!topLevel)
        return false;
    if (parent() != topLevel)
        setParent(topLevel);
    const QRect area(mView.mapTo(mView.window(), QPoint(0, 0)), mView.size());
    if (geometry() != area)
        setGeometry(area);
    return true;
}

bool PlaybackStageSurface::makeContextCurrent(int samples, const std::function<void()>& prepare)
{
    if (mRefused)
        return false;
    if (!mContextMade) {
        mContextMade = true;
        mContext.setFormat(requestedFormat());
        mContext.setShareContext(QOpenGLContext::globalShareContext());
        if (!mContext.create()) {
            mRefused = true;
            return false;
        }
    }
    if (!mContext.makeCurrent(this))
        return false;
    if (samples != mPreparedSamples) {
        mPreparedSamples = samples;
        prepare();
    }
    return true;
}

bool PlaybackStageSurface::drawFrame(QSize pixels, int samples, const std::function<void()>& prepare,
                                     const std::function<void()>& draw)
{
    if (!followView() || !isExposed() || !makeContextCurrent(samples, prepare))
        return false;
    const bool sampled = bindSampledTarget(pixels, samples);
    draw();
    if (sampled)
        resolveSampledTarget();
    mContext.swapBuffers(this);
    return true;
}

// The view's sample count follows the settings, so the frame is drawn into a multisampled framebuffer of
// the surface's context and resolved into the window, as the view does with its own.
bool PlaybackStageSurface::bindSampledTarget(QSize pixels, int samples)
{
    if (samples <= 0) {
        mSampledTarget.reset();
        return false;
    }
    if (!mSampledTarget || mSampledTarget->size() != pixels || mSampledTargetRequest != samples) {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        format.setSamples(samples);
        mSampledTarget = std::make_unique<QOpenGLFramebufferObject>(pixels, format);
        mSampledTargetRequest = samples;
        if (!mSampledTarget->isValid()) {
            mSampledTarget.reset();
            return false;
        }
    }
    return mSampledTarget->bind();
}

void PlaybackStageSurface::resolveSampledTarget()
{
    mSampledTarget->release();
    const QRect area(QPoint(0, 0), mSampledTarget->size());
    QOpenGLFramebufferObject::blitFramebuffer(nullptr, area, mSampledTarget.get(), area, GL_COLOR_BUFFER_BIT,
                                              GL_NEAREST);
}

bool PlaybackStageSurface::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        // The surface covers the view exactly, so positions in the one are positions in the other.
        return QCoreApplication::sendEvent(&mView, event);
    default:
        return QWindow::event(event);
    }
}
