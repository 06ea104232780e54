/*
 * Flush requests pass to one thread through a flag under the mutex, so several made during a flush
 * merge into a single later one; finish() joins the thread and hands back the first error.
 */
#include "Platform/System/BackgroundFileSync.h"

#include <cerrno>
#include <system_error>

#include <unistd.h>

BackgroundFileSync::BackgroundFileSync(int descriptor) : mDescriptor(descriptor) {}

BackgroundFileSync::~BackgroundFileSync()
{
    finish();
}

void BackgroundFileSync::request()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mStopping || mNoThread)
        return;
    mRequested = true;
    if (mThread.joinable()) {
        mWake.notify_one();
        return;
    }
    try {
        mThread = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // Later requests return at once, and finish() answers 0 with nothing flushed.
        mNoThread = true;
        mRequested = false;
    }
}

int BackgroundFileSync::finish()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
    }
    mWake.notify_one();
    if (mThread.joinable())
        mThread.join();
    return mError;
}

void BackgroundFileSync::run()
{
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mRequested || mStopping; });
        // A request still pending at the stop is flushed first; the next pass finds none and
        // returns.
        if (!mRequested)
            return;
        // Cleared before the flush, so that a request made during it brings another.
        mRequested = false;
        lock.unlock();
        int result = 0;
        do
            result = fdatasync(mDescriptor);
        while (result != 0 && errno == EINTR);
        const int error = result == 0 ? 0 : errno;
        lock.lock();
        if (error != 0 && mError == 0)
            mError = error;
    }
}
