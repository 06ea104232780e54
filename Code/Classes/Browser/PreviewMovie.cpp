/*
 * Opens a file, gives the player a black image to draw into and has it draw the picture at time
 * zero; the player is stored in the result as the last step, so an early return leaves it empty.
 */
#include "Browser/PreviewMovie.h"

#include "Platform/Media/MoviePlayer.h"

#include <QObject>

// Defined here because the unique_ptr needs the complete MoviePlayer, which the header only
// declares.
PreviewMovie::PreviewMovie() = default;
PreviewMovie::~PreviewMovie() = default;
PreviewMovie::PreviewMovie(PreviewMovie&&) noexcept = default;
PreviewMovie& PreviewMovie::operator=(PreviewMovie&&) noexcept = default;

PreviewMovie PreviewMovie::open(const QString& path)
{
    PreviewMovie movie;
    auto player = std::make_unique<MoviePlayer>();
    if (!MovieInfo::read(path, &movie.info, &movie.error) || !player->open(path, &movie.error))
        return movie;
    if (player->hasVideo()) {
        movie.frame = QImage(player->naturalSize(), QImage::Format_RGB32);
        if (movie.frame.isNull()) {
            movie.error = QObject::tr("not enough memory for a frame of %1").arg(path);
            return movie;
        }
        movie.frame.fill(Qt::black);
        player->setFrameBuffer(movie.frame.bits(), static_cast<int>(movie.frame.bytesPerLine()));
    }
    player->setCurrentTime(0.0);
    player->task();
    movie.player = std::move(player);
    return movie;
}
