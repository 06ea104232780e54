#pragma once

#include <QString>

// The program's log: one line per call, no levels. Lines go to standard error through Qt's message
// handler, and to every live `LogCapture`, which is how tests read them. Safe to call from any thread.
class Log
{
public:
    static void write(const QString& line);
};
