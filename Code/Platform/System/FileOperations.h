#pragma once

#include <QString>

// File and folder operations of the document code, each safe against the failures that would lose data:
// copies are written to a temporary name and renamed into place, a folder move across file systems
// deletes its source only once the whole copy exists, and comparisons treat a read error as a difference.
// Copies and comparisons read regular files only: a FIFO or a device fails them instead of blocking.
class FileOperations
{
public:
    // Copies `source` to `target`, which must not exist. A failed copy leaves no file at `target`, and says
    // why in `reason`.
    static bool copyFile(const QString& source, const QString& target, QString* reason = nullptr);
    // Same length and same bytes; false when either file cannot be read to its end.
    static bool filesEqual(const QString& a, const QString& b);
    // `path` when nothing is there, else "<base>_<n>.<extension>" for the first free n; empty when none.
    static QString uniquePathInFolder(const QString& path);

    // Renames a file or folder within its file system, never over an existing name or a link; on failure
    // `reason` gives the system's reason. Nothing is flushed.
    static bool renameWithoutReplacing(const QString& source, const QString& target,
                                       QString* reason = nullptr);
    // Moves a folder, renaming it when it can and otherwise copying it whole before deleting the source; the
    // folders whose names changed are flushed to the disk before it answers. A failed copy deletes only the
    // partial copy, never the source. On failure `reason` says why.
    static bool moveFolder(const QString& source, const QString& target, QString* reason = nullptr);
    // Makes a folder, with any missing parents, where nothing (not even a link) has the name yet, and flushes
    // the folder that holds it, so that the new name is on the disk before anything goes in. On failure
    // `reason` says why and no new folder is left.
    static bool makeNewFolder(const QString& path, QString* reason = nullptr);
    // Copies a folder tree (regular files, folders and symbolic links as links); on failure `reason` says
    // why. A tree holding a name that is not valid UTF-8 is refused before anything is copied.
    static bool copyFolder(const QString& source, const QString& target, QString* reason = nullptr);
    // Deletes a folder tree, whatever its names are, refusing "/", the home folder and anything not a folder
    // (a link to one included). What refuses to go is left while the rest goes; `reason` then names the first
    // path that refused, with the system's reason.
    static bool removeFolder(const QString& path, QString* reason = nullptr);

    // The path with symbolic links resolved and "." and ".." removed, also for a path that does not
    // exist yet (its nearest existing ancestor is resolved).
    static QString canonicalPath(const QString& path);
    // Whether `path` is `folder` or lies inside it, comparing whole canonical components.
    static bool isSameOrInside(const QString& path, const QString& folder);
    // Whether `path`, with "." and ".." removed, names something inside `folder` (not the folder itself),
    // comparing the spelling only: no system call touches either path.
    static bool isSpelledInside(const QString& path, const QString& folder);
};
