#pragma once

#include <QByteArray>
#include <QImage>

// A frame as a 32-bit BMP with its alpha channel: a version 4 header whose bit fields name the alpha byte
// (the plain header has no room for one), rows bottom first, 72 dots per inch.
namespace BmpImageEncoder {
// Empty for an empty image or one too large for the format's 32-bit sizes.
QByteArray encode(const QImage& image);
} // namespace BmpImageEncoder
