/*
 * Owns the audio thread and hands the sink's work to it as posted calls, so that the sink is
 * opened, resumed, suspended and closed on the thread it lives on. Opening and closing wait for
 * the call to finish; `start` and `stop` only post theirs and return.
 */
#include "Platform/Media/SoundOutput.h"

#include "Platform/Media/AudioThreadSink.h"

#include <QMediaDevices>
#include <QMetaObject>

#include <algorithm>
#include <cmath>

SoundOutput::SoundOutput(PlayedListener listener)
    : mDevice(QMediaDevices::defaultAudioOutput()), mFormat(formatFor(mDevice))
{
    // Rounds up to whole frames, then multiplies: 1 s at 48000 Hz stereo gives room for 96000
    // samples.
    const auto capacity =
        static_cast<std::size_t>(std::ceil(kQueueSeconds * mFormat.sampleRate()) * mFormat.channelCount());
    mQueue = std::make_unique<AudioSampleQueue>(capacity);
    mThread.setObjectName(QStringLiteral("Sound output"));
    mSink =
        std::make_unique<AudioThreadSink>(*mQueue, mVolume, mPlayhead, mDevice, mFormat, std::move(listener));
    mSink->moveToThread(&mThread);
    mThread.start();
    runOnAudioThread([sink = mSink.get()] { sink->open(); });
}

SoundOutput::~SoundOutput()
{
    // Needs the thread's event loop still running, so it comes before `quit`; after it the
    // blocking call would not return.
    runOnAudioThread([sink = mSink.get()] { sink->close(); });
    mThread.quit();
    mThread.wait();
}

QAudioFormat SoundOutput::formatFor(const QAudioDevice& device)
{
    QAudioFormat format;
    format.setSampleFormat(QAudioFormat::Int16);
    format.setSampleRate(48000);
    format.setChannelCount(2);
    if (device.isNull() || device.isFormatSupported(format))
        return format;
    const QAudioFormat preferred = device.preferredFormat();
    // Only the rate and channel count follow the device; samples stay 16-bit.
    format.setSampleRate(std::clamp(preferred.sampleRate(), 8000, 192000));
    format.setChannelCount(std::clamp(preferred.channelCount(), 1, 8));
    return format;
}

template <typename Function> void SoundOutput::runOnAudioThread(Function function)
{
    // Must not be called from the audio thread itself, which would then wait for itself for ever.
    QMetaObject::invokeMethod(mSink.get(), function, Qt::BlockingQueuedConnection);
}

void SoundOutput::start()
{
    if (mStarted)
        return;
    mStarted = true;
    QMetaObject::invokeMethod(
        mSink.get(), [sink = mSink.get()] { sink->resume(); }, Qt::QueuedConnection);
}

void SoundOutput::stop()
{
    if (!mStarted)
        return;
    mStarted = false;
    mQueue->discardQueued();
    QMetaObject::invokeMethod(
        mSink.get(), [sink = mSink.get()] { sink->suspend(); }, Qt::QueuedConnection);
}

std::uint64_t SoundOutput::heardCount() const
{
    return mPlayhead.heard(*mQueue, AudioPlayhead::nowNanoseconds(),
                           static_cast<double>(sampleRate()) * channelCount());
}

void SoundOutput::setVolume(float volume)
{
    // Relaxed order is enough, as no other data is published by this number.
    mVolume.store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed);
}
