/*
 * Writes a QuickTime movie from RGBA frames and 16-bit sound. open() sets up the encoder, the
 * streams and a temporary file, then writes the header; exportFrame() converts each picture and
 * hands it to the encode thread, which calls encode(), while writeSound() puts PCM packets
 * straight into the container. Both paths share one packet and one format context, so the thread
 * is drained before the caller touches them. finish() flushes the encoder, writes the trailer and
 * puts the file in place; release() tears everything down and also closes a movie left unfinished.
 */
#include "Platform/Media/MovieFileWriter.h"

#include "Platform/Media/MediaContainer.h"
#include "Platform/Media/MediaLimits.h"
#include "Platform/Media/MovieCodecTable.h"
#include "Platform/System/AtomicSaveFile.h"

#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kFileBufferSize = 64 * 1024;

// FFmpeg writes the movie through these into the temporary of the save; the index at the end makes it seek
// back to the header.
int writeToFile(void* file, std::uint8_t* bytes, int size)
{
    // Reports either the whole block or an error, never a partial count.
    return static_cast<AtomicSaveFile*>(file)->write(reinterpret_cast<const char*>(bytes), size)
               ? size
               : AVERROR(EIO);
}

// Answers the new position, or the file's size for AVSEEK_SIZE, and a negative error code on
// failure. AVSEEK_FORCE is masked out because lseek() does not know it.
std::int64_t seekInFile(void* file, std::int64_t offset, int whence)
{
    const int descriptor = static_cast<AtomicSaveFile*>(file)->descriptor();
    if (whence == AVSEEK_SIZE) {
        struct stat info {};
        return fstat(descriptor, &info) == 0 ? std::int64_t(info.st_size) : AVERROR(errno);
    }
    const off_t position = lseek(descriptor, off_t(offset), whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(errno) : std::int64_t(position);
}

// The format must be one the encoder accepts, or avcodec_open2() fails. Encoders not named here,
// libx264 and mpeg4, take 4:2:0. A subsampled format added here also needs its code in
// MovieCodecTable::needsEvenSize().
AVPixelFormat pixelFormatOf(const char* encoder)
{
    const QByteArray name(encoder);
    if (name == "mjpeg")
        return AV_PIX_FMT_YUVJ420P;
    if (name == "png" || name == "rawvideo")
        return AV_PIX_FMT_RGB24;
    if (name == "prores")
        return AV_PIX_FMT_YUV422P10LE;
    return AV_PIX_FMT_YUV420P;
}

// The quality of 0 .. 1023 as the encoder's own scale: a constant rate factor for H.264 (18 at best, 40 at
// least), a quantiser for the others (2 at best, 31 at least).
void applyQuality(AVCodecContext* encoder, const MovieFileWriter::Video& video, const QByteArray& name)
{
    // Values outside the range are clamped. For H.264, 1023 gives 1.0 and a factor of 18, 0 gives
    // 40, and 512 gives about 29.
    const double quality = std::clamp(video.quality, 0, 1023) / 1023.0;
    if (name == "libx264") {
        av_opt_set(encoder->priv_data, "preset", "medium", 0);
        av_opt_set_double(encoder->priv_data, "crf", 40.0 - 22.0 * quality, 0);
    } else if (name == "mpeg4" || name == "mjpeg") {
        // The flag selects a fixed quantiser, which FFmpeg takes in lambda units of 118 a step:
        // the best quality is 2 * 118 = 236, the least 31 * 118 = 3658.
        encoder->flags |= AV_CODEC_FLAG_QSCALE;
        encoder->global_quality = int(std::lround((31.0 - 29.0 * quality) * FF_QP2LAMBDA));
    }
    // The rate is a ceiling on top of the quality, not a target. It is turned from bytes into
    // bits, and the buffer holds two seconds of it: 1,000,000 becomes 8,000,000 bits a second with
    // a buffer of 16,000,000. The minimum keeps the buffer size within an int. The lossless
    // encoders ignore a rate, so none is set.
    if (video.dataRate > 0 && name != "png" && name != "rawvideo") {
        encoder->rc_max_rate = std::int64_t(video.dataRate) * 8;
        encoder->rc_buffer_size = int(std::min<std::int64_t>(encoder->rc_max_rate * 2, INT32_MAX));
    }
}

QString failure(const QString& call, int error)
{
    return QStringLiteral("%1 failed: %2").arg(call, MediaContainer::errorText(error));
}

} // namespace

MovieFileWriter::MovieFileWriter() = default;

MovieFileWriter::~MovieFileWriter()
{
    release();
}

int MovieFileWriter::frameDuration(double framesPerSecond)
{
    return static_cast<int>(kTimeScale / framesPerSecond);
}

bool MovieFileWriter::open(const QString& path, const Video& video, const std::vector<int>& soundChannels,
                           QString* error)
{
    // Closes whatever movie this writer still had open, so one object can write several in turn.
    release();
    // Written as a negated comparison so that a rate that is not a number is refused too. Above
    // kTimeScale frames a second, neighbouring frames would share a tick and frameDuration() would
    // be 0.
    if (path.isEmpty() || video.size.width() <= 0 || video.size.height() <= 0 ||
        video.size.width() > MediaLimits::kMaxFrameSide || video.size.height() > MediaLimits::kMaxFrameSide ||
        !(video.framesPerSecond >= 1.0) || video.framesPerSecond > kTimeScale) {
        *error = QStringLiteral("the movie's size or frame rate is out of range");
        return false;
    }
    mFramesPerSecond = video.framesPerSecond;
    const QByteArray file = path.toUtf8();
    int result = avformat_alloc_output_context2(&mFormat, nullptr, "mov", file.constData());
    if (result < 0 || !mFormat) {
        *error = failure("avformat_alloc_output_context2()", result);
        return false;
    }
    // The picture's stream is made before the sound's, so the sound stream numbers given to
    // writeSound() are not container indices; mSoundStreams translates them.
    if (!openVideo(video, error))
        return false;
    for (const int channels : soundChannels)
        if (!addSoundStream(std::clamp(channels, 1, kMaxChannels), error))
            return false;
    // The output must be attached before the header is written, because the header goes through
    // it.
    if (!openFile(path, error))
        return false;
    // The movie and its video track count time in 1/600 s, as the frame times are given; left to itself the
    // container would take 1/1000 s for the movie and a multiple of 600 for the track.
    AVDictionary* options = nullptr;
    av_dict_set_int(&options, "movie_timescale", kTimeScale, 0);
    av_dict_set_int(&options, "video_track_timescale", kTimeScale, 0);
    result = avformat_write_header(mFormat, &options);
    av_dict_free(&options);
    if (result < 0) {
        *error = failure("avformat_write_header()", result);
        return false;
    }
    // From here on release() completes and keeps the file; a failure before this point discards
    // it.
    mHeaderWritten = true;
    // This one packet serves both encode() and writeSound(), another reason why they must not run
    // at the same time.
    mPacket = av_packet_alloc();
    return mPacket != nullptr;
}

bool MovieFileWriter::openVideo(const Video& video, QString* error)
{
    const MovieCodecTable::Codec& codec = MovieCodecTable::codecOfCode(video.codec);
    const AVCodec* encoder = avcodec_find_encoder_by_name(codec.encoder);
    if (!encoder) {
        *error = QStringLiteral("this FFmpeg has no encoder %1").arg(codec.encoder);
        return false;
    }
    mEncoder = avcodec_alloc_context3(encoder);
    // The format context owns the stream and frees it; mVideoStream only points to it.
    mVideoStream = avformat_new_stream(mFormat, nullptr);
    if (!mEncoder || !mVideoStream) {
        *error = QStringLiteral("no memory for the video encoder");
        return false;
    }
    mEncoder->width = video.size.width();
    mEncoder->height = video.size.height();
    mEncoder->pix_fmt = pixelFormatOf(codec.encoder);
    // Timestamps given to the encoder are ticks of 1/kTimeScale, the unit exportFrame() computes.
    mEncoder->time_base = AVRational{1, kTimeScale};
    // The rate becomes a fraction, 29.97 for instance 2997/100. It informs the encoder; the
    // timestamps decide when a frame is shown.
    mEncoder->framerate = av_d2q(video.framesPerSecond, 100000);
    mEncoder->gop_size = std::max(1, video.keyFrameRate);
    // A container with this flag stores the codec's headers once in its own header. The encoder
    // has to know before it is opened.
    if (mFormat->oformat->flags & AVFMT_GLOBALHEADER)
        mEncoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    applyQuality(mEncoder, video, QByteArray(codec.encoder));
    // FFmpeg's own default is one thread; an encoder that can spread its work chooses its threads itself,
    // as the ffmpeg program lets it, so the encoder is never slower here than alone.
    if (encoder->capabilities &
        (AV_CODEC_CAP_FRAME_THREADS | AV_CODEC_CAP_SLICE_THREADS | AV_CODEC_CAP_OTHER_THREADS))
        mEncoder->thread_count = 0;
    int result = avcodec_open2(mEncoder, encoder, nullptr);
    if (result < 0) {
        *error = failure(QStringLiteral("avcodec_open2(%1)").arg(codec.encoder), result);
        return false;
    }
    // Copied only after the encoder is open, since opening it produces the codec headers that the
    // container stores.
    avcodec_parameters_from_context(mVideoStream->codecpar, mEncoder);
    mVideoStream->time_base = AVRational{1, kTimeScale};
    // The callback captures this writer and uses its encoder, packet and format context, so the
    // thread must be stopped before any of them is freed.
    if (!mEncodeThread.start(mEncoder->pix_fmt, mEncoder->width, mEncoder->height,
                             [this](AVFrame* picture, QString* failed) { return encode(picture, failed); })) {
        *error = QStringLiteral("no memory for the video frames");
        return false;
    }
    return true;
}

bool MovieFileWriter::addSoundStream(int channels, QString* error)
{
    AVStream* stream = avformat_new_stream(mFormat, nullptr);
    if (!stream) {
        *error = QStringLiteral("no memory for a sound stream");
        return false;
    }
    // The sound is stored as raw PCM without an encoder, so the parameters one would supply are
    // filled in by hand. Two channels make a block of 4 bytes.
    AVCodecParameters* parameters = stream->codecpar;
    parameters->codec_type = AVMEDIA_TYPE_AUDIO;
    parameters->codec_id = AV_CODEC_ID_PCM_S16LE;
    parameters->format = AV_SAMPLE_FMT_S16;
    parameters->sample_rate = kSampleRate;
    av_channel_layout_default(&parameters->ch_layout, channels);
    parameters->bits_per_coded_sample = 16;
    parameters->block_align = 2 * channels;
    parameters->bit_rate = std::int64_t(kSampleRate) * 16 * channels;
    stream->time_base = AVRational{1, kSampleRate};
    // The three lists run in parallel, indexed by the sound stream's number; an entry must be
    // added to all of them.
    mSoundStreams.push_back(stream);
    mSoundSamplesWritten.push_back(0);
    mSoundChannels.push_back(channels);
    return true;
}

// Scales a picture to the movie's size and pixel format, turning it upright on the way. The scaler
// is kept between frames and rebuilt only when the source size changes, as the encoder's side is
// fixed once open.
bool MovieFileWriter::convert(const std::uint8_t* rgba, QSize sourceSize, AVFrame* picture)
{
    if (sourceSize != mScalerSource) {
        sws_freeContext(mScaler);
        // Shrinking averages the source pixels each target pixel covers; enlarging interpolates.
        // The width alone decides.
        const bool downscale = sourceSize.width() > mEncoder->width;
        mScaler = sws_getContext(sourceSize.width(), sourceSize.height(), AV_PIX_FMT_RGBA, mEncoder->width,
                                 mEncoder->height, mEncoder->pix_fmt, downscale ? SWS_AREA : SWS_BILINEAR,
                                 nullptr, nullptr, nullptr);
        mScalerSource = sourceSize;
    }
    // The encoder may still hold a reference to this picture's buffer from an earlier frame.
    // Writing into it would change that frame, so a shared buffer is replaced first.
    if (!mScaler || av_frame_make_writable(picture) < 0)
        return false;
    // The rows come bottom first: start at the last row and step backwards.
    const int stride = sourceSize.width() * 4;
    // For 640 x 480 the stride is 2560 bytes and the last row starts at 479 * 2560 = 1,226,240.
    // The negative stride below then walks up to the start of the buffer.
    const std::uint8_t* top = rgba + std::ptrdiff_t(sourceSize.height() - 1) * stride;
    const std::uint8_t* const planes[1] = {top};
    const int strides[1] = {-stride};
    return sws_scale(mScaler, planes, strides, 0, sourceSize.height(), picture->data, picture->linesize) > 0;
}

bool MovieFileWriter::exportFrame(const std::uint8_t* rgba, QSize sourceSize, QString* error)
{
    if (!mHeaderWritten || mFinished || !rgba || sourceSize.isEmpty()) {
        *error = QStringLiteral("no movie is open");
        return false;
    }
    // The picture belongs to the encode thread's object: it is borrowed here, filled and stamped,
    // and given back by encodeNext(). A conversion that fails leaves it unsent and the frame
    // uncounted.
    AVFrame* picture = mEncodeThread.nextPicture();
    if (!convert(rgba, sourceSize, picture)) {
        *error = QStringLiteral("the frame could not be converted to the movie's pixels");
        return false;
    }
    // Computed from the frame count rather than by adding durations, so rounding does not build
    // up: at 29.97 frame 1000 lands on tick 20020, where adding 20 each time would reach only
    // 20000.
    picture->pts = static_cast<std::int64_t>(mFramesWritten / mFramesPerSecond * kTimeScale);
    ++mFramesWritten;
    const QString failed = mEncodeThread.encodeNext();
    if (failed.isEmpty())
        return true;
    *error = failed;
    return false;
}

// Sends one frame to the encoder and writes each packet that comes out. It runs on the encode
// thread for pictures, and on the caller's thread from finish(), where a null frame starts the
// flush.
bool MovieFileWriter::encode(AVFrame* frame, QString* error)
{
    int result = avcodec_send_frame(mEncoder, frame);
    if (result < 0) {
        *error = failure("avcodec_send_frame()", result);
        return false;
    }
    // One frame can yield no packet, as the encoder may hold it for reordering, or several at
    // once.
    while ((result = avcodec_receive_packet(mEncoder, mPacket)) >= 0) {
        mPacket->stream_index = mVideoStream->index;
        // Some encoders leave the duration unset, and the last frame has no successor from which
        // its length could be told.
        if (mPacket->duration <= 0)
            mPacket->duration = frameDuration(mFramesPerSecond);
        // Writing the header may have changed the stream's time base, so the encoder's ticks are
        // converted, not assumed equal.
        av_packet_rescale_ts(mPacket, mEncoder->time_base, mVideoStream->time_base);
        result = av_write_frame(mFormat, mPacket);
        av_packet_unref(mPacket);
        if (result < 0) {
            *error = failure("av_write_frame()", result);
            return false;
        }
    }
    // Wanting more input and having been flushed completely are both normal ends of the loop.
    return result == AVERROR(EAGAIN) || result == AVERROR_EOF;
}

bool MovieFileWriter::writeSound(int stream, const std::vector<std::int16_t>& samples, QString* error)
{
    if (!mHeaderWritten || mFinished || stream < 0 || stream >= int(mSoundStreams.size())) {
        *error = QStringLiteral("no such sound stream");
        return false;
    }
    // The container is written by one thread at a time: the frames handed over go first.
    if (const QString failed = mEncodeThread.drain(); !failed.isEmpty())
        mLateEncodeError = failed;
    // Long sound is cut into packets of at most this many sample frames; a full stereo packet has
    // 4800 * 2 * 2 = 19200 bytes. An encode error found by the drain does not stop the sound;
    // finish() reports it.
    constexpr size_t kChunkFrames = 4800;
    const size_t channels = size_t(mSoundChannels[size_t(stream)]);
    // Only complete frames are written: 9 samples in stereo make 4 frames, and the last sample is
    // left out.
    const size_t frames = samples.size() / channels;
    for (size_t at = 0; at < frames; at += kChunkFrames) {
        const size_t count = std::min(kChunkFrames, frames - at);
        const int bytes = int(count * channels * sizeof(std::int16_t));
        if (av_new_packet(mPacket, bytes) < 0) {
            *error = QStringLiteral("no memory for sound");
            return false;
        }
        std::copy_n(reinterpret_cast<const std::uint8_t*>(samples.data() + at * channels), bytes,
                    mPacket->data);
        mPacket->stream_index = mSoundStreams[size_t(stream)]->index;
        // The stream's time base is one sample, so the number of frames written so far is the
        // timestamp, and successive calls join without a gap. PCM is never reordered, hence equal
        // pts and dts.
        mPacket->pts = mPacket->dts = mSoundSamplesWritten[size_t(stream)];
        mPacket->duration = std::int64_t(count);
        mSoundSamplesWritten[size_t(stream)] += std::int64_t(count);
        const int result = av_write_frame(mFormat, mPacket);
        av_packet_unref(mPacket);
        if (result < 0) {
            *error = failure("av_write_frame()", result);
            return false;
        }
    }
    return true;
}

bool MovieFileWriter::finish(QString* error)
{
    if (!mHeaderWritten || mFinished) {
        *error = QStringLiteral("no movie is open");
        return false;
    }
    // Set before anything can fail, so that a second call is refused and release() does not write
    // a second trailer.
    mFinished = true;
    // The thread has to be idle before the encoder is flushed from here. An error from this drain
    // takes precedence over one kept by writeSound().
    QString flushError = mEncodeThread.drain();
    if (flushError.isEmpty())
        flushError = mLateEncodeError;
    // flushError may already hold an earlier failure that a successful flush would not clear, so
    // both conditions are needed.
    const bool flushed = encode(nullptr, &flushError) && flushError.isEmpty();
    const int result = av_write_trailer(mFormat);
    // Returning without closeFile() means the file is not put in place; release() later drops the
    // temporary.
    if (!flushed) {
        *error = flushError;
        return false;
    }
    if (result < 0) {
        *error = failure("av_write_trailer()", result);
        return false;
    }
    return closeFile(error);
}

bool MovieFileWriter::openFile(const QString& path, QString* error)
{
    // What exports killed here left goes before this one writes beside them.
    AtomicSaveFile::removeLeftovers(QFileInfo(path).absolutePath());
    // The output context gets a plain pointer to this object, so mFile must outlive mFormat->pb;
    // release() frees them in that order.
    mFile = std::make_unique<AtomicSaveFile>(path);
    if (!mFile->open()) {
        *error = QStringLiteral("the movie file cannot be made: %1").arg(mFile->errorString());
        return false;
    }
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kFileBufferSize));
    mFormat->pb = buffer ? avio_alloc_context(buffer, kFileBufferSize, 1, mFile.get(), nullptr, &writeToFile,
                                              &seekInFile)
                         : nullptr;
    if (!mFormat->pb) {
        // No context took the buffer over, so it is freed here; null is accepted.
        av_free(buffer);
        *error = QStringLiteral("no memory for the movie file");
        return false;
    }
    return true;
}

bool MovieFileWriter::closeFile(QString* error)
{
    // Bytes still in FFmpeg's buffer reach the file only now, so the error is checked after the
    // flush. The context remembers a failed write, which also catches failures from earlier in the
    // export.
    avio_flush(mFormat->pb);
    if (mFormat->pb->error < 0) {
        *error = failure("writing the movie", mFormat->pb->error);
        return false;
    }
    // Comes last, so that a movie with a write error never replaces a file already at the path.
    if (!mFile->commit()) {
        *error = QStringLiteral("the movie file cannot be put in place: %1").arg(mFile->errorString());
        return false;
    }
    return true;
}

void MovieFileWriter::abandon()
{
    // The thread is stopped before the flag changes, so no frame is still being written when the
    // teardown begins.
    mEncodeThread.stop();
    // With no header left to complete, the file goes with its temporary.
    mHeaderWritten = false;
    release();
}

// Returns the writer to its unopened state. The destructor, open() and abandon() all use it, also
// after an open() that failed halfway, so each step must cope with members that are still null.
void MovieFileWriter::release()
{
    // Comes first because the thread uses the encoder, the packet and the format context freed
    // below.
    mEncodeThread.stop();
    // An export ended early keeps the frames it wrote, as a playable movie.
    if (mHeaderWritten && !mFinished) {
        // The trailer holds the index without which a player cannot find the frames. Nobody is
        // left to receive an error here, so it is dropped.
        av_write_trailer(mFormat);
        QString ignored;
        closeFile(&ignored);
    }
    sws_freeContext(mScaler);
    mScaler = nullptr;
    mScalerSource = QSize();
    av_packet_free(&mPacket);
    avcodec_free_context(&mEncoder);
    if (mFormat) {
        // avformat_free_context() does not free a custom output context, and freeing that context
        // does not free its buffer, so each is released by hand, innermost first.
        if (mFormat->pb) {
            av_freep(&mFormat->pb->buffer);
            avio_context_free(&mFormat->pb);
        }
        avformat_free_context(mFormat);
        mFormat = nullptr;
    }
    // A movie not put in place goes with its temporary.
    mFile.reset();
    // These pointed into the format context that has just been freed.
    mVideoStream = nullptr;
    mSoundStreams.clear();
    mSoundSamplesWritten.clear();
    mSoundChannels.clear();
    mLateEncodeError.clear();
    // The next movie's timestamps start again from 0.
    mFramesWritten = 0;
    mHeaderWritten = false;
    mFinished = false;
}
