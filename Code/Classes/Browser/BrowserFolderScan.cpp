#include "Browser/BrowserFolderScan.h"

#include "Browser/BrowserServices.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

const QStringList& BrowserFolderScan::allExtensionsAllowed()
{
    static const QStringList extensions = {"rtf", "rtfd",   "txt",    "svg", "pdf", "eps",
                                           "ai",  "ovxobj", "ovxslo", "obj", "3ds", "ovx"};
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

QStringList BrowserFolderScan::entriesOf(const QString& folder, const BrowserServices& services)
{
    const QDir dir(folder);
    const bool isRoot = dir.isRoot();
    QStringList names = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::NoSort);
    QCollator byName;
    byName.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(),
              [&byName](const QString& a, const QString& b) { return byName.compare(a, b) < 0; });
    QStringList entries;
    for (const QString& name : names) {
        if (name.startsWith('.'))
            continue;
        QString path = dir.absoluteFilePath(name);
        if (isRoot && rootItemsNotToScan().contains(path))
            continue;
        const QFileInfo info(path);
        if (info.isSymLink()) {
            path = info.canonicalFilePath();
            if (path.isEmpty())
                continue;
        }
        if (isListed(path, services))
            entries << path;
    }
    return entries;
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
