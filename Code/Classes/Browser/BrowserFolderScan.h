#pragma once

#include <QString>
#include <QStringList>

class BrowserServices;

// The entries the browser lists for a folder: its subfolders and the files it can do something with (media,
// and the further extensions below), as absolute paths with symbolic links resolved to their targets, sorted
// by name regardless of case. Hidden items (a leading dot), broken links and the system folders of the root
// are left out; an unreadable folder lists nothing.
class BrowserFolderScan
{
public:
    static QStringList entriesOf(const QString& folder, const BrowserServices& services);

    // Lower-case extensions listed besides media files.
    static const QStringList& allExtensionsAllowed();
    static bool hasAllowedExtension(const QString& path);
    // Items of "/" never listed: kernel and device file systems, which hold no media.
    static const QStringList& rootItemsNotToScan();

private:
    static bool isListed(const QString& path, const BrowserServices& services);
};
