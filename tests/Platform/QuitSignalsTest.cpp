#include "Platform/System/QuitSignals.h"
#include "EventLoopWait.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

int gEarlierHandlerCalls = 0;

void earlierHandler(int)
{
    ++gEarlierHandlerCalls;
}

// A session that ends by a signal goes through the ordinary quit, on the event loop, so that the open
// document's changes can still be saved; the handler that was there before comes back afterwards.
TEST(QuitSignalsTest, EndingSignalsReachTheEventLoopInsteadOfEndingTheProgram)
{
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction earlier = {};
        earlier.sa_handler = earlierHandler;
        sigemptyset(&earlier.sa_mask);
        struct sigaction saved = {};
        ASSERT_EQ(sigaction(signalNumber, &earlier, &saved), 0);
        {
            int quits = 0;
            const QuitSignals quitSignals([&quits] { ++quits; });
            ASSERT_EQ(std::raise(signalNumber), 0);
            EXPECT_TRUE(EventLoopWait::until([&quits] { return quits == 1; }, 5000)) << signalNumber;
            EventLoopWait::runFor(50);
            EXPECT_EQ(quits, 1) << "one signal, one quit";
        }
        gEarlierHandlerCalls = 0;
        ASSERT_EQ(std::raise(signalNumber), 0);
        EXPECT_EQ(gEarlierHandlerCalls, 1) << signalNumber;
        sigaction(signalNumber, &saved, nullptr);
    }
}

} // namespace
