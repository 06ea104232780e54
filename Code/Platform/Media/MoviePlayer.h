#pragma once

#include "Platform/Media/AudioTrackDecoder.h"
#include "Platform/Media/BackgroundVideoDecoder.h"
#include "Platform/Media/SoundOutput.h"

#include <QElapsedTimer>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A movie file as a playable object: its picture drawn into a caller's buffer, its sound sent to a sound
// output, a current time that either is set (seeking) or runs on the movie's own clock while it plays, and a
// callback whenever a new frame has been drawn. `task()` brings the buffer to the current time (the main
// loop calls it once per frame): while stopped it decodes that frame exactly, at once; while playing the
// picture is decoded ahead on a worker thread and `task()` only copies the frame that is ready, so a frame
// the worker has not reached yet leaves the previous one showing until it catches up. The sound is decoded
// in `task()` and only its samples cross to the audio thread.
class MoviePlayer
{
public:
    MoviePlayer();
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // Answers false with a reason naming the file when it holds neither picture nor sound.
    bool open(const QString& path, QString* error);
    bool hasVideo() const { return mHasVideo; }
    bool hasAudio() const { return mHasAudio; }
    double duration() const { return mDuration; }
    int timeScale() const { return mTimeScale; }
    QSize naturalSize() const { return mHasVideo ? mVideo.naturalSize() : QSize(); }

    void setFrameBuffer(std::uint8_t* pixels, int rowBytes);
    void setFrameDrawnCallback(std::function<void()> callback) { mFrameDrawn = std::move(callback); }

    // Current time in seconds, from 0 to the duration.
    double currentTime() const;
    void setCurrentTime(double seconds);
    void setTimeValue(std::int64_t value);
    void play();
    void stop();
    bool isPlaying() const { return mPlaying; }
    // The movie stands at its end.
    bool isDone() const;
    void setVolume(float volume);
    // Samples the audio thread has taken from this movie's sound queue so far.
    std::uint64_t soundSamplesConsumed() const { return mSound ? mSound->queue().consumedCount() : 0; }
    // Start of the frame last drawn into the buffer, in seconds; -1 before the first.
    double drawnFrameTime() const { return mVideo.shownFrameTime(); }
    // Frames of the picture decoded inside task() and its seeks (never while playing), and on the worker.
    std::uint64_t framesDecodedInTask() const { return mVideo.framesDecodedByCaller(); }
    std::uint64_t framesDecodedAhead() const { return mVideo.framesDecodedAhead(); }

    // Advances the clock while playing, draws the frame of the current time when it changed, keeps the sound
    // queue filled.
    void task();

private:
    // Starts the clock, the sound and the picture's decoding ahead from mTime.
    void runFromCurrentTime();
    void startSound();
    void fillSoundQueue();

    BackgroundVideoDecoder mVideo;
    AudioTrackDecoder mAudio;
    std::unique_ptr<SoundOutput> mSound;
    bool mHasVideo = false;
    bool mHasAudio = false;
    bool mSoundEnded = false;
    double mDuration = 0.0;
    int mTimeScale = 600;
    double mTime = 0.0;
    bool mPlaying = false;
    QElapsedTimer mClock;
    float mVolume = 1.0f;
    std::vector<std::int16_t> mPendingSamples;
    std::size_t mPendingOffset = 0;
    std::function<void()> mFrameDrawn;
};
