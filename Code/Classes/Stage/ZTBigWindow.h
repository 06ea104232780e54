#pragma once

#include <QWidget>

#include <functional>

class FullScreenStageSurface;
class QScreen;
class ZTGLView;

// The frameless full-screen window of full-screen playback, on the stage's screen, holding the full-screen
// surface. Esc switches back to the windowed stage; keys with Ctrl (Command) are ignored; other keys go to
// the key handler (the scene manager's stage keys).
class ZTBigWindow : public QWidget
{
    Q_OBJECT

public:
    ZTBigWindow(ZTGLView& stageView, QScreen* screen);

    FullScreenStageSurface* surface() const { return mSurface; }
    void setEscapeHandler(std::function<void()> handler) { mEscape = std::move(handler); }
    void setKeyHandler(std::function<void(QKeyEvent*, bool pressed)> handler) { mKeys = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    FullScreenStageSurface* mSurface;
    std::function<void()> mEscape;
    std::function<void(QKeyEvent*, bool)> mKeys;
};
