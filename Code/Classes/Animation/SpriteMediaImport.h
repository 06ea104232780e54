#pragma once

#include "Animation/SpriteArchiveReader.h"
#include "Platform/PropertyList/Value.h"

#include <QString>
#include <QStringList>

#include <map>

// Brings the media of pasted sprites into the open document's folder: the files a sprite file carries and
// the files the archive names by path. Names come from strangers: only plain file names are written, and
// only into the folder; nothing there is ever replaced. A file of the same name and the same bytes is
// used as it is; a different one keeps its place and the new file takes a unique name, which the pasted
// items are then made to name. Whatever cannot be brought in is described, one line per file.
class SpriteMediaImport
{
public:
    explicit SpriteMediaImport(QString documentFolder);

    // Only files inside `folder` (by their real paths, so neither "..", another absolute path nor a link
    // leads out) are copied from then on: a sprite file names no media outside its own folder, a package
    // (`package`) or the folder a loose file lies in.
    void LimitCopiesTo(QString folder, bool package);
    void WriteCarriedFiles(const std::vector<SpriteArchiveContents::CarriedFile>& files);
    // Only existing regular files of a media kind are copied; a file that lies in the folder already
    // stays where it is.
    void CopyUsedCastFiles(const QStringList& paths);

    // Makes the item and its descendants name the files as they are called in the folder.
    void RewritePathsInFolder(Dict& itemDict) const;

    const QStringList& problems() const { return mProblems; }

private:
    // The path for a new file of that name: the name itself, or "<base>_<n>.<extension>" when taken;
    // empty when no name is free.
    QString freePathFor(const QString& fileName) const;
    bool holdsSameBytes(const QString& path, const QByteArray& contents) const;
    void noteFile(const QString& fileName, bool isNew);
    QString pathInFolder(const QString& storedPath) const;
    void rewriteCast(Dict& castDict) const;
    void rewriteItem(Dict& itemDict, int depth) const;

    QString mFolder;
    QString mCopiesFrom;
    bool mCopiesFromPackage = false;
    // Stored paths and file names of the archive, and what the files are called in the folder.
    std::map<QString, QString> mByPath;
    std::map<QString, QString> mByName;
    QStringList mProblems;
};
