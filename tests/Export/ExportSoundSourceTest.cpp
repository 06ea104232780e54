/*
 * Checks which audio streams ExportSoundSource finds in generated media files, and that Background
 * makes one source for each of them with the volume it was given.
 */
#include "Export/ExportSoundSource.h"
#include "MediaFixtures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Every enabled sound track of a file is a sound of its own, in file order; a track switched off is not
// heard.
TEST(ExportSoundSourceTest, EveryEnabledSoundTrackOfAFile)
{
    QTemporaryDir dir;
    const QString three = MediaFixtures::makeThreeToneMovie(dir.path(), "three.mov", 10, 1.0);
    const QString tone = MediaFixtures::makeTone(dir.path(), "tone.wav", 440, 1.0);
    const QString silent =
        MediaFixtures::makeMovie(dir.path(), "silent.mov", QSize(32, 24), 10, 1.0, 10, false);
    struct Case
    {
        QString path;
        std::vector<int> streams;
    };
    // The numbers are stream indexes within the file, not a running count: the three-tone movie
    // gives 1 and 3, passing over 2. A movie without sound and a path with no file both give an
    // empty list.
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
    // The second source keeps its stream index 3, not its position in the list.
    EXPECT_EQ(background[1].stream, 3);
    EXPECT_EQ(background[1].constantVolume, 200);
}

} // namespace
