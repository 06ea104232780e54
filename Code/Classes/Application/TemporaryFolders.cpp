/*
 * Gives each running instance its own folder names by holding a numbered lock file. acquire() has
 * to succeed first, as the path methods return empty strings until then.
 */
#include "Application/TemporaryFolders.h"

#include "Application/DocumentFormat.h"
#include "Platform/System/FileOperations.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

TemporaryFolders::TemporaryFolders(const QString& baseFolder) : mBaseFolder(baseFolder) {}

// Destroying the lock frees the instance number but leaves the folders, so removeFolders() has to
// run before.
TemporaryFolders::~TemporaryFolders() = default;

QString TemporaryFolders::defaultBaseFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

bool TemporaryFolders::acquire()
{
    if (mLock)
        return true;
    if (!QDir().mkpath(mBaseFolder))
        return false;
    for (int instance = 1; instance <= kMaxInstances; ++instance) {
        auto lock =
            std::make_unique<QLockFile>(mBaseFolder + QString("/OrvantiInstance %1.lock").arg(instance));
        // Zero means a lock never expires by age; with QLockFile's default limit, a long-running
        // instance could lose its number to another.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            mLock = std::move(lock);
            mInstance = instance;
            return true;
        }
    }
    return false;
}

QString TemporaryFolders::folderNamed(const QString& name) const
{
    if (!mLock)
        return QString();
    // Instance 1 gets the bare name, instance 3 the name followed by " 3".
    return mBaseFolder + "/" + (mInstance == 1 ? name : QString("%1 %2").arg(name).arg(mInstance));
}

QString TemporaryFolders::docFolder() const
{
    return folderNamed(DocumentFormat::kTempDocFolderName);
}

QString TemporaryFolders::copyFolder() const
{
    return folderNamed(DocumentFormat::kTempCopyFolderName);
}

QString TemporaryFolders::docFile() const
{
    // Without the check, an empty folder would turn into a path at the file system's root.
    return mLock ? docFolder() + "/" + DocumentFormat::kTempDocFileName : QString();
}

void TemporaryFolders::removeFolders() const
{
    for (const QString& folder : {docFolder(), copyFolder()}) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            FileOperations::removeFolder(folder);
    }
}
