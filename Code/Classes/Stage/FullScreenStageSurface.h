#pragma once

#include <QOpenGLWidget>
#include <QRect>

class ZTGLView;

// The full-screen context: the main stage view draws its frames into it while full screen is in force,
// in a letterbox at the document's aspect. Its context shares the stage's OpenGL objects, so nothing is
// rebuilt on the switch.
class FullScreenStageSurface : public QOpenGLWidget
{
    Q_OBJECT

public:
    FullScreenStageSurface(ZTGLView& stageView, QWidget* parent);

    QRect letterbox() const { return mLetterbox; }
    bool contextMade() const { return mContextMade; }

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

private:
    void publishLetterbox();

    ZTGLView& mStageView;
    QRect mLetterbox;
    bool mContextMade = false;
};
