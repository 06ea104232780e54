#pragma once

#include "Platform/Media/MediaContainer.h"

#include <QString>

#include <cstdint>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

// One stream of a media file with its decoder: opens the file and the best stream of a kind, feeds the
// decoder the stream's packets and answers its frames until the stream has drained. The sound and the picture
// decoders each keep one, so that they read, seek and end independently.
class MediaStreamDecoder
{
public:
    MediaStreamDecoder();
    ~MediaStreamDecoder();
    MediaStreamDecoder(const MediaStreamDecoder&) = delete;
    MediaStreamDecoder& operator=(const MediaStreamDecoder&) = delete;

    // Opens the file and finds its best stream of the type, or the stream `index` when it is one of the type;
    // `noun` ("sound", "picture") names it in the reason. The caller checks the stream's parameters before
    // it opens the codec.
    bool openStream(const QString& path, AVMediaType type, const QString& noun, QString* error,
                    int index = -1);
    // Opens the decoder of the stream; `threads` 0 lets FFmpeg choose, 1 decodes on the calling thread.
    bool openCodec(const QString& noun, int threads, QString* error);

    bool isOpen() const { return mCodec != nullptr; }
    QString path() const { return mContainer.path(); }
    AVStream* stream() const { return mContainer.format()->streams[mStream]; }
    AVCodecContext* codec() const { return mCodec; }
    double durationSeconds() const { return mContainer.durationSeconds(mStream); }
    std::int64_t startTimestamp() const;

    // Answers the next decoded frame into `frame`; false once the stream has ended. A damaged packet is
    // skipped like a packet that gives no frame yet; a stream that gives no frame at all within a bounded
    // number of packets after opening or a seek ends there (gaveUp()).
    bool receiveFrame(AVFrame* frame);
    // Goes to the key frame at or before `timestamp` (the stream's start when that fails) and forgets what
    // the decoder held.
    void seekBefore(std::int64_t timestamp);
    bool hasEnded() const { return mEnded; }
    // The stream ended because none of its first packets since opening or the last seek gave a frame.
    bool gaveUp() const { return mGaveUp; }

private:
    bool feedPacket();

    MediaContainer mContainer;
    int mStream = -1;
    AVCodecContext* mCodec = nullptr;
    AVPacket* mPacket = nullptr;
    bool mDraining = false;
    bool mEnded = false;
    bool mGaveUp = false;
    bool mFrameSinceSeek = false;
    int mPacketsSinceSeek = 0;
};
