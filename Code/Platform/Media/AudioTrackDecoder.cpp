#include "AudioTrackDecoder.h"

#include "MediaLimits.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>

AudioTrackDecoder::AudioTrackDecoder() : mPacket(av_packet_alloc()), mFrame(av_frame_alloc()) {}

AudioTrackDecoder::~AudioTrackDecoder()
{
    swr_free(&mResampler);
    av_frame_free(&mFrame);
    av_packet_free(&mPacket);
    avcodec_free_context(&mCodec);
}

bool AudioTrackDecoder::open(const QString& path, QString* error)
{
    if (!mContainer.open(path, error))
        return false;
    mStream = mContainer.bestStream(AVMEDIA_TYPE_AUDIO);
    if (mStream < 0) {
        if (error)
            *error = QStringLiteral("\"%1\" has no sound").arg(path);
        return false;
    }
    const AVStream* stream = mContainer.format()->streams[mStream];
    const AVCodecParameters* parameters = stream->codecpar;
    if (parameters->sample_rate <= 0 || parameters->sample_rate > MediaLimits::kMaxSampleRate ||
        parameters->ch_layout.nb_channels <= 0 ||
        parameters->ch_layout.nb_channels > MediaLimits::kMaxChannels) {
        if (error)
            *error = QStringLiteral("\"%1\" claims sound of %2 Hz with %3 channels")
                         .arg(path)
                         .arg(parameters->sample_rate)
                         .arg(parameters->ch_layout.nb_channels);
        return false;
    }
    mSecondsPerTick = av_q2d(stream->time_base);
    mStartTimestamp = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    mDuration = mContainer.durationSeconds(mStream);
    return openCodec(error);
}

bool AudioTrackDecoder::openCodec(QString* error)
{
    const AVCodecParameters* parameters = mContainer.format()->streams[mStream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec) {
        if (error)
            *error = QStringLiteral("no decoder for the sound of \"%1\"").arg(mContainer.path());
        return false;
    }
    mCodec = avcodec_alloc_context3(codec);
    int result = mCodec ? avcodec_parameters_to_context(mCodec, parameters) : AVERROR(ENOMEM);
    if (result >= 0)
        result = avcodec_open2(mCodec, codec, nullptr);
    if (result < 0) {
        if (error)
            *error = QStringLiteral("cannot decode the sound of \"%1\": %2")
                         .arg(mContainer.path(), MediaContainer::errorText(result));
        return false;
    }
    return true;
}

int AudioTrackDecoder::sourceSampleRate() const
{
    return mCodec ? mCodec->sample_rate : 0;
}

bool AudioTrackDecoder::setOutputFormat(int sampleRate, int channelCount)
{
    swr_free(&mResampler);
    mOutputRate = sampleRate;
    mOutputChannels = channelCount;
    if (!mCodec)
        return false;
    AVChannelLayout input;
    if (mCodec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&input, mCodec->ch_layout.nb_channels);
    else
        av_channel_layout_copy(&input, &mCodec->ch_layout);
    AVChannelLayout output;
    av_channel_layout_default(&output, channelCount);
    const int result = swr_alloc_set_opts2(&mResampler, &output, AV_SAMPLE_FMT_S16, sampleRate, &input,
                                           mCodec->sample_fmt, mCodec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&input);
    av_channel_layout_uninit(&output);
    if (result < 0 || swr_init(mResampler) < 0) {
        swr_free(&mResampler);
        return false;
    }
    return true;
}

void AudioTrackDecoder::seek(double seconds)
{
    if (!mCodec)
        return;
    if (!std::isfinite(seconds) || seconds < 0.0)
        seconds = 0.0;
    seconds = std::min(seconds, MediaLimits::kMaxDurationSeconds);
    const auto target = mStartTimestamp + static_cast<std::int64_t>(seconds / mSecondsPerTick);
    if (av_seek_frame(mContainer.format(), mStream, target, AVSEEK_FLAG_BACKWARD) < 0)
        avformat_seek_file(mContainer.format(), mStream, INT64_MIN, mStartTimestamp, mStartTimestamp, 0);
    avcodec_flush_buffers(mCodec);
    if (mResampler)
        setOutputFormat(mOutputRate, mOutputChannels);
    mDraining = false;
    mEnded = false;
    mSeekTarget = seconds;
}

bool AudioTrackDecoder::decodeInto(std::vector<std::int16_t>& samples)
{
    if (!mResampler)
        return false;
    while (receiveFrame()) {
        const std::size_t before = samples.size();
        appendResampled(samples);
        if (samples.size() > before)
            return true;
    }
    return false;
}

bool AudioTrackDecoder::receiveFrame()
{
    while (!mEnded) {
        const int result = avcodec_receive_frame(mCodec, mFrame);
        if (result == 0)
            return true;
        if (result == AVERROR_EOF) {
            mEnded = true;
            break;
        }
        if (!feedPacket())
            break;
    }
    return false;
}

bool AudioTrackDecoder::feedPacket()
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

void AudioTrackDecoder::appendResampled(std::vector<std::int16_t>& samples)
{
    if (mSeekTarget >= 0.0) {
        // The first frame after a seek starts at or before the wanted time: its lead-in is dropped.
        const std::int64_t timestamp =
            mFrame->best_effort_timestamp != AV_NOPTS_VALUE ? mFrame->best_effort_timestamp : mStartTimestamp;
        const double frameStart = static_cast<double>(timestamp - mStartTimestamp) * mSecondsPerTick;
        mSkipOutputFrames = std::max<std::int64_t>(0, std::llround((mSeekTarget - frameStart) * mOutputRate));
        mSeekTarget = -1.0;
    }
    const int capacity = swr_get_out_samples(mResampler, mFrame->nb_samples);
    if (capacity <= 0)
        return;
    const std::size_t before = samples.size();
    samples.resize(before + static_cast<std::size_t>(capacity) * mOutputChannels);
    auto* destination = reinterpret_cast<std::uint8_t*>(samples.data() + before);
    const int produced =
        swr_convert(mResampler, &destination, capacity,
                    const_cast<const std::uint8_t**>(mFrame->extended_data), mFrame->nb_samples);
    const std::int64_t kept = std::max(0, produced);
    const std::int64_t skipped = std::min(kept, mSkipOutputFrames);
    mSkipOutputFrames -= skipped;
    if (skipped > 0)
        std::copy(samples.begin() + before + skipped * mOutputChannels,
                  samples.begin() + before + kept * mOutputChannels, samples.begin() + before);
    samples.resize(before + static_cast<std::size_t>(kept - skipped) * mOutputChannels);
}
