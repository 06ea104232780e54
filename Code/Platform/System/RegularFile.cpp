/*
 * Opens files by path only when they are regular files, and reports failures through the return
 * value and an optional message. Resource paths go straight to QFile; other paths go through the
 * POSIX calls, so that the type is tested on the very descriptor that is later read. The caller
 * owns the returned QFile, and closing it closes the descriptor.
 */
#include "Platform/System/RegularFile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::unique_ptr<QFile> fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return nullptr;
}

// The program's own resources (":/…") are compiled in, not files of the file system.
bool isResource(const QString& path)
{
    return path.startsWith(QStringLiteral(":/"));
}

std::unique_ptr<QFile> openResource(const QString& path, QString* error)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return fail(error, file->errorString());
    return file;
}

} // namespace

bool RegularFile::exists(const QString& path)
{
    if (isResource(path))
        return QFileInfo(path).isFile();
    // An empty path never reaches stat(), which follows links, so a link to a regular file counts.
    struct stat status = {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &status) == 0 &&
           S_ISREG(status.st_mode);
}

std::unique_ptr<QFile> RegularFile::openForReading(const QString& path, QString* error)
{
    if (path.isEmpty())
        return fail(error, QStringLiteral("no file name"));
    if (isResource(path))
        return openResource(path, error);
    // O_NONBLOCK lets the open of a FIFO return at once; it is cleared again once the type is
    // known.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return fail(error, QStringLiteral("not a regular file"));
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>();
    // On success the QFile owns the descriptor; on failure it is still ours to close.
    if (!file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return fail(error, file->errorString());
    }
    return file;
}
