/*
 * Converts between animation folders and their document files by name alone, and checks stage
 * sizes.
 */
#include "Application/DocumentFormat.h"

#include <QDir>
#include <QFileInfo>

QString DocumentFormat::documentFileOfFolder(const QString& folder)
{
    // The folder must come without a trailing slash, which would make its file name empty.
    return folder + "/" + QFileInfo(folder).fileName() + "." + kExtension;
}

bool DocumentFormat::isUsableStageSize(const QSizeF& size)
{
    // A NaN side fails these comparisons and is refused too.
    return size.width() >= 1 && size.height() >= 1 && size.width() <= kMaxStageSide &&
           size.height() <= kMaxStageSide;
}

QString DocumentFormat::folderForSavedName(const QString& chosen)
{
    const QString path = QDir::cleanPath(chosen);
    const QFileInfo info(path);
    if (info.suffix().compare(kExtension, Qt::CaseInsensitive) != 0 || info.completeBaseName().isEmpty())
        return path;
    const QString folder = info.dir().filePath(info.completeBaseName());
    // "/a/Walk.ovx" and "/a/Walk/Walk.ovx" both give "/a/Walk".
    return info.dir().dirName() == info.completeBaseName() ? info.path() : folder;
}
