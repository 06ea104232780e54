#pragma once

#include <QString>

// The formats of an image sequence, by the tag of the format pop-up's item.
struct ImageSequenceFormat
{
    enum Tag
    {
        kBMP = 0,
        kGIF = 1,
        kJPEG = 2,
        kPNG = 3,
        kTIFF = 4
    };

    // Any other tag is TIFF.
    static ImageSequenceFormat fromTag(int tag);
    // The pop-up item title stored in the preferences ("JPG"); an unknown title gives JPEG.
    static ImageSequenceFormat fromTitle(const QString& title);

    Tag tag;
    // The pop-up item's title ("BMP", "GIF", "JPG", "PNG", "TIFF").
    QString title;
    // ".bmp", ".gif", ".jpg", ".png", ".tif".
    QString extension;
    // The format name Qt's image writer knows ("bmp", "gif", "jpeg", "png", "tiff").
    QByteArray writerFormat;
};
