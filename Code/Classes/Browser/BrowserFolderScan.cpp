/*
 * Turns a folder's names into the browser's entries in two stages. The constructor reads and sorts
 * the names and keeps the undecodable ones apart as raw bytes; nextEntry then consumes one name
 * per call, resolves a link and keeps the result if it is a folder or a file of an accepted kind.
 * entriesOf runs that loop to its end, while undecodableEntries applies the same kind tests to the
 * raw names. After construction only the position mNext changes.
 */
#include "Browser/BrowserFolderScan.h"

#include "Browser/BrowserServices.h"
#include "Platform/System/UndecodableNames.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

#include <sys/stat.h>

const QStringList& BrowserFolderScan::allExtensionsAllowed()
{
    // "psd": layered pictures are no image to the program's media lists (the image library cannot read
    // them), yet the drop import makes rectangles of them with its own reader.
    static const QStringList extensions = {"rtf",    "rtfd",   "txt", "svg", "pdf", "eps", "ai",
                                           "ovxobj", "ovxslo", "obj", "3ds", "ovx", "psd"};
    return extensions;
}

const QStringList& BrowserFolderScan::rootItemsNotToScan()
{
    static const QStringList items = {"/proc", "/sys", "/dev", "/run", "/lost+found"};
    return items;
}

bool BrowserFolderScan::hasAllowedExtension(const QString& path)
{
    return allExtensionsAllowed().contains(QFileInfo(path).suffix().toLower());
}

BrowserFolderScan::BrowserFolderScan(const QString& folder) : mDir(folder), mIsRoot(mDir.isRoot())
{
    mNames = mDir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::NoSort);
    mUndecodable = UndecodableNames::namesIn(folder, std::numeric_limits<qsizetype>::max());
    QCollator byName;
    byName.setCaseSensitivity(Qt::CaseInsensitive);
    // The order is that of the names in the folder: a link sorts under its own name, though its
    // entry is the target's path.
    std::sort(mNames.begin(), mNames.end(),
              [&byName](const QString& a, const QString& b) { return byName.compare(a, b) < 0; });
}

QStringList BrowserFolderScan::entriesOf(const QString& folder, const BrowserServices& services)
{
    BrowserFolderScan scan(folder);
    QStringList entries;
    while (!scan.atEnd())
        if (std::optional<QString> entry = scan.nextEntry(services))
            entries << *entry;
    return entries;
}

// Needs atEnd() to be false, since the position is not checked here. It advances before any test,
// so an empty answer means a skipped name, not the end of the scan.
std::optional<QString> BrowserFolderScan::nextEntry(const BrowserServices& services)
{
    const QString& name = mNames.at(mNext++);
    if (name.startsWith('.'))
        return std::nullopt;
    QString path = mDir.absoluteFilePath(name);
    if (mIsRoot && rootItemsNotToScan().contains(path))
        return std::nullopt;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        path = info.canonicalFilePath();
        // canonicalFilePath is empty when the target does not exist, which is how a broken link is
        // recognised.
        if (path.isEmpty())
            return std::nullopt;
    }
    if (!isListed(path, services))
        return std::nullopt;
    return path;
}

int BrowserFolderScan::undecodableEntries(const BrowserServices& services) const
{
    const QByteArray folder = QFile::encodeName(mDir.absolutePath());
    int count = 0;
    for (const QByteArray& name : mUndecodable) {
        // The raw bytes go straight to stat, which follows links, so a broken link fails here and
        // is not counted.
        struct stat status = {};
        if (name.startsWith('.') || ::stat((folder + '/' + name).constData(), &status) != 0)
            continue;
        // The kind of a file is told by its name here: its contents cannot be opened under a decoded name.
        if (S_ISDIR(status.st_mode) ||
            (S_ISREG(status.st_mode) &&
             isListedFile(mDir.absoluteFilePath(QFile::decodeName(name)), services)))
            ++count;
    }
    return count;
}

bool BrowserFolderScan::isListed(const QString& path, const BrowserServices& services)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    return info.isFile() && isListedFile(path, services);
}

bool BrowserFolderScan::isListedFile(const QString& path, const BrowserServices& services)
{
    return services.isFileImage(path) || services.isFileMovie(path) || services.isFileAudio(path) ||
           hasAllowedExtension(path);
}
