#include "Stage/StageGLSurface.h"

#include "Platform/System/Log.h"

#include <QCoreApplication>
#include <QEvent>
#include <QExposeEvent>
#include <QWidget>

StageGLSurface::StageGLSurface(QWidget& host, QSurfaceFormat format) : mHost(host)
{
    setSurfaceType(QSurface::OpenGLSurface);
    // The render timer paces the frames; waiting for the vertical blank in each view in turn would divide
    // the rate by the number of views.
    format.setSwapInterval(0);
    // Multisampling is drawn into a framebuffer of the view's own, which follows the settings.
    format.setSamples(0);
    setFormat(format);
    // The host widget keeps the keyboard focus (a click on the window gives it to the widget): were the
    // window focused, the application would have no focused widget, and commands and shortcuts that go by
    // the focused widget would miss the stage.
    setFlags(flags() | Qt::WindowDoesNotAcceptFocus);
}

StageGLSurface::~StageGLSurface()
{
    if (mContextMade && !mRefused && QOpenGLContext::currentContext() == &mContext)
        mContext.doneCurrent();
}

bool StageGLSurface::makeCurrent()
{
    if (mRefused)
        return false;
    if (!handle())
        create();
    if (!mContextMade) {
        mContextMade = true;
        mContext.setFormat(requestedFormat());
        mContext.setShareContext(QOpenGLContext::globalShareContext());
        if (!mContext.create()) {
            Log::write(QStringLiteral("StageGLSurface - no OpenGL context could be made for a stage view"));
            mRefused = true;
            return false;
        }
    }
    return mContext.makeCurrent(this);
}

QOpenGLContext* StageGLSurface::context() const
{
    return mContextMade && !mRefused ? const_cast<QOpenGLContext*>(&mContext) : nullptr;
}

void StageGLSurface::doneCurrent()
{
    if (QOpenGLContext::currentContext() == &mContext)
        mContext.doneCurrent();
}

void StageGLSurface::swapBuffers()
{
    mContext.swapBuffers(this);
}

void StageGLSurface::exposeEvent(QExposeEvent*)
{
    if (isExposed())
        Q_EMIT exposed();
}

bool StageGLSurface::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::UpdateRequest:
        Q_EMIT updateDue();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Enter:
    case QEvent::Leave:
        // The surface covers the host exactly, so positions in the one are positions in the other.
        return QCoreApplication::sendEvent(&mHost, event);
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        // Straight to the handler: through the application the drag would go back to the container, the
        // drag's current target, and round again.
        if (mDrags)
            mDrags(event);
        else
            event->ignore();
        return true;
    default:
        return QWindow::event(event);
    }
}
