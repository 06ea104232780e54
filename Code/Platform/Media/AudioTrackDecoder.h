#pragma once

#include "Platform/Media/MediaStreamDecoder.h"

#include <QString>

#include <cstdint>
#include <vector>

struct AVChannelLayout;
struct AVFrame;
struct SwrContext;

// Decodes the sound of a media file and resamples it to signed 16-bit interleaved samples at the rate and
// channel count of the output. Seeking drops the decoded samples before the wanted time, so sound starts
// where the picture does. Main thread only.
class AudioTrackDecoder
{
public:
    AudioTrackDecoder();
    ~AudioTrackDecoder();
    AudioTrackDecoder(const AudioTrackDecoder&) = delete;
    AudioTrackDecoder& operator=(const AudioTrackDecoder&) = delete;

    // Answers false with a reason naming the file when it has no sound that can be decoded. The file's best
    // sound stream, or its stream `streamIndex`.
    bool open(const QString& path, QString* error, int streamIndex = -1);
    double durationSeconds() const { return mDuration; }
    int sourceSampleRate() const;
    int sourceChannelCount() const;

    // Sets the output format; forgets everything decoded so far. Answers false when the resampler refuses it.
    bool setOutputFormat(int sampleRate, int channelCount);
    void seek(double seconds);
    // Appends the samples of the next decoded frame that yields any.
    // Answers false when the sound has ended.
    bool decodeInto(std::vector<std::int16_t>& samples);

private:
    bool configureResampler(const AVChannelLayout& layout, int format, int rate);
    bool resamplerTakesFrame();
    void appendResampled(std::vector<std::int16_t>& samples);

    MediaStreamDecoder mDecoder;
    AVFrame* mFrame = nullptr;
    SwrContext* mResampler = nullptr;
    int mOutputRate = 0;
    int mOutputChannels = 0;
    // What the resampler reads: the sample format, rate and channel count of the frames it was made for.
    int mInputFormat = -1;
    int mInputRate = 0;
    int mInputChannels = 0;
    std::int64_t mSkipOutputFrames = 0;
    double mSeekTarget = -1.0;
    double mDuration = 0.0;
    std::int64_t mStartTimestamp = 0;
    double mSecondsPerTick = 0.0;
};
