/*
 * Answers questions about files, links, dates, names and mounted volumes, and changes a few of
 * them, through Qt and direct Linux calls. Existence and type checks mostly rest on linkStatus,
 * which looks at a link itself, so code that wants the target goes through ResolveTheAlias first.
 * Volume queries climb to the nearest existing item and ask QStorageInfo about it; the mount
 * dictionaries built from those answers use the keys that IsVolumeAlreadyMounted later reads. The
 * date conversions share one 1904 epoch fixed at construction. Failures come back as false, zero
 * or an empty value, with a log line in a few places.
 */
#include "Application/ZTUtilities.h"

#include "Application/HostEcho.h"
#include "Platform/System/Log.h"

#include <QAbstractFileIconProvider>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTextStream>
#include <QUrl>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// Beyond this many links in a row a chain is taken for a loop, as the kernel does.
constexpr int kMaxLinkHops = 40;
constexpr int kMaxNameLength = 255;
// The last suffix FindUniqueNameInFolder tries, which bounds the number of file system lookups in
// a crowded folder.
constexpr int kMaxUniqueNumber = 10000;

// Uses lstat, so a link is described by its own entry and a broken link still counts as existing.
// Any lstat failure gives nullopt, not just a missing item: a parent folder that may not be
// searched looks the same to callers.
std::optional<struct stat> linkStatus(const QString& path)
{
    struct stat status
    {
    };
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

bool isLink(const QString& path)
{
    const auto status = linkStatus(path);
    return status && S_ISLNK(status->st_mode);
}

// A link to a folder gives false here, unlike QFileInfo::isDir, which follows links. ItemSize and
// IsFolderTheVolumeRoot depend on that difference.
bool isDirectoryNotFollowingLinks(const QString& path)
{
    const auto status = linkStatus(path);
    return status && S_ISDIR(status->st_mode);
}

// Without keepFraction the result is cut to whole seconds; with it, nanoseconds are cut to
// milliseconds, so 1,999,999 ns becomes 1 ms.
QDateTime dateFromTimestamp(const struct statx_timestamp& stamp, bool keepFraction)
{
    const qint64 msecs = stamp.tv_sec * 1000 + (keepFraction ? stamp.tv_nsec / 1000000 : 0);
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

// Asks the user database for the real user ID first; a user with no entry there falls back to the
// environment.
QString loginName()
{
    if (const struct passwd* entry = ::getpwuid(::getuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

// The existing folder or file nearest to `path` on the way up, so that facts of the volume can be
// asked for a path that is not there yet.
QString nearestExistingAncestor(const QString& path)
{
    QString current = QDir::cleanPath(path);
    // Tests with linkStatus, so a broken link stops the climb. With /media/disk/new/file, where
    // only /media/disk exists, the result is /media/disk. A relative path ends at "." and so stays
    // on the volume of the current folder.
    while (!current.isEmpty() && !linkStatus(current)) {
        const QString parent = QFileInfo(current).path();
        // The path of "/" is "/" again; without this check a failing lookup there would loop
        // forever.
        if (parent == current)
            return QString();
        current = parent;
    }
    return current;
}

// The .hidden file sits in the same folder as the item and holds one file name per line, a
// convention desktop file managers read.
QString hiddenListPath(const QString& path)
{
    return QFileInfo(path).path() + "/.hidden";
}

bool isListedAsHidden(const QString& path)
{
    QFile list(hiddenListPath(path));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QString name = QFileInfo(path).fileName();
    QTextStream stream(&list);
    while (!stream.atEnd()) {
        // The whole line has to match, including case and spaces; a name that is merely part of a
        // line does not hide the item.
        if (stream.readLine() == name)
            return true;
    }
    return false;
}

QString sizeString(uint64_t size, bool wholeKilobytes)
{
    const double bytes = static_cast<double>(size);
    if (bytes <= 1024.0)
        return QString::asprintf("%d %s", static_cast<int>(bytes), "bytes");
    const double kilobytes = bytes / 1024.0;
    if (kilobytes <= 1024.0)
        return wholeKilobytes ? QString::asprintf("%d %s", static_cast<int>(kilobytes), "KB")
                              : QString::asprintf("%.1f %s", kilobytes, "KB");
    const double megabytes = kilobytes / 1024.0;
    if (megabytes <= 1024.0)
        return QString::asprintf("%.1f %s", megabytes, "MB");
    return QString::asprintf("%.1f %s", megabytes / 1024.0, "GB");
}

// Splits a path after lexical cleaning and keeps the root as a component of its own: "/usr//lib/"
// gives "/", "usr", "lib". The leading "/" is what keeps an absolute path from matching a relative
// one in the comparisons below. An empty path gives an empty list.
QStringList pathComponents(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    QStringList components = clean.split('/', Qt::SkipEmptyParts);
    if (clean.startsWith('/'))
        components.prepend("/");
    return components;
}

// Type names as the mount table reports them. A type added here makes IsRemoteVolume true, but
// GetRemoteVolumeMountInfo stays empty for it until GetVolumeIP also has a branch that builds its
// address.
const QStringList& networkFileSystems()
{
    static const QStringList types = {"cifs",        "smb3",       "smbfs",          "nfs",
                                      "nfs4",        "afpfs",      "webdav",         "davfs",
                                      "fuse.davfs2", "fuse.sshfs", "sshfs",          "9p",
                                      "ceph",        "glusterfs",  "fuse.glusterfs", "fuse.gvfsd-fuse"};
    return types;
}

// The image file behind a loop device, or "" when the device is not one.
QString loopBackingFile(const QByteArray& device)
{
    if (!device.startsWith("/dev/loop"))
        return QString();
    const QString name = QFileInfo(QString::fromLocal8Bit(device)).fileName();
    QFile backing("/sys/block/" + name + "/loop/backing_file");
    if (!backing.open(QIODevice::ReadOnly))
        return QString();
    // The kernel ends the path with a newline, which has to go before the path is compared or
    // stored.
    return QString::fromLocal8Bit(backing.readAll()).trimmed();
}

// An address without any password a mount source may carry in its user part.
QString addressWithoutPassword(const QString& address)
{
    QUrl url(address);
    // An address without a password is returned untouched, so that passing through QUrl does not
    // rewrite its spelling.
    if (!url.isValid() || url.password().isEmpty())
        return address;
    url.setPassword(QString());
    return url.toString();
}

} // namespace

// The epoch is pinned to UTC, so the distances measured from it do not shift with the machine's
// time zone.
ZTUtilities::ZTUtilities() : mJan1904Date(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC) {}

// ---- Dates ----

QDateTime ZTUtilities::GetDateWhichDate(const QString& path, int which) const
{
    struct statx status
    {
    };
    // statx is used because the plain stat structure has no birth time. AT_SYMLINK_NOFOLLOW makes
    // the dates of a link its own, in line with linkStatus.
    if (path.isEmpty() || ::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW,
                                  STATX_MTIME | STATX_BTIME, &status) != 0)
        return QDateTime();
    // The mask tells which fields the file system really filled in; a birth time it does not
    // record leaves the bit clear, and the caller gets an invalid date instead of 1970. A value of
    // which that matches neither constant also ends in an invalid date.
    if (which == kModificationDate && (status.stx_mask & STATX_MTIME))
        return dateFromTimestamp(status.stx_mtime, !S_ISLNK(status.stx_mode));
    if (which == kCreationDate && (status.stx_mask & STATX_BTIME))
        return dateFromTimestamp(status.stx_btime, false);
    return QDateTime();
}

bool ZTUtilities::SetCreationDateTheDate(const QString& path, const QDateTime& date) const
{
    if (!date.isValid())
        return false;
    // Linux offers no call that sets the birth time; only a link, which is left alone, succeeds.
    return isLink(path);
}

bool ZTUtilities::SetModificationDateTheDate(const QString& path, const QDateTime& date) const
{
    if (!date.isValid() || !linkStatus(path))
        return false;
    // A link counts as done without being touched, as in SetCreationDateTheDate.
    if (isLink(path))
        return true;
    const qint64 msecs = date.toMSecsSinceEpoch();
    struct timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the access time as it is; the zero seconds beside it are ignored.
    times[0].tv_nsec = UTIME_OMIT;
    // Division truncates toward zero, but tv_nsec must not be negative, so dates before 1970
    // borrow a second. For -1500 ms, -1500 / 1000 is -1 and the remainder -500, giving -2 seconds
    // plus 500 ms.
    times[1].tv_sec = msecs / 1000 - (msecs % 1000 < 0 ? 1 : 0);
    times[1].tv_nsec = ((msecs % 1000 + 1000) % 1000) * 1000000;
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// Shows the date in local time with day and month names from the system locale; a date
// GetDateWhichDate cannot supply becomes an empty string.
QString ZTUtilities::GetDateStringWhichDate(const QString& path, int which) const
{
    const QDateTime date = GetDateWhichDate(path, which);
    if (!date.isValid())
        return QString("");
    return QLocale::system().toString(date.toLocalTime(), "ddd, MMM dd, yyyy - HH:mm:ss");
}

// Gives seconds since 1904 as fixed point, with the whole seconds above the low 16 bits and the
// fraction in them: 1.5 seconds after the epoch is 1.5 * 65536 = 98304. Zero doubles as the answer
// for an invalid date, which ConvertUTCDateTimeToNSDate turns back into an invalid one.
uint64_t ZTUtilities::ConvertNSDateToUTCDateTime(const QDateTime& date) const
{
    if (!date.isValid())
        return 0;
    const double fixedPoint = static_cast<double>(mJan1904Date.msecsTo(date)) / 1000.0 * 65536.0;
    // A date before 1904 has no unsigned form; the nearest one is the epoch itself.
    if (fixedPoint <= 0.0)
        return 0;
    // The constant is 2 to the power 64. Converting a double that large to uint64_t is undefined,
    // so the limit is tested before the cast.
    if (fixedPoint >= 18446744073709551616.0)
        return std::numeric_limits<uint64_t>::max();
    return static_cast<uint64_t>(fixedPoint);
}

// Shifting out the low 16 bits drops the fraction, so a round trip through
// ConvertNSDateToUTCDateTime comes back in whole seconds: 98304 gives one second after the epoch.
QDateTime ZTUtilities::ConvertUTCDateTimeToNSDate(uint64_t fixedPoint) const
{
    if (fixedPoint == 0)
        return QDateTime();
    return mJan1904Date.addSecs(static_cast<qint64>(fixedPoint >> 16));
}

// The offset is the one in force at that date, so summer and winter dates in the same zone can
// differ by an hour.
int ZTUtilities::GetOffset(const QDateTime& date)
{
    return date.toLocalTime().offsetFromUtc();
}

uint64_t ZTUtilities::ConvertNSDateToUnsignedLong(const QDateTime& date) const
{
    const uint64_t fixedPoint = ConvertNSDateToUTCDateTime(date);
    // The offset goes through a signed 64-bit type first, so a negative one wraps and the unsigned
    // addition subtracts it.
    return (fixedPoint & 0xFFFF) + (fixedPoint >> 16) +
           static_cast<uint64_t>(static_cast<int64_t>(GetOffset(date)));
}

// Expects day, month and year as numbers separated by spaces, such as "5 3 2024" for 5 March 2024,
// and compares with the local calendar day of the date. A field that is not a number becomes 0,
// which QDate rejects, so the result is false.
bool ZTUtilities::DateIsInDay(const QDateTime& date, const QString& day)
{
    const QStringList fields = day.split(' ', Qt::SkipEmptyParts);
    if (!date.isValid() || fields.size() != 3)
        return false;
    const QDate calendarDay(fields[2].toInt(), fields[1].toInt(), fields[0].toInt());
    return calendarDay.isValid() && date.toLocalTime().date() == calendarDay;
}

// ---- Sizes ----

uint64_t ZTUtilities::FileSize(const QString& path) const
{
    // A link is measured by its own entry, not its target; folders and missing items count as 0.
    const auto status = linkStatus(path);
    if (!status || S_ISDIR(status->st_mode))
        return 0;
    return static_cast<uint64_t>(status->st_size);
}

uint64_t ZTUtilities::FolderSize(const QString& path) const
{
    uint64_t total = 0;
    // Hidden and System are needed to count dot files and broken links. The iterator is not told
    // to follow links, so a link to a folder adds its own small size and cannot lead the walk in
    // circles. Subfolders are listed too, but FileSize gives 0 for them.
    QDirIterator entries(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        total += FileSize(entries.next());
    return total;
}

uint64_t ZTUtilities::ItemSize(const QString& path) const
{
    return isDirectoryNotFollowingLinks(path) ? FolderSize(path) : FileSize(path);
}

QString ZTUtilities::FileSizeString(const QString& path) const
{
    return sizeString(FileSize(path), true);
}

QString ZTUtilities::ItemSizeString(const QString& path) const
{
    return FormatFileSizeToString(ItemSize(path));
}

QString ZTUtilities::FormatFileSizeToString(uint64_t size)
{
    return sizeString(size, false);
}

QIcon ZTUtilities::iconForFile(const QString& path) const
{
    // Without this check the provider would be asked about an item that is not there; callers get
    // a null icon instead.
    if (!linkStatus(path))
        return QIcon();
    return QAbstractFileIconProvider().icon(QFileInfo(path));
}

// ---- Aliases ----

bool ZTUtilities::IsAlias(const QString& path) const
{
    return isLink(path);
}

// Follows a chain of links to its end and writes the result to path only on success. An existing
// item that is not a link succeeds with path unchanged.
bool ZTUtilities::ResolveTheAlias(QString& path) const
{
    if (!linkStatus(path))
        return false;
    QString target = path;
    for (int hop = 0; hop < kMaxLinkHops && isLink(target); ++hop)
        target = QFileInfo(target).symLinkTarget();
    // Still being on a link means the hop limit was reached; a target without a status means the
    // chain is broken.
    if (isLink(target) || !linkStatus(target))
        return false;
    path = target;
    return true;
}

// Resolves links at each level of the path, not just the last. If /a links to /c, then "/a/b"
// first becomes "/c", and "b" is appended to that. Components that do not exist are kept as
// written, while a broken or looping link fails and leaves path alone.
bool ZTUtilities::StringByResolvingAllAlias(QString& path) const
{
    QString expanded = path;
    if (expanded == "~" || expanded.startsWith("~/"))
        expanded = QDir::homePath() + expanded.mid(1);
    const QStringList components = pathComponents(expanded);
    if (components.isEmpty())
        return false;
    // An absolute path starts from nothing because each component brings its own slash; a relative
    // one is anchored at the current folder.
    QString resolved = components.first() == "/" ? QString() : QDir::currentPath();
    for (const QString& component : components) {
        if (component == "/")
            continue;
        resolved += "/" + component;
        if (isLink(resolved) && !ResolveTheAlias(resolved))
            return false;
    }
    // Nothing was appended when the path was the root alone.
    path = resolved.isEmpty() ? QString("/") : resolved;
    return true;
}

QStringList ZTUtilities::GetFavouriteUserFolders() const
{
    QStringList folders;
    const auto addFolder = [&folders](const QString& folder) {
        // Drops duplicates, so a standard folder that is also bookmarked is listed once, at its
        // earlier place.
        if (!folder.isEmpty() && QFileInfo(folder).isDir() && !folders.contains(folder))
            folders.append(folder);
    };
    for (const auto location : {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation,
                                QStandardPaths::DownloadLocation, QStandardPaths::MusicLocation,
                                QStandardPaths::PicturesLocation, QStandardPaths::MoviesLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        // Qt answers with the home folder when a user has no such folder set up, and home is not
        // wanted as a favourite.
        if (folder != QDir::homePath())
            addFolder(folder);
    }
    QFile bookmarks(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                    "/gtk-3.0/bookmarks");
    if (bookmarks.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream stream(&bookmarks);
        while (!stream.atEnd()) {
            // A bookmark line is a URL, optionally followed by a space and a label. Spaces within
            // the URL are percent-encoded, so the first field is the complete address.
            const QUrl url(stream.readLine().section(' ', 0, 0));
            if (url.isLocalFile())
                addFolder(GetPathFromAliasData(QFile::encodeName(url.toLocalFile())));
        }
    }
    return folders;
}

// Alias data is simply an absolute path in the file system's encoding, as GetAliasData writes it.
// Links are resolved here, at reading time, so the path returned is that of the final target, and
// a vanished one gives an empty string.
QString ZTUtilities::GetPathFromAliasData(const QByteArray& data) const
{
    if (data.isEmpty() || data.contains('\0'))
        return QString();
    QString path = QFile::decodeName(data);
    if (!path.startsWith('/') || !ResolveTheAlias(path)) {
        Log::write(QString("GetPathFromAliasData FSRefMakePath Err: %1").arg(-43));
        return QString();
    }
    return path;
}

QByteArray ZTUtilities::GetAliasData(const QString& path) const
{
    if (!linkStatus(path)) {
        Log::write(QString("GetFSRef Err: %1, err").arg(-43));
        return QByteArray();
    }
    // The path is made absolute because GetPathFromAliasData refuses a relative one. A link is
    // stored as itself.
    return QFile::encodeName(QFileInfo(path).absoluteFilePath());
}

// ---- Invisibility, types, permissions ----

bool ZTUtilities::IsInvisibleIncludeDotStart(const QString& path, bool includeDotStart) const
{
    const bool dotName = QFileInfo(path).fileName().startsWith('.');
    // With includeDotStart a dot name is answered from the text alone, even for an item that does
    // not exist; every other case needs the item to be there.
    if (includeDotStart && dotName)
        return true;
    if (!linkStatus(path))
        return false;
    return dotName || isListedAsHidden(path);
}

// Hides an item by adding its name to the folder's .hidden list, with no rename. False also covers
// an item that is already invisible, which keeps duplicate lines out of the list.
bool ZTUtilities::SetInvisible(const QString& path) const
{
    if (!linkStatus(path) || IsInvisibleIncludeDotStart(path, false))
        return false;
    QFile list(hiddenListPath(path));
    if (!list.open(QIODevice::ReadWrite | QIODevice::Text))
        return false;
    // Reading to the end also leaves the file position there, so the write below appends.
    const QByteArray existing = list.readAll();
    QByteArray line = QFile::encodeName(QFileInfo(path).fileName()) + "\n";
    // Without this newline the new name would fuse with an unfinished last line, and neither name
    // would match.
    if (!existing.isEmpty() && !existing.endsWith('\n'))
        line.prepend('\n');
    return list.write(line) == line.size();
}

QString ZTUtilities::GetType(const QString& path) const
{
    QString target = path;
    if (!ResolveTheAlias(target) || !QFileInfo(target).isFile())
        return QString("");
    // The type is judged by content, so a misleading extension has no effect. Content Qt cannot
    // identify gets its default type, reported as an empty string.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(target, QMimeDatabase::MatchContent);
    return type.isDefault() ? QString("") : type.name();
}

QString ZTUtilities::GetPermissionsString(const QString& path) const
{
    const auto status = linkStatus(path);
    if (!status)
        return QString("");
    static const char letters[] = "rwx";
    QString text;
    // Walks from the owner's read bit down to the execute bit for others; (8 - bit) % 3 selects r,
    // w or x. Mode 0644 gives "rw-r--r--".
    for (int bit = 8; bit >= 0; --bit)
        text += (status->st_mode & (1u << bit)) ? QChar(letters[(8 - bit) % 3]) : QChar('-');
    return text;
}

// ---- Names and folders ----

bool ZTUtilities::RenameItemNewName(const QString& path, const QString& newName) const
{
    // Only a plain name: a rename never moves the item to another folder.
    if (newName.isEmpty() || newName.contains('/') || newName == "." || newName == ".." || !linkStatus(path))
        return false;
    const QString target = QFileInfo(path).path() + "/" + newName;
    // rename replaces an existing file without asking, so a taken name is refused first. The check
    // also sees broken links, and it makes renaming an item to its present name return false.
    if (linkStatus(target))
        return false;
    return ::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) == 0;
}

// Leaves path alone if it is free; otherwise tries numbered names: "photo.png" becomes
// "photo_1.png", then "photo_2.png". On failure path is unchanged.
bool ZTUtilities::FindUniqueNameInFolder(QString& path) const
{
    if (!linkStatus(path))
        return true;
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf('.');
    // A leading or trailing dot does not start an extension: ".profile" becomes ".profile_1". Only
    // the last dot counts, so "a.tar.gz" becomes "a.tar_1.gz".
    const bool hasExtension = dot > 0 && dot < name.size() - 1;
    const QString base = hasExtension ? name.left(dot) : name;
    const QString extension = hasExtension ? name.mid(dot) : QString();
    for (int number = 1; number <= kMaxUniqueNumber; ++number) {
        const QString candidate = base + "_" + QString::number(number) + extension;
        // Later numbers are never shorter, so there is no point in trying further.
        if (candidate.size() > kMaxNameLength)
            return false;
        const QString candidatePath = info.path() + "/" + candidate;
        if (!linkStatus(candidatePath)) {
            path = candidatePath;
            return true;
        }
    }
    return false;
}

// Opens the nearest folder that exists: a missing path climbs to its parents, and a file stands
// for the folder holding it. Existence is tested through links here, so a broken link is climbed
// past.
void ZTUtilities::OpenFolder(const QString& path) const
{
    QString existing = QDir::cleanPath(path);
    for (int step = 0; step < 1024 && !existing.isEmpty() && !QFileInfo::exists(existing); ++step)
        existing = QFileInfo(existing).path();
    if (!QFileInfo::exists(existing))
        return;
    const QString folder = QFileInfo(existing).isDir() ? existing : QFileInfo(existing).path();
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool ZTUtilities::CreateFolderWithFoldersInBetween(const QString& path) const
{
    if (path.isEmpty())
        return false;
    // An existing folder, or a link to one, already counts as success; an existing file in its
    // place is a failure.
    if (linkStatus(path))
        return QFileInfo(path).isDir();
    if (!QDir().mkpath(path)) {
        Log::write("CreateFolderWithFoldersInBetween: Error from the shell when creating folder: " + path);
        return false;
    }
    return true;
}

// ---- Strings and paths ----

bool ZTUtilities::IsStringStartWithString(const QString& string, const QString& prefix)
{
    // Null and empty differ here: an empty prefix matches, a null one does not.
    if (string.isNull() || prefix.isNull() || prefix.size() > string.size())
        return false;
    return string.startsWith(prefix, Qt::CaseInsensitive);
}

// Compares whole components, so "/ab" is not inside "/a" as a plain prefix test would say. A
// folder counts as inside itself. The comparison is on text alone and does not resolve links.
bool ZTUtilities::IsPathInside(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QStringList inner = pathComponents(path);
    const QStringList outer = pathComponents(folder);
    if (inner.size() < outer.size())
        return false;
    for (qsizetype i = 0; i < outer.size(); ++i) {
        if (inner[i] != outer[i])
            return false;
    }
    return true;
}

// basePath names a file, and the result is relative to its folder. For "/a/b/x.png" and
// "/a/c/doc.html" the shared part is "/" and "a"; the remaining "c" costs one "../", giving
// "../b/x.png".
QString ZTUtilities::RelativePathOfForBasePath(const QString& path, const QString& basePath)
{
    const QStringList components = pathComponents(path);
    const QStringList folder = pathComponents(QFileInfo(QDir::cleanPath(basePath)).path());
    qsizetype shared = 0;
    while (shared < components.size() && shared < folder.size() && components[shared] == folder[shared])
        ++shared;
    // Nothing in common, as between an absolute and a relative path, means no relative form, so
    // path is returned as given.
    if (shared == 0)
        return path;
    QString relative;
    for (qsizetype i = shared; i < folder.size(); ++i)
        relative += "../";
    return relative + components.mid(shared).join('/');
}

bool ZTUtilities::IsAbsoluteLink(const QString& string)
{
    return string.startsWith("http://", Qt::CaseInsensitive);
}

// ---- Mounted volumes ----

Dict ZTUtilities::GetVolumeMountInfoDictionary(const QString& path) const
{
    if (!linkStatus(path))
        return Dict();
    return IsRemoteVolume(path) ? GetRemoteVolumeMountInfo(path) : GetLocalVolumeMountInfo(path);
}

Dict ZTUtilities::GetRemoteVolumeMountInfo(const QString& path) const
{
    const QString address = GetVolumeIP(path);
    // Some types in networkFileSystems, such as fuse.sshfs, have no address form in GetVolumeIP;
    // those volumes give an empty dictionary although they are remote.
    if (!linkStatus(path) || !IsRemoteVolume(path) || address.isEmpty())
        return Dict();
    const bool webAddress =
        address.startsWith("http:", Qt::CaseInsensitive) || address.startsWith("https:", Qt::CaseInsensitive);
    return Dict{{"onOff", 1},
                {"volumeAddress", address},
                {"userName", webAddress ? QUrl(address).fileName() : loginName()},
                {"userPassword", QString("")},
                {"unmountVolume", 1},
                {"volumeType", kVolumeNetwork},
                {"mountPoint", GetVolumePathname(path)}};
}

Dict ZTUtilities::GetLocalVolumeMountInfo(const QString& path) const
{
    const QString volume = GetVolumePathname(path);
    // The root volume is excluded, so it never gets a mount description.
    if (!linkStatus(path) || IsRemoteVolume(path) || volume.isEmpty() || volume == "/")
        return Dict();
    Dict info{{"onOff", 1},
              {"userName", loginName()},
              {"userPassword", QString("")},
              {"unmountVolume", 1},
              {"mountPoint", volume}};
    // Has to come before the disk ID step: a loop device also lies under /dev/, so an image would
    // otherwise be described as a local disk. The address here is alias data of the image file,
    // whereas a local disk stores its mount path.
    if (IsDiskImageVolume(path)) {
        info.set("volumeAddress", GetAliasData(loopBackingFile(QStorageInfo(volume).device())));
        info.set("volumeType", kVolumeDiskImage);
        return info;
    }
    const QString diskID = GetDiskIDFromPath(path);
    if (diskID.isEmpty())
        return Dict();
    info.set("volumeAddress", volume);
    info.set("volumeType", kVolumeLocal);
    info.set("diskID", diskID);
    return info;
}

QString ZTUtilities::GetVolumePathname(const QString& path) const
{
    const QString existing = nearestExistingAncestor(path);
    if (existing.isEmpty())
        return QString();
    const QStorageInfo storage(existing);
    return storage.isValid() ? storage.rootPath() : QString();
}

QString ZTUtilities::GetVolumeIP(const QString& path) const
{
    const QString existing = nearestExistingAncestor(path);
    if (existing.isEmpty())
        return QString();
    const QStorageInfo storage(existing);
    const QString type = QString::fromLatin1(storage.fileSystemType());
    const QString source = QString::fromLocal8Bit(storage.device());
    QString address;
    if (type == "cifs" || type == "smb3" || type == "smbfs")
        address = "smb:" + source;
    else if (type == "webdav" || type == "davfs" || type == "fuse.davfs2")
        address = source.contains("://") ? source : "http://" + source;
    else if (type == "afpfs")
        address = source.contains("://") ? source : "afp://" + source;
    else if (type == "nfs" || type == "nfs4")
        address = "nfs://" + QString(source).replace(":/", "/");
    return addressWithoutPassword(address);
}

QString ZTUtilities::GetDiskIDFromPath(const QString& path) const
{
    const QString existing = nearestExistingAncestor(path);
    if (existing.isEmpty())
        return QString();
    const QString device = QString::fromLocal8Bit(QStorageInfo(existing).device());
    if (!device.startsWith("/dev/"))
        return QString();
    // Removes the five characters of "/dev/", so "/dev/sda1" gives "sda1". Sources outside /dev/,
    // such as those of memory file systems, have no disk ID.
    return device.mid(5);
}

bool ZTUtilities::IsRemoteVolume(const QString& path) const
{
    const QString existing = nearestExistingAncestor(path);
    return !existing.isEmpty() &&
           networkFileSystems().contains(QString::fromLatin1(QStorageInfo(existing).fileSystemType()));
}

// The folder is a volume root when its absolute path equals the mount point it lies on. A link to
// a mount point does not qualify.
bool ZTUtilities::IsFolderTheVolumeRoot(const QString& path) const
{
    if (!isDirectoryNotFollowingLinks(path))
        return false;
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()) == GetVolumePathname(path);
}

bool ZTUtilities::IsDiskImageVolume(const QString& path) const
{
    const QString existing = nearestExistingAncestor(path);
    return !existing.isEmpty() && !loopBackingFile(QStorageInfo(existing).device()).isEmpty();
}

// Takes a dictionary as the mount info methods build it. Network volumes are matched by mount
// point, local ones by the path in volumeAddress, and disk images by the file behind the loop
// device, so an image is found wherever it is mounted.
bool ZTUtilities::IsVolumeAlreadyMounted(const Dict& volumeInfo) const
{
    const int type = volumeInfo.getInt("volumeType", 0);
    if (!volumeInfo.contains("volumeAddress") || !volumeInfo.contains("mountPoint") ||
        type < kVolumeNetwork || type > kVolumeDiskImage)
        return false;
    const QString imageFile = QFile::decodeName(volumeInfo.getData("volumeAddress"));
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (type == kVolumeNetwork && volume.rootPath() == volumeInfo.getString("mountPoint"))
            return true;
        if (type == kVolumeLocal && volume.rootPath() == volumeInfo.getString("volumeAddress"))
            return true;
        // The empty check matters because loopBackingFile gives an empty string for ordinary
        // devices, which would otherwise equal an empty image path.
        if (type == kVolumeDiskImage && !imageFile.isEmpty() && loopBackingFile(volume.device()) == imageFile)
            return true;
    }
    return false;
}

int ZTUtilities::PingHost(const QString& host, quint16 port) const
{
    return HostEcho::PingHostCount(host, port, HostEcho::kDefaultAttempts, HostEcho::kDefaultTimeoutSeconds);
}
