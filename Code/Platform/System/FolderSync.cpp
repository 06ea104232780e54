#include "Platform/System/FolderSync.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool failWith(int error, QString* reason)
{
    if (reason)
        *reason = QString::fromLocal8Bit(std::strerror(error));
    return false;
}

} // namespace

bool FolderSync::sync(const QString& folder, QString* reason)
{
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return failWith(errno, reason);
    int result = 0;
    do
        result = ::fsync(descriptor);
    while (result != 0 && errno == EINTR);
    // Some file systems (and some network ones) take no flush of a folder: they say so with EINVAL, and
    // keep their names by their own means.
    const int error = result == 0 || errno == EINVAL ? 0 : errno;
    ::close(descriptor);
    return error == 0 || failWith(error, reason);
}

bool FolderSync::syncFolderOf(const QString& path, QString* reason)
{
    return sync(QFileInfo(path).absolutePath(), reason);
}
