#include "Browser/BrowserFolderScan.h"

#include "Browser/BrowserServices.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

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
    QCollator byName;
    byName.setCaseSensitivity(Qt::CaseInsensitive);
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
        if (path.isEmpty())
            return std::nullopt;
    }
    if (!isListed(path, services))
        return std::nullopt;
    return path;
}

bool BrowserFolderScan::isListed(const QString& path, const BrowserServices& services)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    if (!info.isFile())
        return false;
    return services.isFileImage(path) || services.isFileMovie(path) || services.isFileAudio(path) ||
           hasAllowedExtension(path);
}
