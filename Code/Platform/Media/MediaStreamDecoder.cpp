/*
 * Turns one stream of a media file into decoded frames. openStream() must succeed before
 * openCodec(), and both before frames are asked for or a seek is made. receiveFrame() then pulls
 * from the decoder and calls feedPacket() whenever no frame comes out. The flags they share record
 * whether the decoder is being drained, has ended or gave up, and seekBefore() resets them all.
 */
#include "Platform/Media/MediaStreamDecoder.h"

#include "Platform/Media/MediaLimits.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

MediaStreamDecoder::MediaStreamDecoder() : mPacket(av_packet_alloc()) {}

MediaStreamDecoder::~MediaStreamDecoder()
{
    av_packet_free(&mPacket);
    avcodec_free_context(&mCodec);
}

bool MediaStreamDecoder::openStream(const QString& path, AVMediaType type, const QString& noun,
                                    QString* error, int index)
{
    if (!mContainer.open(path, error))
        return false;
    const AVFormatContext* format = mContainer.format();
    if (index < 0)
        mStream = mContainer.bestStream(type);
    else
        mStream = unsigned(index) < format->nb_streams && format->streams[index]->codecpar->codec_type == type
                      ? index
                      : -1;
    if (mStream < 0) {
        if (error)
            *error = QStringLiteral("\"%1\" has no %2").arg(path, noun);
        return false;
    }
    return true;
}

bool MediaStreamDecoder::openCodec(const QString& noun, int threads, QString* error)
{
    const AVCodecParameters* parameters = stream()->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    if (!decoder) {
        if (error)
            *error = QStringLiteral("no decoder for the %1 of \"%2\"").arg(noun, path());
        return false;
    }
    mCodec = avcodec_alloc_context3(decoder);
    // A failed allocation takes the same error path as a codec that refuses its parameters.
    int result = mCodec ? avcodec_parameters_to_context(mCodec, parameters) : AVERROR(ENOMEM);
    if (result >= 0) {
        mCodec->thread_count = threads;
        result = avcodec_open2(mCodec, decoder, nullptr);
    }
    if (result < 0) {
        // Leaves mCodec null, so that isOpen() answers false after a failure.
        avcodec_free_context(&mCodec);
        if (error)
            *error = QStringLiteral("cannot decode the %1 of \"%2\": %3")
                         .arg(noun, path(), MediaContainer::errorText(result));
        return false;
    }
    return true;
}

std::int64_t MediaStreamDecoder::startTimestamp() const
{
    const AVStream* opened = stream();
    // A stream that states no start counts from 0.
    return opened->start_time != AV_NOPTS_VALUE ? opened->start_time : 0;
}

bool MediaStreamDecoder::receiveFrame(AVFrame* frame)
{
    // A decoder that needs more input and one that reports a damaged packet are treated alike:
    // another packet is fed and the frame asked for again.
    while (!mEnded) {
        const int result = avcodec_receive_frame(mCodec, frame);
        if (result == 0) {
            mFrameSinceSeek = true;
            return true;
        }
        if (result == AVERROR_EOF) {
            mEnded = true;
            break;
        }
        if (!feedPacket())
            break;
    }
    return false;
}

bool MediaStreamDecoder::feedPacket()
{
    // The decoder has already had its end signal and still gave no frame, so nothing is left in
    // it.
    if (mDraining) {
        mEnded = true;
        return false;
    }
    if (!mFrameSinceSeek && mPacketsSinceSeek >= MediaLimits::kMaxPacketsBeforeFirstFrame) {
        mGaveUp = true;
        mEnded = true;
        return false;
    }
    for (;;) {
        const int read = av_read_frame(mContainer.format(), mPacket);
        if (read < 0) {
            // The end of the file and a read error both start the drain. The null packet makes the
            // decoder release the frames it held back for reordering, and true sends
            // receiveFrame() back to collect them.
            mDraining = true;
            avcodec_send_packet(mCodec, nullptr);
            return true;
        }
        const bool ours = mPacket->stream_index == mStream;
        if (ours) {
            avcodec_send_packet(mCodec, mPacket);
            // Counts only until the first frame, so the limit cannot end a stream that has begun
            // to decode.
            mPacketsSinceSeek += mFrameSinceSeek ? 0 : 1;
        }
        av_packet_unref(mPacket);
        if (ours)
            return true;
    }
}

void MediaStreamDecoder::seekBefore(std::int64_t timestamp)
{
    const std::int64_t start = startTimestamp();
    // The fallback accepts any position up to the stream's start.
    if (av_seek_frame(mContainer.format(), mStream, timestamp, AVSEEK_FLAG_BACKWARD) < 0)
        avformat_seek_file(mContainer.format(), mStream, INT64_MIN, start, start, 0);
    // Drops frames from the old position and lets a drained decoder take packets again.
    avcodec_flush_buffers(mCodec);
    mDraining = false;
    mEnded = false;
    mGaveUp = false;
    mFrameSinceSeek = false;
    mPacketsSinceSeek = 0;
}
