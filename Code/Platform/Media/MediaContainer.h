#pragma once

#include "Platform/Media/MediaFileInput.h"

#include <QString>

#include <memory>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

// An opened media file (FFmpeg demuxer) with its streams probed. Owns the format context and the file it
// reads (see MediaFileInput); one per decoder, so that seeking the picture never disturbs the sound and the
// other way round.
class MediaContainer
{
public:
    MediaContainer() = default;
    ~MediaContainer();
    MediaContainer(const MediaContainer&) = delete;
    MediaContainer& operator=(const MediaContainer&) = delete;

    // Answers false with a one-line reason naming the file when it cannot be opened or probed.
    bool open(const QString& path, QString* error);
    AVFormatContext* format() const { return mFormat; }
    // Index of the best stream of the type, -1 when there is none.
    int bestStream(AVMediaType type) const;
    // The streams of the type that play, in file order. A movie file marks each of its tracks enabled or not;
    // in files that mark none, every stream of the type plays.
    std::vector<int> enabledStreams(AVMediaType type) const;
    // The file's duration in seconds as the container states it (the stream's when the container has none),
    // 0 when unknown or beyond belief.
    double durationSeconds(int streamIndex) const;
    QString path() const { return mPath; }

    // FFmpeg's text for an error number.
    static QString errorText(int error);

private:
    void close();

    std::unique_ptr<MediaFileInput> mInput;
    AVFormatContext* mFormat = nullptr;
    QString mPath;
};
