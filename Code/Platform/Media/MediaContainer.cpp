#include "Platform/Media/MediaContainer.h"

#include "Platform/Media/MediaLimits.h"

#include <cmath>

MediaContainer::~MediaContainer()
{
    avformat_close_input(&mFormat);
}

QString MediaContainer::errorText(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof(text));
    return QString::fromUtf8(text);
}

bool MediaContainer::open(const QString& path, QString* error)
{
    avformat_close_input(&mFormat);
    mPath = path;
    int result = avformat_open_input(&mFormat, path.toUtf8().constData(), nullptr, nullptr);
    if (result < 0) {
        if (error)
            *error = QStringLiteral("cannot open \"%1\": %2").arg(path, errorText(result));
        return false;
    }
    result = avformat_find_stream_info(mFormat, nullptr);
    if (result < 0) {
        if (error)
            *error = QStringLiteral("cannot read the streams of \"%1\": %2").arg(path, errorText(result));
        avformat_close_input(&mFormat);
        return false;
    }
    return true;
}

int MediaContainer::bestStream(AVMediaType type) const
{
    if (!mFormat)
        return -1;
    const int index = av_find_best_stream(mFormat, type, -1, -1, nullptr, 0);
    return index >= 0 ? index : -1;
}

double MediaContainer::durationSeconds(int streamIndex) const
{
    if (!mFormat)
        return 0.0;
    double seconds = 0.0;
    if (mFormat->duration > 0 && mFormat->duration != AV_NOPTS_VALUE) {
        seconds = static_cast<double>(mFormat->duration) / AV_TIME_BASE;
    } else if (streamIndex >= 0) {
        const AVStream* stream = mFormat->streams[streamIndex];
        if (stream->duration > 0 && stream->duration != AV_NOPTS_VALUE)
            seconds = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    }
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds > MediaLimits::kMaxDurationSeconds)
        return 0.0;
    return seconds;
}
