#pragma once

#include "Objects/TextureDecodeJob.h"
#include "Objects/ZTGLTexture.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// Still images as textures, in two forms:
// - a mipmapped GL_TEXTURE_2D texture, the image stretched to a power of two on each side (images on
//   faces and on the stage background, the reflection map);
// - a GL_TEXTURE_RECTANGLE texture at the image's own size (texture coordinates in pixels), which may hold
//   several images of one size with a smaller ring of OpenGL names: all images stay decoded, and an image
//   is uploaded into a ring slot when its user asks (text tiles, counter digits, stage icons).
// Construct, then call one init operation; it answers false (and the texture holds nothing) on failure,
// with one log line naming the file. Images decode through TextureImageDecoder. A 2D texture comes from a
// document's files: its init reads the file's header only (a file whose declared size cannot show fails
// there), the pixels decode on a background thread, and the first draw after decoding uploads them
// (prepareForDrawing); until then the texture has no name and faces draw without it. Documents thus load
// with no context current and the user interface never waits for a decode; sizes follow the shared
// context's limits. Rectangle textures decode at once.
class ZTGLTexImage : public ZTGLTexture
{
public:
    ZTGLTexImage() = default;
    ~ZTGLTexImage() override;
    ZTGLTexImage(const ZTGLTexImage&) = delete;
    ZTGLTexImage& operator=(const ZTGLTexImage&) = delete;

    // The path is kept exactly as given (relative to the document folder or absolute) and read from its
    // absolute, link-resolved form. Thumbnail 64 x 64.
    bool initTexture2DWithImagePath(const QString& path);
    // Thumbnail 75 x 75.
    bool initTextureRectWithImagePath(const QString& path);
    // One texture name; the image is kept as the source. Thumbnail 64 x 64.
    bool initTextureRectWithImage(const QImage& image);
    // Every image (encoded data) in one texture object with a ring of `ringSize` names; the images share
    // the first image's size.
    bool initTextureRectWithImages(const QList<QByteArray>& images, int ringSize);
    // As above from pictures already in memory (rendered tiles).
    bool initTextureRectWithTileImages(std::vector<QImage> images, int ringSize);
    // As above from files; unreadable files are skipped.
    bool initTextureRectWithImagePaths(const QStringList& paths, int ringSize);
    // Empty the texture and fill it again from the file, in place (the file was replaced).
    bool ReloadTexture2DWithImagePath(const QString& path);
    bool ReloadTextureRectWithImagePath(const QString& path);
    // Told once, on the user interface's thread, when the pixels of a 2D texture whose header read well turn
    // out not to decode (why, as the log line says).
    void setDecodeFailureHandler(std::function<void(const QString& reason)> handler)
    {
        mDecodeFailure = std::move(handler);
    }
    void prepareForDrawing() override;
    QImage thumbnail() const override;
    QImage mSourceImage() const override;
    // Frees every OpenGL name and pixel; a second call does nothing.
    void ReleaseAllObjects();

    // Uploads image `image` into ring name `name`.
    void LoadSingleTexture(int image, int name);
    // The ring of names; empty (with a beep and a log line) when there are none.
    const std::vector<unsigned>& getTexture() const;
    // Every image held, as TIFF data (LZW), for storing rendered tiles.
    QList<QByteArray> GetImagesArrayFromHandle() const;
    const QImage& getReflectionImage() const { return mSource; }

    int mTotImages() const { return mImageCount; }
    int mTotTextures() const { return static_cast<int>(mImages.size()); }
    int mTotTexturesLoaded() const { return static_cast<int>(mBinds.size()); }

private:
    bool loadRectangle(std::vector<QImage> images, int ringSize);
    bool LoadGLTexturesFromImagePath(const QString& absolutePath);
    void takeDecodedImage();
    void upload2D(const QImage& pixels);
    bool CreateAndLoadTextures(int ringSize);
    static QString absoluteResolvedPath(const QString& path);

    int mImageCount = 0;
    std::vector<QImage> mImages;
    std::vector<unsigned> mBinds;
    // A 2D image being decoded, then its pixels waiting for their first draw.
    std::shared_ptr<TextureDecodeJob> mDecode;
    QImage mPendingUpload;
    std::function<void(const QString& reason)> mDecodeFailure;
};
