/*
 * Turns a decoded sound into a run of samples the mixer can take, give back and take again.
 * Samples go from the decoder to the back of mPending, and from its front to the mixer and mTaken;
 * `rewind` moves the newest of mTaken back to the front of mPending. The position is not stored as
 * such: it is mSeekSeconds plus the samples taken since, so seeks, repeats and rewinds must keep
 * both in step. A seek reaches the decoder only at the next `take`, and `take` gives nothing until
 * `prepare` has set a format.
 */
#include "Platform/Media/SongVoice.h"

#include "Platform/Media/AudioPlayhead.h"
#include "Platform/Media/SongMixer.h"

#include <algorithm>
#include <cmath>
#include <vector>

SongVoice::SongVoice(SongMixer& mixer) : mMixer(mixer) {}

SongVoice::~SongVoice()
{
    // The mixer holds a plain pointer to a playing voice, so the voice must leave it before it
    // dies.
    stop();
}

bool SongVoice::open(const QString& path, QString* error)
{
    stop();
    mOpen = mDecoder.open(path, error);
    mDuration = mOpen ? mDecoder.durationSeconds() : 0.0;
    // With the format at zero the next `prepare` cannot return early, and so sets it on the newly
    // opened decoder.
    mSampleRate = 0;
    mChannels = 0;
    mPending.clear();
    mTaken.clear();
    setCurrentTime(0.0);
    return mOpen;
}

void SongVoice::setCurrentTime(double seconds)
{
    if (!std::isfinite(seconds))
        seconds = 0.0;
    seconds = std::max(seconds, -kLongestLeadIn);
    if (mDuration > 0.0)
        seconds = std::min(seconds, mDuration);
    mSeekSeconds = seconds;
    mSeekPending = true;
    mSamplesSinceSeek = 0;
    mEnded = false;
    mPending.clear();
    mSamplesBeforeRepeat = -1;
    mPendingBeforeRepeat.reset();
}

double SongVoice::currentTime() const
{
    if (mSampleRate <= 0 || mChannels <= 0)
        return mSeekSeconds;
    // At 48000 Hz stereo, a seek to 10 s and 48000 samples taken since give 10 + 48000 / 96000 =
    // 10.5 s.
    return mSeekSeconds +
           static_cast<double>(mSamplesSinceSeek) / (static_cast<double>(mSampleRate) * mChannels);
}

bool SongVoice::isDone() const
{
    if (mRepeatFrom && *mRepeatFrom < mDuration)
        return false;
    if (mSeekPending || mSampleRate <= 0)
        return mDuration > 0.0 && mSeekSeconds >= mDuration;
    // The decoder may be at its end while samples still wait, among them those a rewind gave back.
    return mEnded && mPending.empty();
}

void SongVoice::play()
{
    playFrom(AudioPlayhead::nowNanoseconds());
}

void SongVoice::playFrom(std::int64_t heardAtNs)
{
    if (mPlaying || !mOpen)
        return;
    mPlaying = mMixer.start(*this, heardAtNs);
}

void SongVoice::playWhen(SongMixer::HeardAt heardAt)
{
    if (mPlaying || !mOpen)
        return;
    mPlaying = mMixer.start(*this, std::move(heardAt));
}

void SongVoice::stop()
{
    if (!mPlaying)
        return;
    mMixer.stop(*this);
    mPlaying = false;
}

void SongVoice::setVolume(int volume88)
{
    mVolume = std::clamp(volume88, 0, kFullVolume);
}

bool SongVoice::prepare(int sampleRate, int channelCount)
{
    if (!mOpen)
        return false;
    if (sampleRate == mSampleRate && channelCount == mChannels)
        return true;
    // Read before the format changes, since the samples counted so far only make sense at the old
    // rate and channel count.
    const double time = currentTime();
    if (!mDecoder.setOutputFormat(sampleRate, channelCount))
        return false;
    mSampleRate = sampleRate;
    mChannels = channelCount;
    mTaken.clear();
    setCurrentTime(time);
    return true;
}

void SongVoice::applySeek()
{
    if (!mSeekPending)
        return;
    mSeekPending = false;
    mDecoder.seek(std::max(mSeekSeconds, 0.0));
    mEnded = mDuration > 0.0 && mSeekSeconds >= mDuration;
    if (mSeekSeconds < 0.0) {
        // Rounding to whole frames before multiplying by the channels keeps the channels aligned:
        // -0.5 s at 48000 Hz stereo puts 24000 x 2 = 48000 zeros first.
        const auto leadIn = static_cast<std::size_t>(std::llround(-mSeekSeconds * mSampleRate)) *
                            static_cast<std::size_t>(mChannels);
        mPending.insert(mPending.begin(), leadIn, std::int16_t{0});
    }
}

bool SongVoice::decodeMore()
{
    if (mEnded)
        return false;
    std::vector<std::int16_t> samples;
    if (!mDecoder.decodeInto(samples)) {
        mEnded = true;
        return false;
    }
    mPending.insert(mPending.end(), samples.begin(), samples.end());
    return true;
}

std::size_t SongVoice::take(std::int16_t* destination, std::size_t count)
{
    if (mSampleRate <= 0)
        return 0;
    applySeek();
    std::size_t taken = takePending(destination, count);
    while (taken < count) {
        // The samples past this point are already pending, so the decoder is not sought; only the
        // time starts anew.
        if (mPendingBeforeRepeat && *mPendingBeforeRepeat == 0)
            passRepeatPoint();
        else if (mPending.empty() && !decodeMore() && !repeatAtEnd())
            break;
        taken += takePending(destination + taken, count - taken);
    }
    // Only what can still be in the output's queue is kept: a second of sound is far more than any lead.
    const auto keep = static_cast<std::size_t>(mSampleRate) * static_cast<std::size_t>(mChannels);
    if (mTaken.size() > keep)
        mTaken.erase(mTaken.begin(), mTaken.begin() + static_cast<std::ptrdiff_t>(mTaken.size() - keep));
    return taken;
}

std::size_t SongVoice::takePending(std::int16_t* destination, std::size_t count)
{
    // Stops at the repeat point, so that one call does not count samples of two runs.
    const std::size_t available = mPendingBeforeRepeat ? *mPendingBeforeRepeat : mPending.size();
    const std::size_t taken = std::min(count, available);
    std::copy_n(mPending.begin(), taken, destination);
    mTaken.insert(mTaken.end(), mPending.begin(), mPending.begin() + static_cast<std::ptrdiff_t>(taken));
    mPending.erase(mPending.begin(), mPending.begin() + static_cast<std::ptrdiff_t>(taken));
    mSamplesSinceSeek += static_cast<std::int64_t>(taken);
    if (taken > 0)
        mRepeatedWithoutSound = false;
    if (mPendingBeforeRepeat)
        *mPendingBeforeRepeat -= taken;
    return taken;
}

bool SongVoice::repeatAtEnd()
{
    // A repeat that made no sound would repeat for ever. (A voice placed at its very end, by contrast, has
    // made none either and repeats at once.)
    if (!mRepeatFrom || *mRepeatFrom >= mDuration || mRepeatedWithoutSound)
        return false;
    mRepeatedWithoutSound = true;
    // Goes first because it sets mSeekSeconds to the repeat time, which the decoder then seeks to.
    passRepeatPoint();
    mDecoder.seek(mSeekSeconds);
    mEnded = false;
    return true;
}

void SongVoice::passRepeatPoint()
{
    mPendingBeforeRepeat.reset();
    mSeekBeforeRepeat = mSeekSeconds;
    mSamplesBeforeRepeat = mSamplesSinceSeek;
    mSeekSeconds = std::max(mRepeatFrom.value_or(0.0), 0.0);
    mSamplesSinceSeek = 0;
    ++mRepeats;
}

// For example, a run from 0 s ended after 1000 samples and 300 were taken since the repeat: giving
// back 500 leaves 200 before the repeat point, the count at 1000 - 200 = 800 from 0 s, and one
// repeat fewer.
void SongVoice::rewind(std::size_t count)
{
    const std::size_t given = std::min(count, mTaken.size());
    const auto from = mTaken.end() - static_cast<std::ptrdiff_t>(given);
    mPending.insert(mPending.begin(), from, mTaken.end());
    mTaken.erase(from, mTaken.end());
    if (mPendingBeforeRepeat)
        *mPendingBeforeRepeat += given;
    const auto back = static_cast<std::int64_t>(given);
    if (back > mSamplesSinceSeek && mSamplesBeforeRepeat >= 0 && !mPendingBeforeRepeat) {
        // Back past the last repeat: the samples before it belong to the run that ended there.
        mPendingBeforeRepeat = static_cast<std::size_t>(back - mSamplesSinceSeek);
        mSamplesSinceSeek = mSamplesBeforeRepeat - (back - mSamplesSinceSeek);
        mSeekSeconds = mSeekBeforeRepeat;
        mSamplesBeforeRepeat = -1;
        --mRepeats;
        return;
    }
    mSamplesSinceSeek -= back;
}
