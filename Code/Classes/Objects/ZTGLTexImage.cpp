/*
 * Loads images into OpenGL textures in two ways. A 2D texture reads only the file's header at
 * first, leaves the pixels to a decode job and uploads them in prepareForDrawing once a context is
 * current. A rectangle texture decodes and uploads before its init method returns, so it needs a
 * current context, and it keeps its images so that any of them can go into a small ring of texture
 * names. mBinds holds the names for both ways, and ReleaseAllObjects gives up names, images and
 * any running job.
 */
#include "Objects/ZTGLTexImage.h"

#include "Objects/ObjectServices.h"
#include "Objects/TextureImageDecoder.h"
#include "Platform/System/AlertService.h"
#include "Platform/System/Log.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QOpenGLContext>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <utility>

namespace {

// The first box serves 2D textures and rectangles made from a QImage, the second rectangles read
// from a file.
constexpr QSize kThumbnail2D(64, 64);
constexpr QSize kThumbnailRectFile(75, 75);

// A failure's line as readers of the log know it (it names the file), then why it failed.
void logFailure(const QString& line, const QString& reason)
{
    Log::write(line);
    Log::write(QStringLiteral("ZTGLTexImage: %1").arg(reason));
}

} // namespace

ZTGLTexImage::~ZTGLTexImage()
{
    ReleaseAllObjects();
}

QString ZTGLTexImage::absoluteResolvedPath(const QString& path)
{
    const QString absolute = ObjectServices::current().GetAbsolutePathName(path);
    // canonicalFilePath resolves symbolic links but returns an empty string for a file that does
    // not exist. The plain absolute path is then used, so the later failure concerns a real name.
    const QString resolved = QFileInfo(absolute).canonicalFilePath();
    return resolved.isEmpty() ? absolute : resolved;
}

// ---- 2D textures ----

bool ZTGLTexImage::initTexture2DWithImagePath(const QString& path)
{
    // True means the header was readable and a decode job is running, not that pixels exist. A
    // failure while decoding comes later, through mDecodeFailure.
    mImageCount = 1;
    if (path.isEmpty())
        return false;
    mTexKind = kImage;
    mTexTarget = GL_TEXTURE_2D;
    texSourceChannels = GL_RGBA;
    // Set before loading because the failure lines name the file from this member.
    mTexMediaPath = path;
    // Coordinates of a 2D texture run from 0 to 1 whatever its size; loadRectangle sets these
    // ratios to the size in pixels.
    mTexRatioWidth = mTexRatioHeight = 1.0f;
    if (!LoadGLTexturesFromImagePath(absoluteResolvedPath(path))) {
        ReleaseAllObjects();
        return false;
    }
    return true;
}

// Fills in the sizes from the header so that they are known at once, then starts the job for the
// pixels.
bool ZTGLTexImage::LoadGLTexturesFromImagePath(const QString& absolutePath)
{
    using Shape = TextureImageDecoder::Shape;
    const int maximum = maxTextureSize(GL_TEXTURE_2D);
    const TextureImageDecoder::Header header =
        TextureImageDecoder::inspectFile(absolutePath, maximum, Shape::PowerOfTwo);
    if (!header.ok()) {
        logFailure(QStringLiteral("FAILED initTexture2DWithImagePath %1").arg(mTexMediaPath), header.error);
        return false;
    }
    // The original size is the file's own, while the texture size is what the decoder chose for
    // the power-of-two shape. The two may differ, and takeDecodedImage later checks the pixels
    // against the second.
    texOriginalWidth = header.originalSize.width();
    texOriginalHeight = header.originalSize.height();
    mTexWidth = header.textureSize.width();
    mTexHeight = header.textureSize.height();
    mTexSize = QSizeF(mTexWidth, mTexHeight);
    mTexWrap = GL_CLAMP_TO_EDGE;
    // The job captures copies of the path and the limit and nothing of this object, so it can
    // outlive the texture. It decodes with the same limit and shape as the header check, so an
    // unchanged file yields the size recorded above.
    mDecode = TextureDecodeJob::start([absolutePath, maximum] {
        TextureDecodeJob::Decoded decoded;
        const TextureImageDecoder::Result result =
            TextureImageDecoder::decodeFile(absolutePath, maximum, Shape::PowerOfTwo);
        decoded.error = result.error;
        if (!result.ok())
            return decoded;
        // The pixels keep the texture's shape for the upload, while the source below is scaled
        // back to the file's proportions: a 300 by 200 original under a limit of 4096 gives a 300
        // by 200 source.
        decoded.pixels = result.image;
        decoded.opaque = result.opaque;
        // The thumbnail shows the image as drawn, not its stretched texture.
        decoded.source = result.image.scaled(result.originalSize.boundedTo(QSize(maximum, maximum)),
                                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        decoded.thumbnail = thumbnailOf(decoded.source, kThumbnail2D);
        return decoded;
    });
    return true;
}

// The decoded image becomes the texture's, unless the file changed between its header and its pixels.
void ZTGLTexImage::takeDecodedImage()
{
    // An unfinished job is left alone and asked again at the next prepareForDrawing, so drawing
    // never waits for a decode.
    if (!mDecode || !mDecode->isFinished())
        return;
    // A copy, taken before the job is let go in the next step.
    const TextureDecodeJob::Decoded decoded = mDecode->decoded();
    mDecode.reset();
    QString error = decoded.error;
    // upload2D tells OpenGL to read mTexWidth by mTexHeight pixels, so a smaller image would be
    // read past its end. An error from the decoder itself takes precedence over this check.
    if (error.isEmpty() && decoded.pixels.size() != QSize(mTexWidth, mTexHeight))
        error = QStringLiteral("the file changed while it was read");
    if (!error.isEmpty()) {
        logFailure(QStringLiteral("FAILED initTexture2DWithImagePath %1").arg(mTexMediaPath), error);
        // The job is already gone, so a failure is reported once. Nothing is left pending, and the
        // texture simply stays without a name.
        if (mDecodeFailure)
            mDecodeFailure(error);
        return;
    }
    mPendingUpload = decoded.pixels;
    mOpaque = decoded.opaque;
    mSource = decoded.source;
    mThumbnail = decoded.thumbnail;
}

// Thumbnails show as soon as the pixels are decoded, drawn or not.
QImage ZTGLTexImage::thumbnail() const
{
    // Reads the finished job without taking its result, since a const method cannot;
    // takeDecodedImage does that when the texture is next prepared for drawing.
    if (mThumbnail.isNull() && mDecode && mDecode->isFinished())
        return mDecode->decoded().thumbnail;
    return mThumbnail;
}

QImage ZTGLTexImage::mSourceImage() const
{
    if (mSource.isNull() && mDecode && mDecode->isFinished())
        return mDecode->decoded().source;
    return mSource;
}

// Meant to be called repeatedly: it does nothing while the job runs, and decoded pixels wait in
// mPendingUpload until a context is current.
void ZTGLTexImage::prepareForDrawing()
{
    takeDecodedImage();
    if (mPendingUpload.isNull() || !QOpenGLContext::currentContext())
        return;
    // The exchange leaves mPendingUpload null before the upload starts, so the pixels are uploaded
    // once and a failed upload is not tried again.
    upload2D(std::exchange(mPendingUpload, QImage()));
}

// Needs a current context and pixels of four bytes each in RGBA order, exactly mTexWidth by
// mTexHeight.
void ZTGLTexImage::upload2D(const QImage& pixels)
{
    mBinds.assign(1, 0);
    glGenTextures(1, mBinds.data());
    mTexBind = mBinds[0];
    // The active unit and the 2D binding of unit 0 are saved so that an upload in the middle of
    // drawing leaves both as they were. The binding can only be read after switching to unit 0, as
    // each unit has its own.
    GLint previousUnit = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &previousUnit);
    glActiveTexture(GL_TEXTURE0);
    GLint previousBinding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousBinding);
    glBindTexture(GL_TEXTURE_2D, mTexBind);
    // Rows of four-byte pixels are always a multiple of 4, so this alignment adds no padding: 3
    // pixels make 12 bytes. A row length of 0 means rows follow the width given.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // This filter needs a full set of mipmaps, without which the texture would be incomplete;
    // gluBuild2DMipmaps below supplies them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mTexWrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mTexWrap);
    const float border[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    const int error = gluBuild2DMipmaps(GL_TEXTURE_2D, static_cast<GLint>(texSourceChannels), mTexWidth,
                                        mTexHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.constBits());
    // Restored in reverse: the binding while unit 0 is still active, then the unit.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousBinding));
    glActiveTexture(static_cast<GLenum>(previousUnit));
    if (error != 0) {
        logFailure(QStringLiteral("FAILED initTexture2DWithImagePath %1").arg(mTexMediaPath),
                   QStringLiteral("gluBuild2DMipmaps error %1").arg(error));
        // The name is deleted and forgotten here, which keeps ReleaseAllObjects from deleting it a
        // second time.
        glDeleteTextures(1, mBinds.data());
        forgetFaceSampling();
        mBinds.clear();
        mTexBind = 0;
    }
}

bool ZTGLTexImage::ReloadTexture2DWithImagePath(const QString& path)
{
    ReleaseAllObjects();
    return initTexture2DWithImagePath(path);
}

// ---- Rectangle textures ----

bool ZTGLTexImage::initTextureRectWithImagePath(const QString& path)
{
    // Decodes in the calling thread, unlike the 2D way, so the size and pixels are final on
    // return.
    mImageCount = 1;
    if (path.isEmpty())
        return false;
    const TextureImageDecoder::Result decoded =
        TextureImageDecoder::decodeFile(absoluteResolvedPath(path), maxTextureSize(GL_TEXTURE_RECTANGLE),
                                        TextureImageDecoder::Shape::OwnSize);
    if (!decoded.ok()) {
        logFailure(QStringLiteral("initTextureRectWithImagePath - Cannot load image %1").arg(path),
                   decoded.error);
        return false;
    }
    // Set once the file is decoded but before loadRectangle, which names the path in its log line.
    mTexMediaPath = path;
    mSource = decoded.image;
    if (!loadRectangle({decoded.image}, 1)) {
        ReleaseAllObjects();
        return false;
    }
    // Must follow loadRectangle, which sets the original size to the texture's. If the decoder
    // brings a width of 9000 down to 8192, the original width would otherwise read 8192.
    texOriginalWidth = decoded.originalSize.width();
    texOriginalHeight = decoded.originalSize.height();
    MakeThumbnail(mSource, kThumbnailRectFile);
    return true;
}

bool ZTGLTexImage::initTextureRectWithImage(const QImage& image)
{
    mImageCount = 1;
    if (image.isNull())
        return false;
    const QSize size = TextureImageDecoder::textureSizeFor(image.size(), maxTextureSize(GL_TEXTURE_RECTANGLE),
                                                           TextureImageDecoder::Shape::OwnSize);
    // Keeps the caller's image at full size for the thumbnail; only the copy handed to
    // loadRectangle is brought within the texture limit.
    mSource = image;
    if (!loadRectangle({image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)}, 1)) {
        ReleaseAllObjects();
        return false;
    }
    MakeThumbnail(mSource, kThumbnail2D);
    return true;
}

// All or nothing: one image that cannot be decoded fails the whole set, whereas
// initTextureRectWithImagePaths skips such an image.
bool ZTGLTexImage::initTextureRectWithImages(const QList<QByteArray>& images, int ringSize)
{
    mImageCount = static_cast<int>(images.size());
    if (images.isEmpty())
        return false;
    const int maximum = maxTextureSize(GL_TEXTURE_RECTANGLE);
    std::vector<QImage> decoded;
    for (const QByteArray& data : images) {
        const TextureImageDecoder::Result result =
            TextureImageDecoder::decodeData(data, maximum, TextureImageDecoder::Shape::OwnSize);
        // Only successes are added to the list, so its length is the zero-based index of the
        // failure: the third of five is logged as index 2 of 5.
        if (!result.ok()) {
            // The decoder gives reasons, not error numbers: -1 stands for any of them.
            logFailure(QStringLiteral("LoadAllPictures err -1 at LoadBuffer index %1 of %2")
                           .arg(decoded.size())
                           .arg(images.size()),
                       result.error);
            ReleaseAllObjects();
            return false;
        }
        decoded.push_back(result.image);
    }
    // Taken before the list is moved into loadRectangle, after which it can no longer be read.
    mSource = decoded.front();
    if (!loadRectangle(std::move(decoded), ringSize)) {
        ReleaseAllObjects();
        return false;
    }
    return true;
}

// Takes images that are already decoded, by value, so a caller can move them in without copying
// the list.
bool ZTGLTexImage::initTextureRectWithTileImages(std::vector<QImage> images, int ringSize)
{
    mImageCount = static_cast<int>(images.size());
    if (images.empty())
        return false;
    mSource = images.front();
    if (!loadRectangle(std::move(images), ringSize)) {
        ReleaseAllObjects();
        return false;
    }
    return true;
}

bool ZTGLTexImage::initTextureRectWithImagePaths(const QStringList& paths, int ringSize)
{
    mImageCount = static_cast<int>(paths.size());
    const int maximum = maxTextureSize(GL_TEXTURE_RECTANGLE);
    std::vector<QImage> decoded;
    for (const QString& path : paths) {
        const TextureImageDecoder::Result result = TextureImageDecoder::decodeFile(
            absoluteResolvedPath(path), maximum, TextureImageDecoder::Shape::OwnSize);
        if (!result.ok()) {
            // A file that cannot be read costs only itself; the load fails when none are left.
            Log::write(QStringLiteral("initTextureRectWithImagePaths skips %1: %2").arg(path, result.error));
            continue;
        }
        decoded.push_back(result.image);
    }
    if (decoded.empty())
        return false;
    // The source is the last image that decoded, while loadRectangle takes the common size from
    // the first.
    mSource = decoded.back();
    if (!loadRectangle(std::move(decoded), ringSize)) {
        ReleaseAllObjects();
        return false;
    }
    return true;
}

bool ZTGLTexImage::ReloadTextureRectWithImagePath(const QString& path)
{
    ReleaseAllObjects();
    return initTextureRectWithImagePath(path);
}

// Every image takes the first image's size; the pixels stay with the texture so that any image can be
// uploaded into a ring name later.
bool ZTGLTexImage::loadRectangle(std::vector<QImage> images, int ringSize)
{
    // Checked before any member changes. The list must not be empty either, since its first image
    // is read without a check; the callers see to that.
    if (!QOpenGLContext::currentContext()) {
        Log::write(QStringLiteral("ZTGLTexImage: no current OpenGL context for %1").arg(mTexMediaPath));
        return false;
    }
    mTexKind = kImage;
    mTexTarget = GL_TEXTURE_RECTANGLE;
    texSourceChannels = GL_RGBA;
    const QSize size = images.front().size();
    mTexWidth = texOriginalWidth = size.width();
    mTexHeight = texOriginalHeight = size.height();
    mTexSize = QSizeF(size);
    // Rectangle textures are addressed in pixels, so a 640 by 480 image gets ratios of 640 and
    // 480, where a 2D texture has 1 and 1.
    mTexRatioWidth = static_cast<float>(mTexWidth);
    mTexRatioHeight = static_cast<float>(mTexHeight);
    for (QImage& image : images) {
        // LoadSingleTexture hands OpenGL the raw bits with one fixed size and format, so every
        // image must match both before it is stored.
        image = image.convertToFormat(QImage::Format_RGBA8888);
        if (image.size() != size)
            image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (image.isNull()) {
            Log::write(QStringLiteral("mTexturesBaseH is nil"));
            return false;
        }
    }
    mImages = std::move(images);
    // Without a ring size, one image gets one name and several get two: 5 images with ringSize 0
    // make 2 names, and with ringSize 3 they make 3.
    const int names = ringSize > 0 ? ringSize : (mImages.size() > 1 ? 2 : 1);
    const bool loaded = CreateAndLoadTextures(names);
    // LoadSingleTexture leaves its name bound, so the target is cleared here after a failure as
    // well as a success.
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    return loaded;
}

bool ZTGLTexImage::CreateAndLoadTextures(int ringSize)
{
    mBinds.assign(static_cast<size_t>(std::max(ringSize, 1)), 0);
    glGenTextures(static_cast<GLsizei>(mBinds.size()), mBinds.data());
    mTexBind = mBinds.front();
    mTexWrap = GL_CLAMP_TO_EDGE;
    // Each name gets the image with its own index, as far as both reach. With 5 images and 2
    // names, images 0 and 1 are uploaded; with 2 images and 3 names, the third name stays without
    // pixels.
    const int uploads = std::min(mTotTexturesLoaded(), mTotTextures());
    for (int i = 0; i < uploads; ++i)
        LoadSingleTexture(i, i);
    return glGetError() == GL_NO_ERROR;
}

// Uploads one kept image into one ring name. The indexes are independent, so image 4 may replace
// what name 0 holds. An index out of range is ignored. A context must be current, and the name
// stays bound afterwards.
void ZTGLTexImage::LoadSingleTexture(int image, int name)
{
    if (image < 0 || image >= mTotTextures() || name < 0 || name >= mTotTexturesLoaded())
        return;
    // The upload sets the name's filter: what faces sent to it before is no longer known.
    forgetFaceSampling();
    glBindTexture(GL_TEXTURE_RECTANGLE, mBinds[static_cast<size_t>(name)]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Rectangle textures have no mipmaps and cannot repeat, so the filters and wraps are limited
    // to kinds without either.
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGBA, mTexWidth, mTexHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 mImages[static_cast<size_t>(image)].constBits());
    // Back to 4, OpenGL's default, for uploads elsewhere that rely on it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// An empty list is reported but still returned, so callers must check it before taking the first
// name. The reference shows later changes: releasing the texture empties the list.
const std::vector<unsigned>& ZTGLTexImage::getTexture() const
{
    if (mBinds.empty()) {
        AlertService::instance().beep();
        Log::write(QStringLiteral(">>>>>>>>>>>>>>>>>>>>>> Call getTexture when mBinds is %1").arg(0));
    }
    return mBinds;
}

// Gives one TIFF for each kept rectangle image, in order. If any cannot be written the result is
// empty, never a partial list. 2D textures keep nothing in mImages and give an empty list too.
QList<QByteArray> ZTGLTexImage::GetImagesArrayFromHandle() const
{
    QList<QByteArray> tiffs;
    for (const QImage& image : mImages) {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "tiff");
        writer.setCompression(1);
        if (!writer.write(image)) {
            Log::write(
                QStringLiteral("GetImagesArrayFromHandle cannot write TIFF: %1").arg(writer.errorString()));
            return {};
        }
        tiffs.push_back(data);
    }
    return tiffs;
}

// Can be called again without harm: the names are cleared and the job is let go the first time, so
// a second call finds neither.
void ZTGLTexImage::ReleaseAllObjects()
{
    if (!mBinds.empty()) {
        // Names belong to the shared context group; without a current context they cannot be deleted.
        if (QOpenGLContext::currentContext())
            glDeleteTextures(static_cast<GLsizei>(mBinds.size()), mBinds.data());
        else
            Log::write(QStringLiteral("ZTGLTexImage: %1 texture names of %2 released without a context")
                           .arg(mBinds.size())
                           .arg(mTexMediaPath));
        mBinds.clear();
    }
    forgetFaceSampling();
    mTexBind = 0;
    mImages.clear();
    // The job is told before the pointer is dropped, while it can still be reached. It works on
    // its own copies, so the members can be cleared whatever it is doing.
    if (mDecode)
        mDecode->abandon();
    mDecode.reset();
    mPendingUpload = QImage();
    mOpaque = false;
    mSource = QImage();
    // Cleared last because the log line above names the file from it.
    mTexMediaPath.clear();
}
