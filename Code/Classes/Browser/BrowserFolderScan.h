#pragma once

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class BrowserServices;

// The entries the browser lists for a folder: its subfolders and the files it can do something with (media,
// and the further extensions below), as absolute paths with symbolic links resolved to their targets, sorted
// by name regardless of case. Hidden items (a leading dot), broken links and the system folders of the root
// are left out; an unreadable folder lists nothing. Names that are not valid UTF-8 cannot be carried by the
// program's paths: those entries are left out too, and counted, so that the user can be told. Reading the
// names is quick; deciding what each name is asks the disk once per name, so a scan goes one name at a time
// (`nextEntry`) and can stop half-way.
class BrowserFolderScan
{
public:
    explicit BrowserFolderScan(const QString& folder);

    static QStringList entriesOf(const QString& folder, const BrowserServices& services);

    bool atEnd() const { return mNext >= mNames.size(); }
    // The next name's entry; empty for a name that is not listed.
    std::optional<QString> nextEntry(const BrowserServices& services);
    // The entries that would be listed but for their names, which are not valid UTF-8.
    int undecodableEntries(const BrowserServices& services) const;

    // Lower-case extensions listed besides media files.
    static const QStringList& allExtensionsAllowed();
    static bool hasAllowedExtension(const QString& path);
    // Items of "/" never listed: kernel and device file systems, which hold no media.
    static const QStringList& rootItemsNotToScan();

private:
    static bool isListed(const QString& path, const BrowserServices& services);
    static bool isListedFile(const QString& path, const BrowserServices& services);

    QDir mDir;
    bool mIsRoot = false;
    QStringList mNames;
    QList<QByteArray> mUndecodable;
    qsizetype mNext = 0;
};
