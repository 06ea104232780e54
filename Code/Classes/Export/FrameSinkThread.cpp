/*
 * Passes frames from the drawing thread to a worker through a short queue guarded by one mutex and
 * one condition variable. takeFrame() copies and queues, run() feeds the wrapped sink, and
 * finish() and abandon() drain the queue and join the worker before touching the sink themselves.
 */
#include "Export/FrameSinkThread.h"

// mThread is declared last, so the members run() uses exist before the thread starts.
FrameSinkThread::FrameSinkThread(std::unique_ptr<ExportFrameSink> sink)
    : mSink(std::move(sink)), mThread([this] { run(); })
{
}

FrameSinkThread::~FrameSinkThread()
{
    stop();
}

void FrameSinkThread::takeFrame(int index, std::span<const std::uint8_t> pixels, QSize renderSize)
{
    Frame frame{index, {}, renderSize};
    {
        std::unique_lock lock(mMutex);
        // The frame being handled has left the queue, so it does not count towards the limit.
        mChanged.wait(lock, [this] { return mWaiting.size() < kFramesAhead || mStopping; });
        if (mStopping)
            return;
        if (!mSpare.empty()) {
            frame.pixels = std::move(mSpare.back());
            mSpare.pop_back();
        }
    }
    // The copy is made outside the lock so that the worker is not held up by it.
    frame.pixels.assign(pixels.begin(), pixels.end());
    std::lock_guard lock(mMutex);
    mWaiting.push_back(std::move(frame));
    mChanged.notify_all();
}

void FrameSinkThread::run()
{
    std::unique_lock lock(mMutex);
    for (;;) {
        mChanged.wait(lock, [this] { return !mWaiting.empty() || mStopping; });
        // Stopping alone does not end the loop; waiting frames go first.
        if (mWaiting.empty())
            return;
        Frame frame = std::move(mWaiting.front());
        mWaiting.pop_front();
        mBusy = true;
        // Unlocked while the sink works, so the next frame can be queued meanwhile.
        lock.unlock();
        mSink->takeFrame(frame.index, frame.pixels, frame.renderSize);
        lock.lock();
        mBusy = false;
        mSpare.push_back(std::move(frame.pixels));
        mChanged.notify_all();
    }
}

void FrameSinkThread::stop()
{
    {
        std::unique_lock lock(mMutex);
        // Every frame handed over goes through before the thread ends.
        mChanged.wait(lock, [this] { return mWaiting.empty() && !mBusy; });
        mStopping = true;
        mChanged.notify_all();
    }
    // The destructor calls stop() again after finish() or abandon(); the thread is no longer
    // joinable then.
    if (mThread.joinable())
        mThread.join();
}

QString FrameSinkThread::finish(int framesDone)
{
    stop();
    return mSink->finish(framesDone);
}

void FrameSinkThread::abandon()
{
    stop();
    mSink->abandon();
}
