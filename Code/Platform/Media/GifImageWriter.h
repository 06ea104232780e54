#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Encodes a still image as a GIF through giflib: the picture is reduced to at most 256 colours and written
// as a single image without extensions.
namespace GifImageWriter {
// The file's bytes; empty, with the reason in *error, when the image is null or giflib refuses.
QByteArray encode(const QImage& image, QString* error);
} // namespace GifImageWriter
