#pragma once

#include <QPlainTextEdit>

// The window of the OpenGL capability report (GetOpenGLParameters): probes the main stage view's context
// and shows the report as plain text.
class OpenGLReportWindow : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit OpenGLReportWindow(QWidget* parent = nullptr);

    // Probes again and shows the window in front.
    void GetOpenGLParameters();
};
