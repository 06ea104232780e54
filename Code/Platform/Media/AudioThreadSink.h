#pragma once

#include "Platform/Media/SoundOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QElapsedTimer>
#include <QObject>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class AudioPlayhead;
class AudioQueueDevice;
class AudioSampleQueue;
class QAudioSink;
class QTimer;

// Lives on the audio thread and drains one sample queue there: into a Qt Multimedia sink when the machine has
// an audio device, otherwise into a null sink that consumes samples at the format's real-time rate, so that
// producers see the same back-pressure with or without sound hardware. Every member runs on the audio thread.
class AudioThreadSink : public QObject
{
    Q_OBJECT

public:
    AudioThreadSink(AudioSampleQueue& queue, const std::atomic<float>& volume, AudioPlayhead& playhead,
                    const QAudioDevice& device, const QAudioFormat& format,
                    SoundOutput::PlayedListener listener = {});
    ~AudioThreadSink() override;

    void open();
    void resume();
    void suspend();
    void close();

private:
    void drainNullSink();
    // What the device holds not yet heard once it has the `count` samples it is taking now.
    std::int64_t bufferedAfterTaking(std::size_t count) const;

    AudioSampleQueue& mQueue;
    const std::atomic<float>& mVolume;
    AudioPlayhead& mPlayhead;
    QAudioDevice mDevice;
    QAudioFormat mFormat;
    std::unique_ptr<AudioQueueDevice> mSource;
    std::unique_ptr<QAudioSink> mSink;
    std::unique_ptr<QTimer> mNullTimer;
    QElapsedTimer mNullClock;
    std::int64_t mNullSamplesDue = 0;
    std::vector<std::int16_t> mScratch;
    SoundOutput::PlayedListener mListener;
};
