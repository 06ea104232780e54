#include "Platform/Media/VideoFrameDecoder.h"

#include "Platform/Media/MediaLimits.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstring>
#include <utility>

namespace {
// Steps forward up to this many seconds are decoded on rather than sought: cheaper than going back to a key
// frame for the frame-by-frame advance of playback and export.
constexpr double kDecodeOnSeconds = 1.0;
// Room past every converted row and past the last one for the blocks libswscale writes whole.
constexpr int kScalerSlackBytes = 64;
} // namespace

VideoFrameDecoder::VideoFrameDecoder() : mCurrent(av_frame_alloc()), mLookahead(av_frame_alloc()) {}

VideoFrameDecoder::~VideoFrameDecoder()
{
    sws_freeContext(mScaler);
    av_frame_free(&mLookahead);
    av_frame_free(&mCurrent);
}

bool VideoFrameDecoder::open(const QString& path, QString* error)
{
    const QString noun = QStringLiteral("picture");
    if (!mDecoder.openStream(path, AVMEDIA_TYPE_VIDEO, noun, error))
        return false;
    const AVStream* stream = mDecoder.stream();
    const AVCodecParameters* parameters = stream->codecpar;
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
    mTicksPerSecond = 1.0 / av_q2d(stream->time_base);
    mTimeScale = stream->time_base.num == 1 && stream->time_base.den > 0 && stream->time_base.den <= 1000000
                     ? stream->time_base.den
                     : 600;
    mStartTimestamp = mDecoder.startTimestamp();
    mDuration = mDecoder.durationSeconds();
    return mDecoder.openCodec(noun, 0, error) && decodeFirstFrame(error);
}

// A picture stream none of whose frames decodes is refused here, as one without a decoder is, rather than
// answering blank frames later: the first frame is found once, within the decoder's bound on packets, and
// kept as the current one for the frame at the start.
bool VideoFrameDecoder::decodeFirstFrame(QString* error)
{
    if (mDecoder.receiveFrame(mCurrent)) {
        mCurrentTimestamp = frameTimestamp(mCurrent);
        mHasCurrent = true;
        return true;
    }
    if (error) {
        const QString reason = mDecoder.gaveUp()
                                   ? QStringLiteral("none of its first %1 packets gives a frame")
                                         .arg(MediaLimits::kMaxPacketsBeforeFirstFrame)
                                   : QStringLiteral("none of its packets gives a frame");
        *error = QStringLiteral("cannot decode the picture of \"%1\": %2").arg(mDecoder.path(), reason);
    }
    return false;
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

double VideoFrameDecoder::nextFrameTime() const
{
    if (!mHasLookahead)
        return -1.0;
    return static_cast<double>(mLookaheadTimestamp - mStartTimestamp) / mTicksPerSecond;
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
    if (!mDecoder.isOpen())
        return false;
    const std::int64_t target = timestampOf(seconds);
    const auto decodeOnTicks = static_cast<std::int64_t>(kDecodeOnSeconds * mTicksPerSecond);
    const bool reachable = mHasCurrent && target >= mCurrentTimestamp &&
                           (target - mCurrentTimestamp <= decodeOnTicks || mDecoder.hasEnded() ||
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
    mDecoder.seekBefore(target);
    mHasCurrent = false;
    mHasLookahead = false;
}

void VideoFrameDecoder::decodeForwardTo(std::int64_t target)
{
    for (;;) {
        if (!mHasLookahead) {
            if (!mDecoder.receiveFrame(mLookahead))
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

// libswscale's own cache compares the format it keeps with the one asked for, but keeps the full-range
// formats of JPEG pictures (MJPEG movies) under their plain names: it would make a new converter for every
// frame of such a movie. The converter is kept here by the frame's own size and format instead.
bool VideoFrameDecoder::prepareConverter(int width, int height, int format)
{
    if (mScaler && width == mScalerWidth && height == mScalerHeight && format == mScalerFormat)
        return true;
    sws_freeContext(mScaler);
    mScaler = sws_getContext(width, height, static_cast<AVPixelFormat>(format), mNaturalSize.width(),
                             mNaturalSize.height(), AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!mScaler)
        return false;
    mScalerWidth = width;
    mScalerHeight = height;
    mScalerFormat = format;
    ++mConverterSetups;
    return true;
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
    if (!prepareConverter(width, height, mCurrent->format))
        return false;
    // libswscale's converters write pixels in whole blocks: for some widths (24, 40, 1000…) a row runs past
    // its end, and the last row past the end of a buffer sized exactly for the picture. The frame is
    // converted into rows with room to spare, then copied into the caller's buffer.
    const int rowBytes = mNaturalSize.width() * 4;
    const int scratchStride = (rowBytes + kScalerSlackBytes + 63) & ~63;
    mScratch.resize(static_cast<std::size_t>(scratchStride) * mNaturalSize.height() + kScalerSlackBytes);
    std::uint8_t* destination[4] = {mScratch.data(), nullptr, nullptr, nullptr};
    const int destinationStrides[4] = {scratchStride, 0, 0, 0};
    sws_scale(mScaler, mCurrent->data, mCurrent->linesize, 0, height, destination, destinationStrides);
    for (int row = 0; row < mNaturalSize.height(); ++row)
        std::memcpy(mOutput + static_cast<std::ptrdiff_t>(row) * mOutputRowBytes,
                    mScratch.data() + static_cast<std::size_t>(row) * scratchStride, rowBytes);
    mShownTimestamp = mCurrentTimestamp;
    return true;
}
