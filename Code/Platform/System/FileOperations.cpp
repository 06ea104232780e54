/*
 * Copies, moves, compares, names and deletes files and folders, and answers questions about where
 * paths lie. Operations that can fail return false through `failWith`, which also fills the
 * caller's optional reason. `moveFolder` ties most of them together: it tries a plain rename and,
 * across file systems, falls back to `copyFolder`, a flush of the new tree and then `removeFolder`
 * on the source, in that order. `copyFolder` in turn sends each regular file through `copyFile`.
 * The path tests split paths into components and compare those, `isSameOrInside` after resolving
 * links through `canonicalPath`.
 */
#include "Platform/System/FileOperations.h"

#include "Platform/System/AtomicSaveFile.h"
#include "Platform/System/FolderSync.h"
#include "Platform/System/RegularFile.h"
#include "Platform/System/UndecodableNames.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kChunkSize = 0x20000;
constexpr int kMaxUniqueNumber = 10000;

// A short read counts as a failure, so a file that shrinks or fails midway is never taken as
// equal.
bool readChunk(QFile& file, qint64 size, QByteArray& chunk)
{
    chunk = file.read(size);
    return chunk.size() == size;
}

// Empty parts are dropped, so "/" gives an empty list and every absolute path counts as lying
// inside it.
QStringList components(const QString& canonical)
{
    return canonical.split('/', Qt::SkipEmptyParts);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The result is false in every case, so a caller can set the reason and return in one statement; a
// null `reason` is allowed.
bool failWith(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
    return false;
}

bool makeFolder(const QString& path, QString* reason)
{
    // `mkpath` reports only success or failure, so errno is cleared first: a value left by an
    // earlier call would otherwise be given as the reason. EIO stands in when nothing set it.
    errno = 0;
    if (QDir().mkpath(path))
        return true;
    return failWith(reason, systemReason(errno != 0 ? errno : EIO));
}

// A renamed folder's old and new names are entries of the folders that hold them.
bool syncParents(const QString& source, const QString& target, QString* reason)
{
    const QString from = QFileInfo(source).absolutePath();
    const QString to = QFileInfo(target).absolutePath();
    // The folder that gained the name is flushed before the one that lost it, so the removal is
    // not forced to disk ahead of the new entry. A rename within one folder needs a single flush.
    return FolderSync::sync(to, reason) && (from == to || FolderSync::sync(from, reason));
}

// The copied files were flushed with their folders as they were written; the folders made for them were not.
bool syncTree(const QString& folder, QString* reason)
{
    if (!FolderSync::sync(folder, reason))
        return false;
    QDirIterator it(folder,
                    QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (!FolderSync::sync(it.next(), reason))
            return false;
    }
    return true;
}

void noteRefusal(const QByteArray& path, int error, QString& refusal)
{
    if (refusal.isEmpty())
        refusal = QStringLiteral("“%1”: %2").arg(UndecodableNames::escaped(path), systemReason(error));
}

// Deletes a folder's contents and then the folder, by the names' bytes: the folder listings of the rest of
// the program pass over names that are not valid UTF-8, which would keep the folder from going. Goes on past
// what refuses to go, keeping the first refusal.
void removeTree(const QByteArray& folder, QString& refusal)
{
    // The names are gathered and the listing closed before anything is deleted, so the recursion
    // holds no open descriptor per level and does not change a folder while reading it.
    std::vector<QByteArray> names;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    } else {
        noteRefusal(folder, errno, refusal);
    }
    for (const QByteArray& name : names) {
        const QByteArray path = folder + '/' + name;
        // `lstat` looks at the link itself: a link to a folder is unlinked, and the tree it points
        // to is left alone. If `lstat` fails, `unlink` is still tried and its error is the one
        // noted.
        struct stat status = {};
        if (::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode))
            removeTree(path, refusal);
        else if (::unlink(path.constData()) != 0)
            noteRefusal(path, errno, refusal);
    }
    // When a child stayed behind this fails too, but the child's refusal was noted earlier and is
    // the one kept.
    if (::rmdir(folder.constData()) != 0)
        noteRefusal(folder, errno, refusal);
}

} // namespace

bool FileOperations::copyFile(const QString& source, const QString& target, QString* reason)
{
    QString error;
    const std::unique_ptr<QFile> input = RegularFile::openForReading(source, &error);
    if (!input)
        return failWith(reason, error);
    // `exists` follows links and answers false for a dangling one, so the link test is needed to
    // see that the name is taken.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return failWith(reason, systemReason(EEXIST));
    AtomicSaveFile output(target);
    if (!output.open())
        return failWith(reason, output.errorString());
    while (!input->atEnd()) {
        const QByteArray chunk = input->read(kChunkSize);
        // An empty chunk alone does not tell a failed read from the end of the data; the device's
        // error does.
        if (chunk.isEmpty() && input->error() != QFileDevice::NoError)
            return failWith(reason, input->errorString());
        if (!output.write(chunk.constData(), chunk.size()))
            return failWith(reason, output.errorString());
    }
    if (!output.commit())
        return failWith(reason, output.errorString());
    QFile copy(target);
    return copy.setPermissions(QFileInfo(source).permissions()) || failWith(reason, copy.errorString());
}

bool FileOperations::filesEqual(const QString& a, const QString& b)
{
    const std::unique_ptr<QFile> first = RegularFile::openForReading(a, nullptr);
    const std::unique_ptr<QFile> second = RegularFile::openForReading(b, nullptr);
    if (!first || !second || first->size() != second->size())
        return false;
    QByteArray chunkA;
    QByteArray chunkB;
    for (qint64 offset = 0; offset < first->size(); offset += kChunkSize) {
        // The last chunk is cut to what remains: 300000 bytes are compared as 131072, 131072 and
        // 37856.
        const qint64 size = qMin(kChunkSize, first->size() - offset);
        if (!readChunk(*first, size, chunkA) || !readChunk(*second, size, chunkB) || chunkA != chunkB)
            return false;
    }
    return true;
}

QString FileOperations::uniquePathInFolder(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return path;
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf('.');
    // A dot at the start or the end makes no extension: ".profile" becomes ".profile_1", while
    // "a.tar.gz" becomes "a.tar_1.gz" because only the last dot counts.
    const bool hasExtension = dot > 0 && dot < name.size() - 1;
    const QString base = hasExtension ? name.left(dot) : name;
    const QString extension = hasExtension ? name.mid(dot) : QString();
    for (int number = 1; number <= kMaxUniqueNumber; ++number) {
        const QFileInfo candidate(info.path() + "/" + base + "_" + QString::number(number) + extension);
        if (!candidate.exists() && !candidate.isSymLink())
            return candidate.filePath();
    }
    return QString();
}

bool FileOperations::renameWithoutReplacing(const QString& source, const QString& target, QString* reason)
{
    // `rename` silently replaces an existing file, so the name has to be checked beforehand.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return failWith(reason, systemReason(EEXIST));
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    return failWith(reason, systemReason(errno));
}

bool FileOperations::moveFolder(const QString& source, const QString& target, QString* reason)
{
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return failWith(reason, systemReason(EEXIST));
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return syncParents(source, target, reason);
    // Only a move between file systems is worth copying; any other error ends the move with the
    // source untouched.
    if (errno != EXDEV)
        return failWith(reason, systemReason(errno));
    // The source goes only once the whole copy is on the disk under its name.
    if (!copyFolder(source, target, reason) || !syncTree(target, reason) ||
        !FolderSync::syncFolderOf(target, reason)) {
        // Called without `reason`, so the cause of the failed copy is not overwritten by one from
        // the cleanup.
        removeFolder(target);
        return false;
    }
    // The copy is complete and flushed by now, so it stays even if part of the source refuses to
    // go.
    if (!removeFolder(source))
        return failWith(reason,
                        QStringLiteral("The folder %1 was copied but could not be deleted.").arg(source));
    return FolderSync::syncFolderOf(source, reason);
}

bool FileOperations::makeNewFolder(const QString& path, QString* reason)
{
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return failWith(reason, QStringLiteral("Something named %1 is already there.").arg(path));
    if (!makeFolder(path, reason))
        return false;
    if (!FolderSync::syncFolderOf(path, reason)) {
        removeFolder(path);
        return false;
    }
    return true;
}

bool FileOperations::copyFolder(const QString& source, const QString& target, QString* reason)
{
    if (!QFileInfo(source).isDir())
        return failWith(reason, systemReason(ENOTDIR));
    // The listing below would pass over such a name, and the copy would go without that file.
    if (const QString undecodable = UndecodableNames::firstBelow(source); !undecodable.isEmpty())
        return failWith(
            reason,
            QStringLiteral("The name of %1 is not valid UTF-8: it cannot be copied.").arg(undecodable));
    if (!makeNewFolder(target, reason))
        return false;
    const QDir sourceDir(source);
    // Linked folders are not entered, so links that form a loop cannot trap the walk. The System
    // flag lists broken links and special files too, which would otherwise be left out silently.
    QDirIterator it(source, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        // With source "/a/b" and target "/x", the entry "/a/b/c/d.png" goes to "/x/c/d.png". The
        // walk gives a folder before its contents, so "/x/c" exists by then.
        const QString destination = target + "/" + sourceDir.relativeFilePath(entry.filePath());
        // This test must come first, because `isDir` and `isFile` answer for what a link points
        // to.
        if (entry.isSymLink()) {
            if (!QFile::link(entry.symLinkTarget(), destination))
                return failWith(reason, QStringLiteral("Cannot copy the link %1.").arg(entry.filePath()));
        } else if (entry.isDir()) {
            // Inside the new target nothing else has the name, and moveFolder flushes the whole tree once
            // the copy is done: one flush per folder here would only repeat it.
            if (!makeFolder(destination, reason))
                return false;
        } else if (!entry.isFile()) {
            return failWith(reason, QStringLiteral("%1 is not a regular file.").arg(entry.filePath()));
        } else if (!copyFile(entry.filePath(), destination, reason)) {
            return false;
        }
    }
    return true;
}

bool FileOperations::removeFolder(const QString& path, QString* reason)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir())
        return failWith(reason, QStringLiteral("“%1”: %2").arg(path, systemReason(ENOTDIR)));
    // Comparing the resolved path also catches other spellings, such as "/usr/.." for "/".
    const QString canonical = canonicalPath(path);
    if (canonical == "/" || canonical == canonicalPath(QDir::homePath()))
        return failWith(reason, QStringLiteral("“%1” is never deleted.").arg(path));
    QString refusal;
    removeTree(QFile::encodeName(path), refusal);
    return refusal.isEmpty() || failWith(reason, refusal);
}

// Climbs to the nearest existing ancestor, resolves that, then appends the missing names on the
// way back. If "/data" links to "/mnt/d" and holds no "new", "/data/new/a.txt" becomes
// "/mnt/d/new/a.txt".
QString FileOperations::canonicalPath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QString cleaned = QDir::cleanPath(QDir(path).absolutePath());
    const QFileInfo info(cleaned);
    if (info.exists())
        return info.canonicalFilePath();
    const QString parent = info.path();
    // The root is its own parent, which ends the recursion.
    if (parent == cleaned)
        return cleaned;
    const QString canonicalParent = canonicalPath(parent);
    // Under the root a plain join would give "//name".
    return canonicalParent == "/" ? "/" + info.fileName() : canonicalParent + "/" + info.fileName();
}

bool FileOperations::isSameOrInside(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QStringList inner = components(canonicalPath(path));
    const QStringList outer = components(canonicalPath(folder));
    if (inner.size() < outer.size())
        return false;
    // Whole components are compared, so "/a/bc" is not inside "/a/b" although its text begins the
    // same.
    for (qsizetype i = 0; i < outer.size(); ++i) {
        if (inner[i] != outer[i])
            return false;
    }
    return true;
}

bool FileOperations::isSpelledInside(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    // Only a relative path asks for the working folder; neither path is looked at.
    const QStringList inner = components(QDir::cleanPath(QDir(path).absolutePath()));
    const QStringList outer = components(QDir::cleanPath(QDir(folder).absolutePath()));
    // Equal length is refused here, unlike in `isSameOrInside`: the folder itself does not count.
    if (inner.size() <= outer.size())
        return false;
    for (qsizetype i = 0; i < outer.size(); ++i) {
        if (inner[i] != outer[i])
            return false;
    }
    return true;
}
