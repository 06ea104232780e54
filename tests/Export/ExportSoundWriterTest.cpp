#include "Export/ExportSoundWriter.h"
#include "Export/ExportSoundSource.h"
#include "MediaFixtures.h"
#include "Platform/Media/AudioTrackDecoder.h"
#include "Platform/Media/MovieCodecTable.h"
#include "Platform/Media/MovieFileWriter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

constexpr int kRate = MovieFileWriter::kSampleRate;

// A movie of three seconds holding the source's sound from animation frame `firstFrame` on, read back mono.
std::vector<std::int16_t> exportedSound(const QString& folder, const ExportSoundSource& source,
                                        int firstFrame)
{
    const QString path = folder + "/sound.mov";
    MovieFileWriter movie;
    QString error;
    const QSize size(32, 32);
    const MovieFileWriter::Video video{MovieCodecTable::FourCharCode("mp4v"), size, 30, 512, 10, 0};
    if (!movie.open(path, video, {1}, &error))
        return {};
    const std::vector<std::uint8_t> frame(size_t(size.width() * size.height() * 4), 90);
    for (int i = 0; i < 90; ++i)
        movie.exportFrame(frame.data(), size, &error);
    EXPECT_TRUE(ExportSoundWriter::write(movie, 0, source, firstFrame, firstFrame + 180.0, &error))
        << error.toStdString();
    EXPECT_TRUE(movie.finish(&error)) << error.toStdString();

    AudioTrackDecoder decoder;
    std::vector<std::int16_t> samples;
    if (!decoder.open(path, &error) || !decoder.setOutputFormat(kRate, 1))
        return {};
    while (decoder.decodeInto(samples)) {
    }
    return samples;
}

// The root mean square of the samples between two moments; 0 past the end of the sound.
double rms(const std::vector<std::int16_t>& samples, double from, double to)
{
    double sum = 0.0;
    const size_t first = size_t(from * kRate);
    const size_t last = std::min(samples.size(), size_t(to * kRate));
    for (size_t i = first; i < last; ++i)
        sum += double(samples[i]) * samples[i];
    return last > first ? std::sqrt(sum / double(last - first)) : 0.0;
}

// A song that repeats goes on from its start point each time its file ends, for the whole span of its sprite;
// one that does not falls silent at the file's end.
TEST(ExportSoundWriterTest, ARepeatingSongSoundsForItsWholeSpan)
{
    QTemporaryDir dir;
    const QString tone = MediaFixtures::makeTone(dir.path(), "tone.wav", 1000, 1.0);
    ASSERT_FALSE(tone.isEmpty()) << "ffmpeg could not make the tone";
    struct Case
    {
        std::optional<double> repeatFrom;
        int firstFrame;
        bool heardAtTheEnd;
    };
    const Case cases[] = {{0.25, 0, true}, {0.25, 120, true}, {std::nullopt, 0, false}};
    for (const Case& c : cases) {
        ExportSoundSource source;
        source.path = tone;
        source.stream = 0;
        source.channels = 1;
        source.startAt = 0.25;
        source.repeatFrom = c.repeatFrom;
        source.duration = 600.0;
        source.constantVolume = 256;
        const std::vector<std::int16_t> sound = exportedSound(dir.path(), source, c.firstFrame);
        const double heard = rms(sound, 0.1, 0.6);
        EXPECT_GT(heard, 1000.0) << c.firstFrame;
        for (const double at : {1.1, 1.9, 2.6}) {
            const double later = rms(sound, at, at + 0.3);
            if (c.heardAtTheEnd)
                EXPECT_NEAR(later / heard, 1.0, 0.05) << c.firstFrame << " at " << at;
            else
                EXPECT_LT(later, 1.0) << c.firstFrame << " at " << at;
        }
    }
}

} // namespace
