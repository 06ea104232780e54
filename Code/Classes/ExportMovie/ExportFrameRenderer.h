#pragma once

#include "ExportMovie/ExportFrameReader.h"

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
// stage's textures and display lists, and has them read back by an ExportFrameReader. A frame is drawn into
// one of kTargets framebuffers in turn, fenced, and handed to the reader, which reads it once its fence has
// passed; meanwhile the next frames are drawn. With antialiasing on, a frame drawn at the output size is
// drawn multisampled and resolved before its fence; a larger one is smoothed by its scaling down alone.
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

    // Frames a caller keeps in flight: it takes a frame's pixels once more frames than this were drawn, so
    // that a framebuffer is free for the next.
    static constexpr int kFramesInFlight = 2;
    static constexpr int kTargets = kFramesInFlight + 1;

    // Draws the stage at gPlayBackTime and has the frame read back as soon as it is drawn.
    void renderFrame();
    // Frames drawn whose pixels were not taken yet.
    int pendingFrames() const { return int(mPending.size()); }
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
    void release();

    ZTGLView& mView;
    QSize mSize;
    std::unique_ptr<QOffscreenSurface> mSurface;
    std::unique_ptr<QOffscreenSurface> mReaderSurface;
    std::unique_ptr<QOpenGLContext> mContext;
    // Framebuffer i is read back into the reader's slot i.
    Target mTargets[kTargets];
    ExportFrameReader mReader;
    int mNextTarget = 0;
    // Targets drawn whose pixels were not taken, oldest first.
    std::deque<int> mPending;
};
