#include "Export/MovieSink.h"
#include "Export/ExportFramePlan.h"
#include "Export/FrameSinkThread.h"
#include "MediaFixtures.h"
#include "Platform/Media/AudioTrackDecoder.h"
#include "Platform/Media/MovieCodecTable.h"
#include "Platform/Media/MovieFileWriter.h"
#include "Platform/System/LogCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

constexpr QSize kSize(16, 16);

std::unique_ptr<MovieSink> openSink(const QString& path, const ExportFramePlan& plan = {0, 60, 30.0, 1},
                                    std::vector<ExportSoundSource> sounds = {})
{
    auto writer = std::make_unique<MovieFileWriter>();
    const MovieFileWriter::Video video{MovieCodecTable::FourCharCode("mp4v"), kSize, 30, 512, 10, 0};
    QString error;
    std::vector<int> channels;
    for (const ExportSoundSource& sound : sounds)
        channels.push_back(sound.channels);
    if (!writer->open(path, video, channels, &error)) {
        ADD_FAILURE() << error.toStdString();
        return nullptr;
    }
    return std::make_unique<MovieSink>(std::move(writer), path, std::move(sounds), plan);
}

// What a movie run lost is told at its end, naming the movie and the reason: frames the writer refused (the
// rest of the movie is still written), and a movie that could not be completed, which leaves no file that
// could pass for a finished one.
TEST(MovieSinkTest, WhatWasLostIsToldNamingTheMovie)
{
    QTemporaryDir folder;
    const std::vector<std::uint8_t> pixels(size_t(kSize.width() * kSize.height() * 4), 128);
    {
        const QString path = folder.filePath("Walk.mov");
        std::unique_ptr<MovieSink> sink = openSink(path);
        ASSERT_TRUE(sink);
        LogCapture log;
        sink->takeFrame(0, pixels, kSize);
        for (int index = 1; index < 3; ++index)
            sink->takeFrame(index, pixels, QSize());
        sink->takeFrame(3, pixels, kSize);
        EXPECT_EQ(log.lines().size(), 1) << log.lines().join('\n').toStdString();
        const QString told = sink->finish(4);
        EXPECT_TRUE(told.startsWith("2 of 4 frames could not be written into the movie " + path +
                                    ". The first: frame 1"))
            << told.toStdString();
        EXPECT_TRUE(QFileInfo(path).isFile());
    }
    {
        const QString path = folder.filePath("gone/Walk.mov");
        ASSERT_TRUE(QDir(folder.path()).mkdir("gone"));
        std::unique_ptr<MovieSink> sink = openSink(path);
        ASSERT_TRUE(sink);
        sink->takeFrame(0, pixels, kSize);
        ASSERT_TRUE(QDir(folder.filePath("gone")).removeRecursively());
        const QString told = sink->finish(1);
        EXPECT_TRUE(told.startsWith("The movie " + path + " could not be completed: ")) << told.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

// At 25 frames per second the stretched timeline holds a frame every 2.4 animation frames, so a range from
// frame 7 is drawn from stretched frame 2, animation frame 4.8. The sound follows the pictures: a song whose
// sprite starts at frame 12 is heard at (12 - 4.8) / 60 s, as its sprite is seen, not 2.2 frames early.
TEST(MovieSinkTest, TheSoundKeepsStepWithTheFramesDrawn)
{
    QTemporaryDir folder;
    const QString tone = MediaFixtures::makeTone(folder.path(), "tone.wav", 1000, 1.0);
    ASSERT_FALSE(tone.isEmpty()) << "ffmpeg could not make the tone";
    ExportSoundSource song;
    song.path = tone;
    song.stream = 0;
    song.channels = 1;
    song.start = 12.0;
    song.duration = 60.0;
    song.constantVolume = 256;
    const ExportFramePlan plan(7, 100, 25.0, 1);
    const QString path = folder.filePath("Step.mov");
    std::unique_ptr<MovieSink> sink = openSink(path, plan, {song});
    ASSERT_TRUE(sink);
    const std::vector<std::uint8_t> pixels(size_t(kSize.width() * kSize.height() * 4), 128);
    for (int index = 0; index < 10; ++index)
        sink->takeFrame(index, pixels, kSize);
    EXPECT_EQ(sink->finish(10), "");

    AudioTrackDecoder decoder;
    QString error;
    ASSERT_TRUE(decoder.open(path, &error)) << error.toStdString();
    ASSERT_TRUE(decoder.setOutputFormat(MovieFileWriter::kSampleRate, 1));
    std::vector<std::int16_t> samples;
    while (decoder.decodeInto(samples)) {
    }
    const auto heard = std::find_if(samples.begin(), samples.end(),
                                    [](std::int16_t sample) { return std::abs(sample) > 1000; });
    ASSERT_NE(heard, samples.end());
    EXPECT_NEAR(double(heard - samples.begin()) / MovieFileWriter::kSampleRate, (12.0 - 4.8) / 60.0, 0.002);
}

// A run stopped before its first frame drops the movie its writer had begun, through the sink's thread: the
// folder is left as it was, a movie already at the path whole, with no temporary beside it.
TEST(MovieSinkTest, AnAbandonedMovieLeavesTheFolderAsItWas)
{
    for (const bool movieThere : {false, true}) {
        QTemporaryDir folder;
        const QString path = folder.filePath("Walk.mov");
        const QByteArray before = "a movie made before";
        if (movieThere) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        std::unique_ptr<MovieSink> movie = openSink(path);
        ASSERT_TRUE(movie);
        FrameSinkThread sink(std::move(movie));
        sink.abandon();
        const QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        EXPECT_EQ(left, movieThere ? QStringList{"Walk.mov"} : QStringList{}) << movieThere;
        if (movieThere) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), before);
        }
    }
}

} // namespace
