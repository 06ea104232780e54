/*
 * Shares textures among the users of an image or movie path: a get call counts one more user of an
 * existing entry or makes an entry with a count of 1, and the matching delete call drops the entry
 * when its count reaches 0. Paths that gave no texture are noted, so that they are not tried again
 * until their file changes or the note is forgotten. HR movies and songs of the document folder
 * are counted by bare name in maps of their own. The in-use questions read these entries and
 * counts, while GetUsedCastFiles walks a dictionary without touching them.
 */
#include "Objects/DocumentMediaCache.h"

#include "Objects/ObjectServices.h"
#include "Objects/ZTGLTexImage.h"
#include "Platform/System/Log.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

#include <GL/gl.h>

QStringList gImportedFiles;
QStringList gUnsavedImportedFiles;

namespace {

std::unique_ptr<ZTGLTexture> makeImageTexture(unsigned target, const QString& path)
{
    auto texture = std::make_unique<ZTGLTexImage>();
    // Any target other than GL_TEXTURE_2D is made as a rectangle texture.
    const bool made = target == GL_TEXTURE_2D ? texture->initTexture2DWithImagePath(path)
                                              : texture->initTextureRectWithImagePath(path);
    if (!made)
        return nullptr;
    return texture;
}

void addPath(const Value& value, QStringList& paths)
{
    const QString path = value.toString();
    // The program's own resources (the reflection map of every new face) travel with no document.
    if (path.isEmpty() || path.startsWith(QStringLiteral(":/")))
        return;
    // A path that leaves the document folder names no file.
    const QString absolute = ObjectServices::current().GetAbsolutePathName(path);
    // Compared as absolute paths, so a file named once by bare name and once in full is listed
    // once.
    if (!absolute.isEmpty() && !paths.contains(absolute))
        paths.push_back(absolute);
}

void addPathsOfArray(const Value& array, QStringList& paths)
{
    // The dictionary comes from a document, so a value of another type is passed over rather than
    // trusted to be a list.
    if (array.type() != Value::Type::Array)
        return;
    for (const Value& path : array.array())
        addPath(path, paths);
}

void addPathsOfCast(const Dict& castDict, QStringList& paths)
{
    for (const Value& surface : castDict.getArray("mSurfacesArray")) {
        if (surface.type() != Value::Type::Dictionary)
            continue;
        for (const Value& texture : surface.dict().getArray("gFaceTexturesArray")) {
            if (texture.type() != Value::Type::Dictionary)
                continue;
            addPath(texture.dict().value("mapPath"), paths);
            addPath(texture.dict().value("movieHRPath"), paths);
        }
    }
    for (const char* key : {"gImagePaths", "gMoviePaths", "gMoviePathsHR"})
        addPathsOfArray(castDict.value(key), paths);
    addPath(castDict.value("songPath"), paths);
}

// Sprite trees are nested at most this deep (the frame drawing's limit), so a hostile dictionary cannot
// exhaust the stack.
constexpr int kMaxItemDepth = 64;

void addPathsOfItem(const Dict& itemDict, QStringList& paths, int depth)
{
    // The outermost item has depth 0. Items at depth 64 are still read, and one at 65 is dropped
    // with everything below it.
    if (depth > kMaxItemDepth)
        return;
    for (const Value& child : itemDict.getArray("subItems"))
        if (child.type() == Value::Type::Dictionary)
            addPathsOfItem(child.dict(), paths, depth + 1);
    // References: a copy of a value copies everything inside it.
    const Value& sprite = itemDict.value("spriteDict");
    if (sprite.type() != Value::Type::Dictionary)
        return;
    const Value& cast = sprite.dict().value("castDict");
    if (cast.type() == Value::Type::Dictionary)
        addPathsOfCast(cast.dict(), paths);
}

} // namespace

// Images have a maker from the start; AllMoviesArrayAddMovieWithPath gives null for as long as no
// movie maker is set.
DocumentMediaCache::DocumentMediaCache() : mImageMaker(makeImageTexture) {}

DocumentMediaCache::~DocumentMediaCache() = default;

void DocumentMediaCache::addOnce(QStringList& list, const QString& name)
{
    if (!list.contains(name))
        list.push_back(name);
}

// ---- Shared textures ----

// The file name as QFileInfo::fileName() gives it (what follows the last slash), found once.
void DocumentMediaCache::setReflectionTexturePath(const QString& path)
{
    mReflectionTexturePath = path;
    // Without a slash lastIndexOf gives -1, so the slice starts at 0 and the whole path is the
    // name.
    mReflectionFileName = path.sliced(path.lastIndexOf(u'/') + 1);
}

// Asked for every textured face a document opens, per texture unit: the file names are compared in the
// path's text, without making a QFileInfo of each.
QString DocumentMediaCache::requestedImagePath(const QString& path) const
{
    // A path ending in the reflection map's file name is redirected to the one path set here,
    // whatever folder it names, so those faces share an entry.
    if (mReflectionTexturePath.isEmpty() || !path.endsWith(mReflectionFileName))
        return path;
    const qsizetype nameStart = path.size() - mReflectionFileName.size();
    // The name must start the path or follow a slash. For a map called "map.png", "x/map.png" is
    // redirected, while "x/bitmap.png" has the same ending but is kept.
    return nameStart == 0 || path[nameStart - 1] == u'/' ? mReflectionTexturePath : path;
}

// An answer other than null counts as one use, to be given back by one call of
// AllImagesArrayDeleteImage.
MediaTexture* DocumentMediaCache::AllImagesArrayGetImageObjectForPath(unsigned target, const QString& path)
{
    const QString key = requestedImagePath(path);
    if (key.isEmpty())
        return nullptr;
    for (Entry& entry : mImages) {
        // The target belongs to the match: a file wanted both as a 2D and as a rectangle texture
        // gets two entries with separate counts.
        if (entry.texture && entry.target == target && entry.path == key) {
            ++entry.retainCount;
            return entry.texture.get();
        }
    }
    return AllImagesArrayAddImagesWithPath(target, key);
}

// Makes a new entry without looking for an existing one; sharing happens in
// AllImagesArrayGetImageObjectForPath, which comes here after its search has failed.
MediaTexture* DocumentMediaCache::AllImagesArrayAddImagesWithPath(unsigned target, const QString& path)
{
    // Asked before the maker, so a file that failed is not opened again for each face that names
    // it.
    if (stillMissing(path))
        return nullptr;
    std::unique_ptr<ZTGLTexture> texture = mImageMaker ? mImageMaker(target, path) : nullptr;
    if (!texture) {
        noteMissingMedia(path);
        return nullptr;
    }
    // The texture is the entry's, so its handler never outlives the cache.
    if (auto* image = dynamic_cast<ZTGLTexImage*>(texture.get()))
        image->setDecodeFailureHandler([this, path](const QString& reason) {
            // mUndecodable is looked up when a decode fails, not when the handler is made, so a
            // callback set after this texture still hears of it.
            if (mUndecodable)
                mUndecodable(path, reason);
        });
    // Growth of the vector moves the entries but not the textures they point to, so pointers
    // handed out earlier stay valid.
    mImages.push_back(Entry{std::move(texture), path, target, 1});
    addOnce(gImportedFiles, path);
    return mImages.back().texture.get();
}

void DocumentMediaCache::AllImagesArrayDeleteImage(MediaTexture* texture)
{
    release(mImages, texture);
}

// Works as for images, but without a target to match and without the redirection of the reflection
// map. AllMoviesArrayDeleteMovie gives the use back.
MediaTexture* DocumentMediaCache::AllMoviesArrayGetMovieObjectForPath(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    for (Entry& entry : mMovies) {
        if (entry.texture && entry.path == path) {
            ++entry.retainCount;
            return entry.texture.get();
        }
    }
    return AllMoviesArrayAddMovieWithPath(path);
}

MediaTexture* DocumentMediaCache::AllMoviesArrayAddMovieWithPath(const QString& path)
{
    // This failure is not noted as missing media: the file may be fine, and the same path can load
    // once a maker is set.
    if (!mMovieMaker) {
        Log::write(QStringLiteral("AllMoviesArrayAddMovieWithPath: no movie textures for %1").arg(path));
        return nullptr;
    }
    if (stillMissing(path))
        return nullptr;
    std::unique_ptr<ZTGLTexture> texture = mMovieMaker(path, ObjectServices::current().isFileQuartz(path));
    if (!texture) {
        noteMissingMedia(path);
        return nullptr;
    }
    // Movies are matched by path alone, so the target is stored as 0.
    mMovies.push_back(Entry{std::move(texture), path, 0, 1});
    addOnce(gImportedFiles, path);
    return mMovies.back().texture.get();
}

void DocumentMediaCache::AllMoviesArrayDeleteMovie(MediaTexture* texture)
{
    release(mMovies, texture);
}

// Takes back one use of the texture. Null and textures that are not in the list change nothing.
void DocumentMediaCache::release(std::vector<Entry>& entries, MediaTexture* texture)
{
    if (!texture)
        return;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (entry->texture.get() != texture)
            continue;
        // A reverse iterator refers to the element before its base, so the base of the next one
        // points at this very entry. Erasing spoils the iterators from there on, which is why the
        // loop is left at once.
        if (--entry->retainCount <= 0)
            entries.erase(std::next(entry).base());
        return;
    }
}

int DocumentMediaCache::retainCount(const MediaTexture* texture) const
{
    for (const std::vector<Entry>* entries : {&mImages, &mMovies})
        for (const Entry& entry : *entries)
            if (texture && entry.texture.get() == texture)
                return entry.retainCount;
    // Null and textures of neither list have no users.
    return 0;
}

// ---- Files of the document folder ----

// A file copied into the folder is named by its bare name, which names the same file as its absolute path.
QString DocumentMediaCache::fileNameInDocumentFolder(const QString& path) const
{
    if (path.isEmpty() || mDocumentFolder.isEmpty())
        return QString();
    const QString absolute = ObjectServices::current().GetAbsolutePathName(path);
    const QString name = QFileInfo(absolute).fileName();
    // The file must lie directly in the folder. With folder "/doc", the absolute path
    // "/doc/clip.mov" gives "clip.mov"; "/doc/sub/clip.mov" gives an empty string, because
    // "/doc/clip.mov" is a different path.
    return absolute == mDocumentFolder + QLatin1Char('/') + name ? name : QString();
}

void DocumentMediaCache::AddHRMoviePath(const QString& path)
{
    const QString name = fileNameInDocumentFolder(path);
    if (name.isEmpty())
        return;
    // The first use of a name creates its count at 0 before raising it.
    ++mHRMovieUsers[name];
    addOnce(gImportedFiles, name);
}

void DocumentMediaCache::DeleteHRMoviePath(const QString& path)
{
    // The name is worked out again from the current document folder, so the folder must be the one
    // set when the path was added, or the count is not found. A path outside the folder gives an
    // empty name, which the map does not hold.
    const auto user = mHRMovieUsers.find(fileNameInDocumentFolder(path));
    if (user != mHRMovieUsers.end() && --user->second <= 0)
        mHRMovieUsers.erase(user);
}

void DocumentMediaCache::AddSongPath(const QString& path)
{
    const QString name = fileNameInDocumentFolder(path);
    if (name.isEmpty())
        return;
    // Songs have their own map, so a file used as a song and as an HR movie is counted separately
    // for each.
    ++mSongUsers[name];
    addOnce(gImportedFiles, name);
}

void DocumentMediaCache::DeleteSongPath(const QString& path)
{
    // As with HR movies, the name is erased at 0, which lets IsSongFileInUse test for mere
    // presence.
    const auto user = mSongUsers.find(fileNameInDocumentFolder(path));
    if (user != mSongUsers.end() && --user->second <= 0)
        mSongUsers.erase(user);
}

// A file of the folder is named by its bare name, or by its absolute path (imports may keep that).
bool DocumentMediaCache::entriesUse(const std::vector<Entry>& entries, const QString& fileName) const
{
    if (fileName.isEmpty())
        return false;
    // Stays empty without a document folder, and the test below then compares the bare name alone.
    const QString absolute =
        mDocumentFolder.isEmpty() ? QString() : mDocumentFolder + QLatin1Char('/') + fileName;
    for (const Entry& entry : entries)
        if (entry.texture && (entry.path == fileName || (!absolute.isEmpty() && entry.path == absolute)))
            return true;
    return false;
}

bool DocumentMediaCache::IsImageFileInUse(const QString& fileName) const
{
    return entriesUse(mImages, fileName);
}

bool DocumentMediaCache::IsMovieFileInUse(const QString& fileName) const
{
    return entriesUse(mMovies, fileName);
}

bool DocumentMediaCache::IsMovieHRFileInUse(const QString& fileName) const
{
    return mHRMovieUsers.count(fileName) > 0;
}

bool DocumentMediaCache::IsSongFileInUse(const QString& fileName) const
{
    return mSongUsers.count(fileName) > 0;
}

// Expects a bare file name: images and movies are also found when stored by absolute path, but HR
// movies and songs are kept under bare names.
bool DocumentMediaCache::IsMediaFileInUse(const QString& fileName) const
{
    return IsMovieFileInUse(fileName) || IsImageFileInUse(fileName) || IsMovieHRFileInUse(fileName) ||
           IsSongFileInUse(fileName);
}

// Adds to the given list without emptying it and skips paths it already has, so one list can
// gather the files of several items.
void DocumentMediaCache::GetUsedCastFiles(const Dict& itemDict, QStringList& usedCastFiles)
{
    addPathsOfItem(itemDict, usedCastFiles, 0);
}

void DocumentMediaCache::ReloadTexture(const QString& fileName)
{
    // A replaced file may show now: its next user tries it again.
    forgetMissingFile(fileName);
    // The texture object stays and only its content is loaded again, so the users' pointers and
    // the count are unaffected. Images are searched first; a movie is reloaded when no image entry
    // has this path.
    for (auto entry = mImages.rbegin(); entry != mImages.rend(); ++entry) {
        if (!entry->texture || entry->path != fileName)
            continue;
        auto* image = dynamic_cast<ZTGLTexImage*>(entry->texture.get());
        if (!image)
            return;
        if (entry->target == GL_TEXTURE_2D)
            image->ReloadTexture2DWithImagePath(fileName);
        else
            image->ReloadTextureRectWithImagePath(fileName);
        return;
    }
    for (auto entry = mMovies.rbegin(); entry != mMovies.rend(); ++entry) {
        if (!entry->texture || entry->path != fileName)
            continue;
        ZTGLTexture& movie = *entry->texture;
        // Read before the reload, so that the movie keeps its settings once the new file is in.
        const float startAt = movie.mStartAt();
        const bool repeat = movie.autoRepeat();
        const bool dontRestart = movie.dontRestartWhenLoop();
        if (movie.ReloadMovieTextureWithMoviePath(fileName)) {
            movie.SetStartAt(startAt);
            movie.SetAutoRepeat(repeat);
            movie.SetDontRestartWhenLoop(dontRestart);
        }
        return;
    }
}

// Clears the counts and notes of the folder's files. Shared textures stay, as their users still
// hold pointers to them and give them back one by one.
void DocumentMediaCache::DiscardDocumentFiles()
{
    mHRMovieUsers.clear();
    mSongUsers.clear();
    forgetMissingMedia();
}

void DocumentMediaCache::forgetMissingMedia()
{
    // Clearing the reports too means that paths not yet taken by takeMissingMedia or
    // takeRefusedMedia are dropped unheard.
    mMissingMedia.clear();
    mUnreportedMissingMedia.clear();
    mRefusedMedia.clear();
    mUnreportedRefusedMedia.clear();
}

// True the first time a path is noted. It then stays noted after its report was taken, so one bad
// file used by many faces is reported once.
bool DocumentMediaCache::noteMissingMedia(const QString& path)
{
    if (path.isEmpty() || isMissingMedia(path))
        return false;
    // A path leading out of the folder was never looked at: the user hears it was refused, not missing.
    const bool refused = ObjectServices::current().GetAbsolutePathName(path).isEmpty();
    // A refused path is kept without size and time, since no change of a file could make it
    // acceptable.
    if (refused)
        mRefusedMedia.push_back(path);
    else
        mMissingMedia.push_back(missingFileNow(path));
    (refused ? mUnreportedRefusedMedia : mUnreportedMissingMedia).push_back(path);
    return true;
}

bool DocumentMediaCache::isMissingMedia(const QString& path) const
{
    return mRefusedMedia.contains(path) ||
           std::any_of(mMissingMedia.begin(), mMissingMedia.end(),
                       [&path](const MissingFile& missing) { return missing.path == path; });
}

// Only paths the document folder holds are noted missing, so asking after the file answers nothing about
// the files outside it.
DocumentMediaCache::MissingFile DocumentMediaCache::missingFileNow(const QString& path)
{
    const QFileInfo file(ObjectServices::current().GetAbsolutePathName(path));
    // A size of -1 stands for no file, which keeps it apart from an existing empty file of size 0.
    // A file that exists but gave no texture is noted with its real size and time.
    if (!file.exists())
        return MissingFile{path, -1, QDateTime()};
    return MissingFile{path, file.size(), file.lastModified()};
}

bool DocumentMediaCache::stillMissing(const QString& path)
{
    // A refusal holds until forgetMissingMedia clears it; no file is looked at here.
    if (mRefusedMedia.contains(path))
        return true;
    const auto missing = std::find_if(mMissingMedia.begin(), mMissingMedia.end(),
                                      [&path](const MissingFile& noted) { return noted.path == path; });
    if (missing == mMissingMedia.end())
        return false;
    const MissingFile now = missingFileNow(path);
    // A file noted as absent has size -1. Once 2048 bytes are copied to that path the sizes
    // differ, the note is dropped and the caller tries the maker again.
    if (now.size == missing->size && now.modified == missing->modified)
        return true;
    // With the note gone, another failure is noted with the file's new state and reported anew.
    forgetMissingFile(path);
    return false;
}

void DocumentMediaCache::forgetMissingFile(const QString& path)
{
    // Refused paths are left alone, so ReloadTexture does not lift a refusal.
    std::erase_if(mMissingMedia, [&path](const MissingFile& missing) { return missing.path == path; });
    mUnreportedMissingMedia.removeAll(path);
}

QStringList DocumentMediaCache::takeMissingMedia()
{
    // Hands over the reports and empties the list, while mMissingMedia keeps the paths and so
    // holds back both a retry and a second report.
    return std::exchange(mUnreportedMissingMedia, QStringList());
}

QStringList DocumentMediaCache::takeRefusedMedia()
{
    // The refusals themselves remain in mRefusedMedia, where stillMissing finds them.
    return std::exchange(mUnreportedRefusedMedia, QStringList());
}
