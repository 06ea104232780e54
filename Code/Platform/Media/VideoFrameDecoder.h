#pragma once

#include "Platform/Media/MediaStreamDecoder.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <vector>

struct AVFrame;
struct SwsContext;

// Decodes the picture of a movie file frame by frame and converts the frame showing at a given time into a
// caller's 32-bit buffer (bytes B, G, R, A; top row first; the frame at its natural size in the top-left
// corner). Seeking is exact: a jump goes to the key frame at or before the time and decodes forward to the
// last frame that starts at or before it; small steps forward only decode on. One thread at a time.
class VideoFrameDecoder
{
public:
    VideoFrameDecoder();
    ~VideoFrameDecoder();
    VideoFrameDecoder(const VideoFrameDecoder&) = delete;
    VideoFrameDecoder& operator=(const VideoFrameDecoder&) = delete;

    // Answers false with a reason naming the file when the file has no picture that can be decoded (none of
    // its first packets gives a frame), or when its header claims a picture size that is not believable.
    bool open(const QString& path, QString* error);
    QSize naturalSize() const { return mNaturalSize; }
    double durationSeconds() const { return mDuration; }
    // Ticks per second of the picture stream's timestamps (600 when they are not whole ticks).
    int timeScale() const { return mTimeScale; }

    // The buffer the frames go to, at least naturalSize() large. Forgets which frame it holds.
    void setOutput(std::uint8_t* pixels, int rowBytes);
    // Brings the frame showing at `seconds` into the output. Answers whether the output changed.
    bool showFrameAt(double seconds);
    // Start of the frame in the output, in seconds; -1 when none has been written.
    double shownFrameTime() const;
    // Start of the frame after the one last brought in, in seconds, when the decoder has already read it;
    // -1 when it has not (the stream ended, or nothing was decoded since a seek).
    double nextFrameTime() const;
    // Times the pixel converter was made since the movie opened: once, unless the frames change size or kind.
    int converterSetups() const { return mConverterSetups; }

private:
    bool decodeFirstFrame(QString* error);
    std::int64_t timestampOf(double seconds) const;
    void seekBefore(std::int64_t target);
    void decodeForwardTo(std::int64_t target);
    std::int64_t frameTimestamp(const AVFrame* frame) const;
    bool convertCurrent();
    bool prepareConverter(int width, int height, int format);

    MediaStreamDecoder mDecoder;
    AVFrame* mCurrent = nullptr;
    AVFrame* mLookahead = nullptr;
    SwsContext* mScaler = nullptr;
    int mScalerWidth = 0;
    int mScalerHeight = 0;
    int mScalerFormat = -1;
    int mConverterSetups = 0;
    bool mHasCurrent = false;
    bool mHasLookahead = false;
    std::int64_t mCurrentTimestamp = 0;
    std::int64_t mLookaheadTimestamp = 0;
    std::int64_t mStartTimestamp = 0;
    std::int64_t mShownTimestamp = AV_NOPTS_VALUE;
    double mTicksPerSecond = 1.0;
    QSize mNaturalSize;
    double mDuration = 0.0;
    int mTimeScale = 600;
    std::uint8_t* mOutput = nullptr;
    int mOutputRowBytes = 0;
    std::vector<std::uint8_t> mScratch;
};
