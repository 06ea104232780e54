/*
 * Moves an existing animation folder out of the way under a hidden name beside it, so that a new
 * one can take its name, and deletes the old one only when the new one is in place. The caller
 * asks exists() and refusal() first, since setAside() checks neither, then writes the new folder
 * and calls discard(). Without discard(), the destructor gives the old folder its name back if
 * that name is free. What an interrupted run leaves behind is settled later by recoverLeftovers(),
 * which finds it by name and contents.
 */
#include "Application/ReplacedAnimationFolder.h"

#include "Application/DocumentFormat.h"
#include "Platform/System/FileOperations.h"
#include "Platform/System/FolderSync.h"
#include "Platform/System/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

QString replacedFolderText(const char* text)
{
    return QCoreApplication::translate("ReplacedAnimationFolder", text);
}

const char kSetAsideMark[] = ".orvanti-replaced";

bool isNamed(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a broken one, which still occupies the name, so
    // links are asked for separately.
    return info.exists() || info.isSymLink();
}

// A real folder holding a real file of that name.
bool holdsDocument(const QString& folder, const QString& documentName)
{
    const QFileInfo info(folder);
    const QFileInfo document(folder + "/" + documentName);
    return info.isDir() && !info.isSymLink() && document.isFile() && !document.isSymLink();
}

QString documentNameOf(const QString& folder)
{
    return QFileInfo(DocumentFormat::documentFileOfFolder(folder)).fileName();
}

// The folders set aside for `folder`, the last one set aside first.
QFileInfoList setAsideFoldersOf(const QString& folder)
{
    const QFileInfo info(folder);
    // The wildcard below also lets through folders set aside for other names, so this pattern
    // decides. For Film it accepts .Film.orvanti-replaced and .Film_2.orvanti-replaced, but not
    // .Film Two.orvanti-replaced.
    const QRegularExpression ours(QRegularExpression::anchoredPattern(
        "\\." + QRegularExpression::escape(info.fileName()) + "(_[0-9]+)?" +
        QRegularExpression::escape(QLatin1String(kSetAsideMark))));
    const QString documentName = documentNameOf(folder);
    QFileInfoList found;
    const QFileInfoList entries =
        QDir(info.path())
            .entryInfoList({"." + info.fileName() + "*" + QLatin1String(kSetAsideMark)},
                           QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // The name alone is not enough: a folder without the expected document is not taken for
        // one set aside, and so is never restored or deleted.
        if (ours.match(entry.fileName()).hasMatch() && holdsDocument(entry.filePath(), documentName))
            found.append(entry);
    }
    std::sort(found.begin(), found.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
    return found;
}

// Everything but the document file first, so that a deletion cut short still leaves a folder known for ours.
bool removeSetAside(const QString& aside, const QString& documentName)
{
    const QFileInfoList entries =
        QDir(aside).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName() == documentName)
            continue;
        // A link to a folder is removed as a file, so that the folder it points to keeps its
        // contents.
        const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                 : QFile::remove(entry.filePath());
        if (!removed)
            return false;
    }
    // rmdir() removes only an empty folder, so anything added meanwhile makes this fail instead of
    // being deleted.
    return QFile::remove(aside + "/" + documentName) && QDir().rmdir(aside) &&
           FolderSync::syncFolderOf(aside);
}

} // namespace

int ReplacedAnimationFolder::recoverLeftovers(const QString& chosen)
{
    const QString folder = QDir::cleanPath(chosen);
    QFileInfoList asides = setAsideFoldersOf(folder);
    int settled = 0;
    // The newest leftover gets the name back only when nothing holds it. takeFirst() also takes it
    // off the list, so the loop below cannot delete the folder just restored. With two leftovers
    // and no folder, one is restored and the other removed, which returns 2.
    if (!asides.isEmpty() && !isNamed(folder) &&
        FileOperations::renameWithoutReplacing(asides.takeFirst().filePath(), folder, nullptr)) {
        FolderSync::syncFolderOf(folder);
        ++settled;
    }
    const QString documentName = documentNameOf(folder);
    // Leftovers are deleted only while a folder with its document stands under the real name;
    // otherwise they may be the last copy.
    if (!holdsDocument(folder, documentName))
        return settled;
    for (const QFileInfo& aside : asides) {
        if (removeSetAside(aside.filePath(), documentName))
            ++settled;
        else
            Log::write("ReplacedAnimationFolder: cannot remove " + aside.filePath());
    }
    return settled;
}

ReplacedAnimationFolder::ReplacedAnimationFolder(const QString& folder) : mFolder(QDir::cleanPath(folder)) {}

ReplacedAnimationFolder::~ReplacedAnimationFolder()
{
    // mAside is empty if nothing was set aside or discard() has run. If a new folder already has
    // the name, the old one stays aside.
    if (!mAside.isEmpty() && !isNamed(mFolder) &&
        FileOperations::renameWithoutReplacing(mAside, mFolder, nullptr))
        FolderSync::syncFolderOf(mFolder);
}

bool ReplacedAnimationFolder::exists() const
{
    return isNamed(mFolder);
}

QString ReplacedAnimationFolder::refusal() const
{
    const QFileInfo info(mFolder);
    // Links are tested first, because isDir() follows them and would accept a link to a folder.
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
    // The new name lies in the same parent folder, so that setting aside is a plain rename and no
    // files are copied.
    const QString aside = FileOperations::uniquePathInFolder(info.path() + "/." + info.fileName() +
                                                             QLatin1String(kSetAsideMark));
    if (aside.isEmpty()) {
        *reason = replacedFolderText("There is no free name to set it aside.");
        return false;
    }
    if (!FileOperations::renameWithoutReplacing(mFolder, aside, reason))
        return false;
    // Flushed before the new folder takes the name, which a power loss must not leave to both; a failure
    // gives the folder back, at the latest when this object goes.
    mAside = aside;
    return FolderSync::syncFolderOf(aside, reason);
}

void ReplacedAnimationFolder::discard()
{
    if (mAside.isEmpty())
        return;
    // The old folder goes only once the new one's name is on the disk; else it stays for the next
    // recoverLeftovers().
    QString reason;
    // The deletion is tried only if the flush succeeds; if either fails, the log line names the
    // folder that stays.
    if (!FolderSync::syncFolderOf(mFolder, &reason) || !removeSetAside(mAside, documentNameOf(mFolder)))
        Log::write("ReplacedAnimationFolder: cannot remove " + mAside + " " + reason);
    // Cleared even after a failure, so that the destructor no longer tries to move the old folder
    // back.
    mAside.clear();
}
