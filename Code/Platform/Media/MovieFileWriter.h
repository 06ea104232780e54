#pragma once

#include "Platform/Media/PictureEncodeThread.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class AtomicSaveFile;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

// Writes a QuickTime movie (mov container) with FFmpeg: one video stream encoded with the codec of a
// four-character code, the movie and its video in time scale 600, and any number of sound streams of 16-bit
// PCM, each holding one sound source. Frames come in as the stage reads them back (RGBA rows, bottom row
// first, at any size) and are turned upright, scaled to the movie size and converted in one pass on the
// caller's thread, then encoded on a thread of the writer's while the next frame is converted. Sound is
// written when the video is complete; the streams are declared up front, as the container needs. One caller
// thread at a time.
class MovieFileWriter
{
public:
    struct Video
    {
        std::uint32_t codec;
        QSize size;
        double framesPerSecond;
        // 0 .. 1023.
        int quality;
        int keyFrameRate;
        // Bytes per second; 0 for no limit.
        long dataRate;
    };

    static constexpr int kTimeScale = 600;
    static constexpr int kSampleRate = 48000;
    // Sound streams are mono or stereo.
    static constexpr int kMaxChannels = 2;

    MovieFileWriter();
    ~MovieFileWriter();
    MovieFileWriter(const MovieFileWriter&) = delete;
    MovieFileWriter& operator=(const MovieFileWriter&) = delete;

    // Begins the file with its video stream and one sound stream per entry of `soundChannels` (1 or 2
    // channels each). False, with the reason in *error, when the encoder, the file or the header cannot be
    // made. The movie is written beside the path and takes its place (replacing one there) once finished,
    // or once left unfinished by its writer's end: a killed export leaves no part of a movie, and any movie
    // that was there stays whole.
    bool open(const QString& path, const Video& video, const std::vector<int>& soundChannels, QString* error);
    // The next frame, shown at framesWritten() / framesPerSecond s (in 1/600 s, truncated), lasting
    // (int)(600 / rate) / 600 s. False, with the reason, when it cannot be converted or when the encoding of
    // a frame given before failed since the last call.
    bool exportFrame(const std::uint8_t* rgba, QSize sourceSize, QString* error);
    // Appends interleaved samples at kSampleRate, of the stream's channel count, to a sound stream.
    bool writeSound(int stream, const std::vector<std::int16_t>& samples, QString* error);
    // Completes the pending frames and writes the index. False, with the reason, when the file is not
    // complete or a frame given after the last exportFrame() that reported could not be encoded.
    bool finish(QString* error);
    // Drops the movie begun: nothing takes the path's place, and a movie that was there stays as it was.
    void abandon();

    int framesWritten() const { return mFramesWritten; }
    // The display duration of one frame in units of 1/600 s.
    static int frameDuration(double framesPerSecond);

private:
    bool openVideo(const Video& video, QString* error);
    bool addSoundStream(int channels, QString* error);
    bool convert(const std::uint8_t* rgba, QSize sourceSize, AVFrame* picture);
    bool encode(AVFrame* frame, QString* error);
    bool openFile(const QString& path, QString* error);
    bool closeFile(QString* error);
    void release();

    std::unique_ptr<AtomicSaveFile> mFile;
    AVFormatContext* mFormat = nullptr;
    AVCodecContext* mEncoder = nullptr;
    AVStream* mVideoStream = nullptr;
    std::vector<AVStream*> mSoundStreams;
    std::vector<std::int64_t> mSoundSamplesWritten;
    std::vector<int> mSoundChannels;
    PictureEncodeThread mEncodeThread;
    // Why a frame handed to the encoding thread failed, learnt while waiting for it outside exportFrame().
    QString mLateEncodeError;
    AVPacket* mPacket = nullptr;
    SwsContext* mScaler = nullptr;
    QSize mScalerSource;
    double mFramesPerSecond = 60.0;
    int mFramesWritten = 0;
    bool mHeaderWritten = false;
    bool mFinished = false;
};
