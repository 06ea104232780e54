/*
 * Waits inside a local event loop, so that timers and queued events are still handled meanwhile.
 */
#include "EventLoopWait.h"

#include <QEventLoop>
#include <QTimer>

bool EventLoopWait::until(const std::function<bool()>& done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    // Asked again, because the timeout also ends the loop.
    return done();
}

void EventLoopWait::runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
