#pragma once

#include "Platform/System/AtomicSaveFile.h"

#include <QByteArrayView>
#include <QString>

// A property list file as it is written: its bytes go into a temporary replacing the file only when
// committed, and never grow past what a reader takes back, since a file no reader takes back would lose the
// work it holds: the old file stays instead.
class PropertyListFileOutput
{
public:
    explicit PropertyListFileOutput(const QString& path);

    // Adds the bytes at the end; false when the file could not take them or they pass the bound.
    bool append(QByteArrayView bytes);
    // Writes over bytes appended already, `at` bytes from the start.
    bool overwrite(qint64 at, QByteArrayView bytes);
    bool commit() { return mFile.commit(); }
    qint64 written() const { return mWritten; }
    // Where the maker of the text tells why it failed; the file's own error stands when nothing is told.
    QString* problem() { return &mProblem; }
    // False, with "Cannot write" and the path and the reason in `error`.
    bool fail(QString* error) const;

private:
    QString mPath;
    AtomicSaveFile mFile;
    qint64 mWritten = 0;
    QString mProblem;
};
