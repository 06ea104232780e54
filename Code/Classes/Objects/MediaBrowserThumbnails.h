#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// What textures ask of the media browser: a file's thumbnail. The browser installs its own; until then (and
// in model tests) there is none, which callers already handle as "no thumbnail".
class MediaBrowserThumbnails
{
public:
    virtual ~MediaBrowserThumbnails() = default;

    static MediaBrowserThumbnails& current();
    // Installs thumbnails that outlive their use; nullptr goes back to the default.
    static void install(MediaBrowserThumbnails* thumbnails);

    // For an image its thumbnail scaled to fit `size`, for a movie the thumbnail of its poster frame, a null
    // image for any other kind of file.
    virtual QImage GetThumbnailFromFileWithSize(const QString& /*absolutePath*/, const QSize& /*size*/) const
    {
        return QImage();
    }
};
