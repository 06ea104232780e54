#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include <memory>

class QOpenGLFramebufferObject;
class StageGLSurface;
class ZTGLView;

// The full-screen stage: the main stage view draws its frames into this widget's native OpenGL window
// (StageGLSurface, held by a window container) while full screen is in force, in a letterbox at the
// document's aspect. Its context shares the stage's OpenGL objects, so nothing is rebuilt on the switch.
// Input on the window reaches this widget, and what it leaves goes on to the full-screen window.
class FullScreenStageSurface : public QWidget
{
    Q_OBJECT

public:
    FullScreenStageSurface(ZTGLView& stageView, QWidget* parent);
    ~FullScreenStageSurface() override;

    QRect letterbox() const { return mLetterbox; }
    bool contextMade() const { return mContextMade; }
    // No context could be made for the full-screen window.
    bool isValid() const;
    // Draws the stage into the window now and shows it; false while the window is not on the screen.
    bool drawFrame();
    // The frame as drawFrame draws it, into a framebuffer of the window's size, read back.
    QImage grabFramebuffer();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool ensureContext();
    QSize pixelSize() const;
    void publishLetterbox();
    void paintFrame(QOpenGLFramebufferObject* target);

    ZTGLView& mStageView;
    StageGLSurface* mSurface;
    QRect mLetterbox;
    bool mContextMade = false;
    int mSamples = 0;
    std::unique_ptr<QOpenGLFramebufferObject> mSampledTarget;
};
