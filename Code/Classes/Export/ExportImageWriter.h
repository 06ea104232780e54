#pragma once

#include "Export/ImageSequenceFormat.h"

#include <QImage>
#include <QString>

// Writes one frame of an image sequence: JPEG at the highest quality, BMP, PNG and TIFF at 72 dpi with 32
// bits (alpha included), GIF through giflib. The file is replaced atomically, so a failed write never leaves
// half a file.
namespace ExportImageWriter {
// False, with the reason in *error, when no file data could be made or the file could not be written.
bool SaveOutputImageToFile(const QImage& image, const QString& path, const ImageSequenceFormat& format,
                           QString* error);
} // namespace ExportImageWriter
