#pragma once

#include <QSize>
#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class ZTGLView;

// Draws the stage's frames for an export into a framebuffer object of its own context, which shares the
// stage's textures and display lists, and reads them back through two pixel-buffer objects used in turn: a
// frame's pixels are taken while the next frame is drawn, so the read-back never waits for the drawing in
// flight. With antialiasing on, the frame is drawn multisampled and resolved before it is read.
class ExportFrameRenderer
{
public:
    explicit ExportFrameRenderer(ZTGLView& view);
    ~ExportFrameRenderer();
    ExportFrameRenderer(const ExportFrameRenderer&) = delete;
    ExportFrameRenderer& operator=(const ExportFrameRenderer&) = delete;

    // Frames of `outputSize` are drawn up to `supersampling` times larger, as far as the renderer's viewport
    // and framebuffer limits allow (the writer scales them down). False, with the reason, when the context or
    // the framebuffer cannot be made.
    bool create(QSize outputSize, double supersampling, int samples, QString* error);
    QSize renderSize() const { return mSize; }

    // Draws the stage at gPlayBackTime and starts reading it back.
    void renderFrame();
    // Frames drawn whose pixels were not taken yet.
    int pendingFrames() const { return int(mPending.size()); }
    // The pixels of the oldest pending frame: RGBA, rows of 4 x width bytes, bottom row first.
    bool takeOldestFrame(std::vector<std::uint8_t>& pixels);

private:
    bool makeCurrent();
    void release();

    ZTGLView& mView;
    QSize mSize;
    std::unique_ptr<QOffscreenSurface> mSurface;
    std::unique_ptr<QOpenGLContext> mContext;
    std::unique_ptr<QOpenGLFramebufferObject> mFramebuffer;
    std::unique_ptr<QOpenGLFramebufferObject> mResolved;
    unsigned mPixelBuffers[2] = {0, 0};
    int mNextBuffer = 0;
    std::deque<int> mPending;
};
