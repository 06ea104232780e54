/*
 * Runs a thread with its own OpenGL context that copies textures into one memory buffer per slot.
 * read queues a request and returns at once; the thread waits for the request's fence, copies the
 * pixels and counts the read as done; pixels blocks until the slot's done count has caught up with
 * its asked count. One mutex guards the queue, counts and failures, and one condition variable
 * announces every change. start must have succeeded before read, and stop ends the thread.
 */
#include "ExportMovie/ExportFrameReader.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include <GL/gl.h>

#include <memory>

namespace {

// A fence is waited for in steps of this many nanoseconds, so that a renderer that never signals it is
// noticed rather than waited for forever.
constexpr GLuint64 kFenceStepNanoseconds = 100'000'000;
// 600 steps of 100 ms make 60 seconds.
constexpr int kFenceSteps = 600;

} // namespace

ExportFrameReader::~ExportFrameReader()
{
    stop();
}

bool ExportFrameReader::start(QOpenGLContext& drawing, QOffscreenSurface& surface, QSize size, int slots,
                              QString* error)
{
    // Assigning to a std::thread that is still joinable would end the program, and the buffers
    // below must not change under a running thread.
    stop();
    const size_t bytes = size_t(size.width()) * size_t(size.height()) * 4;
    mBuffers.assign(size_t(slots), std::vector<std::uint8_t>(bytes));
    mAsked.assign(size_t(slots), 0);
    mDone.assign(size_t(slots), 0);
    mFailure.assign(size_t(slots), QString());
    mStartError.clear();
    mStarted = false;
    mStopping = false;
    mThread = std::thread([this, &drawing, &surface] { run(&drawing, &surface); });
    std::unique_lock lock(mMutex);
    mChanged.wait(lock, [this] { return mStarted || !mStartError.isEmpty(); });
    if (mStarted)
        return true;
    *error = mStartError;
    lock.unlock();
    // Once joined, the thread is no longer joinable, so a later stop returns at once.
    mThread.join();
    return false;
}

void ExportFrameReader::read(int slot, unsigned texture, GLsync fence)
{
    std::lock_guard lock(mMutex);
    ++mAsked[size_t(slot)];
    mRequests.push_back({slot, texture, fence});
    mChanged.notify_all();
}

std::span<const std::uint8_t> ExportFrameReader::pixels(int slot, QString* error)
{
    std::unique_lock lock(mMutex);
    mChanged.wait(lock, [this, slot] { return mDone[size_t(slot)] == mAsked[size_t(slot)]; });
    if (!mFailure[size_t(slot)].isEmpty()) {
        *error = mFailure[size_t(slot)];
        return {};
    }
    // The span is used after the lock is gone and the thread fills buffers without it, so the
    // caller must be done with these pixels before it asks for the slot again.
    return mBuffers[size_t(slot)];
}

void ExportFrameReader::stop()
{
    if (!mThread.joinable())
        return;
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
        mChanged.notify_all();
    }
    mThread.join();
}

void ExportFrameReader::run(QOpenGLContext* drawing, QOffscreenSurface* surface)
{
    // The context lives and dies on this thread, as Qt wants of a context made current here.
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(drawing->format());
    context->setShareContext(drawing);
    const bool made = context->create() && context->makeCurrent(surface);
    std::unique_lock lock(mMutex);
    if (!made) {
        mStartError = QStringLiteral("no OpenGL context to read the frames back could be made");
        mChanged.notify_all();
        return;
    }
    mStarted = true;
    mChanged.notify_all();
    // Rows of 4-byte pixels are multiples of 4 already, so no padding is added and a frame fills
    // its buffer exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    for (;;) {
        mChanged.wait(lock, [this] { return !mRequests.empty() || mStopping; });
        // The queue decides, not mStopping: requests still waiting at a stop are read first, which
        // also deletes their fences.
        if (mRequests.empty())
            break;
        const Request request = mRequests.front();
        mRequests.pop_front();
        // Reading can take long; without the lock, new requests can be queued and finished slots
        // fetched meanwhile.
        lock.unlock();
        const QString failure = readOne(*context, request);
        lock.lock();
        mFailure[size_t(request.slot)] = failure;
        ++mDone[size_t(request.slot)];
        mChanged.notify_all();
    }
    lock.unlock();
    context->doneCurrent();
}

QString ExportFrameReader::readOne(QOpenGLContext& context, const Request& request)
{
    QOpenGLExtraFunctions* gl = context.extraFunctions();
    GLenum waited = GL_TIMEOUT_EXPIRED;
    // No flush is asked for here, so the drawing context must flush after making the fence, as
    // ExportFrameRenderer::renderFrame does.
    for (int step = 0; step < kFenceSteps && waited == GL_TIMEOUT_EXPIRED; ++step)
        waited = gl->glClientWaitSync(request.fence, 0, kFenceStepNanoseconds);
    // Deleted before any return, since the reader owns the fence whatever the outcome.
    gl->glDeleteSync(request.fence);
    if (waited == GL_TIMEOUT_EXPIRED)
        return QStringLiteral("the renderer had not finished drawing it after %1 seconds")
            .arg(kFenceSteps * kFenceStepNanoseconds / 1'000'000'000);
    if (waited != GL_ALREADY_SIGNALED && waited != GL_CONDITION_SATISFIED)
        return QStringLiteral("waiting for the renderer to finish drawing it failed");
    // Binding after the fence has passed is what makes the other context's drawing visible in this
    // one.
    glBindTexture(GL_TEXTURE_2D, request.texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, mBuffers[size_t(request.slot)].data());
    glBindTexture(GL_TEXTURE_2D, 0);
    const GLenum glError = glGetError();
    if (glError != GL_NO_ERROR)
        return QStringLiteral("OpenGL reported error 0x%1 reading it back").arg(glError, 4, 16, QChar('0'));
    return {};
}
