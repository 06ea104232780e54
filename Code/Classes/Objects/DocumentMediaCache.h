#pragma once

#include "Objects/MediaCache.h"
#include "Platform/PropertyList/Value.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class ZTGLTexture;

// The media cache of the open document (the scene manager's): one media file becomes one texture object
// however many faces, slots and backgrounds show it, with a count of its users; the texture goes when the
// last user returns it. It also counts the users of high-resolution movies and sounds, so that the
// document's housekeeping can ask whether a file of the folder is still used.
//
// Paths are keys exactly as requested (Linux paths are case-sensitive): a bare file name names a file of
// the document folder, and a relative name and an absolute path of one file are different keys. A path
// whose texture could not be made is noted as missing and not tried again until the document goes or the
// file changes (it comes, goes, or is written again).
// Textures are made with the current context current (the stage's shared context).
class DocumentMediaCache : public MediaCache
{
public:
    // Makes a texture for a path; nullptr when the file cannot become one.
    using ImageTextureMaker =
        std::function<std::unique_ptr<ZTGLTexture>(unsigned target, const QString& path)>;
    using MovieTextureMaker =
        std::function<std::unique_ptr<ZTGLTexture>(const QString& path, bool composition)>;
    // Told of a picture whose file looked readable but whose pixels, decoded in the background after it was
    // cached, cannot be: the path as requested and why.
    using UndecodableMediaHandler = std::function<void(const QString& path, const QString& reason)>;

    DocumentMediaCache();
    ~DocumentMediaCache() override;
    DocumentMediaCache(const DocumentMediaCache&) = delete;
    DocumentMediaCache& operator=(const DocumentMediaCache&) = delete;

    // Image textures are ZTGLTexImage unless a test installs another maker. Movie and composition
    // textures come from the maker the movie subsystem installs; without one a movie gives no texture.
    void setImageTextureMaker(ImageTextureMaker maker) { mImageMaker = std::move(maker); }
    void setMovieTextureMaker(MovieTextureMaker maker) { mMovieMaker = std::move(maker); }
    // The open document shows nothing of such a picture: its user hears of it through this handler.
    void setUndecodableMediaHandler(UndecodableMediaHandler handler) { mUndecodable = std::move(handler); }
    // The application's copy of "reflection_map_default.jpg"; documents name it by its file name.
    void setReflectionTexturePath(const QString& path);
    QString reflectionMapPath() const override { return mReflectionTexturePath; }
    // The open document's folder ("" without a document); high-resolution movies and sounds are counted
    // only when they lie directly in it, named by their bare name or their absolute path.
    void setDocumentFolder(const QString& folder) { mDocumentFolder = folder; }

    // ---- Shared textures ----

    MediaTexture* AllImagesArrayGetImageObjectForPath(unsigned target, const QString& path) override;
    MediaTexture* AllImagesArrayAddImagesWithPath(unsigned target, const QString& path);
    void AllImagesArrayDeleteImage(MediaTexture* texture) override;
    MediaTexture* AllMoviesArrayGetMovieObjectForPath(const QString& path) override;
    MediaTexture* AllMoviesArrayAddMovieWithPath(const QString& path);
    void AllMoviesArrayDeleteMovie(MediaTexture* texture) override;
    // Users of a cached texture; 0 when it is not cached.
    int retainCount(const MediaTexture* texture) const;
    int imageEntryCount() const { return static_cast<int>(mImages.size()); }
    int movieEntryCount() const { return static_cast<int>(mMovies.size()); }

    // ---- Files of the document folder ----

    void AddHRMoviePath(const QString& path) override;
    void DeleteHRMoviePath(const QString& path) override;
    void AddSongPath(const QString& path);
    void DeleteSongPath(const QString& path);

    bool IsImageFileInUse(const QString& fileName) const;
    bool IsMovieFileInUse(const QString& fileName) const;
    bool IsMovieHRFileInUse(const QString& fileName) const;
    bool IsSongFileInUse(const QString& fileName) const;
    bool IsMediaFileInUse(const QString& fileName) const;

    // Appends the absolute paths of every media file that the item and its descendants name (descendants
    // first), each once.
    static void GetUsedCastFiles(const Dict& itemDict, QStringList& usedCastFiles);
    // The cached texture made from a replaced file of the folder is filled again in place: image entries
    // first; only when none matches, movie entries (keeping their start, repeat and restart settings).
    void ReloadTexture(const QString& fileName);
    // The open document is discarded: the counts of high-resolution movies and sounds go, and so do the
    // missing media.
    void DiscardDocumentFiles();

    // Another document is about to load: paths that named its missing media may name files of the new one.
    void forgetMissingMedia();
    bool noteMissingMedia(const QString& path) override;
    bool isMissingMedia(const QString& path) const override;
    QStringList takeMissingMedia() override;
    QStringList takeRefusedMedia() override;

private:
    struct Entry
    {
        std::unique_ptr<ZTGLTexture> texture;
        QString path;
        unsigned target = 0;
        int retainCount = 1;
    };

    // The state of a missing file when it was noted: the size (-1 without a file) and the time written.
    struct MissingFile
    {
        QString path;
        qint64 size = -1;
        QDateTime modified;
    };
    static MissingFile missingFileNow(const QString& path);
    // Whether a texture of the path is not to be tried: refused, or noted missing and unchanged since. A
    // missing file that changed is forgotten, so that the file that came in its place is tried.
    bool stillMissing(const QString& path);
    void forgetMissingFile(const QString& path);

    QString requestedImagePath(const QString& path) const;
    QString fileNameInDocumentFolder(const QString& path) const;
    static void release(std::vector<Entry>& entries, MediaTexture* texture);
    bool entriesUse(const std::vector<Entry>& entries, const QString& fileName) const;
    static void addOnce(QStringList& list, const QString& name);

    std::vector<Entry> mImages;
    std::vector<Entry> mMovies;
    // Users per file name; a name leaves when its last user lets go.
    std::map<QString, int> mHRMovieUsers;
    std::map<QString, int> mSongUsers;
    std::vector<MissingFile> mMissingMedia;
    QStringList mUnreportedMissingMedia;
    QStringList mRefusedMedia;
    QStringList mUnreportedRefusedMedia;
    ImageTextureMaker mImageMaker;
    MovieTextureMaker mMovieMaker;
    UndecodableMediaHandler mUndecodable;
    QString mReflectionTexturePath;
    // Its file name, which every image a document asks for is compared with.
    QString mReflectionFileName;
    QString mDocumentFolder;
};

// Names of the media files brought into the animation folder since the document was opened, and those of
// them that were new in the folder and are not saved yet ("Don't Save" deletes these).
extern QStringList gImportedFiles;
extern QStringList gUnsavedImportedFiles;
