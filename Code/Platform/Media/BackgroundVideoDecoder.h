#pragma once

#include "Platform/Media/VideoFrameDecoder.h"
#include "Platform/Media/VideoFrameRing.h"

#include <QSize>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// A movie's picture for a caller that must not wait for the decoder. While the movie runs on its clock a
// worker thread decodes the frames ahead of the playhead into a small ring of converted frames, and the
// caller only copies the ready one into its buffer; when the frame the clock asks for is not ready yet, the
// buffer keeps the frame it holds and the worker skips on to the playhead. A time asked for while the clock
// is stopped is decoded at once on the caller's thread, exactly. The decoder is used by one thread at a time
// under its own lock; the worker is stopped and joined before anything it touches goes.
class BackgroundVideoDecoder
{
public:
    BackgroundVideoDecoder() = default;
    ~BackgroundVideoDecoder();
    BackgroundVideoDecoder(const BackgroundVideoDecoder&) = delete;
    BackgroundVideoDecoder& operator=(const BackgroundVideoDecoder&) = delete;

    // As VideoFrameDecoder::open; before anything else.
    bool open(const QString& path, QString* error);
    QSize naturalSize() const { return mNaturalSize; }
    double durationSeconds() const { return mDuration; }
    int timeScale() const { return mTimeScale; }

    // The caller's buffer, at least naturalSize() large (bytes B, G, R, A; top row first). Forgets which
    // frame it holds.
    void setOutput(std::uint8_t* pixels, int rowBytes);
    // Decodes the frame showing at `seconds` into the output now, stopping any decoding ahead first.
    // Answers whether the output changed.
    bool showFrameAt(double seconds);

    // Decodes ahead on the worker from `seconds` on, as a clock started now at that time runs; again at each
    // jump of that clock.
    void decodeAheadFrom(double seconds);
    void stopDecodingAhead();
    // Copies the ready frame showing at `seconds` into the output, without waiting. Answers whether the
    // output changed (false too when that frame is not ready yet: the output keeps its frame).
    bool showReadyFrameAt(double seconds);

    // Start of the frame in the output, in seconds; -1 before the first.
    double shownFrameTime() const { return mShownTime; }
    // Frames decoded on the caller's thread (showFrameAt) and on the worker, since the movie opened.
    std::uint64_t framesDecodedByCaller() const { return mFramesDecodedByCaller.load(); }
    std::uint64_t framesDecodedAhead() const { return mFramesDecodedAhead.load(); }

private:
    struct AheadFrame
    {
        double start = -1.0;
        double end = -1.0;
    };

    void startWorker();
    void runWorker();
    AheadFrame decodeIntoSlot(std::uint8_t* pixels, double seconds);
    double aheadPlayhead() const;

    VideoFrameDecoder mDecoder;
    std::mutex mDecoderMutex;
    // The decoder writes the caller's buffer (else the slot the worker last filled).
    bool mDecoderWritesOutput = false;

    QSize mNaturalSize;
    double mDuration = 0.0;
    int mTimeScale = 600;
    std::uint8_t* mOutput = nullptr;
    int mOutputRowBytes = 0;
    double mShownTime = -1.0;

    // Everything below is guarded by mStateMutex.
    std::mutex mStateMutex;
    std::condition_variable mWake;
    VideoFrameRing mRing;
    bool mAhead = false;
    bool mQuit = false;
    bool mExhausted = false;
    std::uint64_t mGeneration = 0;
    double mOriginSeconds = 0.0;
    std::chrono::steady_clock::time_point mOriginInstant;
    double mNextWanted = 0.0;
    double mLastAheadStart = -1.0;
    std::thread mWorker;

    std::atomic<std::uint64_t> mFramesDecodedByCaller{0};
    std::atomic<std::uint64_t> mFramesDecodedAhead{0};
};
