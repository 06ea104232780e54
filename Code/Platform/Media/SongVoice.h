#pragma once

#include "Platform/Media/AudioTrackDecoder.h"
#include "Platform/Media/SongMixer.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>


// One sound file played through a song mixer: a position in the sound that a seek sets and mixing advances,
// a play flag and a volume on the 8.8 fixed-point scale (256 is full volume). Decoding happens while the
// mixer takes samples, on the main thread; seeks are only noted, so seeking every frame costs nothing
// until the sound is heard. The voice keeps the samples it gave to the mixer that may not have been played
// yet, so that the mixer can mix them again when another voice starts or stops.
class SongVoice
{
public:
    static constexpr int kFullVolume = 256;
    static constexpr double kLongestLeadIn = 2.0;

    explicit SongVoice(SongMixer& mixer);
    ~SongVoice();
    SongVoice(const SongVoice&) = delete;
    SongVoice& operator=(const SongVoice&) = delete;

    // Answers false with a reason naming the file when it holds no sound that can be decoded.
    bool open(const QString& path, QString* error);
    bool isOpen() const { return mOpen; }
    double duration() const { return mDuration; }

    // Seconds into the sound, at most its duration. A time before 0 is silence before the sound (at most
    // kLongestLeadIn), so that a sound can be placed to begin a little after the mixer's next sample.
    void setCurrentTime(double seconds);
    // Where mixing stands: the time of the next sample the mixer takes.
    double currentTime() const;
    // Mixed to its end (never while it repeats).
    bool isDone() const;
    // With a time, the sound goes on from that time as soon as it ends, in the same run of samples, so
    // that a repeat is heard without a gap; without one it ends in silence.
    void setRepeatFrom(std::optional<double> seconds) { mRepeatFrom = seconds; }
    // The repeats mixed so far, less those given back by `rewind`.
    int repeats() const { return mRepeats; }

    // Plays from the next pump of the mixer, the current time heard now.
    void play();
    // Plays with the current time heard at a moment of the steady clock (AudioPlayhead::nowNanoseconds), a
    // moment past or to come.
    void playFrom(std::int64_t heardAtNs);
    // Plays with the current time heard at a moment known later: silent until then (see SongMixer::HeardAt).
    void playWhen(SongMixer::HeardAt heardAt);
    void stop();
    bool isPlaying() const { return mPlaying; }

    // 0 silent .. 256 full; values outside are clamped.
    void setVolume(int volume88);
    int volume() const { return mVolume; }

    // The mixer's side. `prepare` sets the output format (false when the sound cannot be resampled to it);
    // `take` copies the next `count` interleaved samples, answering how many the sound still had (the rest
    // is left untouched); `rewind` gives back the last `count` samples taken, `forgetTaken` drops that
    // record.
    bool prepare(int sampleRate, int channelCount);
    std::size_t take(std::int16_t* destination, std::size_t count);
    void rewind(std::size_t count);
    void forgetTaken() { mTaken.clear(); }

private:
    bool decodeMore();
    void applySeek();
    // Copies up to `count` pending samples, up to a repeat point among them, and counts them.
    std::size_t takePending(std::int16_t* destination, std::size_t count);
    // At the end of the sound, goes on from the repeat time; false when it does not repeat.
    bool repeatAtEnd();
    // The run of samples from the repeat time begins: the time counts from there (the samples themselves
    // are decoded from there, or already pending after a rewind back across the repeat).
    void passRepeatPoint();

    SongMixer& mMixer;
    AudioTrackDecoder mDecoder;
    bool mOpen = false;
    double mDuration = 0.0;
    int mSampleRate = 0;
    int mChannels = 0;
    bool mPlaying = false;
    int mVolume = kFullVolume;
    bool mSeekPending = true;
    double mSeekSeconds = 0.0;
    bool mEnded = false;
    // Samples since the last seek, counted in interleaved samples.
    std::int64_t mSamplesSinceSeek = 0;
    std::deque<std::int16_t> mPending;
    std::deque<std::int16_t> mTaken;
    std::optional<double> mRepeatFrom;
    int mRepeats = 0;
    bool mRepeatedWithoutSound = false;
    // The run of samples the last repeat ended, so that a rewind past the repeat finds its time again,
    // and where among the pending samples the repeat comes again after such a rewind.
    double mSeekBeforeRepeat = 0.0;
    std::int64_t mSamplesBeforeRepeat = -1;
    std::optional<std::size_t> mPendingBeforeRepeat;
};
