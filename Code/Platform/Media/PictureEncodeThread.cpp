/*
 * Passes a fixed ring of pictures between one calling thread, which fills them, and one worker,
 * which encodes them in queue order. The mutex guards the queue, the picture being encoded, the
 * pending error and the stop flag; one condition variable signals every change of them. The caller
 * alternates nextPicture() and encodeNext(), which both refer to the slot mNext.
 */
#include "Platform/Media/PictureEncodeThread.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <algorithm>
#include <utility>

PictureEncodeThread::~PictureEncodeThread()
{
    stop();
}

bool PictureEncodeThread::start(int format, int width, int height, Encode encode)
{
    stop();
    mEncode = std::move(encode);
    for (int i = 0; i < kPictures; ++i) {
        AVFrame* picture = av_frame_alloc();
        if (!picture)
            return false;
        // Stored before its buffer is allocated, so that stop() also frees it when the allocation
        // fails.
        mPictures.push_back(picture);
        picture->format = format;
        picture->width = width;
        picture->height = height;
        if (av_frame_get_buffer(picture, 0) < 0)
            return false;
    }
    mNext = 0;
    mStopping = false;
    mError.clear();
    mThread = std::thread([this] { run(); });
    return true;
}

AVFrame* PictureEncodeThread::nextPicture()
{
    AVFrame* picture = mPictures[size_t(mNext)];
    std::unique_lock lock(mMutex);
    // A picture being encoded has already left the queue, so both places are checked before the
    // caller may overwrite it.
    mChanged.wait(lock, [this, picture] {
        return mEncoding != picture && std::find(mQueued.begin(), mQueued.end(), picture) == mQueued.end();
    });
    return picture;
}

QString PictureEncodeThread::encodeNext()
{
    std::lock_guard lock(mMutex);
    mQueued.push_back(mPictures[size_t(mNext)]);
    mNext = (mNext + 1) % kPictures;
    mChanged.notify_all();
    // Handing the error out also clears it, so each failure is reported once.
    return std::exchange(mError, QString());
}

QString PictureEncodeThread::drain()
{
    std::unique_lock lock(mMutex);
    mChanged.wait(lock, [this] { return mQueued.empty() && !mEncoding; });
    return std::exchange(mError, QString());
}

void PictureEncodeThread::stop()
{
    if (mThread.joinable()) {
        // The reason drain() answers is dropped here; a caller that wants it must drain first.
        drain();
        {
            std::lock_guard lock(mMutex);
            mStopping = true;
            mChanged.notify_all();
        }
        mThread.join();
    }
    for (AVFrame*& picture : mPictures)
        av_frame_free(&picture);
    mPictures.clear();
}

void PictureEncodeThread::run()
{
    std::unique_lock lock(mMutex);
    for (;;) {
        mChanged.wait(lock, [this] { return !mQueued.empty() || mStopping; });
        if (mQueued.empty())
            return;
        mEncoding = mQueued.front();
        mQueued.pop_front();
        // The lock is released while encoding so that the caller can fill and queue further
        // pictures meanwhile. mEncoding stays readable without it, as only this thread changes it.
        lock.unlock();
        QString error;
        const bool encoded = mEncode(mEncoding, &error);
        lock.lock();
        if (!encoded)
            mError = error;
        mEncoding = nullptr;
        mChanged.notify_all();
    }
}
