/*
 * Picks a file's icon and type text by matching its name against the MIME database, with folders
 * answered first.
 */
#include "Platform/System/NameOnlyFileIconProvider.h"

#include <QCoreApplication>
#include <QMimeDatabase>

namespace {

// The listing already knows whether an entry is a folder; the file itself is never opened.
QMimeType mimeTypeOfName(const QFileInfo& info)
{
    return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}

} // namespace

NameOnlyFileIconProvider* NameOnlyFileIconProvider::shared()
{
    // Built on the first call; the language makes that safe when several threads arrive together.
    static NameOnlyFileIconProvider provider;
    return &provider;
}

QIcon NameOnlyFileIconProvider::icon(const QFileInfo& info) const
{
    if (info.isDir())
        return icon(Folder);
    const QIcon themed = QIcon::fromTheme(mimeTypeOfName(info).iconName());
    // A theme may lack an icon for the type, so the generic file icon stands in.
    return themed.isNull() ? icon(File) : themed;
}

QString NameOnlyFileIconProvider::type(const QFileInfo& info) const
{
    if (info.isDir())
        return QCoreApplication::translate("NameOnlyFileIconProvider", "Folder");
    return mimeTypeOfName(info).comment();
}
