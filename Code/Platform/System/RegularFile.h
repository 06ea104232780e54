#pragma once

#include <QFile>
#include <QString>

#include <memory>

// Media and documents come from strangers, and a name like "x.png" may be a FIFO or a device: opening one
// for reading would block forever or read without end. Only regular files (after following links) are
// ever opened. The program's own resources (":/…") count as regular files.
class RegularFile
{
public:
    // Whether the path names a regular file.
    static bool exists(const QString& path);
    // The file opened for reading, or null with the reason in `error`. The type is checked on the opened
    // descriptor, which never waits for a writer, so a file swapped for a FIFO after a check cannot block.
    static std::unique_ptr<QFile> openForReading(const QString& path, QString* error);
};
