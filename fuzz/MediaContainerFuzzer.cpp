// Movie and sound files: the container is opened and probed as for a movie texture or a sound; then what
// the program does with what the header claims: the picture decoder sizes the caller's buffer from the
// natural size, shows frames at the start, the middle and the end (a jump back seeks), and the sound
// decoder resamples a few frames to the output's format and seeks.
#include "FuzzEnvironment.h"
#include "Platform/Media/AudioTrackDecoder.h"
#include "Platform/Media/MediaContainer.h"
#include "Platform/Media/MediaLimits.h"
#include "Platform/Media/VideoFrameDecoder.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Pictures larger than this are decoded by the program but would slow the fuzzer to a crawl.
constexpr qint64 kMaxFuzzedPixels = 1024 * 1024;
constexpr int kSoundFrames = 16;
constexpr size_t kGuardBytes = 256;
constexpr std::uint8_t kGuard = 0xA5;

void showPictures(const QString& path)
{
    VideoFrameDecoder video;
    QString error;
    if (!video.open(path, &error)) {
        FuzzEnvironment::require(!error.isEmpty());
        return;
    }
    const QSize size = video.naturalSize();
    FuzzEnvironment::require(size.width() >= 1 && size.height() >= 1 && size.width() <= MediaLimits::kMaxFrameSide &&
            size.height() <= MediaLimits::kMaxFrameSide);
    if (qint64(size.width()) * size.height() > kMaxFuzzedPixels)
        return;
    // The buffer is exactly as large as the frame, as a QImage of the natural size is, with a guard behind
    // it: the conversion must write nothing past the frame's last row.
    const size_t frameBytes = size_t(size.width()) * size_t(size.height()) * 4;
    std::vector<std::uint8_t> pixels(frameBytes + kGuardBytes, kGuard);
    video.setOutput(pixels.data(), size.width() * 4);
    const double duration = video.durationSeconds();
    for (const double at : {0.0, duration / 2, duration, duration / 4}) {
        video.showFrameAt(at);
        for (size_t i = frameBytes; i < pixels.size(); ++i)
            FuzzEnvironment::require(pixels[i] == kGuard);
    }
}

void playSound(const QString& path)
{
    AudioTrackDecoder sound;
    QString error;
    if (!sound.open(path, &error)) {
        FuzzEnvironment::require(!error.isEmpty());
        return;
    }
    FuzzEnvironment::require(sound.sourceSampleRate() >= MediaLimits::kMinSampleRate &&
                             sound.sourceSampleRate() <= MediaLimits::kMaxSampleRate);
    FuzzEnvironment::require(sound.sourceChannelCount() > 0 && sound.sourceChannelCount() <= MediaLimits::kMaxChannels);
    if (!sound.setOutputFormat(44100, 2))
        return;
    std::vector<std::int16_t> samples;
    for (int frame = 0; frame < kSoundFrames && sound.decodeInto(samples); ++frame)
        FuzzEnvironment::require(samples.size() % 2 == 0);
    sound.seek(sound.durationSeconds() / 2);
    for (int frame = 0; frame < kSoundFrames && sound.decodeInto(samples); ++frame)
        FuzzEnvironment::require(samples.size() % 2 == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    const QString path = FuzzEnvironment::writeScratchFile(QStringLiteral("input.mov"), data, size);
    MediaContainer container;
    QString error;
    if (!container.open(path, &error))
        return 0;
    const int video = container.bestStream(AVMEDIA_TYPE_VIDEO);
    const int audio = container.bestStream(AVMEDIA_TYPE_AUDIO);
    for (const int stream : {video, audio})
        container.durationSeconds(stream);
    if (video >= 0)
        showPictures(path);
    if (audio >= 0)
        playSound(path);
    return 0;
}
