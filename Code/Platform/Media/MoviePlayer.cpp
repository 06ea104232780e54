/*
 * Plays one file through two independent decoders, one for picture and one for sound, kept
 * together by a single time base: mTime is the moment playing last began from, and the elapsed
 * clock is added to it. Seeking while playing restarts clock, sound and picture from the new
 * mTime. Playing depends on regular calls of task(), which shows frames, refills the sound queue
 * and stops at the end.
 */
#include "Platform/Media/MoviePlayer.h"

#include <algorithm>
#include <cmath>

MoviePlayer::MoviePlayer() = default;
MoviePlayer::~MoviePlayer() = default;

bool MoviePlayer::open(const QString& path, QString* error)
{
    // Both reasons are kept because either track may be missing. The picture's reason is reported
    // unless it merely says there is no picture, in which case the sound's tells more.
    QString videoError;
    QString audioError;
    mHasVideo = mVideo.open(path, &videoError);
    mHasAudio = mAudio.open(path, &audioError);
    if (!mHasVideo && !mHasAudio) {
        if (error)
            *error = videoError.contains(QStringLiteral("has no picture")) ? audioError : videoError;
        return false;
    }
    mDuration =
        std::max(mHasVideo ? mVideo.durationSeconds() : 0.0, mHasAudio ? mAudio.durationSeconds() : 0.0);
    // At least 1, since setTimeValue() divides by it.
    mTimeScale = mHasVideo ? mVideo.timeScale() : std::max(mAudio.sourceSampleRate(), 1);
    return true;
}

void MoviePlayer::setFrameBuffer(std::uint8_t* pixels, int rowBytes)
{
    mVideo.setOutput(pixels, rowBytes);
}

double MoviePlayer::currentTime() const
{
    if (!mPlaying)
        return mTime;
    // With mTime at 4 s and 1.5 s on the clock this gives 5.5 s, held at the duration if that is
    // known.
    const double time = mTime + static_cast<double>(mClock.nsecsElapsed()) * 1e-9;
    return mDuration > 0.0 ? std::min(time, mDuration) : time;
}

void MoviePlayer::setCurrentTime(double seconds)
{
    if (!std::isfinite(seconds))
        seconds = 0.0;
    // A movie whose length is unknown can be sought anywhere; the decoder holds its last frame.
    mTime = std::max(seconds, 0.0);
    if (mDuration > 0.0)
        mTime = std::min(mTime, mDuration);
    if (mPlaying)
        runFromCurrentTime();
}

void MoviePlayer::setTimeValue(std::int64_t value)
{
    setCurrentTime(static_cast<double>(value) / mTimeScale);
}

bool MoviePlayer::isDone() const
{
    return mDuration > 0.0 && currentTime() >= mDuration;
}

void MoviePlayer::play()
{
    if (mPlaying)
        return;
    mPlaying = true;
    runFromCurrentTime();
}

void MoviePlayer::runFromCurrentTime()
{
    mClock.start();
    startSound();
    if (mHasVideo)
        mVideo.decodeAheadFrom(mTime);
}

void MoviePlayer::stop()
{
    if (!mPlaying)
        return;
    // Read before mPlaying is cleared: afterwards currentTime() would answer the old starting
    // point and the played time would be lost.
    mTime = currentTime();
    mPlaying = false;
    mVideo.stopDecodingAhead();
    if (mSound)
        mSound->stop();
}

void MoviePlayer::setVolume(float volume)
{
    mVolume = std::clamp(volume, 0.0f, 1.0f);
    if (mSound)
        mSound->setVolume(mVolume);
}

void MoviePlayer::startSound()
{
    if (!mHasAudio)
        return;
    if (!mSound) {
        mSound = std::make_unique<SoundOutput>();
        mSound->setVolume(mVolume);
        // An output format the decoder refuses turns the sound off, so later starts return at once
        // and the picture plays on alone.
        if (!mAudio.setOutputFormat(mSound->sampleRate(), mSound->channelCount())) {
            mHasAudio = false;
            mSound.reset();
            return;
        }
    }
    // Samples queued or pending from the old position must go before the seek takes effect, and
    // the queue is filled before the output starts so that it has something to play at once.
    mSound->stop();
    mAudio.seek(mTime);
    mPendingSamples.clear();
    mPendingOffset = 0;
    mSoundEnded = false;
    fillSoundQueue();
    mSound->start();
}

void MoviePlayer::fillSoundQueue()
{
    AudioSampleQueue& queue = mSound->queue();
    for (;;) {
        if (mPendingOffset == mPendingSamples.size()) {
            mPendingSamples.clear();
            mPendingOffset = 0;
            if (mSoundEnded || !mAudio.decodeInto(mPendingSamples)) {
                mSoundEnded = true;
                return;
            }
        }
        // The queue may take only part of a block. If 1000 of 4096 samples fit, the offset stays
        // at 1000 and the next call goes on from there before decoding more.
        const std::size_t left = mPendingSamples.size() - mPendingOffset;
        const std::size_t taken = queue.push(mPendingSamples.data() + mPendingOffset, left);
        mPendingOffset += taken;
        if (taken < left)
            return;
    }
}

void MoviePlayer::task()
{
    // Stopping comes first so that the frame at the end is drawn by the exact path below rather
    // than left to what the worker has ready.
    if (mPlaying && isDone())
        stop();
    if (mHasVideo) {
        const double time = currentTime();
        const bool drawn = mPlaying ? mVideo.showReadyFrameAt(time) : mVideo.showFrameAt(time);
        if (drawn && mFrameDrawn)
            mFrameDrawn();
    }
    if (mPlaying && mSound)
        fillSoundQueue();
}
