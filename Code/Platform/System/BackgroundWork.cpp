/*
 * Hands work to one shared pool, built and sized on first use.
 */
#include "Platform/System/BackgroundWork.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <utility>

namespace {

QThreadPool& pool()
{
    static QThreadPool threads;
    // Runs once, before any work is queued: 8 cores give 2 threads, 1 core gives 1.
    static const bool sized = [] {
        threads.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, BackgroundWork::kMaxThreads));
        return true;
    }();
    (void)sized;
    return threads;
}

} // namespace

void BackgroundWork::run(std::function<void()> work)
{
    pool().start(std::move(work));
}

void BackgroundWork::waitUntilIdle()
{
    pool().waitForDone();
}
