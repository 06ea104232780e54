#pragma once

#include "ExportMovie/ExportFrameReader.h"
#include "ExportMovie/ExportFrameSource.h"

#include <QSize>
#include <QString>

#include <deque>
#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class ZTGLView;

// Draws the stage's frames for an export into framebuffer objects of its own context, which shares the
// stage's textures and display lists, and has them read back by an ExportFrameReader. A frame is drawn into
// one of kTargets framebuffers in turn, fenced, and handed to the reader, which reads it once its fence has
// passed; meanwhile the next frames are drawn. With antialiasing on, a frame drawn at the output size is
// drawn multisampled and resolved before its fence; a larger one is smoothed by its scaling down alone.
class ExportFrameRenderer : public ExportFrameSource
{
public:
    explicit ExportFrameRenderer(ZTGLView& view);
    ~ExportFrameRenderer() override;
    ExportFrameRenderer(const ExportFrameRenderer&) = delete;
    ExportFrameRenderer& operator=(const ExportFrameRenderer&) = delete;

    // Frames are drawn as far larger as the renderer's viewport and framebuffer limits allow (the writer
    // scales them down), multisampled only when drawn at the output size. False, with the reason, when the
    // context or the framebuffer cannot be made.
    bool create(QSize outputSize, double supersampling, int samples, QString* error) override;
    QSize renderSize() const override { return mSize; }

    // One framebuffer more than the frames in flight, so that one is free for the next frame.
    static constexpr int kTargets = kFramesInFlight + 1;

    // The frame is read back as soon as it is drawn.
    bool renderFrame(QString* error) override;
    int pendingFrames() const override { return int(mPending.size()); }
    bool takeOldestFrame(const std::function<void(std::span<const std::uint8_t>)>& use,
                         QString* error) override;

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
