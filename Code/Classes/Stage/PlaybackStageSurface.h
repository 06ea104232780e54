#pragma once

#include <QOpenGLContext>
#include <QWindow>

#include <functional>
#include <memory>

class QOpenGLFramebufferObject;
class QWidget;

// A native OpenGL window laid over a stage view, which the view draws its frames into while the animation
// plays. A frame drawn here goes straight to the window system; a frame of the view widget is drawn into a
// texture that Qt then composes with the rest of the window, which costs more than the frame itself on a
// software renderer. The context shares the stage's OpenGL objects, so nothing is built again. The window
// takes no focus and hands its mouse and wheel events to the view underneath, so the view's clicks keep
// working while it is shown.
//
// It is a child window of the view's top-level window, not held by a widget: a window container would make
// the view and its siblings native widgets, each exposed and composed again on its own.
class PlaybackStageSurface : public QWindow
{
public:
    // `view` receives the surface's input. `format` is the view's.
    PlaybackStageSurface(QWidget& view, QSurfaceFormat format);
    ~PlaybackStageSurface() override;

    // Shows the surface over the whole view or hides it.
    void setShown(bool shown);
    bool isShown() const { return isVisible(); }

    // Draws one frame of `pixels` in the surface's context with `samples` per pixel and shows it. `prepare`
    // runs in a new context before its first frame, and again when the sample count changes. False when the
    // surface cannot draw now (not exposed yet, or no context could be made): the view then draws itself, and
    // the window, until its first frame, shows what was on the screen under it.
    bool drawFrame(QSize pixels, int samples, const std::function<void()>& prepare,
                   const std::function<void()>& draw);
    // No context could be made for the surface: the view keeps drawing itself.
    bool refused() const { return mRefused; }

protected:
    bool event(QEvent* event) override;

private:
    // Follows the view within its top-level window (which may be another one after a change of layout).
    bool followView();
    bool makeContextCurrent(int samples, const std::function<void()>& prepare);
    bool bindSampledTarget(QSize pixels, int samples);
    void resolveSampledTarget();

    QWidget& mView;
    QOpenGLContext mContext;
    bool mContextMade = false;
    bool mRefused = false;
    int mPreparedSamples = -1;
    std::unique_ptr<QOpenGLFramebufferObject> mSampledTarget;
    // The samples asked for when the target was made: the driver may grant more (llvmpipe gives 4 for 2),
    // so the target is compared with the request, not with what it got, or it would be made every frame.
    int mSampledTargetRequest = 0;
};
