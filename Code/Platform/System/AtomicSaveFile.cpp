#include "Platform/System/AtomicSaveFile.h"

#include "Platform/System/BackgroundFileSync.h"
#include "Platform/System/FolderSync.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<bool> gUnnamedAllowed{true};

constexpr int kNameAttempts = 64;
constexpr int kRandomLength = 6;
const char kTemporaryMark[] = ".orvanti-save-";

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

const QRegularExpression& temporaryName()
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("\\..+") + QRegularExpression::escape(QLatin1String(kTemporaryMark)) +
        QStringLiteral("[A-Za-z0-9]{%1}").arg(kRandomLength)));
    return pattern;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the path still names the file open on the descriptor.
bool pathNamesDescriptor(const QString& path, int descriptor)
{
    struct stat opened {};
    struct stat named {};
    return fstat(descriptor, &opened) == 0 && lstat(encoded(path).constData(), &named) == 0 &&
           sameFile(opened, named);
}

// A temporary that nobody holds is locked, checked to be still the file of that name, and removed.
bool removeIfAbandoned(const QString& path)
{
    const int descriptor = ::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat info {};
    const bool removed = fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) &&
                         flock(descriptor, LOCK_EX | LOCK_NB) == 0 && pathNamesDescriptor(path, descriptor) &&
                         ::unlink(encoded(path).constData()) == 0;
    ::close(descriptor);
    return removed;
}

} // namespace

AtomicSaveFile::AtomicSaveFile(const QString& target)
    : mTarget(target), mFolder(QFileInfo(target).absolutePath())
{
}

AtomicSaveFile::~AtomicSaveFile()
{
    abandon();
}

void AtomicSaveFile::setUnnamedTemporariesAllowed(bool allowed)
{
    gUnnamedAllowed = allowed;
}

bool AtomicSaveFile::isTemporaryName(const QString& fileName)
{
    return temporaryName().match(fileName).hasMatch();
}

int AtomicSaveFile::removeLeftovers(const QString& folder)
{
    if (folder.isEmpty())
        return 0;
    int removed = 0;
    QDirIterator entries(folder, {QStringLiteral(".*") + QLatin1String(kTemporaryMark) + QStringLiteral("*")},
                         QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (isTemporaryName(QFileInfo(path).fileName()) && removeIfAbandoned(path))
            ++removed;
    }
    return removed;
}

// The temporary's name is the target's with a dot before and the mark after: a target whose name is near
// the longest the file system takes would give a temporary it refuses, so the target's part is shortened.
QString AtomicSaveFile::newTemporaryPath() const
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < kRandomLength; ++i)
        suffix += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
    constexpr qsizetype kLongestName = NAME_MAX - 1 - qsizetype(sizeof kTemporaryMark - 1) - kRandomLength;
    QString name = QFileInfo(mTarget).fileName();
    while (encoded(name).size() > kLongestName) {
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    return mFolder + QStringLiteral("/.") + name + QLatin1String(kTemporaryMark) + suffix;
}

bool AtomicSaveFile::open()
{
    if (isOpen())
        return true;
    mError.clear();
    mWritten = mSentToDisk = mFlushAsked = 0;
    if (QFileInfo(mTarget).fileName().isEmpty())
        return fail(QStringLiteral("no file name"));
    return (gUnnamedAllowed && openUnnamed()) || openNamed();
}

bool AtomicSaveFile::openUnnamed()
{
    // An unnamed file is named through its descriptor's entry in /proc.
    static const bool canName = ::access("/proc/self/fd", X_OK) == 0;
    if (!canName)
        return false;
    const int descriptor = ::open(encoded(mFolder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return false;
    // Locked before it has a name, so that no cleaning ever sees it unlocked. A file system without locks
    // still saves; its leftovers are then never removed, as nothing can tell them from a running save's.
    flock(descriptor, LOCK_EX | LOCK_NB);
    mDescriptor = descriptor;
    return true;
}

bool AtomicSaveFile::openNamed()
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString path = newTemporaryPath();
        const int descriptor =
            ::open(encoded(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            if (errno == EEXIST)
                continue;
            return fail(systemError());
        }
        // Between creation and lock a cleaning may have taken the name, or hold it: then this file is
        // nobody's, and another name is tried.
        const bool held = flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (!held && pathNamesDescriptor(path, descriptor)) {
            mDescriptor = descriptor;
            mTemporaryPath = path;
            return true;
        }
        ::close(descriptor);
    }
    return fail(QStringLiteral("no free temporary name"));
}

bool AtomicSaveFile::write(const char* data, qint64 size)
{
    if (!isOpen())
        return fail(QStringLiteral("the file is not open"));
    if (!writeEvery(data, size, &mWritten, Append))
        return false;
    // Only started, never waited for: the commit's flush is what makes the file safe and reports errors.
    constexpr qint64 kSentToDiskEvery = qint64(1) << 20;
    if (mWritten - mSentToDisk >= kSentToDiskEvery) {
        sync_file_range(mDescriptor, mSentToDisk, mWritten - mSentToDisk, SYNC_FILE_RANGE_WRITE);
        mSentToDisk = mWritten;
    }
    // Flushed on a thread of their own, so that the commit's flush finds little left to do: a megabyte at a
    // time, then an eighth of what was written, so that a long movie is not flushed every megabyte.
    if (mWritten - mFlushAsked >= std::max(kSentToDiskEvery, mWritten / 8)) {
        if (!mFlushes)
            mFlushes = std::make_unique<BackgroundFileSync>(mDescriptor);
        mFlushes->request();
        mFlushAsked = mWritten;
    }
    return true;
}

bool AtomicSaveFile::writeAt(qint64 at, const char* data, qint64 size)
{
    if (!isOpen())
        return fail(QStringLiteral("the file is not open"));
    if (at < 0 || size > mWritten - at)
        return fail(QStringLiteral("a write over bytes never written"));
    return writeEvery(data, size, &at, Over);
}

// Every byte given, however many calls the system takes, from `*at` (the end of the file when appended);
// `*at` moves past each piece written, so that it counts what reached the file even when a later piece fails.
bool AtomicSaveFile::writeEvery(const char* data, qint64 size, qint64* at, WriteAt where)
{
    while (size > 0) {
        const ssize_t written = where == Append ? ::write(mDescriptor, data, size_t(size))
                                                : ::pwrite(mDescriptor, data, size_t(size), off_t(*at));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return fail(systemError());
        data += written;
        size -= written;
        *at += written;
    }
    return true;
}

bool AtomicSaveFile::writeWhole(const QString& path, const QByteArray& bytes, QString* error)
{
    AtomicSaveFile file(path);
    if (file.open() && file.write(bytes.constData(), bytes.size()) && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool AtomicSaveFile::nameUnnamed()
{
    const QByteArray descriptorPath = "/proc/self/fd/" + QByteArray::number(mDescriptor);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString path = newTemporaryPath();
        if (linkat(AT_FDCWD, descriptorPath.constData(), AT_FDCWD, encoded(path).constData(),
                   AT_SYMLINK_FOLLOW) == 0) {
            mTemporaryPath = path;
            return true;
        }
        if (errno != EEXIST)
            return fail(systemError());
    }
    return fail(QStringLiteral("no free temporary name"));
}

bool AtomicSaveFile::commit()
{
    if (!isOpen())
        return fail(mError.isEmpty() ? QStringLiteral("the file is not open") : mError);
    struct stat existing {};
    if (stat(encoded(mTarget).constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        fchmod(mDescriptor, existing.st_mode & 07777);
    bool done = finishFlushes() && (fsync(mDescriptor) == 0 || fail(systemError()));
    done = done && (!mTemporaryPath.isEmpty() || nameUnnamed());
    done = done && (::rename(encoded(mTemporaryPath).constData(), encoded(mTarget).constData()) == 0 ||
                    fail(systemError()));
    if (done)
        mTemporaryPath.clear();
    abandon();
    return done && syncFolder();
}

bool AtomicSaveFile::commitAsNew()
{
    if (!isOpen())
        return fail(mError.isEmpty() ? QStringLiteral("the file is not open") : mError);
    bool done = finishFlushes() && (fsync(mDescriptor) == 0 || fail(systemError()));
    // A link, unlike a rename, never replaces what has the name. An unnamed temporary is linked as the
    // target straight away; a named one is linked and its own name then removed.
    const QByteArray source = mTemporaryPath.isEmpty() ? "/proc/self/fd/" + QByteArray::number(mDescriptor)
                                                       : encoded(mTemporaryPath);
    done = done && (linkat(AT_FDCWD, source.constData(), AT_FDCWD, encoded(mTarget).constData(),
                           AT_SYMLINK_FOLLOW) == 0 ||
                    fail(systemError()));
    abandon();
    return done && syncFolder();
}

// Until its folder is flushed, the new name may be lost with the power while the old one is gone.
bool AtomicSaveFile::syncFolder()
{
    QString reason;
    return FolderSync::sync(mFolder, &reason) || fail(reason);
}

// The flushes made on their thread end before the commit's own: a write-back that failed is reported to
// one flush only, and the commit must not go on as if the bytes were safe.
bool AtomicSaveFile::finishFlushes()
{
    if (!mFlushes)
        return true;
    const int error = mFlushes->finish();
    mFlushes.reset();
    return error == 0 || fail(QString::fromLocal8Bit(std::strerror(error)));
}

void AtomicSaveFile::abandon()
{
    // The thread flushes through the descriptor: it stops before the descriptor is closed.
    mFlushes.reset();
    if (!mTemporaryPath.isEmpty())
        ::unlink(encoded(mTemporaryPath).constData());
    mTemporaryPath.clear();
    if (mDescriptor >= 0)
        ::close(mDescriptor);
    mDescriptor = -1;
}

bool AtomicSaveFile::fail(const QString& reason)
{
    if (mError.isEmpty())
        mError = reason;
    return false;
}
