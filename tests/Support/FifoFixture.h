#pragma once

#include <QString>

#include <functional>

// A named pipe for the tests that check a reader never blocks on one. Nothing ever writes to it, so a
// reader that opens it waits for ever; `returnsWithin` frees such a reader by opening the writing end,
// so that a fault fails the test instead of hanging the suite.
class FifoFixture
{
public:
    // Makes the pipe at `path`; false when the file system cannot hold one.
    static bool make(const QString& path);
    // Runs `read` on a thread; false when it had not returned after `seconds`.
    static bool returnsWithin(const QString& fifoPath, const std::function<void()>& read, int seconds = 10);
};
