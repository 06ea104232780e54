#include "Platform/Media/MediaContainer.h"

#include "Platform/Media/MediaLimits.h"

#include <QFile>

#include <cmath>

namespace {

// The demuxers of the movie and sound extensions the program takes.
constexpr const char* kFormatWhitelist =
    "mov,avi,dv,flv,matroska,mpeg,mpegts,ogg,asf,aac,aiff,au,caf,flac,mp3,wav,w64";

// Some demuxers open further files that a file names (movie references, playlists); ours read only the one
// file they were given.
int refuseFurtherFiles(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

// FFmpeg's limit is global to the process; every file it reads for us is opened here first.
void limitFFmpegAllocations()
{
    static const bool limited = (av_max_alloc(MediaLimits::kMaxFFmpegAllocationBytes), true);
    (void)limited;
}

} // namespace

MediaContainer::~MediaContainer()
{
    close();
}

QString MediaContainer::errorText(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof(text));
    return QString::fromUtf8(text);
}

bool MediaContainer::open(const QString& path, QString* error)
{
    close();
    limitFFmpegAllocations();
    mPath = path;
    // A FIFO would block FFmpeg's open for ever; the descriptor check never waits.
    QString problem;
    mInput = std::make_unique<MediaFileInput>();
    if (!mInput->open(path, &problem)) {
        if (error)
            *error = QStringLiteral("cannot open \"%1\": %2").arg(path, problem);
        close();
        return false;
    }
    mFormat = avformat_alloc_context();
    if (!mFormat) {
        if (error)
            *error = QStringLiteral("cannot open \"%1\": not enough memory").arg(path);
        close();
        return false;
    }
    mFormat->pb = mInput->context();
    mFormat->flags |= AVFMT_FLAG_CUSTOM_IO;
    mFormat->io_open = refuseFurtherFiles;
    // A file's contents choose the demuxer: only containers of the media kinds, and should one still ask
    // for a URL, only local files.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", kFormatWhitelist, 0);
    // The name only hints at the format; the bytes come from the opened file.
    int result = avformat_open_input(&mFormat, QFile::encodeName(path).constData(), nullptr, &options);
    av_dict_free(&options);
    if (result < 0) {
        if (error)
            *error = QStringLiteral("cannot open \"%1\": %2").arg(path, errorText(result));
        close();
        return false;
    }
    result = avformat_find_stream_info(mFormat, nullptr);
    if (result < 0) {
        if (error)
            *error = QStringLiteral("cannot read the streams of \"%1\": %2").arg(path, errorText(result));
        close();
        return false;
    }
    return true;
}

void MediaContainer::close()
{
    // The format context reads through the input, so it goes first.
    avformat_close_input(&mFormat);
    mInput.reset();
}

int MediaContainer::bestStream(AVMediaType type) const
{
    if (!mFormat)
        return -1;
    const int index = av_find_best_stream(mFormat, type, -1, -1, nullptr, 0);
    return index >= 0 ? index : -1;
}

std::vector<int> MediaContainer::enabledStreams(AVMediaType type) const
{
    std::vector<int> all;
    std::vector<int> enabled;
    if (!mFormat)
        return all;
    for (unsigned i = 0; i < mFormat->nb_streams && i < unsigned(MediaLimits::kMaxStreams); ++i) {
        const AVStream* stream = mFormat->streams[i];
        if (stream->codecpar->codec_type != type)
            continue;
        all.push_back(int(i));
        // The demuxer reads a track's enabled flag as the stream's default disposition.
        if (stream->disposition & AV_DISPOSITION_DEFAULT)
            enabled.push_back(int(i));
    }
    return enabled.empty() ? all : enabled;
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
