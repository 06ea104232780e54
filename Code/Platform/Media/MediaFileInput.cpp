/*
 * Lets FFmpeg's demuxer read a QFile through a custom AVIOContext. open() gets the checked file
 * first and then builds the context, which keeps a plain pointer to that file; read() and seek()
 * receive it back as their opaque argument. The file must therefore live as long as FFmpeg reads
 * through the context.
 */
#include "Platform/Media/MediaFileInput.h"

#include "Platform/System/RegularFile.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <cstdio>

namespace {

// FFmpeg's reads go through a buffer of this size.
constexpr int kBufferBytes = 64 * 1024;

} // namespace

MediaFileInput::~MediaFileInput()
{
    // avio_context_free() leaves the buffer alone. It is freed through the context's own field
    // because FFmpeg may have replaced the block allocated in open().
    if (mContext)
        av_freep(&mContext->buffer);
    avio_context_free(&mContext);
}

bool MediaFileInput::open(const QString& path, QString* error)
{
    QString problem;
    mFile = RegularFile::openForReading(path, &problem);
    if (!mFile) {
        if (error)
            *error = problem;
        return false;
    }
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    if (buffer)
        mContext = avio_alloc_context(buffer, kBufferBytes, 0, mFile.get(), &MediaFileInput::read, nullptr,
                                      &MediaFileInput::seek);
    if (!mContext) {
        // Without a context the buffer still belongs to this function; av_free() accepts null if
        // that allocation was the one that failed.
        av_free(buffer);
        if (error)
            *error = QStringLiteral("not enough memory to read it");
        return false;
    }
    return true;
}

int MediaFileInput::read(void* opaque, std::uint8_t* buffer, int size)
{
    auto* file = static_cast<QFile*>(opaque);
    const qint64 count = file->read(reinterpret_cast<char*>(buffer), size);
    if (count < 0)
        return AVERROR(EIO);
    // FFmpeg expects the end of the file as AVERROR_EOF, not as a count of 0.
    return count == 0 ? AVERROR_EOF : static_cast<int>(count);
}

std::int64_t MediaFileInput::seek(void* opaque, std::int64_t offset, int whence)
{
    auto* file = static_cast<QFile*>(opaque);
    // A question about the size, which must not move the position.
    if (whence & AVSEEK_SIZE)
        return file->size();
    qint64 position = offset;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        // QFile seeks only to absolute positions: at 100, an offset of -30 becomes 70.
        position += file->pos();
        break;
    case SEEK_END:
        position += file->size();
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (position < 0 || !file->seek(position))
        return AVERROR(EINVAL);
    return position;
}
