#pragma once

#include "Export/ExportFrameSink.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

// Hands the finished frames to another sink on a thread of its own, so that a frame is converted, encoded or
// written while the next one is drawn. At most `kFramesAhead` frames wait, so a slow encoder holds the
// drawing back instead of filling the memory. The other sink sees its frames in order, on that thread only,
// and is finished on the caller's thread once every frame has gone through.
class FrameSinkThread : public ExportFrameSink
{
public:
    static constexpr size_t kFramesAhead = 2;

    explicit FrameSinkThread(std::unique_ptr<ExportFrameSink> sink);
    ~FrameSinkThread() override;
    FrameSinkThread(const FrameSinkThread&) = delete;
    FrameSinkThread& operator=(const FrameSinkThread&) = delete;

    void takeFrame(int index, std::span<const std::uint8_t> pixels, QSize renderSize) override;
    QString destination(int index) const override { return mSink->destination(index); }
    QString finish(int framesDone) override;
    void abandon() override;

private:
    struct Frame
    {
        int index = 0;
        std::vector<std::uint8_t> pixels;
        QSize renderSize;
    };

    void run();
    void stop();

    std::unique_ptr<ExportFrameSink> mSink;
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<Frame> mWaiting;
    // Buffers of frames gone through, used again for the next frames.
    std::vector<std::vector<std::uint8_t>> mSpare;
    bool mBusy = false;
    bool mStopping = false;
    std::thread mThread;
};
