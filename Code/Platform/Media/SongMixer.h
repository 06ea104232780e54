#pragma once

#include "Platform/Media/SoundOutput.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SongVoice;

// Mixes every playing song into one sound output. Control (start, stop, volume, pumping) stays on the main
// thread; only the output's audio thread drains what is mixed. The queue is kept a short lead ahead of what
// is heard, so volume changes are heard within that lead; a voice that starts or stops is heard at once,
// because what is queued is dropped and mixed again from the voices' kept samples. A voice started through
// the output is heard in time with the clock: its first sample is the one due when it reaches the ear, past
// the wait for the next pump and the output's latency.
class SongMixer
{
public:
    // Ahead of what is heard: a quarter of a second, so that a stage slow to draw (a software renderer showing
    // a few frames a second) does not starve the output between its frames; starts, stops and placements are
    // mixed in at once all the same, only volume changes wait for it.
    static constexpr double kLeadSeconds = 0.25;

    // The program's mixer, playing through the default audio device (or a null sink without one). Its
    // output exists only while a voice plays.
    static SongMixer& shared();

    // A mixer that plays through a sound output.
    SongMixer();
    // A mixer that only mixes, at the given format, into buffers of its caller (`mixInto`).
    SongMixer(int sampleRate, int channelCount);
    ~SongMixer();
    SongMixer(const SongMixer&) = delete;
    SongMixer& operator=(const SongMixer&) = delete;

    // When a started voice's current time is to be heard (steady clock), once that is known: a voice that
    // keeps time with something not yet known (a picture not yet on the screen) stays silent until then.
    using HeardAt = std::function<std::optional<std::int64_t>()>;

    // The voices call these from play() and stop(). Answers false when the voice cannot be played at the
    // mixer's format. A started voice is heard from the first pump that knows when, so that its volume can
    // be set first, with its current time heard at that moment: the sound due then, earlier or later; a
    // stop pumps the others at once.
    bool start(SongVoice& voice, std::int64_t heardAtNs);
    bool start(SongVoice& voice, HeardAt heardAt);
    void stop(SongVoice& voice);
    bool isMixing(const SongVoice& voice) const;
    // Mixing, no longer waiting for the pump that places it (nor for the moment it is heard), and heard from
    // where it was last started or placed: its placement has reached the ear, so that what is heard of it
    // can be judged again. (A sound output takes its samples a block at a time, a tenth of a second or more
    // apart; placing a voice again before the last placement was heard would drop what is queued again and
    // again, and the output would only get silence.)
    bool isPlaced(const SongVoice& voice) const;
    // Places a mixing voice again so that `seconds` of its sound is heard at `heardAtNs`: what is queued
    // is dropped and mixed anew, the voice skipping or repeating as much as it was off.
    void place(SongVoice& voice, double seconds, std::int64_t heardAtNs);
    std::size_t voiceCount() const { return mVoices.size(); }

    // Tops the output's queue up to the lead.
    void pump();
    // The next `count` interleaved samples of every playing voice, each at its volume, added with
    // saturation.
    void mixInto(std::int16_t* destination, std::size_t count);

    // The time in its sound of the sample of a mixed voice heard now; without an output, where mixing stands.
    double heardTime(const SongVoice& voice) const;

    // Handed to each sound output made from now on (see SoundOutput::PlayedListener).
    void setPlayedListener(SoundOutput::PlayedListener listener) { mPlayedListener = std::move(listener); }

    int sampleRate() const { return mSampleRate; }
    int channelCount() const { return mChannels; }
    const SoundOutput* output() const { return mOutput.get(); }

    // The mixing arithmetic: accumulator += sample x volume / 256, and the accumulator clamped to 16 bits.
    static void addScaled(std::int32_t* accumulator, const std::int16_t* samples, std::size_t count,
                          int volume88);
    static void saturate(std::int16_t* destination, const std::int32_t* accumulator, std::size_t count);

private:
    bool ensureOutput();
    // Drops what is queued and gives each voice back what it had put there, so that the next pump mixes
    // the change in from the point being heard.
    void remixFromHeardPoint();
    std::size_t leadSamples() const;
    // How long until what is mixed next is heard: what the output holds ahead of the ear.
    double secondsUntilHeard() const;
    static HeardAt knownMoment(std::int64_t heardAtNs);
    // Moves each voice started since the last pump, whose moment is known, to the sample due when what is
    // mixed now is heard.
    void placeStartedVoices();
    bool awaitsPlacing(const SongVoice& voice) const;
    // After the output ran dry and played silence, moves the voices on by as long, so that they stay in
    // time with the clock rather than fall behind by every underrun.
    void catchUpAfterSilence();

    bool mPlaysThroughOutput;
    int mSampleRate = 0;
    int mChannels = 0;
    std::unique_ptr<SoundOutput> mOutput;
    SoundOutput::PlayedListener mPlayedListener;
    std::vector<SongVoice*> mVoices;
    // Voices started or placed since the last pump, with the moment their current time is to be heard.
    struct Started
    {
        SongVoice* voice;
        HeardAt heardAt;
    };
    std::vector<Started> mStarted;
    // Voices placed through the output whose placement is not yet known to be heard: the output's played
    // count when they were placed (it must have taken samples since) and when they are heard from.
    struct Settling
    {
        const SongVoice* voice;
        std::uint64_t playedWhenPlaced;
        std::int64_t heardFromNs;
    };
    bool isSettling(const SongVoice& voice) const;
    std::vector<Settling> mSettling;
    // The output's silence count already caught up with.
    std::uint64_t mSilenceCaughtUp = 0;
    std::vector<std::int32_t> mAccumulator;
    std::vector<std::int16_t> mVoiceSamples;
    std::vector<std::int16_t> mMixed;
};
