/*
 * Checks that document paths open one after another in the order they were requested. A request
 * that arrives during an open, or while a modal window is up, waits its turn and is neither nested
 * nor lost.
 */
#include "Application/OpenRequestQueue.h"

#include "EventLoopWait.h"
#include "QtTestEnvironment.h"

#include <gtest/gtest.h>

namespace {

[[maybe_unused]] auto* const gOpenRequestQueueEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtTestEnvironment(QtTestEnvironment::Kind::Core));

TEST(OpenRequestQueue, ARequestArrivingDuringAnOpenWaitsUntilThatOpenIsDone)
{
    QStringList log;
    // Declared before it is filled, so that the callback can capture it and call back into the
    // queue that runs it.
    std::unique_ptr<OpenRequestQueue> queue;
    queue = std::make_unique<OpenRequestQueue>(
        [&](const QString& path) {
            log << "begin " + path;
            // The save prompt of the first document runs an event loop, in which the next launch's request
            // arrives.
            if (path == "a")
                queue->enqueue({"b", "c"});
            log << "end " + path;
        },
        [] { return false; });

    queue->enqueue({"a"});

    EXPECT_EQ(log, (QStringList{"begin a", "end a", "begin b", "end b", "begin c", "end c"}));
    EXPECT_TRUE(queue->waiting().isEmpty());
}

TEST(OpenRequestQueue, RequestsWaitWhileAModalWindowIsUpAndThenOpenInOrder)
{
    QStringList opened;
    bool modalWindowUp = true;
    OpenRequestQueue queue([&](const QString& path) { opened << path; }, [&] { return modalWindowUp; });

    queue.enqueue({"a"});
    queue.enqueue({"b"});
    // Runs the event loop to give a deferred open its chance; without this the empty list would
    // prove little.
    EventLoopWait::runFor(300);
    EXPECT_TRUE(opened.isEmpty());

    modalWindowUp = false;
    EXPECT_TRUE(EventLoopWait::until([&] { return opened.size() == 2; }, 5000));
    EXPECT_EQ(opened, (QStringList{"a", "b"}));
}

} // namespace
