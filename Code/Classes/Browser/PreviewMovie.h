#pragma once

#include "Platform/Media/MovieInfo.h"

#include <QImage>
#include <QString>

#include <memory>

class MoviePlayer;

// A movie or sound opened for the browser's preview, with its first frame drawn: what a worker thread hands
// the GUI thread, so that neither probing a file nor decoding its first frame ever holds the window.
struct PreviewMovie
{
    PreviewMovie();
    ~PreviewMovie();
    PreviewMovie(PreviewMovie&&) noexcept;
    PreviewMovie& operator=(PreviewMovie&&) noexcept;

    // Fails with the reason in `error` (the player then empty) when the file holds neither picture nor sound.
    static PreviewMovie open(const QString& path);

    // The buffer the player draws into, at the movie's natural size; null for a sound. It must not be
    // copied and then written (the player keeps its address), and it outlives the player.
    QImage frame;
    std::unique_ptr<MoviePlayer> player;
    MovieInfo info;
    QString error;
};
