#include "Platform/Media/MediaContainer.h"

#include "Platform/Media/MediaLimits.h"
#include "Platform/System/RegularFile.h"

#include <QFile>

#include <cmath>

namespace {

// The demuxers of the movie and sound extensions the program takes.
constexpr const char* kFormatWhitelist =
    "mov,avi,dv,flv,matroska,mpeg,mpegts,ogg,asf,aac,aiff,au,caf,flac,mp3,wav,w64";

} // namespace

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
    // A FIFO would block FFmpeg's open for ever; the descriptor check never waits.
    QString problem;
    if (!RegularFile::openForReading(path, &problem)) {
        if (error)
            *error = QStringLiteral("cannot open \"%1\": %2").arg(path, problem);
        return false;
    }
    // A file's contents choose the demuxer, and some demuxers (playlists, concatenation lists) open
    // further URLs that the file names: only local files, and only containers of the media kinds.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", kFormatWhitelist, 0);
    // A file name holding ':' must not be taken for a protocol prefix.
    const QByteArray url = "file:" + QFile::encodeName(path);
    int result = avformat_open_input(&mFormat, url.constData(), nullptr, &options);
    av_dict_free(&options);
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
