#pragma once

#include "Platform/Media/AudioPlayhead.h"
#include "Platform/Media/AudioSampleQueue.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class AudioThreadSink;

// Sound output of one playing track: a sample queue filled on the main thread and drained on an audio thread
// of its own by the default audio device, or by a null sink when the machine has none. Samples are signed
// 16-bit, interleaved, at `sampleRate()` with `channelCount()` channels. Volume changes reach the audio
// thread as one atomic number; nothing else is shared.
class SoundOutput
{
public:
    // Room for a second of sound. A producer keeps less queued than this (seeks are heard at once because what
    // is queued is dropped, not played out), but what it drops holds its room until the audio thread's next
    // read: the room lets several songs be placed or started between two reads and each still queue its lead.
    static constexpr double kQueueSeconds = 1.0;

    // Called on the audio thread with the samples the sink plays and the steady-clock time
    // (AudioPlayhead::nowNanoseconds) at which the first of them is heard, so that a measurement can check
    // what is heard when against the animation, from outside the mixer's own bookkeeping.
    using PlayedListener =
        std::function<void(const std::int16_t* samples, std::size_t count, std::int64_t firstHeardNs)>;

    explicit SoundOutput(PlayedListener listener = {});
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    bool hasAudioDevice() const { return !mDevice.isNull(); }
    int sampleRate() const { return mFormat.sampleRate(); }
    int channelCount() const { return mFormat.channelCount(); }
    AudioSampleQueue& queue() { return *mQueue; }
    const AudioSampleQueue& queue() const { return *mQueue; }

    void start();
    // Stops draining and drops what has not been played.
    void stop();
    bool isStarted() const { return mStarted; }
    // The queue position of the sample heard now (see AudioPlayhead).
    std::uint64_t heardCount() const;
    // 0 silent .. 1 full.
    void setVolume(float volume);
    float volume() const { return mVolume.load(std::memory_order_relaxed); }

private:
    static QAudioFormat formatFor(const QAudioDevice& device);
    template <typename Function> void runOnAudioThread(Function function);

    QAudioDevice mDevice;
    QAudioFormat mFormat;
    std::unique_ptr<AudioSampleQueue> mQueue;
    std::atomic<float> mVolume{1.0f};
    AudioPlayhead mPlayhead;
    QThread mThread;
    std::unique_ptr<AudioThreadSink> mSink;
    bool mStarted = false;
};
