#pragma once

#include <QString>

// A file the system refuses to remove while this object lives: marked immutable when the tests run with the
// power to delete anything, else held in a folder made read-only. Where neither can be done, pinned() is
// false and the file is left as it was.
class PinnedFile
{
public:
    explicit PinnedFile(const QString& path);
    ~PinnedFile();
    PinnedFile(const PinnedFile&) = delete;
    PinnedFile& operator=(const PinnedFile&) = delete;

    bool pinned() const { return mPinned; }
    // The system's words for the refusal a removal meets.
    QString reason() const;

private:
    bool setImmutable(bool immutable) const;

    QString mPath;
    bool mImmutable = false;
    bool mPinned = false;
};
