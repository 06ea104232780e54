// Frames handed to another sink on a thread of its own: all of them, in order, with their own pixels, and
// every one through before that sink is finished.
#include "Export/FrameSinkThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

struct Received
{
    std::vector<int> indexes;
    std::vector<std::uint8_t> firstBytes;
    std::vector<std::thread::id> threads;
    int framesAtFinish = -1;
    int finishedWith = -1;
    std::thread::id finishThread;
};

// Slower than the caller, so frames wait and buffers are used again.
class SlowSink : public ExportFrameSink
{
public:
    explicit SlowSink(Received& received) : mReceived(received) {}

    void takeFrame(int index, std::span<const std::uint8_t> pixels, QSize renderSize) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(renderSize, QSize(4, 2));
        mReceived.indexes.push_back(index);
        mReceived.firstBytes.push_back(pixels.empty() ? 0 : pixels[0]);
        mReceived.threads.push_back(std::this_thread::get_id());
    }

    QString destination(int index) const override { return QString::number(index); }
    QString finish(int framesDone) override
    {
        mReceived.framesAtFinish = int(mReceived.indexes.size());
        mReceived.finishedWith = framesDone;
        mReceived.finishThread = std::this_thread::get_id();
        return QStringLiteral("done");
    }

private:
    Received& mReceived;
};

TEST(FrameSinkThreadTest, EveryFrameGoesThroughInOrderOnItsOwnThreadBeforeTheFinish)
{
    Received received;
    FrameSinkThread sink(std::make_unique<SlowSink>(received));
    std::vector<std::uint8_t> pixels(4 * 2 * 4);
    for (int i = 0; i < 20; ++i) {
        pixels[0] = std::uint8_t(100 + i);
        sink.takeFrame(i, pixels, QSize(4, 2));
        // The caller's buffer is its own again at once.
        pixels[0] = 0;
    }
    EXPECT_EQ(sink.finish(20), "done");
    ASSERT_EQ(received.indexes.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(received.indexes[size_t(i)], i);
        EXPECT_EQ(received.firstBytes[size_t(i)], 100 + i);
        EXPECT_NE(received.threads[size_t(i)], std::this_thread::get_id());
    }
    EXPECT_EQ(received.framesAtFinish, 20);
    EXPECT_EQ(received.finishedWith, 20);
    EXPECT_EQ(received.finishThread, std::this_thread::get_id());
}

TEST(FrameSinkThreadTest, GoingAwayWithoutAFinishStillPassesOnTheFramesHandedOver)
{
    Received received;
    {
        FrameSinkThread sink(std::make_unique<SlowSink>(received));
        const std::vector<std::uint8_t> pixels(4 * 2 * 4, 7);
        for (int i = 0; i < 3; ++i)
            sink.takeFrame(i, pixels, QSize(4, 2));
    }
    EXPECT_EQ(received.indexes, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(received.finishedWith, -1);
}

} // namespace
