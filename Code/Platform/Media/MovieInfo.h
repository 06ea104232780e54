#pragma once

#include <QSize>
#include <QString>

// What a media file states about itself without decoding it: the picture's natural size (invalid for a
// sound), the duration and the picture's frame rate (0 without a picture).
struct MovieInfo
{
    QSize naturalSize;
    double durationSeconds = 0.0;
    double framesPerSecond = 0.0;

    // Answers false with a one-line reason naming the file when it holds neither picture nor sound.
    static bool read(const QString& path, MovieInfo* info, QString* error);
};
