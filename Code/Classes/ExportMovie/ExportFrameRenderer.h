#pragma once

#include <QSize>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class ZTGLView;

// Draws the stage's frames for an export into framebuffer objects of its own context, which shares the
// stage's textures and display lists, and reads them back through pixel-buffer objects. Two framebuffers and
// two pixel buffers are used in turn: each step first starts the read-back of the frame drawn before (into
// its pixel buffer) and then draws the next frame, and a frame's pixels are taken a step later again. So the
// mapping never waits for the drawing in flight, and a renderer that draws on threads of its own (a software
// one) draws the new frame while the frame before is passed on. With antialiasing on, a frame drawn at the
// output size is drawn multisampled and resolved as its read-back starts; a larger one is smoothed by its
// scaling down alone.
class ExportFrameRenderer
{
public:
    explicit ExportFrameRenderer(ZTGLView& view);
    ~ExportFrameRenderer();
    ExportFrameRenderer(const ExportFrameRenderer&) = delete;
    ExportFrameRenderer& operator=(const ExportFrameRenderer&) = delete;

    // Frames of `outputSize` are drawn up to `supersampling` times larger, as far as the renderer's viewport
    // and framebuffer limits allow (the writer scales them down), with `samples` per pixel only when drawn at
    // the output size. False, with the reason, when the context or the framebuffer cannot be made.
    bool create(QSize outputSize, double supersampling, int samples, QString* error);
    QSize renderSize() const { return mSize; }

    // Frames a caller keeps in flight: it takes a frame's pixels once more frames than this were drawn.
    static constexpr int kFramesInFlight = 2;

    // Starts reading back the frame drawn before, then draws the stage at gPlayBackTime.
    void renderFrame();
    // Frames drawn whose pixels were not taken yet.
    int pendingFrames() const { return int(mDrawn.size() + mReading.size()); }
    // Hands the pixels of the oldest pending frame to `use`, valid during the call only: RGBA, rows of
    // 4 x width bytes, bottom row first. False when there is none or it cannot be read.
    bool takeOldestFrame(const std::function<void(std::span<const std::uint8_t>)>& use);

private:
    struct Target
    {
        std::unique_ptr<QOpenGLFramebufferObject> drawn;
        std::unique_ptr<QOpenGLFramebufferObject> resolved;
        QOpenGLFramebufferObject* readable() const { return resolved ? resolved.get() : drawn.get(); }
    };

    bool makeCurrent();
    void startReading();
    void release();

    ZTGLView& mView;
    QSize mSize;
    std::unique_ptr<QOffscreenSurface> mSurface;
    std::unique_ptr<QOpenGLContext> mContext;
    // Framebuffer i is read back through pixel buffer i.
    Target mTargets[2];
    unsigned mPixelBuffers[2] = {0, 0};
    int mNextTarget = 0;
    // Targets drawn and not read back yet, and those read back whose pixels were not taken, oldest first.
    std::deque<int> mDrawn;
    std::deque<int> mReading;
};
