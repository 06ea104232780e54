#include "Platform/System/BackgroundFileSync.h"

#include <gtest/gtest.h>

#include <QTemporaryFile>

#include <cerrno>

#include <unistd.h>

namespace {

// The first failed flush is what finish() answers, as the commit after it would not hear of it: a pipe
// cannot be flushed, a file can; a request after the end starts nothing, and a second end answers the same.
TEST(BackgroundFileSyncTest, FinishAnswersTheFirstFailedFlush)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    ASSERT_EQ(file.write("bytes"), 5);
    ASSERT_TRUE(file.flush());
    int pipeEnds[2] = {-1, -1};
    ASSERT_EQ(pipe(pipeEnds), 0);

    struct Case
    {
        const char* what;
        int descriptor;
        int requests;
        int error;
    };
    const Case cases[] = {
        {"a file flushed twice", int(file.handle()), 2, 0},
        {"a file never flushed", int(file.handle()), 0, 0},
        {"a pipe", pipeEnds[1], 1, EINVAL},
    };
    for (const Case& c : cases) {
        BackgroundFileSync flushes(c.descriptor);
        for (int i = 0; i < c.requests; ++i)
            flushes.request();
        EXPECT_EQ(flushes.finish(), c.error) << c.what;
        flushes.request();
        EXPECT_EQ(flushes.finish(), c.error) << c.what;
    }
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

} // namespace
