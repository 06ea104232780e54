#pragma once

#include <QString>
#include <QStringList>

#include <mutex>

// Collects the lines written to `Log` while it lives, from any thread. Captures may nest; each one
// receives every line written during its own lifetime.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const;
    bool contains(const QString& substring) const;

    // Called by `Log::write`.
    static void deliver(const QString& line);

private:
    void append(const QString& line);

    mutable std::mutex mMutex;
    QStringList mLines;
};
