/*
 * Checks that a LogCapture collects the lines passed to Log::write during its own lifetime, from
 * whichever thread they come. Captures can nest, and control characters arrive in them already
 * escaped. The last two tests write from other threads, one under a single long capture and one
 * while captures are created and destroyed.
 */
#include "Platform/System/Log.h"
#include "Platform/System/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(LogTest, CaptureCollectsLinesWrittenWhileItLives)
{
    Log::write("before");
    LogCapture capture;
    Log::write("Error loading texture /tmp/a.png");
    Log::write("second line");

    EXPECT_EQ(capture.lines(), (QStringList{"Error loading texture /tmp/a.png", "second line"}));
    EXPECT_TRUE(capture.contains("texture /tmp"));
    EXPECT_FALSE(capture.contains("before"));
}

// A file name in a line cannot clear the terminal or forge a line of its own.
TEST(LogTest, InvisibleCharactersOfNamesAreWrittenAsEscapes)
{
    LogCapture capture;
    Log::write("Cannot read /tmp/\x1b[2Jsky\r.png");
    // The doubled backslashes stand for single visible ones: the escape byte has become the four
    // characters \x1b.
    EXPECT_EQ(capture.lines(), QStringList{"Cannot read /tmp/\\x1b[2Jsky\\r.png"});
}

TEST(LogTest, NestedCapturesEachSeeTheirOwnLifetime)
{
    LogCapture outer;
    Log::write("one");
    {
        LogCapture inner;
        Log::write("two");
        EXPECT_EQ(inner.lines(), QStringList{"two"});
    }
    // Written after the inner capture has ended, to show that its end does not detach the outer
    // one.
    Log::write("three");
    EXPECT_EQ(outer.lines(), (QStringList{"one", "two", "three"}));
}

TEST(LogTest, LinesFromManyThreadsAreAllCaptured)
{
    LogCapture capture;
    constexpr int threadCount = 4;
    constexpr int linesPerThread = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < linesPerThread; ++i)
                Log::write(QString("thread %1 line %2").arg(t).arg(i));
        });
    // Joining before reading makes the count exact: 4 threads of 50 lines give 200. The order
    // between threads is left unchecked.
    for (std::thread& thread : threads)
        thread.join();

    const QStringList lines = capture.lines();
    EXPECT_EQ(lines.size(), threadCount * linesPerThread);
    EXPECT_TRUE(capture.contains("thread 3 line 49"));
}

TEST(LogTest, CapturesComingAndGoingWhileOthersWriteStaySafe)
{
    std::atomic<bool> writing = true;
    std::thread writer([&] {
        for (int i = 0; i < 300; ++i)
            Log::write("busy");
        writing = false;
    });
    int captured = 0;
    while (writing) {
        LogCapture capture;
        captured += capture.lines().size();
    }
    writer.join();
    // The captures never overlap, so a line is counted at most once. There is no lower bound,
    // since lines can fall between captures or arrive after lines() was read.
    EXPECT_LE(captured, 300);
}

} // namespace
