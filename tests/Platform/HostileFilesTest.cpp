#include "FifoFixture.h"
#include "MediaFixtures.h"
#include "Platform/Media/MediaContainer.h"
#include "Platform/PropertyList/PropertyListCodec.h"
#include "Platform/System/RegularFile.h"
#include "QtTestEnvironment.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

static auto* const gHostileFilesEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtTestEnvironment(QtTestEnvironment::Kind::Core));

namespace {

// Every reader of outside files, each given a name it might meet in a document.
TEST(HostileFilesTest, NamedPipesFoldersAndDevicesAreRefusedWithoutWaiting)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("x.png");
    ASSERT_TRUE(FifoFixture::make(fifo));
    QDir().mkpath(dir.filePath("folder.mov"));
    const QString readers[] = {fifo, dir.filePath("folder.mov"), QStringLiteral("/dev/zero")};
    for (const QString& path : readers) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(RegularFile::exists(path));
        QString error;
        EXPECT_TRUE(FifoFixture::returnsWithin(fifo, [&] {
            EXPECT_FALSE(RegularFile::openForReading(path, &error));
            EXPECT_FALSE(PropertyListCodec::readFile(path, &error));
            MediaContainer container;
            EXPECT_FALSE(container.open(path, &error));
            EXPECT_TRUE(error.contains(path)) << error.toStdString();
        }));
    }

    const QString regular = dir.filePath("doc.plist");
    TestFiles::write(regular, PropertyListCodec::toXml(Dict{{"a", 1}}));
    const QString link = dir.filePath("link.plist");
    ASSERT_TRUE(QFile::link(regular, link));
    for (const QString& path : {regular, link}) {
        EXPECT_TRUE(RegularFile::exists(path));
        EXPECT_EQ(PropertyListCodec::readFile(path, nullptr), Value(Dict{{"a", 1}}));
    }
}

// A file's contents choose FFmpeg's demuxer: a concatenation list or a playlist named like a movie must not
// make it open other files or URLs.
TEST(HostileFilesTest, MoviesOpenOnlyAsContainersOfTheMediaKinds)
{
    QTemporaryDir dir;
    const QString movie = MediaFixtures::makeMovie(dir.path(), "real.mov", QSize(32, 32), 10, 0.5, 5, false);
    ASSERT_FALSE(movie.isEmpty());
    MediaContainer container;
    QString error;
    ASSERT_TRUE(container.open(movie, &error)) << error.toStdString();

    const QString concatList = dir.filePath("list.mov");
    TestFiles::write(concatList, "ffconcat version 1.0\nfile 'real.mov'\n");
    EXPECT_FALSE(container.open(concatList, &error));
    const QString playlist = dir.filePath("playlist.mp4");
    TestFiles::write(playlist, "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nreal.mov\n#EXT-X-ENDLIST\n");
    EXPECT_FALSE(container.open(playlist, &error));
    const QString named = dir.filePath("file:real.mov");
    ASSERT_TRUE(QFile::copy(movie, named));
    EXPECT_TRUE(container.open(named, &error)) << "a colon in a name is no protocol: " << error.toStdString();
}

// A movie reads the file it checked, through the descriptor it checked: when the path is swapped for a FIFO,
// the open movie reads on to its end and opening the path again is refused at once.
TEST(HostileFilesTest, AMovieWhosePathIsSwappedForAPipeReadsOnAndIsNotOpenedAgain)
{
    QTemporaryDir dir;
    const QString movie = MediaFixtures::makeMovie(dir.path(), "real.mov", QSize(32, 32), 10, 0.5, 5, false);
    ASSERT_FALSE(movie.isEmpty());
    MediaContainer container;
    QString error;
    ASSERT_TRUE(container.open(movie, &error)) << error.toStdString();
    ASSERT_TRUE(QFile::rename(movie, dir.filePath("moved.mov")));
    ASSERT_TRUE(FifoFixture::make(movie));

    int packets = 0;
    MediaContainer reopened;
    EXPECT_TRUE(FifoFixture::returnsWithin(movie, [&] {
        AVPacket* packet = av_packet_alloc();
        while (av_read_frame(container.format(), packet) >= 0) {
            ++packets;
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
        EXPECT_FALSE(reopened.open(movie, &error));
    }));
    EXPECT_EQ(packets, 5) << "every frame of the file opened";
    EXPECT_TRUE(error.contains("not a regular file")) << error.toStdString();
}

// What the reader accepts, the XML writer can write back: a document never opens only to refuse every save.
TEST(HostileFilesTest, CharactersXmlCannotHoldAreReplacedOnReading)
{
    const QString controls = QString::fromUtf8("a\0b\x01"
                                               "c\x0b",
                                               6);
    const QString replaced = QStringLiteral("a\uFFFDb\uFFFDc\uFFFD");
    const Value binaryOnly(Dict{{"name", controls}, {QStringLiteral("\x0b"), ValueArray{controls}}});
    QString error;
    EXPECT_TRUE(PropertyListCodec::toXml(binaryOnly, &error).isEmpty());

    const std::optional<Value> read =
        PropertyListCodec::fromData(PropertyListCodec::toBinary(binaryOnly), &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(*read, Value(Dict{{"name", replaced}, {QStringLiteral("\uFFFD"), ValueArray{replaced}}}));
    EXPECT_FALSE(PropertyListCodec::toXml(*read, &error).isEmpty()) << error.toStdString();

    QByteArray xml = PropertyListCodec::toXml(Dict{{"name", "aXb"}});
    xml.replace("aXb", "a\x01"
                       "b");
    const std::optional<Value> lenient = PropertyListCodec::fromData(xml, &error);
    ASSERT_TRUE(lenient) << error.toStdString();
    EXPECT_EQ(*lenient, Value(Dict{{"name", QStringLiteral("a\uFFFDb")}}));
}

} // namespace
