/*
 * Shows the capability report in a top-level text window, refilled at each request from a fresh
 * probe.
 */
#include "Stage/OpenGLReportWindow.h"

#include "Stage/OpenGLCapabilityReport.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLView.h"

#include <QFontDatabase>

OpenGLReportWindow::OpenGLReportWindow(QWidget* parent) : QPlainTextEdit(parent)
{
    setWindowFlag(Qt::Window);
    setWindowTitle(tr("OpenGL Parameters"));
    setReadOnly(true);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    resize(640, 720);
}

void OpenGLReportWindow::GetOpenGLParameters()
{
    OpenGLCapabilityReport::Facts facts;
    if (glView && glView->SetSelfContextAndViewport()) {
        facts = OpenGLCapabilityReport::probeCurrentContext();
        OpenGLCapabilityReport::applyLimits(facts);
        // The facts are copies, so the report can still be built from them after the context is
        // released.
        glView->doneCurrent();
    } else {
        // Without the view's context the probe takes whatever context is current, if any, and the
        // global limits are not touched.
        facts = OpenGLCapabilityReport::probeCurrentContext();
    }
    setPlainText(OpenGLCapabilityReport::GetOpenGLInfo(facts, true));
    show();
    raise();
    activateWindow();
}
