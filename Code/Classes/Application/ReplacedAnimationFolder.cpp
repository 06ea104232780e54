#include "Application/ReplacedAnimationFolder.h"

#include "Application/DocumentFormat.h"
#include "Platform/System/FileOperations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

QString replacedFolderText(const char* text)
{
    return QCoreApplication::translate("ReplacedAnimationFolder", text);
}

bool renamePath(const QString& from, const QString& to, QString* reason)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (reason)
        *reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

} // namespace

ReplacedAnimationFolder::ReplacedAnimationFolder(const QString& folder) : mFolder(QDir::cleanPath(folder)) {}

ReplacedAnimationFolder::~ReplacedAnimationFolder()
{
    if (!mAside.isEmpty() && !QFileInfo(mFolder).exists() && !QFileInfo(mFolder).isSymLink())
        renamePath(mAside, mFolder, nullptr);
}

bool ReplacedAnimationFolder::exists() const
{
    const QFileInfo info(mFolder);
    return info.exists() || info.isSymLink();
}

QString ReplacedAnimationFolder::refusal() const
{
    const QFileInfo info(mFolder);
    if (info.isSymLink())
        return replacedFolderText("It is a link, not an animation folder.");
    if (!info.isDir())
        return replacedFolderText("It is a file, not an animation folder.");
    const QFileInfo document(DocumentFormat::documentFileOfFolder(mFolder));
    if (!document.isFile() || document.isSymLink())
        return replacedFolderText("It is a folder that holds no document named %1.").arg(document.fileName());
    return QString();
}

bool ReplacedAnimationFolder::setAside(QString* reason)
{
    const QFileInfo info(mFolder);
    const QString aside =
        FileOperations::uniquePathInFolder(info.path() + "/." + info.fileName() + ".orvanti-replaced");
    if (aside.isEmpty()) {
        *reason = replacedFolderText("There is no free name to set it aside.");
        return false;
    }
    if (!renamePath(mFolder, aside, reason))
        return false;
    mAside = aside;
    return true;
}

void ReplacedAnimationFolder::discard()
{
    if (!mAside.isEmpty())
        FileOperations::removeFolder(mAside);
    mAside.clear();
}
