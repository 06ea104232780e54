/*
 * Draws the stage view's frames into a separate OpenGL window that covers this widget. The
 * window's exposed and updateDue signals lead to drawFrame, which makes the context current, sets
 * the viewport globals to the letterbox and lets the stage view render. With antialiasing the
 * frame goes through a multisampled framebuffer and is then copied to its destination.
 * grabFramebuffer takes the same path into a framebuffer that can be read back.
 */
#include "Stage/FullScreenStageSurface.h"

#include "Objects/FrameDrawingGlobals.h"
#include "Objects/ZTStaticLights.h"
#include "Stage/FullScreenLetterbox.h"
#include "Stage/StageGLSurface.h"
#include "Stage/StageViewFit.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLView.h"

#include <QOpenGLFramebufferObject>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

FullScreenStageSurface::FullScreenStageSurface(ZTGLView& stageView, QWidget* parent)
    : QWidget(parent), mStageView(stageView), mSurface(new StageGLSurface(*this, stageView.format()))
{
    // Made afresh for each full-screen show, so the antialias settings of the moment hold for its life.
    mSamples = ZTGLView::wantedSamples();
    // The native window covers the widget, so Qt need not paint a background under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // The container owns the window from here on and is itself a child of this widget, so neither
    // is deleted by hand.
    QWidget* container = QWidget::createWindowContainer(mSurface, this);
    container->setFocusPolicy(Qt::NoFocus);
    container->setObjectName(QStringLiteral("fullScreenStageContainer"));
    connect(mSurface, &StageGLSurface::exposed, this, [this] { drawFrame(); });
    connect(mSurface, &StageGLSurface::updateDue, this, [this] { drawFrame(); });
}

FullScreenStageSurface::~FullScreenStageSurface()
{
    // The framebuffer can be freed just while its context is current. The window still exists
    // here, because child widgets are destroyed after this body has run.
    if (mSampledTarget && mContextMade && mSurface->makeCurrent()) {
        mSampledTarget.reset();
        mSurface->doneCurrent();
    }
}

bool FullScreenStageSurface::isValid() const
{
    // Also false before the first successful ensureContext, not just after a refusal.
    return mContextMade && !mSurface->refused();
}

bool FullScreenStageSurface::ensureContext()
{
    // The context is made current on each call, while the setup below runs once.
    if (!mSurface->makeCurrent())
        return false;
    if (mContextMade)
        return true;
    mContextMade = true;
    mStageView.SetGLParameters();
    // The new context gets the lights the stage has now.
    if (gStaticLightsObj) {
        const QString ambient = gStaticLightsObj->GetColorGlobalAmbient();
        if (ambient.isEmpty())
            gStaticLightsObj->SetDefaultColorGlobalAmbient();
        else
            gStaticLightsObj->SetColorGlobalAmbient(ambient);
        gStaticLightsObj->SetAllStaticLightsToOpenGL();
    }
    return true;
}

void FullScreenStageSurface::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ensureContext();
}

QSize FullScreenStageSurface::pixelSize() const
{
    const qreal ratio = devicePixelRatioF();
    // At least one pixel each way, so a framebuffer of this size can be made even for an empty
    // widget. A width of 1367 at ratio 1.25 gives 1708.75 and so 1708.
    return {std::max(int(std::trunc(width() * ratio)), 1), std::max(int(std::trunc(height() * ratio)), 1)};
}

void FullScreenStageSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The container is in no layout, so it has to be sized by hand.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->setGeometry(rect());
    mLetterbox = FullScreenLetterbox(pixelSize(), gCurrDocStageSize);
}

void FullScreenStageSurface::paintEvent(QPaintEvent*)
{
    // Asks the window for an update instead of drawing here; the frame follows from its updateDue
    // signal.
    mSurface->requestUpdate();
}

void FullScreenStageSurface::publishLetterbox()
{
    // The rendering code reads these globals, so they must hold the letterbox before the frame is
    // drawn. They keep it afterwards.
    gViewportX = mLetterbox.x();
    gViewportY = mLetterbox.y();
    gViewportWidth = mLetterbox.width();
    gViewportHeight = mLetterbox.height();
    gViewportAspect = ViewportAspect(gViewportWidth, gViewportHeight);
}

void FullScreenStageSurface::paintFrame(QOpenGLFramebufferObject* target)
{
    // Renders into target, or into the window when target is null. The caller must have made the
    // context current and bound target.
    const QSize pixels = pixelSize();
    if (mSamples > 0 && (!mSampledTarget || mSampledTarget->size() != pixels)) {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        format.setSamples(mSamples);
        mSampledTarget = std::make_unique<QOpenGLFramebufferObject>(pixels, format);
        // If no multisampled framebuffer can be made, antialiasing stays off for the life of this
        // widget and frames are drawn directly.
        if (!mSampledTarget->isValid()) {
            mSampledTarget.reset();
            mSamples = 0;
        }
    }
    if (mSampledTarget)
        mSampledTarget->bind();
    publishLetterbox();
    glViewport(mLetterbox.x(), mLetterbox.y(), mLetterbox.width(), mLetterbox.height());
    mStageView.ResetProjection();
    mStageView.renderFrame(true);
    if (!mSampledTarget)
        return;
    mSampledTarget->release();
    // Source and destination are the same area, as resolving samples does not allow scaling.
    const QRect area(QPoint(0, 0), pixels);
    QOpenGLFramebufferObject::blitFramebuffer(target, area, mSampledTarget.get(), area, GL_COLOR_BUFFER_BIT,
                                              GL_NEAREST);
}

bool FullScreenStageSurface::drawFrame()
{
    if (!mSurface->canShowFrame() || !ensureContext())
        return false;
    paintFrame(nullptr);
    mSurface->swapBuffers();
    return true;
}

QImage FullScreenStageSurface::grabFramebuffer()
{
    if (!ensureContext())
        return QImage();
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    // This one has no samples, so toImage can read it directly.
    QOpenGLFramebufferObject target(pixelSize(), format);
    target.bind();
    paintFrame(&target);
    return target.toImage();
}
