/*
 * Turns the frames of one audio stream into interleaved 16-bit samples in the output format. open
 * checks the stream and its codec, setOutputFormat builds the resampler, and each decodeInto call
 * then pulls frames until one adds samples. A seek moves the decoder, rebuilds the resampler and
 * leaves its target in mSeekTarget; the next usable frame turns that into a number of output
 * frames to drop. Sample counts in FFmpeg calls are per channel, while the vectors count every
 * channel's sample.
 */
#include "Platform/Media/AudioTrackDecoder.h"

#include "Platform/Media/MediaLimits.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>

namespace {

// A rate and a channel count a sound may have: outside them no buffer is sized from the stream's claims.
bool isSoundFormat(int sampleRate, int channels)
{
    return sampleRate >= MediaLimits::kMinSampleRate && sampleRate <= MediaLimits::kMaxSampleRate &&
           channels > 0 && channels <= MediaLimits::kMaxChannels;
}

} // namespace

AudioTrackDecoder::AudioTrackDecoder() : mFrame(av_frame_alloc()) {}

AudioTrackDecoder::~AudioTrackDecoder()
{
    swr_free(&mResampler);
    av_frame_free(&mFrame);
}

bool AudioTrackDecoder::open(const QString& path, QString* error, int streamIndex)
{
    const QString noun = QStringLiteral("sound");
    if (!mDecoder.openStream(path, AVMEDIA_TYPE_AUDIO, noun, error, streamIndex))
        return false;
    const AVStream* stream = mDecoder.stream();
    const AVCodecParameters* parameters = stream->codecpar;
    // Checked before the codec is opened, so a file with absurd figures is refused with a reason.
    if (!isSoundFormat(parameters->sample_rate, parameters->ch_layout.nb_channels)) {
        if (error)
            *error = QStringLiteral("\"%1\" claims sound of %2 Hz with %3 channels")
                         .arg(path)
                         .arg(parameters->sample_rate)
                         .arg(parameters->ch_layout.nb_channels);
        return false;
    }
    mSecondsPerTick = av_q2d(stream->time_base);
    mStartTimestamp = mDecoder.startTimestamp();
    mDuration = mDecoder.durationSeconds();
    return mDecoder.openCodec(noun, 1, error);
}

int AudioTrackDecoder::sourceSampleRate() const
{
    return mDecoder.isOpen() ? mDecoder.codec()->sample_rate : 0;
}

int AudioTrackDecoder::sourceChannelCount() const
{
    return mDecoder.isOpen() ? mDecoder.codec()->ch_layout.nb_channels : 0;
}

bool AudioTrackDecoder::setOutputFormat(int sampleRate, int channelCount)
{
    // Freeing the resampler also drops the input it still holds from earlier frames.
    swr_free(&mResampler);
    mOutputRate = sampleRate;
    mOutputChannels = channelCount;
    const AVCodecContext* codec = mDecoder.codec();
    return codec && configureResampler(codec->ch_layout, codec->sample_fmt, codec->sample_rate);
}

bool AudioTrackDecoder::configureResampler(const AVChannelLayout& layout, int format, int rate)
{
    swr_free(&mResampler);
    // No decoded frame has format -1, so if the setup below fails, the next frame cannot match the
    // old settings and is configured afresh.
    mInputFormat = -1;
    AVChannelLayout input;
    // Such a layout gives a channel count but no speaker positions, so the usual layout for that
    // count stands in: 2 channels become stereo.
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&input, layout.nb_channels);
    else
        av_channel_layout_copy(&input, &layout);
    AVChannelLayout output;
    av_channel_layout_default(&output, mOutputChannels);
    const int result = swr_alloc_set_opts2(&mResampler, &output, AV_SAMPLE_FMT_S16, mOutputRate, &input,
                                           AVSampleFormat(format), rate, 0, nullptr);
    av_channel_layout_uninit(&input);
    av_channel_layout_uninit(&output);
    // swr_init must succeed before any conversion. On failure the pointer is cleared, which is
    // what decodeInto and resamplerTakesFrame test.
    if (result < 0 || swr_init(mResampler) < 0) {
        swr_free(&mResampler);
        return false;
    }
    mInputFormat = format;
    mInputRate = rate;
    mInputChannels = layout.nb_channels;
    return true;
}

// A stream may change its sound from one frame to the next (an MP3 frame of two channels among frames of
// one): the resampler reads as many planes as it was made for, so it is made again for such a frame, and a
// frame outside the bounds of any sound is left out.
bool AudioTrackDecoder::resamplerTakesFrame()
{
    if (mFrame->format == mInputFormat && mFrame->sample_rate == mInputRate &&
        mFrame->ch_layout.nb_channels == mInputChannels)
        return mResampler != nullptr;
    if (!isSoundFormat(mFrame->sample_rate, mFrame->ch_layout.nb_channels))
        return false;
    return configureResampler(mFrame->ch_layout, mFrame->format, mFrame->sample_rate);
}

void AudioTrackDecoder::seek(double seconds)
{
    if (!mDecoder.isOpen())
        return;
    // NaN, infinite and negative times all become the start of the sound.
    if (!std::isfinite(seconds) || seconds < 0.0)
        seconds = 0.0;
    seconds = std::min(seconds, MediaLimits::kMaxDurationSeconds);
    // Timestamps count ticks from the stream's own start: with 1/48000 s ticks, 2.5 s is 120000
    // ticks after mStartTimestamp.
    const auto target = mStartTimestamp + static_cast<std::int64_t>(seconds / mSecondsPerTick);
    mDecoder.seekBefore(target);
    // Rebuilds the resampler in the same format, so that samples it buffered before the seek are
    // not heard after it.
    if (mOutputRate > 0)
        setOutputFormat(mOutputRate, mOutputChannels);
    mSeekTarget = seconds;
}

bool AudioTrackDecoder::decodeInto(std::vector<std::int16_t>& samples)
{
    if (!mResampler)
        return false;
    // A frame may add nothing, because its format is refused or because it lies wholly before the
    // seek target; the loop then goes on to the next, so false is not returned merely for such a
    // frame.
    while (mDecoder.receiveFrame(mFrame)) {
        const std::size_t before = samples.size();
        appendResampled(samples);
        if (samples.size() > before)
            return true;
    }
    return false;
}

void AudioTrackDecoder::appendResampled(std::vector<std::int16_t>& samples)
{
    if (!resamplerTakesFrame())
        return;
    if (mSeekTarget >= 0.0) {
        // The first frame after a seek starts at or before the wanted time: its lead-in is dropped.
        const std::int64_t timestamp =
            mFrame->best_effort_timestamp != AV_NOPTS_VALUE ? mFrame->best_effort_timestamp : mStartTimestamp;
        const double frameStart = static_cast<double>(timestamp - mStartTimestamp) * mSecondsPerTick;
        // For a target of 2.5 s and a frame starting at 2.48 s, 0.02 s at 48000 Hz gives 960
        // frames to drop. A frame starting after the target drops none.
        mSkipOutputFrames = std::max<std::int64_t>(0, std::llround((mSeekTarget - frameStart) * mOutputRate));
        // The target is used once; whatever the first frame cannot cover stays in
        // mSkipOutputFrames for the following ones.
        mSeekTarget = -1.0;
    }
    // An upper bound that includes input the resampler still holds, so the vector is grown to it
    // first and cut to the real count at the end.
    const int capacity = swr_get_out_samples(mResampler, mFrame->nb_samples);
    if (capacity <= 0)
        return;
    const std::size_t before = samples.size();
    samples.resize(before + static_cast<std::size_t>(capacity) * mOutputChannels);
    auto* destination = reinterpret_cast<std::uint8_t*>(samples.data() + before);
    const int produced =
        swr_convert(mResampler, &destination, capacity,
                    const_cast<const std::uint8_t**>(mFrame->extended_data), mFrame->nb_samples);
    // A failed conversion returns a negative number and counts as no output.
    const std::int64_t kept = std::max(0, produced);
    // With 960 to drop and 1024 produced, 64 are kept; with only 512 produced, none are kept and
    // 448 remain to be dropped from later frames.
    const std::int64_t skipped = std::min(kept, mSkipOutputFrames);
    mSkipOutputFrames -= skipped;
    // Moves the kept tail to the front of this frame's part; samples that were in the vector
    // before the call are untouched.
    if (skipped > 0)
        std::copy(samples.begin() + before + skipped * mOutputChannels,
                  samples.begin() + before + kept * mOutputChannels, samples.begin() + before);
    samples.resize(before + static_cast<std::size_t>(kept - skipped) * mOutputChannels);
}
