#include "Export/ExportSoundSource.h"
#include "MediaFixtures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// A movie of three tones whose middle track is switched off, as a movie editor leaves a track it keeps but
// does not play.
QString threeTrackMovie(const QString& folder)
{
    const QString path = folder + "/three.mov";
    QStringList arguments{"-f", "lavfi", "-i", "testsrc2=size=32x24:rate=10:duration=1"};
    for (const char* tone :
         {"sine=frequency=440:duration=1", "sine=frequency=660:duration=1", "sine=frequency=880:duration=1"})
        arguments << "-f"
                  << "lavfi"
                  << "-i" << tone;
    arguments << "-map"
              << "0"
              << "-map"
              << "1"
              << "-map"
              << "2"
              << "-map"
              << "3"
              << "-c:v"
              << "mpeg4"
              << "-c:a"
              << "pcm_s16le"
              << "-disposition:a:0"
              << "default"
              << "-disposition:a:1"
              << "0"
              << "-disposition:a:2"
              << "default" << path;
    EXPECT_TRUE(MediaFixtures::ffmpeg(arguments));
    return path;
}

// Every enabled sound track of a file is a sound of its own, in file order; a track switched off is not
// heard.
TEST(ExportSoundSourceTest, EveryEnabledSoundTrackOfAFile)
{
    QTemporaryDir dir;
    const QString three = threeTrackMovie(dir.path());
    const QString tone = MediaFixtures::makeTone(dir.path(), "tone.wav", 440, 1.0);
    const QString silent =
        MediaFixtures::makeMovie(dir.path(), "silent.mov", QSize(32, 24), 10, 1.0, 10, false);
    struct Case
    {
        QString path;
        std::vector<int> streams;
    };
    const Case cases[] = {{three, {1, 3}}, {tone, {0}}, {silent, {}}, {dir.filePath("none.mov"), {}}};
    for (const Case& c : cases) {
        std::vector<int> streams;
        for (const ExportSoundSource::Track& track : ExportSoundSource::SoundTracks(c.path)) {
            streams.push_back(track.stream);
            EXPECT_GE(track.channels, 1);
        }
        EXPECT_EQ(streams, c.streams) << c.path.toStdString();
    }
    const std::vector<ExportSoundSource> background = ExportSoundSource::Background(three, 0.5, 200);
    ASSERT_EQ(background.size(), 2u);
    EXPECT_EQ(background[1].stream, 3);
    EXPECT_EQ(background[1].constantVolume, 200);
}

} // namespace
