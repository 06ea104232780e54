#include "VideoFrameDecoder.h"

#include "MediaLimits.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <utility>

namespace {
// Steps forward up to this many seconds are decoded on rather than sought: cheaper than going back to a key
// frame for the frame-by-frame advance of playback and export.
constexpr double kDecodeOnSeconds = 1.0;
} // namespace

VideoFrameDecoder::VideoFrameDecoder()
    : mPacket(av_packet_alloc()), mCurrent(av_frame_alloc()), mLookahead(av_frame_alloc())
{
}

VideoFrameDecoder::~VideoFrameDecoder()
{
    sws_freeContext(mScaler);
    av_frame_free(&mLookahead);
    av_frame_free(&mCurrent);
    av_packet_free(&mPacket);
    avcodec_free_context(&mCodec);
}

bool VideoFrameDecoder::open(const QString& path, QString* error)
{
    if (!mContainer.open(path, error))
        return false;
    mStream = mContainer.bestStream(AVMEDIA_TYPE_VIDEO);
    if (mStream < 0) {
        if (error)
            *error = QStringLiteral("\"%1\" has no picture").arg(path);
        return false;
    }
    const AVCodecParameters* parameters = mContainer.format()->streams[mStream]->codecpar;
    if (parameters->width <= 0 || parameters->height <= 0 || parameters->width > MediaLimits::kMaxFrameSide ||
        parameters->height > MediaLimits::kMaxFrameSide) {
        if (error)
            *error = QStringLiteral("\"%1\" claims a picture of %2 x %3 pixels")
                         .arg(path)
                         .arg(parameters->width)
                         .arg(parameters->height);
        return false;
    }
    mNaturalSize = QSize(parameters->width, parameters->height);
    const AVStream* stream = mContainer.format()->streams[mStream];
    mTicksPerSecond = 1.0 / av_q2d(stream->time_base);
    mTimeScale = stream->time_base.num == 1 && stream->time_base.den > 0 && stream->time_base.den <= 1000000
                     ? stream->time_base.den
                     : 600;
    mStartTimestamp = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    mDuration = mContainer.durationSeconds(mStream);
    return openCodec(error);
}

bool VideoFrameDecoder::openCodec(QString* error)
{
    const AVCodecParameters* parameters = mContainer.format()->streams[mStream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec) {
        if (error)
            *error = QStringLiteral("no decoder for the picture of \"%1\"").arg(mContainer.path());
        return false;
    }
    mCodec = avcodec_alloc_context3(codec);
    int result = mCodec ? avcodec_parameters_to_context(mCodec, parameters) : AVERROR(ENOMEM);
    if (result >= 0) {
        mCodec->thread_count = 0;
        result = avcodec_open2(mCodec, codec, nullptr);
    }
    if (result < 0) {
        if (error)
            *error = QStringLiteral("cannot decode the picture of \"%1\": %2")
                         .arg(mContainer.path(), MediaContainer::errorText(result));
        return false;
    }
    return true;
}

void VideoFrameDecoder::setOutput(std::uint8_t* pixels, int rowBytes)
{
    mOutput = pixels;
    mOutputRowBytes = rowBytes;
    mShownTimestamp = AV_NOPTS_VALUE;
}

double VideoFrameDecoder::shownFrameTime() const
{
    if (mShownTimestamp == AV_NOPTS_VALUE)
        return -1.0;
    return static_cast<double>(mShownTimestamp - mStartTimestamp) / mTicksPerSecond;
}

std::int64_t VideoFrameDecoder::timestampOf(double seconds) const
{
    if (!std::isfinite(seconds) || seconds < 0.0)
        seconds = 0.0;
    seconds = std::min(seconds, MediaLimits::kMaxDurationSeconds);
    // A thousandth of a tick absorbs the rounding of times that fall exactly on a frame's start.
    return mStartTimestamp + static_cast<std::int64_t>(std::floor(seconds * mTicksPerSecond + 1e-3));
}

bool VideoFrameDecoder::showFrameAt(double seconds)
{
    if (!mCodec)
        return false;
    const std::int64_t target = timestampOf(seconds);
    const auto decodeOnTicks = static_cast<std::int64_t>(kDecodeOnSeconds * mTicksPerSecond);
    const bool reachable = mHasCurrent && target >= mCurrentTimestamp &&
                           (target - mCurrentTimestamp <= decodeOnTicks || mEnded ||
                            (mHasLookahead && target < mLookaheadTimestamp));
    if (!reachable)
        seekBefore(target);
    decodeForwardTo(target);
    if (!mHasCurrent || mCurrentTimestamp == mShownTimestamp)
        return false;
    return convertCurrent();
}

void VideoFrameDecoder::seekBefore(std::int64_t target)
{
    if (av_seek_frame(mContainer.format(), mStream, target, AVSEEK_FLAG_BACKWARD) < 0)
        avformat_seek_file(mContainer.format(), mStream, INT64_MIN, mStartTimestamp, mStartTimestamp, 0);
    avcodec_flush_buffers(mCodec);
    mHasCurrent = false;
    mHasLookahead = false;
    mDraining = false;
    mEnded = false;
}

void VideoFrameDecoder::decodeForwardTo(std::int64_t target)
{
    for (;;) {
        if (!mHasLookahead) {
            if (!receiveFrame(mLookahead))
                return;
            mLookaheadTimestamp = frameTimestamp(mLookahead);
            mHasLookahead = true;
        }
        // The first frame after a seek is taken even when it starts after the target (a time before the
        // movie's first frame shows that frame).
        if (mHasCurrent && mLookaheadTimestamp > target)
            return;
        std::swap(mCurrent, mLookahead);
        mCurrentTimestamp = mLookaheadTimestamp;
        mHasCurrent = true;
        mHasLookahead = false;
    }
}

bool VideoFrameDecoder::receiveFrame(AVFrame* frame)
{
    while (!mEnded) {
        const int result = avcodec_receive_frame(mCodec, frame);
        if (result == 0)
            return true;
        if (result == AVERROR_EOF) {
            mEnded = true;
            break;
        }
        // EAGAIN wants input; a damaged frame is skipped the same way.
        if (!feedPacket())
            break;
    }
    return false;
}

bool VideoFrameDecoder::feedPacket()
{
    if (mDraining) {
        mEnded = true;
        return false;
    }
    for (;;) {
        const int read = av_read_frame(mContainer.format(), mPacket);
        if (read < 0) {
            mDraining = true;
            avcodec_send_packet(mCodec, nullptr);
            return true;
        }
        const bool ours = mPacket->stream_index == mStream;
        if (ours)
            avcodec_send_packet(mCodec, mPacket);
        av_packet_unref(mPacket);
        if (ours)
            return true;
    }
}

std::int64_t VideoFrameDecoder::frameTimestamp(const AVFrame* frame) const
{
    std::int64_t timestamp = frame->best_effort_timestamp;
    if (timestamp == AV_NOPTS_VALUE)
        timestamp = frame->pts;
    if (timestamp == AV_NOPTS_VALUE) {
        const std::int64_t step = frame->pkt_duration > 0 ? frame->pkt_duration : 1;
        timestamp = mHasCurrent ? mCurrentTimestamp + step : mStartTimestamp;
    }
    return timestamp;
}

bool VideoFrameDecoder::convertCurrent()
{
    if (!mOutput)
        return false;
    const int width = mCurrent->width;
    const int height = mCurrent->height;
    if (width <= 0 || height <= 0 || width > MediaLimits::kMaxFrameSide ||
        height > MediaLimits::kMaxFrameSide)
        return false;
    mScaler = sws_getCachedContext(mScaler, width, height, static_cast<AVPixelFormat>(mCurrent->format),
                                   mNaturalSize.width(), mNaturalSize.height(), AV_PIX_FMT_BGRA, SWS_BILINEAR,
                                   nullptr, nullptr, nullptr);
    if (!mScaler)
        return false;
    std::uint8_t* destination[4] = {mOutput, nullptr, nullptr, nullptr};
    const int destinationStrides[4] = {mOutputRowBytes, 0, 0, 0};
    sws_scale(mScaler, mCurrent->data, mCurrent->linesize, 0, height, destination, destinationStrides);
    mShownTimestamp = mCurrentTimestamp;
    return true;
}
