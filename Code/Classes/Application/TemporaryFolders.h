#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// The folders of the untitled document and of the media that copied sprites still need. Each running
// instance holds a lock on its own instance number under the base folder: the first instance uses
// "OrvantiTempDocFolder" and "OrvantiTempCopyFiles", the n-th one the same names followed by " n".
// An instance only ever deletes its own folders; a lock left by a program that died is taken over.
class TemporaryFolders
{
public:
    static constexpr int kMaxInstances = 64;

    explicit TemporaryFolders(const QString& baseFolder);
    ~TemporaryFolders();
    TemporaryFolders(const TemporaryFolders&) = delete;
    TemporaryFolders& operator=(const TemporaryFolders&) = delete;

    // The application's local data folder.
    static QString defaultBaseFolder();

    // Takes the first free instance number; false when the base folder cannot be made or all are taken.
    bool acquire();
    int instanceNumber() const { return mInstance; }

    // Empty until acquired.
    QString docFolder() const;
    QString copyFolder() const;
    QString docFile() const;

    // Deletes this instance's two folders (at quit).
    void removeFolders() const;

private:
    QString folderNamed(const QString& name) const;

    QString mBaseFolder;
    std::unique_ptr<QLockFile> mLock;
    int mInstance = 0;
};
