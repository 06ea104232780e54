#pragma once

#include <functional>

// Runs the event loop until a condition holds or the time is up; answers the condition.
class EventLoopWait
{
public:
    static bool until(const std::function<bool()>& done, int timeoutMs = 30000);
    // Runs the event loop for `ms`, for what must not happen within that time.
    static void runFor(int ms);
};
