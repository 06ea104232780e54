#pragma once

#include <QByteArray>
#include <QString>

class QMimeData;

// A picture pasted into a well becomes a file of the document: decoded (bounded like every picture the
// program reads), then written as an LZW-compressed TIFF named "PastedGraphic.tiff" in the document
// folder, numbered ("PastedGraphic_1.tiff", …) when the name is taken, so nothing already there is lost.
class PastedPictureFile
{
public:
    // A pasted picture larger than this on a side is scaled down to it.
    static constexpr int kMaxPastedSide = 8192;
    // Clipboard data larger than this is not read as a picture.
    static constexpr qsizetype kMaxPastedBytes = 256 * 1024 * 1024;

    // The picture data of the clipboard; empty when it offers a file name first or no picture.
    static QByteArray pictureData(const QMimeData* data);
    // Whether the clipboard offers picture data a paste takes, by its types alone (reads no data).
    static bool offersPicture(const QMimeData* data);
    // The absolute path of the file written; empty, with the reason (naming the file or the folder) in
    // `reason`, when the data is no picture or the file cannot be written.
    static QString write(const QByteArray& data, QString* reason);
};
