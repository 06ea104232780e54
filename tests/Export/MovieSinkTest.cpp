#include "Export/MovieSink.h"
#include "Platform/Media/MovieCodecTable.h"
#include "Platform/Media/MovieFileWriter.h"
#include "Platform/System/LogCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr QSize kSize(16, 16);

std::unique_ptr<MovieSink> openSink(const QString& path)
{
    auto writer = std::make_unique<MovieFileWriter>();
    const MovieFileWriter::Video video{MovieCodecTable::FourCharCode("mp4v"), kSize, 30, 512, 10, 0};
    QString error;
    if (!writer->open(path, video, {}, &error)) {
        ADD_FAILURE() << error.toStdString();
        return nullptr;
    }
    return std::make_unique<MovieSink>(std::move(writer), path, std::vector<ExportSoundSource>{}, 0, 30.0);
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

} // namespace
