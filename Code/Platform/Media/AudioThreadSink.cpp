/*
 * Drains the queue at the pace of a real device or of a timer, and tells the playhead and the
 * listener when the samples are heard. open chooses between the two, and from then on the presence
 * of mNullTimer selects the path in resume and suspend. With a device, the sink pulls through
 * mSource, whose taken-listener does the reporting; without one, drainNullSink pops and reports by
 * itself. open comes first, then resume; close drops what open made.
 */
#include "Platform/Media/AudioThreadSink.h"

#include "Platform/Media/AudioPlayhead.h"
#include "Platform/Media/AudioQueueDevice.h"
#include "Platform/Media/AudioSampleQueue.h"

#include <QAudioSink>
#include <QTimer>

#include <algorithm>

AudioThreadSink::AudioThreadSink(AudioSampleQueue& queue, const std::atomic<float>& volume,
                                 AudioPlayhead& playhead, const QAudioDevice& device,
                                 const QAudioFormat& format, SoundOutput::PlayedListener listener)
    : mQueue(queue), mVolume(volume), mPlayhead(playhead), mDevice(device), mFormat(format),
      mListener(std::move(listener))
{
}

AudioThreadSink::~AudioThreadSink() = default;

// The timer, source and sink are created here, not in the constructor, because Qt objects belong
// to the thread that creates them.
void AudioThreadSink::open()
{
    if (mDevice.isNull()) {
        mNullTimer = std::make_unique<QTimer>();
        mNullTimer->setTimerType(Qt::PreciseTimer);
        mNullTimer->setInterval(10);
        connect(mNullTimer.get(), &QTimer::timeout, this, &AudioThreadSink::drainNullSink);
        return;
    }
    mSource = std::make_unique<AudioQueueDevice>(mQueue, mVolume);
    mSource->setTakenListener([this](const std::int16_t* samples, std::size_t count) {
        const std::int64_t now = AudioPlayhead::nowNanoseconds();
        const std::int64_t buffered = bufferedAfterTaking(count);
        mPlayhead.deviceTook(mQueue.playedCount(), buffered, now);
        if (!mListener)
            return;
        // The first sample taken is heard once what the device held before it has played.
        const double samplesPerSecond = static_cast<double>(mFormat.sampleRate()) * mFormat.channelCount();
        // With 9600 samples held before this read, at 48000 Hz in stereo, the first new sample is
        // heard 9600 / 96000 = 0.1 s from now.
        const double ahead = static_cast<double>(buffered - static_cast<std::int64_t>(count));
        mListener(samples, count, now + static_cast<std::int64_t>(ahead / samplesPerSecond * 1e9));
    });
    mSource->open(QIODevice::ReadOnly);
    mSink = std::make_unique<QAudioSink>(mDevice, mFormat);
}

std::int64_t AudioThreadSink::bufferedAfterTaking(std::size_t count) const
{
    // The sink asks for samples before it writes them to the device, so its free space is still that of
    // the buffer without them.
    const int bytesPerSample = std::max(mFormat.bytesPerSample(), 1);
    const qsizetype size = mSink ? mSink->bufferSize() : 0;
    // The clamp keeps the held amount between empty and full whatever free space the sink reports.
    const qsizetype held = mSink ? std::clamp<qsizetype>(size - mSink->bytesFree(), 0, size) : 0;
    return held / bytesPerSample + static_cast<std::int64_t>(count);
}

void AudioThreadSink::resume()
{
    if (mNullTimer) {
        mNullClock.start();
        // The clock and the count due restart together, so time spent suspended is never drained
        // as if it had played.
        mNullSamplesDue = 0;
        mPlayhead.nullSinkStepped(mQueue.playedCount(), AudioPlayhead::nowNanoseconds());
        mNullTimer->start();
        return;
    }
    if (!mSink)
        return;
    // A suspended sink continues, an active or idle one is left running, and any other state needs
    // a start with the source.
    if (mSink->state() == QAudio::SuspendedState)
        mSink->resume();
    else if (mSink->state() != QAudio::ActiveState && mSink->state() != QAudio::IdleState)
        mSink->start(mSource.get());
    // What the device holds between taking samples and playing them.
    const int bytesPerSample = mFormat.bytesPerSample();
    // Read after the start, when Qt reports the buffer size really in use. An unknown format has 0
    // bytes per sample and would divide by zero.
    if (bytesPerSample > 0)
        mPlayhead.setDeviceLatency(mSink->bufferSize() / bytesPerSample);
}

void AudioThreadSink::suspend()
{
    if (mNullTimer)
        mNullTimer->stop();
    else if (mSink && mSink->state() != QAudio::StoppedState)
        mSink->suspend();
}

void AudioThreadSink::close()
{
    if (mSink)
        mSink->stop();
    // The sink reads from the source through a raw pointer, so it goes first.
    mSink.reset();
    mSource.reset();
    mNullTimer.reset();
}

void AudioThreadSink::drainNullSink()
{
    // Rounds down to whole frames before multiplying by the channels, so a step never splits a
    // frame: 10 ms at 48000 Hz in stereo is 480 frames, 960 samples.
    const std::int64_t elapsedSamples =
        mNullClock.nsecsElapsed() * mFormat.sampleRate() / 1000000000 * mFormat.channelCount();
    // Measured against the total due since resume, so a late tick catches up and rounding does not
    // add up.
    const std::int64_t count = elapsedSamples - mNullSamplesDue;
    if (count <= 0)
        return;
    mNullSamplesDue = elapsedSamples;
    mScratch.resize(static_cast<std::size_t>(count));
    const std::size_t played = mQueue.pop(mScratch.data(), mScratch.size());
    if (played < mScratch.size())
        mQueue.noteSilence(mScratch.size() - played);
    const std::int64_t now = AudioPlayhead::nowNanoseconds();
    mPlayhead.nullSinkStepped(mQueue.playedCount(), now);
    // What was taken now was due since the last step: its first sample was heard that long ago.
    if (mListener && played > 0)
        mListener(mScratch.data(), played,
                  now - count * 1000000000 /
                            (static_cast<std::int64_t>(mFormat.sampleRate()) * mFormat.channelCount()));
}
