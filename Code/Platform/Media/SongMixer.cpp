/*
 * Mixes several voices into one sample queue, a short lead ahead of what is heard, and keeps each
 * voice's position tied to the moment its sound reaches the listener. Any change of the set of
 * voices first throws away what is queued and rewinds the voices by as much, so the change is
 * heard without waiting out the lead. A voice started on the output waits in mStarted until its
 * moment is known, then is placed and counts as settling until the placed sound is due. The output
 * exists only while voices are mixed, and pump() must be called regularly to keep its queue
 * filled.
 */
#include "Platform/Media/SongMixer.h"

#include "Platform/Media/AudioPlayhead.h"
#include "Platform/Media/SongVoice.h"
#include "Platform/Media/SoundOutput.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

SongMixer& SongMixer::shared()
{
    static SongMixer mixer;
    return mixer;
}

SongMixer::SongMixer() : mPlaysThroughOutput(true) {}

// Without an output the caller sets the format; both values are held at 1 or more, since times are
// computed by dividing by them.
SongMixer::SongMixer(int sampleRate, int channelCount)
    : mPlaysThroughOutput(false), mSampleRate(std::max(sampleRate, 1)), mChannels(std::max(channelCount, 1))
{
}

SongMixer::~SongMixer() = default;

bool SongMixer::ensureOutput()
{
    if (!mPlaysThroughOutput || mOutput)
        return true;
    mOutput = std::make_unique<SoundOutput>(mPlayedListener);
    // Silence already caught up with and settling marks refer to the counters of an earlier
    // output's queue, so they are reset with the new one.
    mSilenceCaughtUp = 0;
    mSettling.clear();
    mSampleRate = mOutput->sampleRate();
    mChannels = mOutput->channelCount();
    return mSampleRate > 0 && mChannels > 0;
}

bool SongMixer::isMixing(const SongVoice& voice) const
{
    return std::find(mVoices.begin(), mVoices.end(), &voice) != mVoices.end();
}

bool SongMixer::isPlaced(const SongVoice& voice) const
{
    return isMixing(voice) && !awaitsPlacing(voice) && !isSettling(voice);
}

bool SongMixer::awaitsPlacing(const SongVoice& voice) const
{
    return std::any_of(mStarted.begin(), mStarted.end(),
                       [&voice](const Started& started) { return started.voice == &voice; });
}

bool SongMixer::isSettling(const SongVoice& voice) const
{
    const auto found = std::find_if(mSettling.begin(), mSettling.end(),
                                    [&voice](const Settling& settling) { return settling.voice == &voice; });
    if (found == mSettling.end() || !mOutput)
        return false;
    // Two conditions end the settling: the output has taken samples since the placing, and the
    // clock has reached the time at which the first of them is due to be heard.
    return mOutput->queue().playedCount() == found->playedWhenPlaced ||
           AudioPlayhead::nowNanoseconds() < found->heardFromNs;
}

bool SongMixer::start(SongVoice& voice, std::int64_t heardAtNs)
{
    return start(voice, knownMoment(heardAtNs));
}

bool SongMixer::start(SongVoice& voice, HeardAt heardAt)
{
    // A voice already mixed keeps its position and its moment; place() is the way to change them.
    if (isMixing(voice))
        return true;
    if (!ensureOutput() || !voice.prepare(mSampleRate, mChannels)) {
        // An output made for this voice alone is not kept when the voice cannot be prepared.
        if (mVoices.empty())
            mOutput.reset();
        return false;
    }
    // Done before the voice joins mVoices, so that it is not rewound over samples it gave nothing
    // to.
    remixFromHeardPoint();
    voice.forgetTaken();
    mVoices.push_back(&voice);
    if (mPlaysThroughOutput)
        mStarted.push_back({&voice, std::move(heardAt)});
    return true;
}

void SongMixer::place(SongVoice& voice, double seconds, std::int64_t heardAtNs)
{
    if (!isMixing(voice))
        return;
    remixFromHeardPoint();
    voice.forgetTaken();
    voice.setCurrentTime(seconds);
    // Any moment still waited for is dropped, or the voice would be moved forward twice.
    std::erase_if(mStarted, [&voice](const Started& started) { return started.voice == &voice; });
    if (mPlaysThroughOutput) {
        mStarted.push_back({&voice, knownMoment(heardAtNs)});
        pump();
    }
}

void SongMixer::stop(SongVoice& voice)
{
    const auto found = std::find(mVoices.begin(), mVoices.end(), &voice);
    if (found == mVoices.end())
        return;
    // Done while the voice is still listed, so that it too is rewound over the samples discarded
    // unheard.
    remixFromHeardPoint();
    voice.forgetTaken();
    mVoices.erase(found);
    std::erase_if(mStarted, [&voice](const Started& started) { return started.voice == &voice; });
    std::erase_if(mSettling, [&voice](const Settling& settling) { return settling.voice == &voice; });
    if (mVoices.empty())
        mOutput.reset();
    else
        pump();
}

void SongMixer::remixFromHeardPoint()
{
    if (!mOutput)
        return;
    // The audio thread may play a few more samples before it drops the rest; the voices then repeat that
    // much, which is far less than a frame.
    const std::size_t queued = mOutput->queue().queued();
    mOutput->queue().discardQueued();
    for (SongVoice* voice : mVoices)
        voice->rewind(queued);
}

std::size_t SongMixer::leadSamples() const
{
    // Rounded up in sample frames before the channels are multiplied in: 4.41 frames become 5, or
    // 10 samples in stereo, so the lead always holds whole frames.
    return static_cast<std::size_t>(std::ceil(kLeadSeconds * mSampleRate)) *
           static_cast<std::size_t>(mChannels);
}

void SongMixer::pump()
{
    if (!mOutput || mVoices.empty())
        return;
    // Silence is caught up with before placing. In the other order a voice just placed would no
    // longer be waiting and would be advanced for the silence a second time.
    catchUpAfterSilence();
    placeStartedVoices();
    AudioSampleQueue& queue = mOutput->queue();
    const std::size_t lead = std::min(leadSamples(), queue.capacity());
    const std::size_t queued = queue.queued();
    if (queued < lead) {
        // Whole sample frames only, so that channels never swap.
        std::size_t wanted = std::min(lead - queued, queue.freeSpace());
        wanted -= wanted % static_cast<std::size_t>(mChannels);
        mMixed.resize(wanted);
        mixInto(mMixed.data(), wanted);
        queue.push(mMixed.data(), wanted);
    }
    mOutput->start();
}

void SongMixer::catchUpAfterSilence()
{
    const std::uint64_t silence = mOutput->queue().silenceCount();
    if (silence <= mSilenceCaughtUp)
        return;
    // Silence is counted in samples over all channels: 9600 at 48000 Hz stereo are 0.1 s.
    const double seconds =
        static_cast<double>(silence - mSilenceCaughtUp) / (static_cast<double>(mSampleRate) * mChannels);
    mSilenceCaughtUp = silence;
    // A voice started since the last pump is placed from its start time, which covers the silence.
    for (SongVoice* voice : mVoices)
        if (!awaitsPlacing(*voice))
            voice->setCurrentTime(voice->currentTime() + seconds);
}

void SongMixer::placeStartedVoices()
{
    std::vector<std::pair<SongVoice*, std::int64_t>> known;
    // Voices whose moment is not known yet stay in the list and are asked again at the next pump.
    std::erase_if(mStarted, [&known](const Started& started) {
        const std::optional<std::int64_t> heardAtNs = started.heardAt();
        if (heardAtNs)
            known.emplace_back(started.voice, *heardAtNs);
        return heardAtNs.has_value();
    });
    if (known.empty())
        return;
    // A voice that waited for its moment is mixed in from the point being heard, not after what was queued
    // meanwhile.
    if (mOutput->queue().queued() > 0)
        remixFromHeardPoint();
    const std::int64_t now = AudioPlayhead::nowNanoseconds();
    // Measured after the remix, so it covers only what still lies ahead of the next sample mixed.
    const double untilHeard = secondsUntilHeard();
    const std::uint64_t played = mOutput->queue().playedCount();
    const std::int64_t heardFromNs = now + static_cast<std::int64_t>(untilHeard * 1e9);
    for (const auto& [voice, heardAtNs] : known) {
        const double sinceDue = static_cast<double>(now - heardAtNs) * 1e-9;
        // The next sample mixed is heard untilHeard from now, so the voice must stand where it
        // will be by then. Due 20 ms ago with 30 ms still to go, it moves forward 50 ms; a moment
        // yet to come makes sinceDue negative.
        voice->setCurrentTime(voice->currentTime() + sinceDue + untilHeard);
        std::erase_if(mSettling,
                      [target = voice](const Settling& settling) { return settling.voice == target; });
        mSettling.push_back({voice, played, heardFromNs});
    }
}

double SongMixer::heardTime(const SongVoice& voice) const
{
    if (!mOutput || mSampleRate <= 0 || mChannels <= 0)
        return voice.currentTime();
    // The voice's own time is that of the next sample to mix, which runs ahead of the ear by what
    // is queued or on its way out.
    return voice.currentTime() - secondsUntilHeard();
}

double SongMixer::secondsUntilHeard() const
{
    const AudioSampleQueue& queue = mOutput->queue();
    // Samples played plus samples queued give the position of the next one to mix. With 9600
    // played, 4800 queued and 7200 heard, 7200 lie between, which at 48000 Hz stereo is 0.075 s.
    // The comparison below keeps the unsigned difference from wrapping.
    const std::uint64_t mixedFrom = queue.playedCount() + queue.queued();
    const std::uint64_t heard = mOutput->heardCount();
    return mixedFrom > heard ? static_cast<double>(mixedFrom - heard) / (static_cast<double>(mSampleRate) * mChannels)
                             : 0.0;
}

SongMixer::HeardAt SongMixer::knownMoment(std::int64_t heardAtNs)
{
    return [heardAtNs]() -> std::optional<std::int64_t> { return heardAtNs; };
}

void SongMixer::mixInto(std::int16_t* destination, std::size_t count)
{
    mAccumulator.assign(count, 0);
    mVoiceSamples.resize(count);
    for (SongVoice* voice : mVoices) {
        // A voice waiting for the moment it is heard at gives nothing yet.
        if (awaitsPlacing(*voice))
            continue;
        // A voice may give fewer samples than asked for; only those are added, and the rest keeps
        // the zeros or the other voices' sound.
        const std::size_t taken = voice->take(mVoiceSamples.data(), count);
        addScaled(mAccumulator.data(), mVoiceSamples.data(), taken, voice->volume());
    }
    saturate(destination, mAccumulator.data(), count);
}

void SongMixer::addScaled(std::int32_t* accumulator, const std::int16_t* samples, std::size_t count,
                          int volume88)
{
    // The division truncates toward zero for each voice: a sample of 1001 at half volume adds 500.
    const int volume = std::clamp(volume88, 0, SongVoice::kFullVolume);
    for (std::size_t i = 0; i < count; ++i)
        accumulator[i] += samples[i] * volume / SongVoice::kFullVolume;
}

void SongMixer::saturate(std::int16_t* destination, const std::int32_t* accumulator, std::size_t count)
{
    // Voices are summed in 32 bits and limited once at the end, so loud ones may cancel out before
    // clipping: 30000 + 10000 gives 32767, but with a third voice at -20000 it gives 20000.
    constexpr std::int32_t low = std::numeric_limits<std::int16_t>::min();
    constexpr std::int32_t high = std::numeric_limits<std::int16_t>::max();
    for (std::size_t i = 0; i < count; ++i)
        destination[i] = static_cast<std::int16_t>(std::clamp(accumulator[i], low, high));
}
