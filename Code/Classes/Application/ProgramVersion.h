#pragma once

#include <QString>

// The program's version as people read it: About, --version, the start-up log line and the update alerts
// show it, and every saved document records it in its metadata, so that all of them agree.
class ProgramVersion
{
public:
    static QString string();
};
