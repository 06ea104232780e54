/*
 * Replaces fsync for the process, notes flushes of folders while a recorder lives and then calls
 * the real function. The recorder's state is global and guarded by one mutex, so use one recorder
 * at a time.
 */
#include "FolderSyncRecorder.h"

#include <QFile>

#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

namespace {

std::mutex gMutex;
bool gRecording = false;
QStringList gFlushed;
std::function<void(const QString&)> gWhenFlushed;

QString pathOfDescriptor(int descriptor)
{
    char path[PATH_MAX];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(descriptor);
    // readlink does not terminate the text, so its length is passed on; a failure gives an empty
    // path.
    const ssize_t length = readlink(link.constData(), path, sizeof path - 1);
    return length > 0 ? QFile::decodeName(QByteArray(path, int(length))) : QString();
}

void noteFlush(int descriptor)
{
    struct stat info
    {
    };
    if (fstat(descriptor, &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    const std::lock_guard<std::mutex> lock(gMutex);
    if (!gRecording)
        return;
    const QString folder = pathOfDescriptor(descriptor);
    gFlushed.append(folder);
    // Runs with gMutex held, so the callback must not call flushedFolders() or flush a folder
    // itself.
    if (gWhenFlushed)
        gWhenFlushed(folder);
}

} // namespace

extern "C" int fsync(int descriptor)
{
    using Fsync = int (*)(int);
    // RTLD_NEXT finds the next definition after this one; calling fsync by name would recurse.
    static const Fsync realFsync = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    noteFlush(descriptor);
    return realFsync(descriptor);
}

FolderSyncRecorder::FolderSyncRecorder(std::function<void(const QString& folder)> whenFlushed)
{
    const std::lock_guard<std::mutex> lock(gMutex);
    gFlushed.clear();
    gWhenFlushed = std::move(whenFlushed);
    gRecording = true;
}

FolderSyncRecorder::~FolderSyncRecorder()
{
    const std::lock_guard<std::mutex> lock(gMutex);
    gRecording = false;
    gWhenFlushed = nullptr;
    gFlushed.clear();
}

QStringList FolderSyncRecorder::flushedFolders() const
{
    const std::lock_guard<std::mutex> lock(gMutex);
    return gFlushed;
}
