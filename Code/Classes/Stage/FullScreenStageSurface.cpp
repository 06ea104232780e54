#include "Stage/FullScreenStageSurface.h"

#include "Objects/FrameDrawingGlobals.h"
#include "Objects/ZTStaticLights.h"
#include "Stage/FullScreenLetterbox.h"
#include "Stage/StageViewFit.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLView.h"

#include <GL/gl.h>

#include <cmath>

FullScreenStageSurface::FullScreenStageSurface(ZTGLView& stageView, QWidget* parent)
    : QOpenGLWidget(parent), mStageView(stageView)
{
    // Made afresh for each full-screen show, so the antialias settings of the moment hold for its life.
    QSurfaceFormat format = stageView.format();
    format.setSamples(ZTGLView::wantedSamples());
    setFormat(format);
    setFocusPolicy(Qt::NoFocus);
}

void FullScreenStageSurface::initializeGL()
{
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
}

void FullScreenStageSurface::resizeGL(int, int)
{
    const qreal ratio = devicePixelRatioF();
    mLetterbox = FullScreenLetterbox(
        QSize(int(std::trunc(width() * ratio)), int(std::trunc(height() * ratio))), gCurrDocStageSize);
    publishLetterbox();
    glViewport(mLetterbox.x(), mLetterbox.y(), mLetterbox.width(), mLetterbox.height());
    mStageView.ResetProjection();
}

void FullScreenStageSurface::publishLetterbox()
{
    gViewportX = mLetterbox.x();
    gViewportY = mLetterbox.y();
    gViewportWidth = mLetterbox.width();
    gViewportHeight = mLetterbox.height();
    gViewportAspect = ViewportAspect(gViewportWidth, gViewportHeight);
}

void FullScreenStageSurface::paintGL()
{
    publishLetterbox();
    mStageView.renderFrame(true);
}
