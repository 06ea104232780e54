/*
 * Picks the best video and audio streams of a container and turns what their stream records state
 * into size, duration and frame rate. The video stream, where there is one, sets the duration;
 * otherwise the audio stream does. The result is written only after one of the two was found, so a
 * failed read leaves the caller's MovieInfo as it was.
 */
#include "Platform/Media/MovieInfo.h"

#include "Platform/Media/MediaContainer.h"
#include "Platform/Media/MediaLimits.h"

#include <QFileInfo>

#include <cmath>

namespace {

// The frames the stream holds over its duration, as the container counts them; the stated average rate
// where the container does not count them.
double frameRateOf(const AVStream* stream, double durationSeconds)
{
    // A count of 300 frames over 10 s gives 30 even if the stated average differs. The denominator
    // is tested because av_q2d() divides by it.
    double rate = 0.0;
    if (stream->nb_frames > 0 && durationSeconds > 0.0)
        rate = static_cast<double>(stream->nb_frames) / durationSeconds;
    else if (stream->avg_frame_rate.den != 0)
        rate = av_q2d(stream->avg_frame_rate);
    // NaN, infinite, negative and absurdly high rates all become 0, the same value as for no
    // picture.
    return std::isfinite(rate) && rate > 0.0 && rate < 10000.0 ? rate : 0.0;
}

} // namespace

bool MovieInfo::read(const QString& path, MovieInfo* info, QString* error)
{
    MediaContainer container;
    if (!container.open(path, error))
        return false;
    int video = container.bestStream(AVMEDIA_TYPE_VIDEO);
    // A song's cover picture is no picture of the movie.
    if (video >= 0 && (container.format()->streams[video]->disposition & AV_DISPOSITION_ATTACHED_PIC))
        video = -1;
    const int audio = container.bestStream(AVMEDIA_TYPE_AUDIO);
    if (video < 0 && audio < 0) {
        if (error)
            *error = QStringLiteral("\"%1\" holds neither picture nor sound").arg(QFileInfo(path).fileName());
        return false;
    }
    *info = MovieInfo();
    info->durationSeconds = container.durationSeconds(video >= 0 ? video : audio);
    if (video >= 0) {
        const AVStream* stream = container.format()->streams[video];
        const int width = stream->codecpar->width;
        const int height = stream->codecpar->height;
        // A side outside the limits leaves naturalSize invalid, yet the read still succeeds with
        // duration and frame rate.
        if (width > 0 && height > 0 && width <= MediaLimits::kMaxFrameSide &&
            height <= MediaLimits::kMaxFrameSide)
            info->naturalSize = QSize(width, height);
        // Stream durations count in time_base units: 6000 units of 1/600 s are 10 s.
        const double streamSeconds = stream->duration > 0 && stream->duration != AV_NOPTS_VALUE
                                         ? static_cast<double>(stream->duration) * av_q2d(stream->time_base)
                                         : info->durationSeconds;
        info->framesPerSecond = frameRateOf(stream, streamSeconds);
    }
    return true;
}
