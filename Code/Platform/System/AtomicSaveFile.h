#pragma once

#include <QString>

#include <memory>

class BackgroundFileSync;

// Writes a file so that it is either what it was or wholly what was written, whatever kills the program
// on the way. The bytes go to a temporary file in the target's folder, unnamed where the file system
// allows it, which is named and renamed over the target by commit(). A kill between naming and renaming,
// or anywhere on a file system without unnamed temporaries, leaves a named temporary beside the target:
// ".<file name>.orvanti-save-XXXXXX" (six letters or digits), so that nobody takes it for a copy of the
// user's, and removeLeftovers() can tell it from every other file.
//
// A save holds an exclusive lock on its temporary from creation to rename; the lock goes with the process,
// so a temporary nobody holds belongs to no running save, and only such are removed.
class AtomicSaveFile
{
public:
    explicit AtomicSaveFile(const QString& target);
    ~AtomicSaveFile();
    AtomicSaveFile(const AtomicSaveFile&) = delete;
    AtomicSaveFile& operator=(const AtomicSaveFile&) = delete;

    bool open();
    bool isOpen() const { return mDescriptor >= 0; }
    // The bytes written go to the disk from each megabyte on, and are flushed there on a thread of their
    // own at growing steps, while the writer makes the next ones, so that commit() waits for little more
    // than the last of them.
    bool write(const char* data, qint64 size);
    // Writes over bytes already written, `at` bytes from the start; the next write() still goes at the end.
    bool writeAt(qint64 at, const char* data, qint64 size);
    // The temporary's descriptor, for a writer that moves back in what it wrote (FFmpeg's index of a movie);
    // -1 when not open.
    int descriptor() const { return mDescriptor; }
    // Flushes the bytes to the disk and puts them in place of the target, with the target's permissions
    // when it existed, then flushes the folder so that the new name outlives a power loss. A failed commit
    // leaves the target as it was and no temporary, except that a folder that cannot be flushed fails the
    // commit with the new bytes already in place.
    bool commit();
    // Flushes the bytes to the disk and gives them the target's name only where no file has it: an existing
    // file is never replaced, and the commit fails instead. A failed commit leaves no temporary.
    bool commitAsNew();
    QString errorString() const { return mError; }

    // Writes the whole of `bytes` as the file at `path` in one save; on failure `error` (when given) says
    // why, and the file is as it was.
    static bool writeWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr);

    // Whether a file name is one of our temporaries, of any target.
    static bool isTemporaryName(const QString& fileName);
    // Deletes the temporaries in the folder that no running save holds: regular files of our name only,
    // never links or folders. Answers how many went.
    static int removeLeftovers(const QString& folder);

    // Unnamed temporaries are used where the file system has them; a test or a harness may forbid them to
    // run the path of file systems without.
    static void setUnnamedTemporariesAllowed(bool allowed);

private:
    bool openUnnamed();
    bool openNamed();
    bool nameUnnamed();
    QString newTemporaryPath() const;
    void abandon();
    enum WriteAt
    {
        Append,
        Over
    };
    bool writeEvery(const char* data, qint64 size, qint64* at, WriteAt where);
    bool finishFlushes();
    bool syncFolder();
    bool fail(const QString& reason);

    QString mTarget;
    QString mFolder;
    QString mTemporaryPath;
    int mDescriptor = -1;
    // Bytes written through write(), how many of them were already sent on to the disk, and how many the
    // last flush on the thread was asked for.
    qint64 mWritten = 0;
    qint64 mSentToDisk = 0;
    qint64 mFlushAsked = 0;
    std::unique_ptr<BackgroundFileSync> mFlushes;
    QString mError;
};
