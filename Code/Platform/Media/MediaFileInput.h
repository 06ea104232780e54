#pragma once

#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>

extern "C" {
#include <libavformat/avio.h>
}

// The bytes of one media file for FFmpeg, read through a descriptor opened once and checked to be a regular
// file. FFmpeg never opens the path itself: a file swapped for a FIFO or for another file between the check
// and the open cannot be what it reads, and the picture and the sound of a movie that is opened again while
// the file is replaced each read one whole file.
class MediaFileInput
{
public:
    MediaFileInput() = default;
    ~MediaFileInput();
    MediaFileInput(const MediaFileInput&) = delete;
    MediaFileInput& operator=(const MediaFileInput&) = delete;

    // Answers false with the reason when the path names no regular file that can be read.
    bool open(const QString& path, QString* error);
    // The context to hand to a format context as its custom input; owned here.
    AVIOContext* context() const { return mContext; }

private:
    static int read(void* opaque, std::uint8_t* buffer, int size);
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence);

    std::unique_ptr<QFile> mFile;
    AVIOContext* mContext = nullptr;
};
