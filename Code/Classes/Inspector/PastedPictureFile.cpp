/*
 * Takes picture data from the clipboard and stores it as a TIFF file in the document folder.
 * pictureData picks the bytes, write decodes them, finds a free name and saves them, and
 * offersPicture answers beforehand whether there is anything to take. In write, each failure sets
 * the reason and returns an empty path, so the caller must pass a valid reason pointer.
 */
#include "Inspector/PastedPictureFile.h"

#include "Objects/ObjectServices.h"
#include "Objects/TextureImageDecoder.h"
#include "Platform/System/AtomicSaveFile.h"
#include "Platform/System/FileOperations.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageWriter>
#include <QMimeData>

namespace {

// Picture types a paste takes, in the order they are preferred.
constexpr const char* kPictureTypes[] = {"image/tiff", "image/png", "image/bmp", "image/jpeg"};
// The TIFF writer's compression number for LZW.
constexpr int kLzwCompression = 1;

QString pastedPictureFileText(const char* text)
{
    return QCoreApplication::translate("PastedPictureFile", text);
}

} // namespace

QByteArray PastedPictureFile::pictureData(const QMimeData* data)
{
    // A file name offered first stands for the file, not a picture.
    if (!data || data->hasUrls())
        return QByteArray();
    // The first type on offer wins, whatever the clipboard's own order: with JPEG and PNG both
    // offered, the PNG data is returned.
    for (const char* type : kPictureTypes) {
        if (data->hasFormat(QLatin1String(type)))
            return data->data(QLatin1String(type));
    }
    return QByteArray();
}

// Has to apply the same tests as pictureData, or a paste could be offered that then yields no
// data.
bool PastedPictureFile::offersPicture(const QMimeData* data)
{
    if (!data || data->hasUrls())
        return false;
    for (const char* type : kPictureTypes) {
        if (data->hasFormat(QLatin1String(type)))
            return true;
    }
    return false;
}

QString PastedPictureFile::write(const QByteArray& data, QString* reason)
{
    if (data.size() > kMaxPastedBytes) {
        *reason = pastedPictureFileText("The pasted picture is larger than %1 MB.").arg(kMaxPastedBytes / (1024 * 1024));
        return QString();
    }
    // Decoding comes before the choice of a name, so data that is no picture never reaches the
    // folder.
    const TextureImageDecoder::Result picture =
        TextureImageDecoder::decodeData(data, kMaxPastedSide, TextureImageDecoder::Shape::OwnSize);
    if (!picture.ok()) {
        *reason = picture.error;
        return QString();
    }
    const QString target =
        ObjectServices::current().GetAbsolutePathName(QStringLiteral("PastedGraphic.tiff"));
    // An empty target gives an empty path, so both failures end in the one message below.
    const QString path = target.isEmpty() ? QString() : FileOperations::uniquePathInFolder(target);
    if (path.isEmpty()) {
        *reason =
            pastedPictureFileText("No free file name for the pasted picture in the document folder (%1).").arg(target);
        return QString();
    }
    // The TIFF is encoded in memory first; if that fails, the file is not touched at all.
    QByteArray tiff;
    QBuffer buffer(&tiff);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    writer.setCompression(kLzwCompression);
    if (!writer.write(picture.image) || !AtomicSaveFile::writeWhole(path, tiff)) {
        *reason = pastedPictureFileText("Cannot write the pasted picture to %1.").arg(path);
        return QString();
    }
    return path;
}
