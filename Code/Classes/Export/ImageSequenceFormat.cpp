/*
 * Looks up image formats by tag or title in one fixed table, with a fallback row for a value that
 * matches none.
 */
#include "Export/ImageSequenceFormat.h"

#include <array>

namespace {

const std::array<ImageSequenceFormat, 5>& formats()
{
    // Rows must stay in the order of the Tag values, because the fallbacks index the table by tag.
    static const std::array<ImageSequenceFormat, 5> table{{
        {ImageSequenceFormat::kBMP, "BMP", ".bmp", "bmp"},
        {ImageSequenceFormat::kGIF, "GIF", ".gif", "gif"},
        {ImageSequenceFormat::kJPEG, "JPG", ".jpg", "jpeg"},
        {ImageSequenceFormat::kPNG, "PNG", ".png", "png"},
        {ImageSequenceFormat::kTIFF, "TIFF", ".tif", "tiff"},
    }};
    return table;
}

} // namespace

ImageSequenceFormat ImageSequenceFormat::fromTag(int tag)
{
    for (const ImageSequenceFormat& format : formats())
        if (format.tag == tag)
            return format;
    return formats()[kTIFF];
}

ImageSequenceFormat ImageSequenceFormat::fromTitle(const QString& title)
{
    // Case does not matter, so "png" finds PNG.
    for (const ImageSequenceFormat& format : formats())
        if (format.title.compare(title, Qt::CaseInsensitive) == 0)
            return format;
    return formats()[kJPEG];
}
