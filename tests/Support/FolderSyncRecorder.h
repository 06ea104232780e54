#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Records the folders flushed to the disk (fsync of a folder's descriptor) by any thread while it lives,
// by path, in the order flushed; `whenFlushed`, when given, is called at each flush of a folder, before the
// flush, so that a test can look at what the folder holds at that moment. This file's object interposes
// fsync; the files' own flushes pass through untouched and unrecorded.
class FolderSyncRecorder
{
public:
    explicit FolderSyncRecorder(std::function<void(const QString& folder)> whenFlushed = {});
    ~FolderSyncRecorder();
    FolderSyncRecorder(const FolderSyncRecorder&) = delete;
    FolderSyncRecorder& operator=(const FolderSyncRecorder&) = delete;

    QStringList flushedFolders() const;
};
