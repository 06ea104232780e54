#include "Platform/System/LogCapture.h"

#include <algorithm>
#include <vector>

namespace {

// Captures register here so that `Log::write` can reach them; the registry lock is held while a line is
// delivered, so a capture cannot be destroyed in the middle of receiving one.
std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<LogCapture*>& registry()
{
    static std::vector<LogCapture*> captures;
    return captures;
}

} // namespace

LogCapture::LogCapture()
{
    std::lock_guard lock(registryMutex());
    registry().push_back(this);
}

LogCapture::~LogCapture()
{
    std::lock_guard lock(registryMutex());
    std::erase(registry(), this);
}

QStringList LogCapture::lines() const
{
    std::lock_guard lock(mMutex);
    return mLines;
}

bool LogCapture::contains(const QString& substring) const
{
    std::lock_guard lock(mMutex);
    return std::any_of(mLines.begin(), mLines.end(),
                       [&](const QString& line) { return line.contains(substring); });
}

void LogCapture::deliver(const QString& line)
{
    std::lock_guard lock(registryMutex());
    for (LogCapture* capture : registry())
        capture->append(line);
}

void LogCapture::append(const QString& line)
{
    std::lock_guard lock(mMutex);
    mLines.append(line);
}
