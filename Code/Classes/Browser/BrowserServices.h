#pragma once

#include <QString>
#include <QStringList>

// What the media browser asks of the program: which media kind a file is (from the program's media lists),
// the user's favourite folders, and the size text of a file. The program hands the browser its own. The kind
// questions are also asked from the folder scan's worker thread.
class BrowserServices
{
public:
    virtual ~BrowserServices() = default;

    virtual bool isFileImage(const QString& path) const = 0;
    virtual bool isFileMovie(const QString& path) const = 0;
    virtual bool isFileAudio(const QString& path) const = 0;
    virtual bool isFileQuartz(const QString& path) const = 0;
    // The desktop's favourite folders (XDG user folders and bookmarks), existing folders only.
    virtual QStringList favouriteFolders() const = 0;
    // "292 KB", "1.2 MB"...
    virtual QString fileSizeString(const QString& path) const = 0;
};
