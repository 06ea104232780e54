#pragma once

#include <QString>

// What the scene's media cache tells the document code about the media files of the animation folder.
// Names are compared by their last path component, ignoring letter case, as the cache keys them.
class SceneMediaUsage
{
public:
    virtual ~SceneMediaUsage() = default;

    // The open scene uses the file as an image texture, a movie texture, a high-resolution movie or a song.
    virtual bool IsMediaFileInUse(const QString& fileName) const = 0;
    // An image texture made from the file is in the cache.
    virtual bool IsImageFileInUse(const QString& fileName) const = 0;
    // Reloads in place every cached texture made from the file, so that faces show a replaced file.
    virtual void ReloadTexture(const QString& fileName) = 0;
};
