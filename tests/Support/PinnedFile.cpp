/*
 * Blocks removal of a file for the lifetime of an object, in one of two ways chosen by the
 * effective user. The constructor records the way and whether it worked, and the destructor undoes
 * only what succeeded.
 */
#include "PinnedFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Removing a file needs write permission on its folder, not on the file. The execute bits stay so
// that paths through the folder still resolve.
constexpr QFile::Permissions kReadOnlyFolder = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                               QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
constexpr QFile::Permissions kOpenFolder = kReadOnlyFolder | QFile::WriteOwner;

} // namespace

PinnedFile::PinnedFile(const QString& path) : mPath(path)
{
    // Permission bits do not stop root, but the immutable flag does.
    if (geteuid() == 0) {
        mImmutable = true;
        mPinned = setImmutable(true);
    } else {
        mPinned = QFile::setPermissions(QFileInfo(path).absolutePath(), kReadOnlyFolder);
    }
}

PinnedFile::~PinnedFile()
{
    if (!mPinned)
        return;
    if (mImmutable)
        setImmutable(false);
    else
        QFile::setPermissions(QFileInfo(mPath).absolutePath(), kOpenFolder);
}

QString PinnedFile::reason() const
{
    return QString::fromLocal8Bit(std::strerror(mImmutable ? EPERM : EACCES));
}

bool PinnedFile::setImmutable(bool immutable) const
{
    const int fd = ::open(QFile::encodeName(mPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The flags are read first so that the file's other attributes survive the change.
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}
