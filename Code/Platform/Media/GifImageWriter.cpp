/*
 * Encodes one image as a single-frame GIF in memory. The picture is reduced to a palette of at
 * most 256 colours, the palette becomes the file's global colour map, and giflib writes through a
 * callback that appends to a byte array. On failure the result is empty and the error text is set,
 * so the error pointer must not be null.
 */
#include "Platform/Media/GifImageWriter.h"

#include <gif_lib.h>

#include <memory>

namespace {

// giflib takes any count other than the requested length as a failed write.
int appendToBuffer(GifFileType* gif, const GifByteType* bytes, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}

struct MapDeleter
{
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

int colourMapSize(int colours)
{
    // A GIF colour table holds a power of two entries, at least 2: 5 colours need 8.
    int size = 2;
    while (size < colours)
        size *= 2;
    return size;
}

bool writeImage(GifFileType* gif, const QImage& indexed, ColorMapObject* map)
{
    if (EGifPutScreenDesc(gif, indexed.width(), indexed.height(), 8, 0, map) == GIF_ERROR ||
        EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_ERROR)
        return false;
    // Written line by line because QImage pads its rows to 4 bytes.
    for (int y = 0; y < indexed.height(); ++y) {
        auto* line = const_cast<GifPixelType*>(indexed.constScanLine(y));
        if (EGifPutLine(gif, line, indexed.width()) == GIF_ERROR)
            return false;
    }
    return true;
}

} // namespace

QByteArray GifImageWriter::encode(const QImage& image, QString* error)
{
    // GIF stores width and height in 16 bits.
    if (image.isNull() || image.width() > 65535 || image.height() > 65535) {
        *error = QStringLiteral("the image is empty or larger than a GIF holds");
        return {};
    }
    // The first conversion drops transparency, the second dithers down to the palette.
    const QImage indexed =
        image.convertToFormat(QImage::Format_RGB32)
            .convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither | Qt::PreferDither);
    const QList<QRgb> colours = indexed.colorTable();
    std::unique_ptr<ColorMapObject, MapDeleter> map(
        GifMakeMapObject(colourMapSize(int(colours.size())), nullptr));
    if (!map) {
        *error = QStringLiteral("no colour map could be made");
        return {};
    }
    for (int i = 0; i < colours.size(); ++i)
        map->Colors[i] = {GifByteType(qRed(colours[i])), GifByteType(qGreen(colours[i])),
                          GifByteType(qBlue(colours[i]))};
    QByteArray bytes;
    int code = 0;
    GifFileType* gif = EGifOpen(&bytes, appendToBuffer, &code);
    if (!gif) {
        *error = QString::fromUtf8(GifErrorString(code));
        return {};
    }
    const bool written = writeImage(gif, indexed, map.get());
    // Read before the close, which frees gif.
    if (!written)
        *error = QString::fromUtf8(GifErrorString(gif->Error));
    // The close runs even after a failed write, to free gif, but then the first error is kept.
    if (EGifCloseFile(gif, &code) == GIF_ERROR && written) {
        *error = QString::fromUtf8(GifErrorString(code));
        return {};
    }
    return written ? bytes : QByteArray();
}
