#pragma once

#include <QByteArray>
#include <QImage>

// Writes a picture as a baseline TIFF of red, green, blue and associated (premultiplied) alpha, 8 bits each,
// LZW-compressed in strips, as a document's preview is kept. A save waits for its preview: the rows are
// converted as they are encoded, never copied whole (the general image writer copies the picture twice
// before encoding it), and the strips are encoded on several threads.
class TiffImageWriter
{
public:
    // The file's bytes; empty for a null image.
    static QByteArray write(const QImage& image);

    // Rows are gathered into strips of about this many bytes: large enough to compress well, small enough
    // for a reader to hold one at a time and for several to be encoded at once.
    static constexpr size_t kStripBytes = size_t(256) << 10;
};
