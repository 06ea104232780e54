#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

// Flushes a file that is being written to the disk on a thread of its own, each time it is asked, while the
// writer goes on making the next bytes. The flush that makes the file safe at the end then finds little left
// to do: on a journalling file system it is the journal's commit of the file's new blocks that takes the
// time, most of a millisecond a megabyte, long after the bytes themselves reached the disk, and the user
// waits for all of it at the end of a save.
class BackgroundFileSync
{
public:
    // The descriptor stays the caller's: it must stay open until finish() has returned.
    explicit BackgroundFileSync(int descriptor);
    ~BackgroundFileSync();
    BackgroundFileSync(const BackgroundFileSync&) = delete;
    BackgroundFileSync& operator=(const BackgroundFileSync&) = delete;

    // A flush of what was written so far, on the thread, which starts with the first request. One asked
    // for while another runs follows it. Where no thread can be had, nothing is flushed before the end.
    void request();
    // Waits for the flushes asked for, and stops the thread. Answers the error (an errno) of the first flush
    // that failed, or 0: the system reports a failed write-back to one flush only, so a flush after the
    // thread's would not learn of it.
    int finish();

private:
    void run();

    const int mDescriptor;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mRequested = false;
    bool mStopping = false;
    bool mNoThread = false;
    int mError = 0;
    std::thread mThread;
};
