#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

// The preview picture of a library package: the stage as it shows one sprite alone, shrunk into a white
// 252 x 156 picture, kept as an LZW-compressed TIFF.
class SpriteLibraryPreview
{
public:
    static constexpr QSize kSize{252, 156};

    // Where a stage picture of `stage` is drawn in the preview: shrunk by the larger ratio, centred.
    static QRect placement(const QSize& stage);
    // The preview of a stage picture (top row first); null for an empty picture.
    static QImage compose(const QImage& stage);

    // The preview file's bytes; empty when the picture cannot be encoded.
    static QByteArray encode(const QImage& preview);
    // A preview read from a package's file; null when it is no regular file, too large or no picture.
    static QImage read(const QString& path);
    static QImage decode(const QByteArray& bytes);
};
