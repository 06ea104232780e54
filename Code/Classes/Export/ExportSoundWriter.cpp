/*
 * Writes the part of a sound that falls inside the exported range, working in animation frames at
 * 60 per second and converting them to sample frames at the writer's rate. The source's span is
 * first cut to the range, the gap before it becomes silence, and the decoder is then placed at the
 * matching second of the file. Decoded samples gather in a buffer from which pieces of at most one
 * second are scaled and handed to the writer. A file that runs out ends the sound early unless it
 * has a valid repeat point.
 */
#include "Export/ExportSoundWriter.h"

#include "Export/ExportSoundSource.h"
#include "Export/VolumeEnvelope.h"
#include "Platform/Media/AudioTrackDecoder.h"
#include "Platform/Media/MovieFileWriter.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double kFramesPerSecond = 60.0;
constexpr int kRate = MovieFileWriter::kSampleRate;
// Samples are decoded, scaled and written a bounded piece at a time, however long the sound.
constexpr size_t kPieceFrames = size_t(kRate);

// A negative span counts as empty, and the result is rounded to the nearest sample frame: 90
// animation frames are 1.5 seconds, so one and a half times kRate.
std::int64_t sampleFrames(double animationFrames)
{
    return std::llround(std::max(0.0, animationFrames) / kFramesPerSecond * kRate);
}

bool writeSilence(MovieFileWriter& writer, int stream, int channels, std::int64_t frames, QString* error)
{
    while (frames > 0) {
        const std::int64_t count = std::min<std::int64_t>(frames, std::int64_t(kPieceFrames));
        if (!writer.writeSound(stream, std::vector<std::int16_t>(size_t(count) * size_t(channels), 0), error))
            return false;
        frames -= count;
    }
    return true;
}

// The point of the file heard `seconds` after the sprite's first frame: a repeating sound goes round the part
// it repeats, as it does when played from the start.
double filePosition(const ExportSoundSource& source, std::optional<double> repeatFrom, double duration,
                    double seconds)
{
    // Worked example: with startAt 2, repeatFrom 2 and a file of 10 seconds, 11 seconds gives
    // position 13, past the end, so the result is 2 + fmod(11, 8) = 5. The divisor stays above
    // zero because write() drops a repeat point that is not before the end of the file.
    const double position = source.startAt + seconds;
    if (!repeatFrom || position < duration)
        return position;
    return *repeatFrom + std::fmod(position - *repeatFrom, duration - *repeatFrom);
}

} // namespace

bool ExportSoundWriter::write(MovieFileWriter& writer, int stream, const ExportSoundSource& source,
                              double firstFrame, double reachedFrame, QString* error)
{
    const double end = source.start + source.duration;
    const double from = std::max(firstFrame, source.start);
    const double to = std::min(reachedFrame, end);
    // A source outside the exported range succeeds without writing anything, not even silence.
    if (source.start >= reachedFrame || firstFrame >= end || to <= from)
        return true;
    const int channels = std::clamp(source.channels, 1, MovieFileWriter::kMaxChannels);
    if (!writeSilence(writer, stream, channels, sampleFrames(from - firstFrame), error))
        return false;

    AudioTrackDecoder decoder;
    // setOutputFormat takes no error argument, so its failure gets a reason below; a reason that
    // is already there is kept.
    if (!decoder.open(source.path, error, source.stream) || !decoder.setOutputFormat(kRate, channels)) {
        if (error->isEmpty())
            *error = QStringLiteral("the sound of %1 cannot be resampled").arg(source.path);
        return false;
    }
    const double duration = decoder.durationSeconds();
    std::optional<double> repeatFrom = source.repeatFrom;
    // Written as a negated range test so that a value that is not a number is dropped too. The
    // sound is then heard once.
    if (repeatFrom && !(*repeatFrom >= 0.0 && *repeatFrom < duration))
        repeatFrom.reset();
    decoder.seek(filePosition(source, repeatFrom, duration, (from - source.start) / kFramesPerSecond));
    // The envelope starts at `from`, not at the source's first frame: for a source starting at 100
    // in an export from 130, the offset into the table is 30.
    const VolumeEnvelope envelope =
        source.volumes.empty()
            ? VolumeEnvelope::constant(source.constantVolume, int(to - from))
            : VolumeEnvelope::fromTable(source.volumes, int(from - source.start), int(to - from));

    const std::int64_t total = sampleFrames(to - from);
    std::int64_t done = 0;
    std::vector<std::int16_t> decoded;
    bool more = true;
    std::size_t sinceSeek = 0;
    while (done < total) {
        // The buffer counts single samples, hence the factor of channels. Decoding may overshoot a
        // piece; the surplus stays in the buffer for the next round.
        while (more && decoded.size() < kPieceFrames * channels) {
            const std::size_t before = decoded.size();
            more = decoder.decodeInto(decoded);
            sinceSeek += decoded.size() - before;
            // A repeat that gave no sound would go round for ever.
            if (!more && repeatFrom && sinceSeek > 0) {
                decoder.seek(*repeatFrom);
                sinceSeek = 0;
                more = true;
            }
        }
        const std::int64_t available = std::int64_t(decoded.size() / channels);
        const std::int64_t count = std::min(total - done, std::min<std::int64_t>(available, kPieceFrames));
        // The sound ended before its span did; the rest of the span is not filled with silence.
        if (count <= 0)
            break;
        std::vector<std::int16_t> piece(decoded.begin(), decoded.begin() + count * channels);
        decoded.erase(decoded.begin(), decoded.begin() + count * channels);
        for (std::int64_t i = 0; i < count; ++i) {
            // The volume is looked up at the time since `from` and shared by the channels of one
            // sample frame. Volume 128 gives gain 0.5, turning a sample of 1000 into 500.
            const double gain = envelope.volumeAt(double(done + i) / kRate * kFramesPerSecond) / 256.0;
            for (int c = 0; c < channels; ++c) {
                std::int16_t& sample = piece[size_t(i * channels + c)];
                sample = std::int16_t(std::lround(sample * gain));
            }
        }
        if (!writer.writeSound(stream, piece, error))
            return false;
        done += count;
    }
    return true;
}
