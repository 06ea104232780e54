#pragma once

#include <QByteArray>
#include <QString>

class QMimeData;

// A movie pasted into a well becomes a file of the document: the data is written into the document folder
// as "PastedMovie.mov", numbered ("PastedMovie_1.mov", …) when the name is taken, and kept only when it
// opens as a movie with a picture; anything else leaves no file behind.
class PastedMovieFile
{
public:
    // The clipboard type of movie data.
    static constexpr const char* kType = "video/quicktime";
    // Clipboard data larger than this is not taken as a movie.
    static constexpr qsizetype kMaxPastedBytes = qsizetype(1024) * 1024 * 1024;

    // The movie data of the clipboard; empty when it offers a file name first or no movie.
    static QByteArray movieData(const QMimeData* data);
    // The absolute path of the file written; empty, with the reason (naming the file or the folder) in
    // `reason`, when the data is no movie or the file cannot be written.
    static QString write(const QByteArray& data, QString* reason);
};
