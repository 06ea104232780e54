#pragma once

#include <QOpenGLContext>
#include <QWindow>

#include <functional>

class QWidget;

// The native OpenGL window a stage view (or the full-screen stage) draws into, held in its widget by a
// window container. Its frames go straight to the window system: no window of the program composes
// OpenGL textures through its backing store, so a label or the timeline repainting beside the stage costs
// a copy of its own pixels, not a composition of the stage with it.
//
// One context for the surface's whole life, in the stage's share group, for editing and playing alike; it
// outlives changes of the native window (a view moved to another window), so nothing is compiled again.
// The window takes no keyboard focus: its host widget keeps it. Input that reaches the window goes to the
// host widget underneath it, which it covers exactly: mouse, wheel, enter and leave through the application
// (so event filters and tool tips see them), drags through the drag handler (a drag goes to one widget, the
// window container, which hands it here).
class StageGLSurface : public QWindow
{
    Q_OBJECT

public:
    StageGLSurface(QWidget& host, QSurfaceFormat format);
    ~StageGLSurface() override;

    // Makes the context current on the surface; the first call makes the context. False when no context can
    // be made (refused() then) or the native window cannot be had.
    bool makeCurrent();
    void doneCurrent();
    // Null until the context is made.
    QOpenGLContext* context() const;
    bool refused() const { return mRefused; }
    // The window is on the screen and a frame drawn now would be seen.
    bool canShowFrame() const { return isExposed() && !mRefused; }
    // Shows what was drawn into the window's framebuffer since the last swap.
    void swapBuffers();
    void setDragHandler(std::function<void(QEvent*)> handler) { mDrags = std::move(handler); }

Q_SIGNALS:
    // The window system showed the window anew: it wants a frame.
    void exposed();
    // The update asked for (requestUpdate) is due.
    void updateDue();

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;

private:
    QWidget& mHost;
    QOpenGLContext mContext;
    bool mContextMade = false;
    bool mRefused = false;
    std::function<void(QEvent*)> mDrags;
};
