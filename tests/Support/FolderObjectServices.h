/*
 * Answers file questions for tests without looking at the disk: kinds come from the extension in
 * any letter case, and relative paths are placed in one given folder. The drop services pass the
 * kind question on to the same object, so both sides agree.
 */
#pragma once

#include "Animation/SpriteTreeObjectServices.h"
#include "Stage/StageDropServices.h"

#include <QDir>
#include <QFileInfo>

// The tree's answers, with pictures and movies told by extension and one document folder.
class FolderObjectServices : public SpriteTreeObjectServices
{
public:
    FolderObjectServices(ZTSprites& tree, QString folder)
        : SpriteTreeObjectServices(tree), mFolder(std::move(folder))
    {
    }
    int WhichFileKind(const QString& path) const override
    {
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == "png" || suffix == "tiff")
            return kImageFile;
        return suffix == "mov" ? kMovieFile : kUnknownFile;
    }
    QString GetAbsolutePathName(const QString& path) const override
    {
        // With the folder "/doc", "a/b.png" becomes "/doc/a/b.png"; an absolute path is returned
        // unchanged.
        return QDir::isAbsolutePath(path) ? path : QDir(mFolder).filePath(path);
    }

private:
    QString mFolder;
};

// Dropped and pasted files are kept where they are.
class KeepingDropServices : public StageDropServices
{
public:
    explicit KeepingDropServices(const FolderObjectServices& files) : mFiles(files) {}
    int WhichFileKind(const QString& path) const override { return mFiles.WhichFileKind(path); }
    QString GetFinalPathName(const QString& path) const override { return path; }

private:
    // Held by reference, so it must outlive this object.
    const FolderObjectServices& mFiles;
};
