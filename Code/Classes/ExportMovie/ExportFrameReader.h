#pragma once

#include <QSize>
#include <QString>
#include <qopengl.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

class QOffscreenSurface;
class QOpenGLContext;

// Reads the export's drawn frames back on a thread of its own, in a context sharing the drawing context's
// textures. A read from the drawing context would wait for every frame drawn so far, the one just started
// included; read from here, a frame waits for its own fence only, so the next frame is drawn while this one
// is read. Each frame is read into the buffer of its slot, where it stays until the slot is read again.
class ExportFrameReader
{
public:
    ExportFrameReader() = default;
    ~ExportFrameReader();
    ExportFrameReader(const ExportFrameReader&) = delete;
    ExportFrameReader& operator=(const ExportFrameReader&) = delete;

    // Starts the thread and its context, sharing `drawing`'s objects and made current on `surface` (made on
    // the main thread, as surfaces must be), with `slots` buffers of `size`. False, with the reason, when
    // the context cannot be made.
    bool start(QOpenGLContext& drawing, QOffscreenSurface& surface, QSize size, int slots, QString* error);
    // Reads texture `texture` into slot `slot` once `fence` of the drawing context has passed; the fence is
    // the reader's from now on.
    void read(int slot, unsigned texture, GLsync fence);
    // Waits for the read of slot `slot` asked last; its pixels (RGBA rows of 4 x width bytes, bottom row
    // first), valid until the slot is read again, or none, with the reason, when the read failed.
    std::span<const std::uint8_t> pixels(int slot, QString* error);
    // Ends the thread once every read asked is done; nothing may be read after.
    void stop();

private:
    struct Request
    {
        int slot;
        unsigned texture;
        GLsync fence;
    };

    void run(QOpenGLContext* drawing, QOffscreenSurface* surface);
    // Why the read failed; empty when it succeeded.
    QString readOne(QOpenGLContext& context, const Request& request);

    std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<Request> mRequests;
    std::vector<std::vector<std::uint8_t>> mBuffers;
    // Per slot: reads asked and reads done, and why the last one failed (empty when it succeeded).
    std::vector<int> mAsked;
    std::vector<int> mDone;
    std::vector<QString> mFailure;
    // The thread's context could not be made (set once, before `mStarted`).
    QString mStartError;
    bool mStarted = false;
    bool mStopping = false;
    std::thread mThread;
};
