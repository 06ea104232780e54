#pragma once

#include <QString>

// A rename, a new name or a removal lives in the folder that holds it: until the folder itself is flushed,
// a power loss may bring back the old names, such as a document's old name pointing nowhere, or a
// replaced folder gone while the new one is not yet there. Every change of names that a save relies on is
// followed by a flush of the folders it touched.
class FolderSync
{
public:
    // Flushes the folder's entries to the disk; false, with the system's reason in `reason`, when it
    // cannot be opened or the flush fails. A file system that cannot flush a folder counts as flushed.
    static bool sync(const QString& folder, QString* reason = nullptr);
    // Flushes the folder that holds `path`.
    static bool syncFolderOf(const QString& path, QString* reason = nullptr);
};
