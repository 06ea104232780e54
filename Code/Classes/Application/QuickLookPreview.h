#pragma once

#include "Platform/PropertyList/Value.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

// The QuickLookDict of a document: the stage image and a thumbnail of it, each as LZW-compressed TIFF.
class QuickLookPreview
{
public:
    static constexpr int kQuickLookVersion = 1;
    static constexpr int kThumbnailSide = 512;

    // None for a null image or one that cannot be encoded; the thumbnail is left out when it cannot be made.
    static std::optional<Dict> make(const QImage& image);
    // The image itself when smaller than `size` both ways, else a new image of that size holding the image
    // scaled to fit, aspect kept, centred.
    static QImage MakeThumbnail(const QImage& image, const QSize& size);
    // Empty when TIFF cannot be written.
    static QByteArray tiffData(const QImage& image);
    // Prepares what encoding and scaling take on their first use in a session, so that it may be done
    // ahead of the image. Any thread.
    static void loadEncoder();
};
