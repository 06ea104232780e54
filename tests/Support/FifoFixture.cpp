#include "FifoFixture.h"

#include <QFile>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

bool FifoFixture::make(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool FifoFixture::returnsWithin(const QString& fifoPath, const std::function<void()>& read, int seconds)
{
    std::future<void> done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready)
        return true;
    // The reader is stuck in the pipe: a writer that opens and closes it at once ends its wait.
    const int writer = ::open(QFile::encodeName(fifoPath).constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close(writer);
    done.wait();
    return false;
}
