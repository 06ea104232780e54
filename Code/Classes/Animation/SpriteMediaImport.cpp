/*
 * Brings the media files of pasted items into the document's folder and points the item
 * dictionaries at them. WriteCarriedFiles stores bytes that came with an archive, and
 * CopyUsedCastFiles copies files named by path. Both reuse an identical file already in the folder
 * or else take a free name, and both record the resulting name in the maps. RewritePathsInFolder
 * reads those maps, so it must run after them, and LimitCopiesTo must come before the copying it
 * limits. A file that cannot be written or copied adds a message to mProblems and the others go
 * on.
 */
#include "Animation/SpriteMediaImport.h"

#include "Objects/DocumentMediaCache.h"
#include "Objects/ObjectServices.h"
#include "Platform/System/AtomicSaveFile.h"
#include "Platform/System/FileOperations.h"
#include "Platform/System/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {

// Past this many taken names the folder is not one the user made.
constexpr int kMaxSuffix = 10000;
// Item dictionaries nest no deeper than the tree takes them; deeper ones are not pasted anyway.
constexpr int kMaxItemDepth = 64;

QString spriteMediaImportText(const char* text)
{
    return QCoreApplication::translate("SpriteMediaImport", text);
}

// A link or any other entry counts as taken: writing through a link could change a file elsewhere.
bool isTaken(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for one whose target is gone, so such a link needs the
    // second test.
    return info.exists() || info.isSymLink();
}

bool isPlainRegularFile(const QString& path)
{
    const QFileInfo info(path);
    // A link is refused even when its target is a regular file, so a link in the folder is not
    // reused as if it were the media itself.
    return !info.isSymLink() && RegularFile::exists(path);
}

bool isMediaFile(const QString& path)
{
    return RegularFile::exists(path) &&
           ObjectServices::current().WhichFileKind(path) != ObjectServices::kUnknownFile;
}

QString quoted(const QString& name)
{
    return QString::fromUtf8("“%1”").arg(name);
}

} // namespace

SpriteMediaImport::SpriteMediaImport(QString documentFolder) : mFolder(std::move(documentFolder)) {}

QString SpriteMediaImport::freePathFor(const QString& fileName) const
{
    const QDir folder(mFolder);
    const QString path = folder.filePath(fileName);
    if (!isTaken(path))
        return path;
    const QFileInfo info(fileName);
    // Only the last extension is split off: "a.tar.gz" first becomes "a.tar_1.gz". A name like
    // ".photo" has an empty base, so it is kept whole and becomes ".photo_1".
    const QString base = info.completeBaseName().isEmpty() ? fileName : info.completeBaseName();
    const QString extension = info.completeBaseName().isEmpty() ? QString() : info.suffix();
    for (int n = 1; n <= kMaxSuffix; ++n) {
        const QString candidate =
            folder.filePath(extension.isEmpty() ? QString("%1_%2").arg(base).arg(n)
                                                : QString("%1_%2.%3").arg(base).arg(n).arg(extension));
        if (!isTaken(candidate))
            return candidate;
    }
    // An empty path tells the callers that no name was free; both test for it before writing.
    return QString();
}

bool SpriteMediaImport::holdsSameBytes(const QString& path, const QByteArray& contents) const
{
    // Comparing sizes first avoids reading a file that cannot match.
    if (!isPlainRegularFile(path) || QFileInfo(path).size() != contents.size())
        return false;
    const std::unique_ptr<QFile> file = RegularFile::openForReading(path, nullptr);
    // The error state is tested after the read, so a failed read does not count as a match.
    return file && file->readAll() == contents && file->error() == QFileDevice::NoError;
}

void SpriteMediaImport::noteFile(const QString& fileName, bool isNew)
{
    if (!gImportedFiles.contains(fileName))
        gImportedFiles.push_back(fileName);
    // Only a file created by this import is listed as unsaved; one that was already in the folder
    // is listed just as imported. The contains tests keep a repeated import from adding a name
    // twice.
    if (isNew && !gUnsavedImportedFiles.contains(fileName))
        gUnsavedImportedFiles.push_back(fileName);
}

void SpriteMediaImport::WriteCarriedFiles(const std::vector<SpriteArchiveContents::CarriedFile>& files)
{
    for (const SpriteArchiveContents::CarriedFile& file : files) {
        // Must be tested before the name is joined to the folder, since a name with a directory
        // part could lead elsewhere.
        if (!SpriteArchiveReader::isPlainFileName(file.fileName)) {
            mProblems.push_back(
                spriteMediaImportText("%1 was left out: it is not a plain file name.").arg(quoted(file.fileName)));
            continue;
        }
        // When a name occurs twice, the first file successfully placed under it is kept and later
        // ones are passed over.
        if (mByName.count(file.fileName))
            continue;
        const QString samePath = QDir(mFolder).filePath(file.fileName);
        if (holdsSameBytes(samePath, file.contents)) {
            mByName[file.fileName] = file.fileName;
            noteFile(file.fileName, false);
            continue;
        }
        const QString target = freePathFor(file.fileName);
        // Preset for the case of an empty target, where writeWhole is not called; otherwise
        // writeWhole is given the string for its own reason.
        QString error = spriteMediaImportText("no free name is left in the folder");
        if (target.isEmpty() || !AtomicSaveFile::writeWhole(target, file.contents, &error)) {
            mProblems.push_back(spriteMediaImportText("%1 could not be written: %2.").arg(quoted(file.fileName), error));
            continue;
        }
        // The map leads from the archive's name to the one really used: if a different cat.png is
        // already there, "cat.png" maps to "cat_1.png".
        const QString name = QFileInfo(target).fileName();
        mByName[file.fileName] = name;
        noteFile(name, true);
    }
}

void SpriteMediaImport::LimitCopiesTo(QString folder, bool package)
{
    // An empty folder means no limit. The package flag affects only the wording of the message.
    mCopiesFrom = std::move(folder);
    mCopiesFromPackage = package;
}

void SpriteMediaImport::CopyUsedCastFiles(const QStringList& paths)
{
    // Canonical forms are compared below, so a source reached through a link or ".." is still
    // recognised as lying in the document's folder.
    const QString canonicalFolder = FileOperations::canonicalPath(mFolder);
    for (const QString& path : paths) {
        const QString name = QFileInfo(path).fileName();
        // These are passed over without a message: a path already mapped, a name that is not
        // plain, and a file that is not known media.
        if (mByPath.count(path) || !SpriteArchiveReader::isPlainFileName(name) || !isMediaFile(path))
            continue;
        if (!mCopiesFrom.isEmpty() && !FileOperations::isSameOrInside(path, mCopiesFrom)) {
            const QString outside = mCopiesFromPackage
                                        ? spriteMediaImportText("%1 was left out: it lies outside the package.")
                                        : spriteMediaImportText("%1 was left out: it lies outside the folder "
                                                                "of the sprite file.");
            mProblems.push_back(outside.arg(quoted(path)));
            continue;
        }
        // The file is already in place, so it needs a mapping but no copy and no entry in the
        // imported lists.
        if (FileOperations::canonicalPath(QFileInfo(path).path()) == canonicalFolder) {
            mByPath[path] = name;
            continue;
        }
        const QString samePath = QDir(mFolder).filePath(name);
        // An identical file under the same name is shared rather than copied again under a
        // numbered name.
        if (isPlainRegularFile(samePath) && FileOperations::filesEqual(path, samePath)) {
            mByPath[path] = name;
            noteFile(name, false);
            continue;
        }
        const QString target = freePathFor(name);
        if (target.isEmpty() || !FileOperations::copyFile(path, target)) {
            mProblems.push_back(
                spriteMediaImportText("%1 could not be copied into the document's folder.").arg(quoted(path)));
            continue;
        }
        mByPath[path] = QFileInfo(target).fileName();
        noteFile(mByPath[path], true);
    }
    // Lets a stored path that differs from the copied one still match by file name. emplace keeps
    // existing entries, so names set by WriteCarriedFiles win, and of two paths with one file name
    // the first met does.
    for (const auto& [path, name] : mByPath)
        mByName.emplace(QFileInfo(path).fileName(), name);
}

QString SpriteMediaImport::pathInFolder(const QString& storedPath) const
{
    // The full path is tried before the bare file name because it is exact: if /a/cat.png became
    // cat.png and /b/cat.png became cat_1.png, each gets its own file. A path found in neither map
    // is returned unchanged.
    if (const auto found = mByPath.find(storedPath); found != mByPath.end())
        return found->second;
    // The program's own resources stay as they are.
    if (storedPath.startsWith(QStringLiteral(":/")))
        return storedPath;
    if (const auto found = mByName.find(QFileInfo(storedPath).fileName()); found != mByName.end())
        return found->second;
    return storedPath;
}

void SpriteMediaImport::rewriteCast(Dict& castDict) const
{
    const auto rewrite = [this](Value& value) {
        // A value that is not a string is left as it is.
        if (value.isString())
            value = pathInFolder(value.toString());
    };
    if (Value* surfaces = castDict.find("mSurfacesArray"); surfaces && surfaces->isArray()) {
        for (Value& surface : surfaces->array()) {
            if (!surface.isDict())
                continue;
            Value* textures = surface.dict().find("gFaceTexturesArray");
            if (!textures || !textures->isArray())
                continue;
            for (Value& texture : textures->array()) {
                if (!texture.isDict())
                    continue;
                for (const char* key : {"mapPath", "movieHRPath"}) {
                    if (Value* path = texture.dict().find(key))
                        rewrite(*path);
                }
            }
        }
    }
    for (const char* key : {"gImagePaths", "gMoviePaths", "gMoviePathsHR"}) {
        if (Value* paths = castDict.find(key); paths && paths->isArray()) {
            for (Value& path : paths->array())
                rewrite(path);
        }
    }
    if (Value* song = castDict.find("songPath"))
        rewrite(*song);
}

void SpriteMediaImport::rewriteItem(Dict& itemDict, int depth) const
{
    // Counts item levels from 0 at the item passed in, so a damaged or endless nesting cannot
    // exhaust the stack.
    if (depth > kMaxItemDepth)
        return;
    if (Value* children = itemDict.find("subItems"); children && children->isArray()) {
        for (Value& child : children->array()) {
            if (child.isDict())
                rewriteItem(child.dict(), depth + 1);
        }
    }
    Value* sprite = itemDict.find("spriteDict");
    // Each step checks the type before going deeper, so an item without a sprite or cast ends with
    // null and is left alone.
    Value* cast = sprite && sprite->isDict() ? sprite->dict().find("castDict") : nullptr;
    if (cast && cast->isDict())
        rewriteCast(cast->dict());
}

void SpriteMediaImport::RewritePathsInFolder(Dict& itemDict) const
{
    // With both maps empty every path would come back unchanged, so the walk is skipped.
    if (!mByPath.empty() || !mByName.empty())
        rewriteItem(itemDict, 0);
}
