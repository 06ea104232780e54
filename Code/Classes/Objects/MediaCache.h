#pragma once

#include <QString>
#include <QStringList>

class MediaTexture;

// The document-wide cache that turns one media file into one shared texture and counts its users. Every
// texture obtained through a Get operation is returned exactly once through the matching Delete
// operation. This base hands out nothing and records nothing, which is what scene objects see until the
// program installs the real cache (and what model tests see).
class MediaCache
{
public:
    virtual ~MediaCache() = default;

    // The installed cache, or a shared instance of this class when none is installed.
    static MediaCache& current();
    // Installs a cache that outlives its use; nullptr goes back to the default.
    static void install(MediaCache* cache);

    // A shared image texture of the target (GL_TEXTURE_2D or GL_TEXTURE_RECTANGLE) with one more user.
    virtual MediaTexture* AllImagesArrayGetImageObjectForPath(unsigned /*target*/, const QString& /*path*/)
    {
        return nullptr;
    }
    virtual void AllImagesArrayDeleteImage(MediaTexture* /*texture*/) {}
    // A shared movie or composition texture with one more user.
    virtual MediaTexture* AllMoviesArrayGetMovieObjectForPath(const QString& /*path*/) { return nullptr; }
    virtual void AllMoviesArrayDeleteMovie(MediaTexture* /*texture*/) {}

    // The registry of high-resolution movies lying in the document folder.
    virtual void AddHRMoviePath(const QString& /*path*/) {}
    virtual void DeleteHRMoviePath(const QString& /*path*/) {}

    // Media the open document names but cannot show: missing or unreadable files, and paths leading out of
    // the document folder, which are refused unread. Each path is kept once, in the order found, and never
    // tried again while the document is open, so a file named by many faces costs one attempt and one log
    // line. Answers whether the path was new.
    virtual bool noteMissingMedia(const QString& /*path*/) { return false; }
    virtual bool isMissingMedia(const QString& /*path*/) const { return false; }
    // The missing and the refused paths noted since the last call, for the alert that follows opening a
    // document.
    virtual QStringList takeMissingMedia() { return {}; }
    virtual QStringList takeRefusedMedia() { return {}; }

    // The media path of the default reflection map that every new face puts on its unit 2.
    virtual QString reflectionMapPath() const { return QString(); }
};
